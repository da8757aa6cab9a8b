// Word frequencies: reads text up to an empty line and counts each word
// with a Map, then prints the words in alphabetical order with their counts.
#include "map.h"
#include "strlib.h"
#include "vector.h"

#include <cctype>
#include <iomanip>
#include <iostream>
#include <string>

// Splits line into lower-case words of letters and apostrophes.
Vector<std::string> wordsOf(const std::string& line) {
    Vector<std::string> words;
    std::string word;
    for (char ch : line + " ") {
        if (std::isalpha(static_cast<unsigned char>(ch)) || (ch == '\'' && !word.empty())) {
            word += ch;
        } else if (!word.empty()) {
            words.add(toLowerCase(word));
            word = "";
        }
    }
    return words;
}

int Main() {
    std::cout << "Type or paste some text, then an empty line." << std::endl;
    Map<std::string, int> counts;
    std::string line;
    while (std::getline(std::cin, line) && !trim(line).empty()) {
        Vector<std::string> words = wordsOf(line);
        for (int i = 0; i < words.size(); i++) counts[words[i]]++;
    }
    if (counts.size() == 0) {
        std::cout << "No words." << std::endl;
        return 0;
    }
    std::string mostCommon;
    foreach (std::string word in counts) {
        std::cout << std::setw(5) << counts.get(word) << "  " << word << std::endl;
        if (mostCommon.empty() || counts.get(word) > counts.get(mostCommon)) mostCommon = word;
    }
    std::cout << counts.size() << " different words; the most common is \"" << mostCommon << "\"." << std::endl;
    return 0;
}
