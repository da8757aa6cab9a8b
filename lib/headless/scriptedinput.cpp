// The input lines of a headless run and the reads that consume them.
#include "scriptedinput.h"

#include "headlessrun.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace headless {

namespace {

// Written once before the program thread starts, read-only afterwards.
std::vector<std::string> inputLines;
// Lines before this index have been claimed. Claims never take it past inputLines.size().
std::atomic<size_t> nextLine{0};
std::atomic<int> readCount{0};
std::atomic<size_t> linesTyped{0};

// Counts go out at most this often while typing runs; the rest when the run is recorded.
constexpr auto kCountsEvery = std::chrono::milliseconds(10);
// Guards the last-sent time and counts, so that two threads cannot send the same change twice.
std::mutex countsLock;
std::chrono::steady_clock::time_point countsSent;
int readsSent = 0;
size_t linesSent = 0;

// A call inside the 10 ms window sends nothing unless now is set, and a count that has not changed
// is not sent again.
void sendCounts(bool now) {
    std::lock_guard<std::mutex> lock(countsLock);
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - countsSent < kCountsEvery) return;
    countsSent = time;
    const int reads = readCount.load();
    const size_t lines = linesTyped.load();
    if (reads != readsSent) report("reads " + std::to_string(reads));
    if (lines != linesSent) report("lines " + std::to_string(lines));
    readsSent = reads;
    linesSent = lines;
}

// An empty path or a file that cannot be opened gives no lines, so the program's first read
// already finds the input used up.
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
    // For example, "a\r\n\nb" gives "a", "" and "b": blank lines are kept, and the unfinished last
    // line is added after the loop.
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
    ++readCount;
    size_t index = nextLine.load();
    // A failed exchange reloads index, so the bounds check runs again before each new try.
    do {
        if (index >= inputLines.size()) {
            sendCounts(true);
            return false;
        }
    } while (!nextLine.compare_exchange_weak(index, index + 1));
    line = inputLines[index];
    size_t typed = linesTyped.load();
    // Only ever raises the count: if another thread has already stored 6, the claimer of index 4
    // leaves it alone instead of storing 5.
    while (typed < index + 1 && !linesTyped.compare_exchange_weak(typed, index + 1)) {}
    sendCounts(false);
    return true;
}

void reportInputCounts() { sendCounts(true); }

}  // namespace headless
