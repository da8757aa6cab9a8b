/*
 * Covers the two ways error() can end, chosen by the global flag _errorsAreCatchable: a thrown
 * ErrorException, or a message on stderr and exit code 1. Each test sets the flag itself, so none
 * depends on the order in which they run.
 */
#include "error.h"
#include "errorexpect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorTest, CatchableErrorThrowsTheMessage) {
    _errorsAreCatchable = true;
    try {
        error("get: index out of range");
        FAIL() << "error returned";
    } catch (ErrorException& ex) {
        EXPECT_EQ(ex.getMessage(), "get: index out of range");
        EXPECT_STREQ(ex.what(), "get: index out of range");
        const std::exception& base = ex;
        EXPECT_STREQ(base.what(), "get: index out of range");
        ErrorException copy = ex;
        EXPECT_EQ(copy.getMessage(), ex.getMessage());
    }
}

TEST(ErrorTest, CatchableEmptyMessage) {
    _errorsAreCatchable = true;
    try {
        error("");
        FAIL() << "error returned";
    } catch (ErrorException& ex) {
        EXPECT_EQ(ex.getMessage(), "");
    }
}

TEST(ErrorDeathTest, FatalErrorWritesPrefixAndExitsWithOne) {
    _errorsAreCatchable = false;
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
    EXPECT_EXIT(error("bad thing"), ::testing::ExitedWithCode(1),
                std::string("^Error: bad thing\n") + kPlacesPattern + "$");
    EXPECT_EXIT(error(""), ::testing::ExitedWithCode(1), std::string("^Error: \n") + kPlacesPattern + "$");
}

}  // namespace
