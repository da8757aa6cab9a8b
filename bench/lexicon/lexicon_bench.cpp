// Lexicon against the standard containers in the same run, on the system word
// list loaded from its text file and from a compiled graph: loading (against
// filling a std::unordered_set from the same lines), contains (against
// std::unordered_set::count) and containsPrefix (against std::set::lower_bound),
// for hits and misses apart. Each round times every side in turn; prints the
// median round of each as ns a call and Lexicon's speed over each peer's
// (above 1: Lexicon is faster).
// Run: lexicon_bench [ROUNDS]
#include "lexicon.h"
#include "lexiconbuild.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Fixture {
    std::vector<std::string> words;
    std::vector<std::string> hits;          // every word, shuffled
    std::vector<std::string> misses;        // as many absent words
    std::vector<std::string> prefixHits;    // a prefix of each word
    std::vector<std::string> prefixMisses;  // as many strings no word begins with
    std::string graphPath = std::string(LEXICON_BENCH_DIR) + "/words.dat";
    std::string textPath = SYSTEM_WORDS_FILE;
    std::size_t edgeCount = 0;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// The words of the system list as Lexicon keeps them (lower case), the a-z
/// ones compiled into a graph, and shuffled probe lists.
Fixture makeFixture() {
    Fixture f;
    std::ifstream dict(f.textPath);
    std::set<std::string> unique;
    std::set<std::string> graphWords;
    std::string line;
    while (std::getline(dict, line)) {
        for (char& ch : line) {
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
        }
        unique.insert(line);
        if (lexiconbuild::isGraphWord(line)) graphWords.insert(line);
    }
    f.words.assign(unique.begin(), unique.end());
    std::vector<Lexicon::Edge> edges = lexiconbuild::buildGraph({graphWords.begin(), graphWords.end()});
    writeFile(f.graphPath, lexiconbuild::graphFileBytes(edges, 0));
    f.edgeCount = edges.size();

    std::mt19937 rng(2024);
    for (const std::string& word : f.words) {
        if (word.empty()) continue;
        f.hits.push_back(word);
        std::string absent = word;
        do {
            absent[rng() % absent.size()] = char('a' + rng() % 26);
            if (rng() % 2) absent += char('a' + rng() % 26);
        } while (unique.count(absent));
        f.misses.push_back(absent);
        f.prefixHits.push_back(word.substr(0, 1 + rng() % word.size()));
        std::string noPrefix = word.substr(0, rng() % word.size()) + "qzx";
        auto next = unique.lower_bound(noPrefix);
        if (next == unique.end() || next->compare(0, noPrefix.size(), noPrefix) != 0)
            f.prefixMisses.push_back(noPrefix);
    }
    for (auto* list : {&f.hits, &f.misses, &f.prefixHits, &f.prefixMisses})
        std::shuffle(list->begin(), list->end(), rng);
    return f;
}

double secondsOf(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long sink = 0;

/// Times ours and each peer in turn, rounds times; per is the number of calls a run makes.
void compare(const char* name, int rounds, double per, const std::function<void()>& ours,
             const std::vector<std::pair<const char*, std::function<void()>>>& peers) {
    std::vector<std::vector<double>> seconds(peers.size() + 1);
    for (int r = 0; r < rounds; r++) {
        seconds[0].push_back(secondsOf(ours));
        for (std::size_t i = 0; i < peers.size(); i++) seconds[i + 1].push_back(secondsOf(peers[i].second));
    }
    double mine = median(seconds[0]);
    std::printf("%-34s Lexicon %9.1f ns", name, mine / per * 1e9);
    for (std::size_t i = 0; i < peers.size(); i++) {
        double theirs = median(seconds[i + 1]);
        std::printf("   %s %9.1f ns (speed ratio %.2fx)", peers[i].first, theirs / per * 1e9, theirs / mine);
    }
    std::printf("\n");
}

template <typename Probe>
std::function<void()> eachOf(const std::vector<std::string>& probes, Probe probe) {
    return [&probes, probe] {
        long found = 0;
        for (const std::string& p : probes) found += probe(p);
        sink += found;
    };
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const Fixture f = makeFixture();
    std::printf("%s: %zu distinct words; graph of the a-z ones: %zu edges; %d rounds, medians\n", SYSTEM_WORDS_FILE,
                f.words.size(), f.edgeCount, rounds);

    compare("load the text list (a word)", rounds, double(f.words.size()), [&] { sink += Lexicon(f.textPath).size(); },
            {{"unordered_set fill", [&] {
                  std::ifstream input(f.textPath);
                  std::unordered_set<std::string> set;
                  std::string line;
                  while (std::getline(input, line)) set.insert(line);
                  sink += long(set.size());
              }}});

    const std::unordered_set<std::string> hashed(f.words.begin(), f.words.end());
    const std::set<std::string> ordered(f.words.begin(), f.words.end());
    auto hashedCount = [&hashed](const std::string& p) { return long(hashed.count(p)); };
    auto orderedCount = [&ordered](const std::string& p) { return long(ordered.count(p)); };
    auto orderedPrefix = [&ordered](const std::string& p) {
        auto next = ordered.lower_bound(p);
        return long(next != ordered.end() && next->compare(0, p.size(), p) == 0);
    };
    for (const char* source : {"text", "graph"}) {
        Lexicon lex(source[0] == 't' ? f.textPath : f.graphPath);
        if (source[0] == 'g') {
            // The graph holds the a-z words; the others are added, as a text list after a graph would.
            for (const std::string& word : f.words) lex.add(word);
        }
        auto contains = [&lex](const std::string& p) { return long(lex.contains(p)); };
        auto prefix = [&lex](const std::string& p) { return long(lex.containsPrefix(p)); };
        lex.containsPrefix("a");  // the first prefix question sorts the added words
        std::string label = std::string(source) + "-loaded ";
        compare((label + "contains, hits").c_str(), rounds, double(f.hits.size()), eachOf(f.hits, contains),
                {{"unordered_set", eachOf(f.hits, hashedCount)}, {"set", eachOf(f.hits, orderedCount)}});
        compare((label + "contains, misses").c_str(), rounds, double(f.misses.size()), eachOf(f.misses, contains),
                {{"unordered_set", eachOf(f.misses, hashedCount)}, {"set", eachOf(f.misses, orderedCount)}});
        compare((label + "containsPrefix, hits").c_str(), rounds, double(f.prefixHits.size()),
                eachOf(f.prefixHits, prefix), {{"set::lower_bound", eachOf(f.prefixHits, orderedPrefix)}});
        compare((label + "containsPrefix, misses").c_str(), rounds, double(f.prefixMisses.size()),
                eachOf(f.prefixMisses, prefix), {{"set::lower_bound", eachOf(f.prefixMisses, orderedPrefix)}});
    }
    {
        Lexicon lex(f.textPath);
        compare("first prefix question after a load", rounds, 1.0,
                [&] {
                    Lexicon copy(f.textPath);
                    sink += copy.containsPrefix("zz");
                },
                {{"load alone", [&] { sink += Lexicon(f.textPath).size(); }}});
    }
    return sink == 42 ? 1 : 0;
}
