// Writes a deterministic reduced-JSON data file of about the requested size:
// many top-level values, objects and arrays nesting 1 to 6 levels, keys with
// blanks and escaped quotes, large arrays and long strings.
#include "generator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Builds random JSON text by recursion: appendValue either hands over to appendScalar or opens an
// array or object and calls itself with one level less. Everything is appended to one string in
// output order, so no tree is kept. Random choices come from next, and the fixed starting value
// here goes with the repeatable output.
uint64_t generatorState = 0x9E3779B97F4A7C15ULL;

namespace {

const char* const kWords[] = {
    "alpha", "beta", "gamma",  "delta", "name", "value", "id", "list", "count", "the key", "a \\\"quoted\\\" key",
    "x",     "y",    "colour", "size"};

// The words go in unescaped, so each must already be valid inside a JSON string. One string in
// eight also gets an escaped backslash and a newline escape.
void appendString(std::string& out, int words) {
    out.push_back('"');
    for (int i = 0; i < words; i++) {
        if (i > 0) out.push_back(' ');
        out += kWords[next(sizeof kWords / sizeof kWords[0])];
    }
    if (next(8) == 0) out += " \\\\ \\n";
    out.push_back('"');
}

void appendValue(std::string& out, int depth);

void appendScalar(std::string& out) {
    switch (next(6)) {
    case 0: out += std::to_string(next(100)); break;
    case 1: out += std::to_string(next(2000000000)); break;
    case 2: out += next(2) ? "true" : "false"; break;
    case 3: appendString(out, 1 + next(3)); break;
    case 4: appendString(out, 20 + next(60)); break;
    default: appendString(out, 1); break;
    }
}

void appendValue(std::string& out, int depth) {
    // Depth 0 forces a scalar, which ends the recursion; above that, one value in three is a
    // scalar.
    if (depth <= 0 || next(3) == 0) {
        appendScalar(out);
        return;
    }
    if (next(2) == 0) {
        // Long arrays of 50 to 249 elements occur just at depth 1, where the elements are scalars,
        // so their size cannot multiply through nesting.
        int n = depth == 1 && next(4) == 0 ? 50 + next(200) : next(6);
        out += "[";
        for (int i = 0; i < n; i++) {
            if (i > 0) out += next(2) ? ", " : ",";
            appendValue(out, depth - 1);
        }
        out += "]";
    } else {
        int n = next(8);
        out += "{ ";
        for (int i = 0; i < n; i++) {
            if (i > 0) out += ", ";
            appendString(out, 1 + next(2));
            out += next(2) ? " : " : ":";
            appendValue(out, depth - 1);
        }
        out += " }";
    }
}

}  // namespace

int main(int argc, char** argv) {
    return writeDataFile(argc, argv, "make_data", [](std::string& value) { appendValue(value, 1 + next(6)); });
}
