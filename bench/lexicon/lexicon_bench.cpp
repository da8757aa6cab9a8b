// Loading the system word list as a compiled graph and as text, and lookups
// against std::set. Run: lexicon_bench (prints the graph's edge count and size first).

#include "lexicon.h"
#include "lexiconbuild.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Fixture {
    std::vector<std::string> words;
    std::vector<std::string> probes;
    std::string graphPath = std::string(LEXICON_BENCH_DIR) + "/words.dat";
    std::string textPath = std::string(LEXICON_BENCH_DIR) + "/words.txt";
    std::size_t edgeCount = 0;
    std::size_t graphBytes = 0;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// The a-z words of the system list, their graph and text files, and a shuffled
/// probe list of every word plus as many absent ones.
Fixture makeFixture() {
    Fixture f;
    std::ifstream dict(SYSTEM_WORDS_FILE);
    std::set<std::string> unique;
    std::string line;
    while (std::getline(dict, line)) {
        if (lexiconbuild::isGraphWord(line)) unique.insert(line);
    }
    f.words.assign(unique.begin(), unique.end());
    std::vector<Lexicon::Edge> edges = lexiconbuild::buildGraph(f.words);
    std::string bytes = lexiconbuild::graphFileBytes(edges, 0);
    writeFile(f.graphPath, bytes);
    std::string text;
    for (const std::string& word : f.words) text += word + "\n";
    writeFile(f.textPath, text);
    f.edgeCount = edges.size();
    f.graphBytes = bytes.size();

    std::mt19937 rng(2024);
    for (const std::string& word : f.words) {
        f.probes.push_back(word);
        std::string absent = word;
        do {
            absent[rng() % absent.size()] = char('a' + rng() % 26);
            if (rng() % 2) absent += char('a' + rng() % 26);
        } while (unique.count(absent));
        f.probes.push_back(absent);
    }
    std::shuffle(f.probes.begin(), f.probes.end(), rng);
    return f;
}

const Fixture& fixture() {
    static const Fixture f = makeFixture();
    return f;
}

void BM_LoadGraphFile(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        Lexicon lex(f.graphPath);
        benchmark::DoNotOptimize(lex.size());
    }
    state.counters["words"] = double(Lexicon(f.graphPath).size());
}
BENCHMARK(BM_LoadGraphFile)->Unit(benchmark::kMillisecond);

void BM_LoadTextFile(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        Lexicon lex(f.textPath);
        benchmark::DoNotOptimize(lex.size());
    }
    state.counters["words"] = double(Lexicon(f.textPath).size());
}
BENCHMARK(BM_LoadTextFile)->Unit(benchmark::kMillisecond);

void BM_LexiconContains(benchmark::State& state) {
    const Fixture& f = fixture();
    Lexicon lex(f.graphPath);
    for (auto _ : state) {
        int found = 0;
        for (const std::string& probe : f.probes) found += lex.contains(probe);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * f.probes.size()));
}
BENCHMARK(BM_LexiconContains)->Unit(benchmark::kMillisecond);

void BM_StdSetCount(benchmark::State& state) {
    const Fixture& f = fixture();
    std::set<std::string> set(f.words.begin(), f.words.end());
    for (auto _ : state) {
        int found = 0;
        for (const std::string& probe : f.probes) found += int(set.count(probe));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * f.probes.size()));
}
BENCHMARK(BM_StdSetCount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const Fixture& f = fixture();
    std::printf("words: %zu, graph edges: %zu, graph file: %zu bytes\n", f.words.size(), f.edgeCount, f.graphBytes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
