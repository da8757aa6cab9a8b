// Guess the number: the computer picks a number from 1 to 100 and answers
// each guess with "higher" or "lower".
#include "strlib.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

// Reads lines until one holds a whole number from 1 to 100.
// Returns 0 when the input has ended.
int readGuess() {
    std::string line;
    while (true) {
        std::cout << "Your guess? " << std::flush;
        if (!std::getline(std::cin, line)) return 0;
        bool digits = !trim(line).empty();
        for (char ch : trim(line)) {
            if (ch < '0' || ch > '9') digits = false;
        }
        if (digits && trim(line).size() <= 3) {
            int guess = stringToInteger(line);
            if (guess >= 1 && guess <= 100) return guess;
        }
        std::cout << "Please type a whole number from 1 to 100." << std::endl;
    }
}

int Main() {
    std::srand(unsigned(std::time(nullptr)));
    int secret = 1 + std::rand() % 100;
    std::cout << "I am thinking of a number from 1 to 100." << std::endl;
    int tries = 0;
    while (true) {
        int guess = readGuess();
        if (guess == 0) {
            std::cout << std::endl << "Giving up? It was " << secret << "." << std::endl;
            return 0;
        }
        tries++;
        if (guess < secret) {
            std::cout << "Higher." << std::endl;
        } else if (guess > secret) {
            std::cout << "Lower." << std::endl;
        } else {
            std::cout << "You got it in " << tries << (tries == 1 ? " try!" : " tries!") << std::endl;
            return 0;
        }
    }
}
