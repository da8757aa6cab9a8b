#include "startup.h"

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

void runMainWrapperInTerminal() { mainWrapper(); }
