#include "error.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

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
    body = [] {
        error("pop: Attempting to pop an empty stack");
        return 0;
    };
    ::testing::internal::CaptureStderr();
    int result = mainWrapper();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: pop: Attempting to pop an empty stack\n");
    EXPECT_EQ(result, 1);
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
