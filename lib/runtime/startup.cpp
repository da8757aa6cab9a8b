/*
 * Runs the program body and turns an escaping exception into an error line and the result 1.
 * runInTerminal installs the crash handling before it calls the body. mainWrapper catches only
 * ErrorException, so other types travel on to runInTerminal's handlers.
 */
#include "startup.h"

#include "crashreport.h"
#include "error.h"
#include "failureplaces.h"
#include "threadstart.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <unistd.h>

int _mainFlags = 0;

int mainWrapper() {
    _errorsAreCatchable = true;
    try {
        return Main();
    } catch (ErrorException& ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        showPlaces(placesOfException(std::current_exception()));
        return 1;
    }
}

std::string escapedExceptionLine(std::exception_ptr escaped) {
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& ex) {
        return std::string("Error: ") + ex.what();
    } catch (...) {}
    return "Error: unknown exception";
}

int reportEscapedException(std::exception_ptr escaped) {
    // Buffered normal output goes out first, so it precedes the error line.
    std::fflush(stdout);
    std::cerr << escapedExceptionLine(escaped) << std::endl;
    showPlaces(placesOfException(escaped));
    return 1;
}

int runInTerminal(int (*body)()) {
    installCrashHandlers(STDERR_FILENO, nullptr);
    useAlternateSignalStack();
    giveNewThreadsSignalStacks();
    try {
        return body();
    } catch (abi::__forced_unwind&) {
        // Must be rethrown: the GNU runtime aborts the process when a handler swallows a forced
        // unwind.
        throw;  // the thread is being cancelled
    } catch (...) {
        return reportEscapedException(std::current_exception());
    }
}

void runMainWrapperInTerminal() { std::exit(runInTerminal(mainWrapper)); }
