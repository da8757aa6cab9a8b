#ifndef TARVO_TESTS_FRESHPROCESS_H
#define TARVO_TESTS_FRESHPROCESS_H

// Checks of state that a process sets up once, whatever the tests before them did.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

/// Runs checks (which use EXPECT_*) in a fresh copy of this test program, started
/// afresh up to this point of the current test, and fails the test with their failures.
/// The copy ends without the fixture's TearDown, so it runs cleanUp (which removes
/// what its own SetUp made, such as a temporary folder) before it ends.
template <typename Checks, typename CleanUp>
void expectInFreshProcess(Checks checks, CleanUp cleanUp) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style runs the copy from main rather than forking this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray failures;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(&failures);
                checks();
            }
            cleanUp();
            for (int i = 0; i < failures.size(); i++) {
                const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
                std::fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(), failure.message());
            }
            std::_Exit(failures.size() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

#endif
