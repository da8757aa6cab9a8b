#include "startup.h"

#include "crashreport.h"
#include "error.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

int _mainFlags = 0;

int mainWrapper() {
    _errorsAreCatchable = true;
    try {
        return Main();
    } catch (ErrorException& ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        return 1;
    }
}

int reportEscapedException(std::exception_ptr escaped) {
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& ex) {
        message = ex.what();
    } catch (...) {}
    std::fflush(stdout);
    std::cerr << "Error: " << message << std::endl;
    return 1;
}

int runInTerminal(int (*body)()) {
    installCrashHandlers(STDERR_FILENO, nullptr);
    useAlternateSignalStack();
    try {
        return body();
    } catch (...) {
        return reportEscapedException(std::current_exception());
    }
}

void runMainWrapperInTerminal() { std::exit(runInTerminal(mainWrapper)); }
