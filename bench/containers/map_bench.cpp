// Map against std::map and against std::pmr::map on two memory resources, in
// the same run: an unsynchronized pool (nodes reused after a clear, as Map
// reuses its own) and an arena (a monotonic buffer, released after each
// clear, the fastest a pmr user can make a map that is filled and thrown away).
// Three workloads: many small dictionaries of quoted keys filled, walked twice
// and cleared (the document reader's pattern), a large map of string keys with
// shared stems, and a large map of integers. The four run in turn each round;
// prints the best round of each and Map's time over each peer's (below 1: Map
// is faster).
// Run: map_bench [ROUNDS [WORKLOAD]], WORKLOAD one of dictionaries, strings, integers.
#include "../common/apikeys.h"
#include "../common/xorshift.h"
#include "map.h"
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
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
double secondsOf(Run run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The best of rounds runs of each of runs, taken in turn.
std::vector<double> bestSeconds(int rounds, const std::vector<std::function<void()>>& runs) {
    std::vector<double> best(runs.size(), 1e30);
    for (int r = 0; r < rounds; r++) {
        for (std::size_t i = 0; i < runs.size(); i++) best[i] = std::min(best[i], secondsOf(runs[i]));
    }
    return best;
}

/// A std::pmr::map whose nodes come from a pool that lives as long as it.
template <typename Key, typename Value>
struct PooledMap {
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::map<Key, Value> map{&pool};
    void clear() { map.clear(); }
};

/// A std::pmr::map whose nodes come from an arena, released at each clear;
/// a small map never leaves the arena's first buffer.
template <typename Key, typename Value>
struct ArenaMap {
    alignas(std::max_align_t) unsigned char first[16384];
    std::pmr::monotonic_buffer_resource arena{first, sizeof first};
    std::pmr::map<Key, Value> map{&arena};
    void clear() {
        map.clear();
        arena.release();
    }
};

/// A std::map behind the same face as the two above.
template <typename Key, typename Value>
struct PlainMap {
    std::map<Key, Value> map;
    void clear() { map.clear(); }
};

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

template <typename Holder>
__attribute__((noinline)) void dictionariesStd(const std::vector<std::vector<std::string>>& dictionaries,
                                               Holder& held) {
    uintptr_t sum = 0;
    auto& map = held.map;
    for (const std::vector<std::string>& keys : dictionaries) {
        for (const std::string& key : keys) map[key] = const_cast<std::string*>(&key);
        for (const auto& entry : map) sum += entry.first.size() + reinterpret_cast<uintptr_t>(entry.second);
        for (const auto& entry : map) sum ^= reinterpret_cast<uintptr_t>(entry.second);
        held.clear();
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

template <typename Holder>
__attribute__((noinline)) void longKeysStd(const std::vector<std::string>& keys, Holder& held) {
    auto& map = held.map;
    for (const std::string& key : keys) map[key] = 1;
    int found = 0;
    for (const std::string& key : keys) found += static_cast<int>(map.count(key));
    for (const auto& entry : map) found += static_cast<int>(entry.first.size());
    sink += static_cast<uintptr_t>(found);
    held.clear();
}

__attribute__((noinline)) void integersMap(const std::vector<int>& keys) {
    Map<int, int> map;
    for (int key : keys) map[key] += 1;
    long sum = 0;
    map.mapAll([&sum](const int& key, const int& value) { sum += key * value; });
    sink += static_cast<uintptr_t>(sum);
}

template <typename Holder>
__attribute__((noinline)) void integersStd(const std::vector<int>& keys, Holder& held) {
    auto& map = held.map;
    for (int key : keys) map[key] += 1;
    long sum = 0;
    for (const auto& entry : map) sum += entry.first * entry.second;
    sink += static_cast<uintptr_t>(sum);
    held.clear();
}

void report(const char* name, const std::vector<double>& seconds) {
    std::printf("%-32s Map %7.2f ms", name, seconds[0] * 1e3);
    const char* peers[] = {"std::map", "pooled pmr::map", "arena pmr::map"};
    for (std::size_t i = 1; i < seconds.size(); i++)
        std::printf("  %s %7.2f ms (ratio %.2f)", peers[i - 1], seconds[i] * 1e3, seconds[0] / seconds[i]);
    std::printf("\n");
    std::fflush(stdout);
}

// Times Map's run against runStd on a std::map, a pooled std::pmr::map and
// an arena std::pmr::map, each made inside its timed run, as Map's is.
template <typename Key, typename Value, typename RunMap, typename RunStd>
void compareMaps(const char* name, int rounds, RunMap runMap, RunStd runStd) {
    report(name, bestSeconds(rounds, {runMap,
                                      [&] {
                                          PlainMap<Key, Value> plain;
                                          runStd(plain);
                                      },
                                      [&] {
                                          PooledMap<Key, Value> pooled;
                                          runStd(pooled);
                                      },
                                      [&] {
                                          auto arena = std::make_unique<ArenaMap<Key, Value>>();
                                          runStd(*arena);
                                      }}));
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
        compareMaps<std::string, void*>(
            "200000 dictionaries, 5-15 keys", rounds, [&] { dictionariesMap(dictionaries); },
            [&](auto& held) { dictionariesStd(dictionaries, held); });
    if (only.empty() || only == "strings")
        compareMaps<std::string, int>(
            "100000 string keys, 0-40 bytes", rounds, [&] { longKeysMap(longKeys); },
            [&](auto& held) { longKeysStd(longKeys, held); });
    if (only.empty() || only == "integers")
        compareMaps<int, int>(
            "300000 integer keys", rounds, [&] { integersMap(integers); },
            [&](auto& held) { integersStd(integers, held); });
    return sink == 42 ? 1 : 0;
}
