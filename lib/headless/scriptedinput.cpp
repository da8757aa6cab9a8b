// The input lines of a headless run and the reads that consume them.
#include "scriptedinput.h"

#include "headlessrun.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

namespace headless {

namespace {

// Written once before the program thread starts, read-only afterwards.
std::vector<std::string> inputLines;
std::atomic<size_t> nextLine{0};
std::atomic<int> readCount{0};

std::vector<std::string> readInputLines(const std::string& path) {
    if (path.empty()) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream contents;
    contents << file.rdbuf();
    return splitInputLines(contents.str());
}

}  // namespace

std::vector<std::string> splitInputLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') length--;
        lines.push_back(text.substr(start, length));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void loadInputLines() { inputLines = readInputLines(settings().inputFile); }

bool nextInputLine(std::string& line) {
    report("reads " + std::to_string(++readCount));
    size_t index = nextLine.load();
    do {
        if (index >= inputLines.size()) return false;
    } while (!nextLine.compare_exchange_weak(index, index + 1));
    line = inputLines[index];
    report("lines " + std::to_string(index + 1));
    return true;
}

}  // namespace headless
