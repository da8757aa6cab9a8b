// Lexicon against the standard containers in the same run, on several word
// lists: the system list, its lower-case a-z words (the list the docs compile
// into a graph) and a generated one, each loaded from its text file and from
// a compiled graph. Times loading (against filling a std::unordered_set and a
// std::set from the same lines), contains (against unordered_set::count and
// set::count) and containsPrefix (against set::lower_bound), hits and misses
// apart. Each round times every side in turn; prints the median round of each
// as ns a call and Lexicon's speed over each peer's (above 1: Lexicon is faster).
// Run: lexicon_bench [ROUNDS [WORDFILE...]]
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

std::string lowerCase(std::string s) {
    for (char& ch : s) {
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
    return s;
}

struct Fixture {
    std::string textPath;
    std::string graphPath;
    std::vector<std::string> words;         // as Lexicon keeps them: lower case, distinct, ascending
    std::vector<std::string> written;       // every non-empty line as the file has it, shuffled
    std::vector<std::string> hits;          // every non-empty word, shuffled
    std::vector<std::string> misses;        // as many absent words
    std::vector<std::string> prefixHits;    // a prefix of each word
    std::vector<std::string> prefixMisses;  // strings no word begins with
    std::size_t edgeCount = 0;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// The words of the text list at path, its a-z ones compiled into a graph
/// file, and shuffled probe lists.
Fixture makeFixture(const std::string& path, const std::string& graphPath) {
    Fixture f;
    f.textPath = path;
    f.graphPath = graphPath;
    std::ifstream text(path);
    std::set<std::string> unique;
    std::set<std::string> graphWords;
    std::string line;
    while (std::getline(text, line)) {
        if (!line.empty()) f.written.push_back(line);
        line = lowerCase(line);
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
    for (auto* list : {&f.written, &f.hits, &f.misses, &f.prefixHits, &f.prefixMisses})
        std::shuffle(list->begin(), list->end(), rng);
    return f;
}

/// The lines of the system list made of a to z only, as the docs make words.txt.
bool writeLowerCaseList(const std::string& from, const std::string& to) {
    std::ifstream text(from);
    if (!text) return false;
    std::string kept;
    std::string line;
    while (std::getline(text, line)) {
        if (lexiconbuild::isGraphWord(line)) kept += line + "\n";
    }
    writeFile(to, kept);
    return true;
}

/// count distinct words of 1 to 20 letters, letters weighted as in English
/// text, one in ten capitalised, in random order.
void writeGeneratedList(const std::string& to, std::size_t count) {
    const char* weighted =
        "eeeeeeeeeeeettttttttttaaaaaaaaooooooooiiiiiiinnnnnnnssssssrrrrrhhhhhlllldddcccuuummmffppggwwyybbvkxjqz";
    const std::size_t letters = std::char_traits<char>::length(weighted);
    std::mt19937 rng(99);
    std::unordered_set<std::string> seen;
    std::string text;
    while (seen.size() < count) {
        std::string word(1 + rng() % 4 + rng() % 6 + rng() % 11, 'a');
        for (char& ch : word) ch = weighted[rng() % letters];
        if (!seen.insert(word).second) continue;
        if (rng() % 10 == 0) word[0] = char(word[0] - 'a' + 'A');
        text += word + "\n";
    }
    writeFile(to, text);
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
void compare(const std::string& name, int rounds, double per, const std::function<void()>& ours,
             const std::vector<std::pair<const char*, std::function<void()>>>& peers) {
    std::vector<std::vector<double>> seconds(peers.size() + 1);
    for (int r = 0; r < rounds; r++) {
        seconds[0].push_back(secondsOf(ours));
        for (std::size_t i = 0; i < peers.size(); i++) seconds[i + 1].push_back(secondsOf(peers[i].second));
    }
    double mine = median(seconds[0]);
    std::printf("  %-37s Lexicon %8.1f ns", name.c_str(), mine / per * 1e9);
    for (std::size_t i = 0; i < peers.size(); i++) {
        double theirs = median(seconds[i + 1]);
        std::printf("   %s %8.1f ns (speed ratio %.2fx)", peers[i].first, theirs / per * 1e9, theirs / mine);
    }
    std::printf("\n");
    std::fflush(stdout);
}

template <typename Probe>
std::function<void()> eachOf(const std::vector<std::string>& probes, Probe probe) {
    return [&probes, probe] {
        long found = 0;
        for (const std::string& p : probes) found += probe(p);
        sink += found;
    };
}

template <typename Container>
long fillFromLines(const std::string& path) {
    std::ifstream input(path);
    Container container;
    std::string line;
    while (std::getline(input, line)) container.insert(line);
    return long(container.size());
}

void benchList(const Fixture& f, int rounds) {
    std::printf("%s: %zu distinct words; graph of the a-z ones: %zu edges; %d rounds, medians\n", f.textPath.c_str(),
                f.words.size(), f.edgeCount, rounds);
    const double lines = double(f.words.size());
    compare("load the text list (a word)", rounds, lines, [&] { sink += Lexicon(f.textPath).size(); },
            {{"unordered_set fill", [&] { sink += fillFromLines<std::unordered_set<std::string>>(f.textPath); }},
             {"set fill", [&] { sink += fillFromLines<std::set<std::string>>(f.textPath); }}});
    // The first prefix question sorts the added words; a set is sorted as it fills.
    compare("load, then one prefix question", rounds, lines,
            [&] {
                Lexicon lex(f.textPath);
                sink += lex.containsPrefix("zz");
            },
            {{"set fill", [&] { sink += fillFromLines<std::set<std::string>>(f.textPath); }}});

    const std::unordered_set<std::string> hashed(f.words.begin(), f.words.end());
    const std::set<std::string> ordered(f.words.begin(), f.words.end());
    auto hashedCount = [&hashed](const std::string& p) { return long(hashed.count(p)); };
    auto orderedCount = [&ordered](const std::string& p) { return long(ordered.count(p)); };
    // Case-insensitive lookup in a lower-case set, as a user of one would write it.
    auto hashedFolded = [&hashed](const std::string& p) { return long(hashed.count(lowerCase(p))); };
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
        compare(label + "contains, hits", rounds, double(f.hits.size()), eachOf(f.hits, contains),
                {{"unordered_set", eachOf(f.hits, hashedCount)}, {"set", eachOf(f.hits, orderedCount)}});
        compare(label + "contains, misses", rounds, double(f.misses.size()), eachOf(f.misses, contains),
                {{"unordered_set", eachOf(f.misses, hashedCount)}, {"set", eachOf(f.misses, orderedCount)}});
        compare(label + "contains, hits as written", rounds, double(f.written.size()), eachOf(f.written, contains),
                {{"unordered_set of a lower-case copy", eachOf(f.written, hashedFolded)}});
        compare(label + "containsPrefix, hits", rounds, double(f.prefixHits.size()), eachOf(f.prefixHits, prefix),
                {{"set::lower_bound", eachOf(f.prefixHits, orderedPrefix)}});
        compare(label + "containsPrefix, misses", rounds, double(f.prefixMisses.size()), eachOf(f.prefixMisses, prefix),
                {{"set::lower_bound", eachOf(f.prefixMisses, orderedPrefix)}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string dir = LEXICON_BENCH_DIR;
    std::vector<std::string> lists(argv + std::min(argc, 2), argv + argc);
    if (lists.empty()) {
        if (writeLowerCaseList(SYSTEM_WORDS_FILE, dir + "/words-a-z.txt")) {
            lists.push_back(SYSTEM_WORDS_FILE);
            lists.push_back(dir + "/words-a-z.txt");
        } else {
            std::printf("%s is missing (Debian package wamerican): its two lists are left out\n", SYSTEM_WORDS_FILE);
        }
        writeGeneratedList(dir + "/words-generated.txt", 300000);
        lists.push_back(dir + "/words-generated.txt");
    }
    for (std::size_t i = 0; i < lists.size(); i++) {
        if (!std::ifstream(lists[i])) {
            std::printf("%s cannot be read: left out\n", lists[i].c_str());
            continue;
        }
        benchList(makeFixture(lists[i], dir + "/words-" + std::to_string(i) + ".dat"), rounds);
    }
    return sink == 42 ? 1 : 0;
}
