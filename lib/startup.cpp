/*
 * Starts the program: main leads through startupMain to Main directly or to CustomApplicationMain,
 * and mainWrapper turns an ErrorException into a message and the result 1.
 */
#include "private/startuppriv.h"

#include "error.h"

#include <cstdlib>
#include <iostream>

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

void runMainWrapperInTerminal() {
    mainWrapper();
}

void startupMain(int argc, char** argv) {
    // Only the variable's presence counts, not its value.
    if (std::getenv("NOCONSOLE") != nullptr) {
        Main();
    } else {
        CustomApplicationMain(argc, argv);
    }
    std::exit(0);
}

int main(int argc, char** argv) {
    _mainFlags = 1;
    startupMain(argc, argv);
}
