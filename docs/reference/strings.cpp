// The examples of the string, error, console and sound entries; the docs
// build runs this program.
#include <iostream>
#include <string>

#include "console.h"
#include "error.h"
#include "sound.h"
#include "strlib.h"

int Main() {
    //! [numbers]
    int n = stringToInteger(" 42 ");        // 42: spaces around are allowed
    double d = stringToReal("2.5e3");       // 2500
    std::string s = integerToString(n + 1);  // "43"
    std::string r = realToString(d / 3);     // "833.333"
    //! [numbers]
    //! [case]
    std::string shout = toUpperCase("hello");       // "HELLO"
    std::string quiet = toLowerCase("Hello");       // "hello"
    bool same = equalsIgnoreCase("Tarvo", "TARVO");  // true
    //! [case]
    //! [ends]
    bool cpp = endsWith("main.cpp", ".cpp");   // true
    bool hash = startsWith("#include", '#');   // true
    std::string word = trim("  padded  ");     // "padded"
    //! [ends]
    std::cout << s << r << shout << quiet << same << cpp << hash << word << std::endl;
    //! [error]
    try {
        stringToInteger("forty-two");
    } catch (ErrorException& ex) {
        std::cout << ex.getMessage() << std::endl;  // stringToInteger: Illegal integer format (forty-two)
    }
    //! [error]
    //! [error-own]
    int age = 20;
    if (age < 0) error("age must not be negative");  // ends the program with this message
    //! [error-own]
    //! [console]
    setConsoleFont("Monospace-14");
    setConsoleSize(700, 400);
    setConsoleOutputLimit(100000, 16);  // keep the last 100000 lines, at most 16 MiB
    //! [console]
    //! [sound]
    try {
        playNamedSound("ding.wav");  // plays Sounds/ding.wav beside the program
    } catch (ErrorException& ex) {
        std::cout << ex.getMessage() << std::endl;  // e.g. no sound device, or no such file
    }
    setSoundOn(false);  // later sounds are silent
    //! [sound]
    return 0;
}
