// Tokens/s and MB/s of TokenScanner over about 10 MB of generated JSON-like text,
// with the options the document reader uses; also over compact records with
// short keys and no spaces, the shape quillet reads most.
#include "../common/xorshift.h"
#include "tokenscanner.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures the scanner on two generated texts, one with spaces and nesting and one of compact
// records. Each text is built once on first use and, for the stream benchmarks, written once to a
// temporary file. Each benchmark sets up a new scanner per iteration, reads all tokens and passes
// the total to report. The files are noted in writtenFiles, which main goes through after the last
// benchmark.
const char* const kWords[] = {"alpha", "beta", "gamma", "name", "value", "id", "a \\\"quoted\\\" key", "x"};

// Words are copied as they stand; the one with quotes already carries its backslashes, so the
// scanner meets escapes inside strings.
void appendString(std::string& out, int words) {
    out.push_back('"');
    for (int i = 0; i < words; i++) {
        if (i > 0) out.push_back(' ');
        out += kWords[nextRandom(sizeof kWords / sizeof kWords[0])];
    }
    out.push_back('"');
}

void appendValue(std::string& out, int depth) {
    // Depth 0 forces a scalar and so bounds the recursion; above it, one value in three is a
    // scalar.
    if (depth <= 0 || nextRandom(3) == 0) {
        switch (nextRandom(5)) {
        case 0: out += std::to_string(nextRandom(100)); break;
        case 1: out += std::to_string(nextRandom(2000000000)); break;
        case 2: out += nextRandom(2) ? "true" : "false"; break;
        case 3: appendString(out, 10 + nextRandom(30)); break;
        default: appendString(out, 1); break;
        }
        return;
    }
    bool isArray = nextRandom(2) == 0;
    int n = nextRandom(8);
    out += isArray ? "[" : "{ ";
    for (int i = 0; i < n; i++) {
        // Half of the separators hold a line break and indentation, so the scanner has runs of
        // whitespace to skip.
        if (i > 0) out += nextRandom(2) ? ", " : ",\n  ";
        if (!isArray) {
            appendString(out, 1 + nextRandom(2));
            out += " : ";
        }
        appendValue(out, depth - 1);
    }
    out += isArray ? "]" : " }";
}

// About 10 MB of values from append, one a line.
template <typename Append>
std::string linesOf(Append append) {
    std::string out;
    // The size is tested before each append, so the text ends with a whole value and passes
    // 10,000,000 bytes by no more than that last line.
    while (out.size() < 10 * 1000 * 1000) {
        append(out);
        out.push_back('\n');
    }
    return out;
}

const std::string& sampleText() {
    // The static local is built on the first call and kept to the end of the program, so later
    // calls cost little and the reference stays valid.
    static const std::string text = linesOf([](std::string& out) { appendValue(out, 5); });
    return text;
}

const char* const kKeys[] = {"id", "name", "type", "url", "user", "login", "score", "tags", "size", "x", "rank"};

// Writes 5 to 14 members without blanks. Keys are drawn independently, so one may repeat within a
// record, which does not matter to a scanner.
void appendRecord(std::string& out, int depth) {
    out.push_back('{');
    int n = 5 + int(nextRandom(10));
    for (int i = 0; i < n; i++) {
        if (i > 0) out.push_back(',');
        out += '"' + std::string(kKeys[nextRandom(sizeof kKeys / sizeof kKeys[0])]) + "\":";
        // Case 5, the nested record, can be drawn only while depth is above 0. Cases 3 and 4 both
        // fall to the default, which makes short strings the most frequent values.
        switch (nextRandom(depth > 0 ? 6 : 5)) {
        case 0: out += std::to_string(nextRandom(2000000000)); break;
        case 1: out += nextRandom(2) ? "true" : "false"; break;
        case 2: out += "[" + std::to_string(nextRandom(100)) + ",\"v" + std::to_string(nextRandom(9)) + "\"]"; break;
        case 5: appendRecord(out, depth - 1); break;
        default: out += "\"octocat-" + std::to_string(nextRandom(1000)) + '"'; break;
        }
    }
    out.push_back('}');
}

const std::string& compactText() {
    static const std::string text = linesOf([](std::string& out) { appendRecord(out, 3); });
    return text;
}

/// The sample files written so far, removed at the end.
std::vector<std::string> writtenFiles;

std::string writeSample(const char* stem, const std::string& text) {
    // The process id keeps runs at the same time from writing to each other's files.
    std::string name = "/tmp/scanner_bench_" + std::string(stem) + "_" + std::to_string(getpid()) + ".txt";
    // The stream is closed when the function returns, so the text is fully written before a caller
    // opens the path.
    std::ofstream out(name, std::ios::binary);
    out << text;
    writtenFiles.push_back(name);
    return name;
}

const std::string& sampleFile() {
    static const std::string path = writeSample("json", sampleText());
    return path;
}

const std::string& compactFile() {
    static const std::string path = writeSample("compact", compactText());
    return path;
}

void configureForJson(TokenScanner& scanner) {
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    scanner.scanStrings();
}

// An empty token marks the end of the input and is not counted. DoNotOptimize keeps the compiler
// from dropping the work on a token nobody reads.
int64_t drain(TokenScanner& scanner) {
    int64_t tokens = 0;
    while (true) {
        std::string token = scanner.nextToken();
        if (token.empty()) break;
        benchmark::DoNotOptimize(token.data());
        tokens++;
    }
    return tokens;
}

// Call it after the timing loop, when the iteration count is final. The bytes are multiplied by
// the iterations here, but tokens must already be the sum over all of them; kIsRate then divides
// it by the time. The text must be the one that was scanned, or MB/s is wrong.
void report(benchmark::State& state, int64_t tokens, const std::string& text = sampleText()) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["tokens"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}

// Scans the file at path, set up for JSON, once per iteration.
void scanFileStream(benchmark::State& state, const std::string& path, const std::string& text) {
    int64_t tokens = 0;
    for (auto _ : state) {
        // Opening the file is part of the measured time. The stream is declared before the scanner
        // so that it outlives it.
        std::ifstream input(path, std::ios::binary);
        TokenScanner scanner;
        configureForJson(scanner);
        scanner.setInput(input);
        tokens += drain(scanner);
    }
    report(state, tokens, text);
}

// The arguments are evaluated before the timing loop starts, so generating and writing the sample
// is not measured.
void BM_JsonFromFileStream(benchmark::State& state) { scanFileStream(state, sampleFile(), sampleText()); }

void BM_JsonFromOwnedString(benchmark::State& state) {
    // Fetched outside the loop, so that building the text on first use is not timed.
    const std::string& text = sampleText();
    int64_t tokens = 0;
    for (auto _ : state) {
        TokenScanner scanner;
        configureForJson(scanner);
        scanner.setInput(text);
        tokens += drain(scanner);
    }
    report(state, tokens);
}

void BM_JsonWithLookAhead(benchmark::State& state) {
    const std::string& path = sampleFile();
    int64_t tokens = 0;
    for (auto _ : state) {
        std::ifstream input(path, std::ios::binary);
        TokenScanner scanner(input);
        configureForJson(scanner);
        // Asks for more tokens before each read, unlike drain, so the difference from the plain
        // file benchmark shows the price of that call.
        while (scanner.hasMoreTokens()) {
            benchmark::DoNotOptimize(scanner.nextToken().data());
            tokens++;
        }
    }
    report(state, tokens);
}

void BM_JsonWithOperators(benchmark::State& state) {
    const std::string& path = sampleFile();
    int64_t tokens = 0;
    for (auto _ : state) {
        std::ifstream input(path, std::ios::binary);
        TokenScanner scanner(input);
        configureForJson(scanner);
        scanner.ignoreComments();
        // None of these operators occurs in the sample text, where a colon always has blanks
        // around it. The benchmark thus shows what having them defined costs, not what matching
        // them costs.
        for (const char* op : {"<=", ">=", "==", "!=", "->", "::", "..."}) scanner.addOperator(op);
        tokens += drain(scanner);
    }
    report(state, tokens);
}

void BM_CompactRecordsFromFileStream(benchmark::State& state) { scanFileStream(state, compactFile(), compactText()); }

BENCHMARK(BM_JsonFromFileStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonFromOwnedString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonWithLookAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonWithOperators)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompactRecordsFromFileStream)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of the arguments and must run before the benchmarks do.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The files are shared between benchmarks, so they can go only after the last one. The list
    // holds just those that the selected benchmarks needed.
    for (const std::string& path : writtenFiles) std::remove(path.c_str());
    return 0;
}
