// Calls the two console settings, which console-stubs.o makes no-ops, then works as usual: the output limit,
// the containers and the console's input and output.
#include "console.h"
#include "vector.h"

#include <iostream>
#include <string>

int Main() {
    setConsoleFont("Monospace-30");
    setConsoleSize(200, 100);
    setConsoleOutputLimit(1000, 8);
    Vector<std::string> words;
    std::string word;
    std::cout << "Words? ";
    while (std::cin >> word && word != "end") words.add(word);
    std::cout << words.size() << " words, the last " << (words.size() == 0 ? "none" : words.get(words.size() - 1))
              << std::endl;
    return 3;
}
