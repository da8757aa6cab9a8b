// Word ladder: turns one word into another by changing one letter at a
// time, every step a real word, in as few steps as possible.
// It reads the word list words.dat, which the build compiles from the
// lower-case words of /usr/share/dict/words; make it yourself with
//     grep -x '[a-z]*' /usr/share/dict/words > words.txt
//     lexicon-compile words.txt words.dat
#include "lexicon.h"
#include "map.h"
#include "queue.h"
#include "strlib.h"
#include "vector.h"

#include <fstream>
#include <iostream>
#include <string>

// The shortest ladder from start to goal, or an empty one when there is none.
Vector<std::string> findLadder(const Lexicon& words, const std::string& start, const std::string& goal) {
    Map<std::string, std::string> cameFrom;
    Queue<std::string> toVisit;
    cameFrom.put(start, "");
    toVisit.enqueue(start);
    while (!toVisit.isEmpty()) {
        std::string word = toVisit.dequeue();
        if (word == goal) {
            Vector<std::string> ladder;
            for (std::string step = goal; !step.empty(); step = cameFrom.get(step)) ladder.insert(0, step);
            return ladder;
        }
        for (size_t i = 0; i < word.size(); i++) {
            for (char letter = 'a'; letter <= 'z'; letter++) {
                std::string next = word;
                next[i] = letter;
                if (words.contains(next) && !cameFrom.containsKey(next)) {
                    cameFrom.put(next, word);
                    toVisit.enqueue(next);
                }
            }
        }
    }
    return Vector<std::string>();
}

// Reads one word; returns false when the input has ended.
bool readWord(const std::string& prompt, std::string& word) {
    std::cout << prompt << std::flush;
    if (!std::getline(std::cin, word)) return false;
    word = toLowerCase(trim(word));
    return true;
}

int Main() {
    if (!std::ifstream("words.dat")) {
        std::cout << "The word list words.dat is missing; make it with" << std::endl
                  << "    grep -x '[a-z]*' /usr/share/dict/words > words.txt" << std::endl
                  << "    lexicon-compile words.txt words.dat" << std::endl;
        return 1;
    }
    Lexicon words("words.dat");
    std::cout << "A word list of " << words.size() << " words." << std::endl;
    std::string start, goal;
    while (readWord("Start word (empty to stop)? ", start) && !start.empty() && readWord("Goal word? ", goal)) {
        if (!words.contains(start) || !words.contains(goal)) {
            std::cout << "Both must be words of the list." << std::endl;
        } else if (start.size() != goal.size()) {
            std::cout << "Both words must have the same length." << std::endl;
        } else {
            Vector<std::string> ladder = findLadder(words, start, goal);
            if (ladder.size() == 0) {
                std::cout << "No ladder joins " << start << " and " << goal << "." << std::endl;
            } else {
                for (int i = 0; i < ladder.size(); i++) std::cout << (i > 0 ? " -> " : "") << ladder[i];
                std::cout << std::endl;
            }
        }
    }
    return 0;
}
