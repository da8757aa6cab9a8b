// The process entry: kept apart from mainWrapper so that programs with their
// own main() (such as test runners) can link the rest of the library.
#include "consolebackend.h"
#include "os/osstreams.h"
#include "startup.h"

#include <cstdlib>

void startupMain(int argc, char** argv) {
    os::useBinaryStandardOutput();
    if (std::getenv("NOCONSOLE") != nullptr) std::exit(runInTerminal(Main));
    CustomApplicationMain(argc, argv);
    std::exit(0);
}

int main(int argc, char** argv) {
    _mainFlags = 1;
    startupMain(argc, argv);
}
