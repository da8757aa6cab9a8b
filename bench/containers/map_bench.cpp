// Map against std::map in the same run, on three workloads: many small
// dictionaries of quoted keys filled, walked twice and cleared (the document
// reader's pattern), a large map of string keys with shared stems, and a large
// map of integers. Prints the best of several runs of each and the ratio.
// Run: map_bench [ROUNDS [WORKLOAD]], WORKLOAD one of dictionaries, strings, integers.
#include "../common/apikeys.h"
#include "../common/xorshift.h"
#include "map.h"
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

/// Dictionaries of 5 to 15 distinct quoted keys in random order.
std::vector<std::vector<std::string>> makeDictionaries(int count) {
    std::vector<std::vector<std::string>> dictionaries(static_cast<size_t>(count));
    for (std::vector<std::string>& keys : dictionaries) {
        uint64_t used = 0;
        int n = 5 + static_cast<int>(nextRandom(11));
        for (int i = 0; i < n; i++) {
            uint32_t key = nextRandom(kApiKeyCount);
            while (used & (uint64_t(1) << key)) key = (key + 1) % kApiKeyCount;
            used |= uint64_t(1) << key;
            keys.push_back("\"" + std::string(kApiKeys[key]) + "\"");
        }
    }
    return dictionaries;
}

/// Distinct keys of 0 to 40 bytes built from a few stems, high bytes and NULs.
std::vector<std::string> makeLongKeys(int count) {
    const std::string stems[] = {"", "user", "user_profile_", "https://example.org/api/v1/", std::string("a\0b", 3)};
    std::vector<std::string> keys;
    std::map<std::string, bool> seen;
    while (static_cast<int>(keys.size()) < count) {
        std::string key = stems[nextRandom(5)];
        int extra = static_cast<int>(nextRandom(14));
        for (int i = 0; i < extra; i++)
            key.push_back(static_cast<char>(nextRandom(4) == 0 ? 0x80 + nextRandom(128) : 'a' + nextRandom(26)));
        if (key.size() > 40) key.resize(40);
        if (!seen[key]) {
            seen[key] = true;
            keys.push_back(key);
        }
    }
    return keys;
}

template <typename Run>
double bestSeconds(int rounds, Run run) {
    double best = 1e30;
    for (int r = 0; r < rounds; r++) {
        auto start = std::chrono::steady_clock::now();
        run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    return best;
}

uintptr_t sink = 0;

__attribute__((noinline)) void dictionariesMap(const std::vector<std::vector<std::string>>& dictionaries) {
    Map<std::string, void*> map;
    uintptr_t sum = 0;
    for (const std::vector<std::string>& keys : dictionaries) {
        for (const std::string& key : keys) map[key] = const_cast<std::string*>(&key);
        map.mapAll(
            [&sum](const std::string& key, void* value) { sum += key.size() + reinterpret_cast<uintptr_t>(value); });
        map.mapAll([&sum](const std::string&, void* value) { sum ^= reinterpret_cast<uintptr_t>(value); });
        map.clear();
    }
    sink += sum;
}

__attribute__((noinline)) void dictionariesStd(const std::vector<std::vector<std::string>>& dictionaries) {
    std::map<std::string, void*> map;
    uintptr_t sum = 0;
    for (const std::vector<std::string>& keys : dictionaries) {
        for (const std::string& key : keys) map[key] = const_cast<std::string*>(&key);
        for (const auto& entry : map) sum += entry.first.size() + reinterpret_cast<uintptr_t>(entry.second);
        for (const auto& entry : map) sum ^= reinterpret_cast<uintptr_t>(entry.second);
        map.clear();
    }
    sink += sum;
}

__attribute__((noinline)) void longKeysMap(const std::vector<std::string>& keys) {
    Map<std::string, int> map;
    for (const std::string& key : keys) map.put(key, 1);
    int found = 0;
    for (const std::string& key : keys) found += map.containsKey(key);
    for (Map<std::string, int>::iterator it = map.begin(); it != map.end(); ++it)
        found += static_cast<int>((*it).size());
    sink += static_cast<uintptr_t>(found);
}

__attribute__((noinline)) void longKeysStd(const std::vector<std::string>& keys) {
    std::map<std::string, int> map;
    for (const std::string& key : keys) map[key] = 1;
    int found = 0;
    for (const std::string& key : keys) found += static_cast<int>(map.count(key));
    for (const auto& entry : map) found += static_cast<int>(entry.first.size());
    sink += static_cast<uintptr_t>(found);
}

__attribute__((noinline)) void integersMap(const std::vector<int>& keys) {
    Map<int, int> map;
    for (int key : keys) map[key] += 1;
    long sum = 0;
    map.mapAll([&sum](const int& key, const int& value) { sum += key * value; });
    sink += static_cast<uintptr_t>(sum);
}

__attribute__((noinline)) void integersStd(const std::vector<int>& keys) {
    std::map<int, int> map;
    for (int key : keys) map[key] += 1;
    long sum = 0;
    for (const auto& entry : map) sum += entry.first * entry.second;
    sink += static_cast<uintptr_t>(sum);
}

void report(const char* name, double mapSeconds, double stdSeconds) {
    std::printf("%-34s Map %8.2f ms   std::map %8.2f ms   ratio %.2f\n", name, mapSeconds * 1e3, stdSeconds * 1e3,
                mapSeconds / stdSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds < 1) rounds = 1;
    std::string only = argc > 2 ? argv[2] : "";
    std::vector<std::vector<std::string>> dictionaries = makeDictionaries(200000);
    std::vector<std::string> longKeys = makeLongKeys(100000);
    std::vector<int> integers;
    for (int i = 0; i < 300000; i++) integers.push_back(static_cast<int>(nextRandom(1u << 30)));

    if (only.empty() || only == "dictionaries")
        report("200000 dictionaries, 5-15 keys", bestSeconds(rounds, [&] { dictionariesMap(dictionaries); }),
               bestSeconds(rounds, [&] { dictionariesStd(dictionaries); }));
    if (only.empty() || only == "strings")
        report("100000 string keys, 0-40 bytes", bestSeconds(rounds, [&] { longKeysMap(longKeys); }),
               bestSeconds(rounds, [&] { longKeysStd(longKeys); }));
    if (only.empty() || only == "integers")
        report("300000 integer keys", bestSeconds(rounds, [&] { integersMap(integers); }),
               bestSeconds(rounds, [&] { integersStd(integers); }));
    return sink == 42 ? 1 : 0;
}
