// Writes a deterministic reduced-JSON data file of about the requested size:
// many top-level values, objects and arrays nesting 1 to 6 levels, keys with
// blanks and escaped quotes, large arrays and long strings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

uint64_t state = 0x9E3779B97F4A7C15ULL;

uint32_t next(uint32_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state % bound);
}

const char* const kWords[] = {
    "alpha", "beta", "gamma",  "delta", "name", "value", "id", "list", "count", "the key", "a \\\"quoted\\\" key",
    "x",     "y",    "colour", "size"};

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
    if (depth <= 0 || next(3) == 0) {
        appendScalar(out);
        return;
    }
    if (next(2) == 0) {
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_data MEGABYTES OUTFILE\n");
        return 2;
    }
    const size_t target = static_cast<size_t>(std::atol(argv[1])) * 1000 * 1000;
    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    size_t written = 0;
    std::string value;
    while (written < target) {
        value.clear();
        appendValue(value, 1 + next(6));
        value.push_back('\n');
        std::fwrite(value.data(), 1, value.size(), file);
        written += value.size();
    }
    std::fclose(file);
    return 0;
}
