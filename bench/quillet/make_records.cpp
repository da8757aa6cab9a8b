// Writes a deterministic reduced-JSON data file of about the requested size,
// shaped like API responses: dictionaries of 5 to 15 short keys holding
// integers, short strings, booleans, small arrays and nested dictionaries,
// 1 to 4 levels deep.
#include "../common/apikeys.h"
#include "generator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Builds random records by mutual recursion: appendDictionary writes the keys and calls
// appendValue for each value, which may open further dictionaries. The depth counts the dictionary
// levels still allowed, the current one included, and falls by one at each nested dictionary. All
// text is appended to one string, with no blanks between tokens.
uint64_t generatorState = 0x2545F4914F6CDD1DULL;

namespace {

const char* const kWords[] = {"open", "closed", "main", "alpha", "beta", "octocat", "ok", "en", "fi", "none",
                              "user", "admin",  "blue", "red",   "v1",   "v2",      "a",  "b",  "c",  "master"};

// The words need no escaping. One string in three gets a number below 1000 as a suffix, such as
// main-42.
void appendString(std::string& out) {
    out.push_back('"');
    out += kWords[next(sizeof kWords / sizeof kWords[0])];
    if (next(3) == 0) {
        out.push_back('-');
        out += std::to_string(next(1000));
    }
    out.push_back('"');
}

void appendDictionary(std::string& out, int depth);

void appendValue(std::string& out, int depth) {
    uint32_t kind = next(10);
    // At depth 1 a kind of 0 is not taken here and falls through to the numbers below, so the
    // nesting stops.
    if (depth > 1 && kind == 0) return appendDictionary(out, depth - 1);
    if (kind == 1) {
        int n = static_cast<int>(next(21));
        out.push_back('[');
        for (int i = 0; i < n; i++) {
            if (i > 0) out.push_back(',');
            // Arrays obey the same depth limit as plain values, so a dictionary inside an array
            // also uses up a level.
            if (depth > 1 && next(4) == 0) {
                appendDictionary(out, depth - 1);
            } else if (next(2) == 0) {
                out += std::to_string(next(100000));
            } else {
                appendString(out);
            }
        }
        out.push_back(']');
        return;
    }
    if (kind <= 4) {
        out += std::to_string(next(kind == 2 ? 100 : 2000000000));
    } else if (kind == 5) {
        out += next(2) ? "true" : "false";
    } else {
        appendString(out);
    }
}

void appendDictionary(std::string& out, int depth) {
    int n = 5 + static_cast<int>(next(11));
    // One bit per key already used in this dictionary. This needs kApiKeyCount to be at most 64,
    // and at least 15 so that the search below finds a free key for the largest dictionary.
    uint64_t used = 0;
    out.push_back('{');
    for (int i = 0; i < n; i++) {
        if (i > 0) out.push_back(',');
        // A taken key moves on to the next free one, wrapping at the end: with 3 and 4 used, a
        // draw of 3 gives 5.
        uint32_t key = next(kApiKeyCount);
        while (used & (uint64_t(1) << key)) key = (key + 1) % (kApiKeyCount);
        used |= uint64_t(1) << key;
        out.push_back('"');
        out += kApiKeys[key];
        out += "\":";
        appendValue(out, depth);
    }
    out.push_back('}');
}

}  // namespace

int main(int argc, char** argv) {
    return writeDataFile(argc, argv, "make_records",
                         [](std::string& value) { appendDictionary(value, 1 + static_cast<int>(next(4))); });
}
