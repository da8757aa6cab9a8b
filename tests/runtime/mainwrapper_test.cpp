/*
 * Runs mainWrapper() around a replaceable program: each test stores a lambda in body, Main() calls
 * it, and the test checks the result, the stderr text or the exception that comes out.
 */
#include "error.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {
std::function<int()> body;
}

int Main() { return body(); }

namespace {

TEST(MainWrapperTest, ReturnsTheBodysResult) {
    body = [] { return 7; };
    EXPECT_EQ(mainWrapper(), 7);
    EXPECT_TRUE(_errorsAreCatchable);
}

TEST(MainWrapperTest, EscapingErrorBecomesOneLineAndResultOne) {
    // Static, so that the lambda can set it without a capture.
    static int failingLine = 0;
    body = [] {
        // The comma keeps the assignment and the call on one source line, so failingLine is the
        // line the report must name.
        failingLine = __LINE__, error("pop: Attempting to pop an empty stack");
        return 0;
    };
    ::testing::internal::CaptureStderr();
    int result = mainWrapper();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), "Error: pop: Attempting to pop an empty stack\n");
    EXPECT_EQ(result, 1);
#ifndef _WIN32
    // Then where: first the body's own call of error (Windows names no places).
    const std::string firstPlace = err.substr(err.find('\n') + 1, err.find('\n', err.find('\n') + 1) - err.find('\n'));
    EXPECT_EQ(firstPlace.compare(0, 5, "  in "), 0) << err;
    // firstPlace includes its closing newline, so searching for the number plus a newline cannot
    // match a longer line number that merely begins with it.
    EXPECT_NE(firstPlace.find("mainwrapper_test.cpp:" + std::to_string(failingLine) + "\n"), std::string::npos) << err;
#else
    (void)failingLine;
    EXPECT_EQ(err, "Error: pop: Attempting to pop an empty stack\n");
#endif
}

TEST(MainWrapperTest, BodyThatCatchesErrorsGoesOn) {
    body = [] {
        try {
            error("first");
        } catch (ErrorException&) {}
        return 3;
    };
    EXPECT_EQ(mainWrapper(), 3);
}

TEST(MainWrapperTest, OtherExceptionsPassThrough) {
    body = []() -> int { throw std::runtime_error("other"); };
    EXPECT_THROW(mainWrapper(), std::runtime_error);
}

}  // namespace
