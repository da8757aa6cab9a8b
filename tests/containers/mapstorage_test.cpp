// Map's node storage: each node is destroyed exactly once however the map
// ends, a copy or an entry that fails leaves nothing behind, and a cleared map
// keeps little memory.
#include "containerpeek.h"
#include "map.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A key or value that counts the live objects, and can refuse to be made:
// a default construction or a copy fails once makesLeft reaches 0.
struct Tracked {
    static int live;
    static int makesLeft;  // below 0: no limit

    std::string text;

    Tracked() : text((allowMake(), "none")) { live++; }
    explicit Tracked(const std::string& from) : text(from) { live++; }
    Tracked(const Tracked& other) : text((allowMake(), other.text)) { live++; }
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() { live--; }
    bool operator<(const Tracked& other) const { return text < other.text; }

    static void allowMake() {
        if (makesLeft == 0) throw std::runtime_error("refused");
        if (makesLeft > 0) makesLeft--;
    }
};
int Tracked::live = 0;
int Tracked::makesLeft = -1;

using TrackedMap = Map<Tracked, Tracked>;

// Counts reset around each test, so one that fails does not spoil the next.
class MapStorage : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::live = 0;
        Tracked::makesLeft = -1;
    }
    void TearDown() override { Tracked::makesLeft = -1; }

    static std::string keyOf(int i) {
        std::string digits = std::to_string(i);
        return "k" + std::string(6 - digits.size(), '0') + digits;
    }
    // Keys 0..n-1 in a scrambled order, each with a value of its own.
    static void fill(TrackedMap& m, int n, int from = 0) {
        for (int i = 0; i < n; i++) {
            int key = from + (i * 7919) % n;
            m.put(Tracked(keyOf(key)), Tracked("v" + std::to_string(key)));
        }
    }
    static std::vector<std::string> keysOf(const TrackedMap& m) {
        std::vector<std::string> keys;
        for (const Tracked& key : m) keys.push_back(key.text);
        return keys;
    }
    static std::vector<std::string> keysFrom(int from, int n) {
        std::vector<std::string> keys;
        for (int i = 0; i < n; i++) keys.push_back(keyOf(from + i));
        return keys;
    }
};

TEST_F(MapStorage, EveryNodeIsDestroyedOnceHoweverTheMapIsEmptied) {
    const struct {
        const char* name;
        std::function<void(TrackedMap&)> empty;
    } cases[] = {
        {"cleared", [](TrackedMap& m) { m.clear(); }},
        {"cleared twice", [](TrackedMap& m) { m.clear(), m.clear(); }},
        {"assigned an empty map", [](TrackedMap& m) { m = TrackedMap(); }},
        {"drained",
         [](TrackedMap& m) { containersdetail::QuilletMapDrain::mapAllAndClear(m, [](const Tracked&, Tracked&) {}); }},
        {"drain stopped on its third entry",
         [](TrackedMap& m) {
             int visits = 0;
             try {
                 containersdetail::QuilletMapDrain::mapAllAndClear(m, [&visits](const Tracked&, Tracked&) {
                     if (++visits == 3) throw std::runtime_error("stop");
                 });
             } catch (const std::runtime_error&) {}
         }},
    };
    // One block, several, and more than a cleared map keeps.
    for (int n : {1, 5, 40, 3000}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " entries");
            Tracked::live = 0;
            auto* m = new TrackedMap();
            fill(*m, n);
            ASSERT_EQ(Tracked::live, 2 * n);
            c.empty(*m);
            EXPECT_EQ(m->size(), 0);
            EXPECT_EQ(Tracked::live, 0);
            fill(*m, 3, 100);
            EXPECT_EQ(keysOf(*m), keysFrom(100, 3));
            EXPECT_EQ(Tracked::live, 6);
            delete m;
            EXPECT_EQ(Tracked::live, 0);
        }
    }
}

TEST_F(MapStorage, CopiesAndSwapsOwnTheirNodes) {
    for (int n : {0, 1, 5, 3000}) {
        SCOPED_TRACE(n);
        Tracked::live = 0;
        {
            auto* source = new TrackedMap();
            fill(*source, n);
            TrackedMap copy(*source);
            TrackedMap other;
            fill(other, 2, 5000);
            std::swap(copy, other);
            delete source;
            EXPECT_EQ(Tracked::live, 2 * (n + 2));
            EXPECT_EQ(keysOf(other), keysFrom(0, n));
            EXPECT_EQ(keysOf(copy), keysFrom(5000, 2));
            EXPECT_EQ(other.get(Tracked(keyOf(n - 1))).text, n > 0 ? "v" + std::to_string(n - 1) : "none");
        }
        EXPECT_EQ(Tracked::live, 0);
    }
}

TEST_F(MapStorage, AFailedCopyLeavesNothingBehind) {
    // Refused on the first copy, within the first block, and deep in the tree.
    for (int allowed : {0, 1, 7, 150}) {
        SCOPED_TRACE(allowed);
        Tracked::live = 0;
        TrackedMap source;
        fill(source, 200);
        Tracked::makesLeft = allowed;
        EXPECT_THROW(TrackedMap copy(source), std::runtime_error);
        Tracked::makesLeft = -1;
        EXPECT_EQ(Tracked::live, 400);

        TrackedMap target;
        fill(target, 10, 900);
        Tracked::makesLeft = allowed;
        EXPECT_THROW(target = source, std::runtime_error);
        Tracked::makesLeft = -1;
        EXPECT_EQ(target.size(), 0);
        EXPECT_TRUE(target.begin() == target.end());
        EXPECT_EQ(Tracked::live, 400);
        target = source;
        EXPECT_EQ(keysOf(target), keysFrom(0, 200));
        EXPECT_EQ(Tracked::live, 800);
    }
}

TEST_F(MapStorage, AnEntryThatCannotBeMadeLeavesTheMapAsItWas) {
    // m[key] makes a default value, then copies the key and that value into
    // the node: each of the three refused in turn, in a map whose block is
    // full (4 entries) and in one with room (5).
    for (int entries : {4, 5}) {
        for (int allowed : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(entries) + " entries, " + std::to_string(allowed) + " makes allowed");
            Tracked::live = 0;
            {
                TrackedMap m;
                fill(m, entries);
                Tracked key(keyOf(50));
                Tracked::makesLeft = allowed;
                EXPECT_THROW(m[key], std::runtime_error);
                Tracked::makesLeft = -1;
                EXPECT_EQ(m.size(), entries);
                EXPECT_EQ(keysOf(m), keysFrom(0, entries));
                EXPECT_EQ(Tracked::live, 2 * entries + 1);
                m[key] = Tracked("late");
                m.put(Tracked(keyOf(51)), Tracked("later"));
                EXPECT_EQ(m.get(key).text, "late");
                EXPECT_EQ(m.size(), entries + 2);
                EXPECT_EQ(Tracked::live, 2 * (entries + 2) + 1);
            }
            EXPECT_EQ(Tracked::live, 0);
        }
    }
}

TEST(MapMemory, ClearedMapsKeepOneSmallBlockAndCopiesTakeWhatTheyNeed) {
    const std::size_t nodeBytes = containersdetail::QuilletMapDrain::kNodeSize<Map<int, int>>;
    const struct {
        int entries;
        bool keepsRoom;
    } cases[] = {{0, false}, {1, true}, {15, true}, {100, true}, {300, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        std::size_t n = static_cast<std::size_t>(c.entries);
        Map<int, int> m;
        for (int i = 0; i < c.entries; i++) m[i * 7] = i;
        std::size_t rooms = ContainerPeek::rooms(m);
        EXPECT_GE(rooms, n);
        EXPECT_LT(rooms, 2 * n + 4);
        Map<int, int> copy(m);
        EXPECT_GE(ContainerPeek::rooms(copy), n);
        EXPECT_LT(ContainerPeek::rooms(copy), 2 * n + 4);
        if (c.entries > 0) {
            EXPECT_EQ(copy.get(7 * (c.entries - 1)), c.entries - 1);
        }

        m.clear();
        std::size_t kept = ContainerPeek::rooms(m);
        EXPECT_EQ(kept > 0, c.keepsRoom);
        EXPECT_LE(kept * nodeBytes, 4096u);
        // Filled again as far as the room kept, the map takes no more.
        for (std::size_t i = 0; i < kept; i++) m[static_cast<int>(i)] = 1;
        EXPECT_EQ(ContainerPeek::rooms(m), kept);
        EXPECT_EQ(m.size(), static_cast<int>(kept));
    }
}

struct alignas(64) Wide {
    int value = 0;
};

TEST(MapMemory, OverAlignedValuesKeepTheirAlignment) {
    Map<int, Wide> m;
    for (int i = 0; i < 100; i++) {
        Wide& slot = m[i * 3 % 100];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&slot) % 64, 0u) << i;
        slot.value = i;
    }
    Map<int, Wide> copy(m);
    m.clear();
    for (int i = 0; i < 100; i++) ASSERT_EQ(copy.get(i * 3 % 100).value, i);
}

TEST(MapMemory, MapsThatOutliveTheirThreadsSpareStorageAreFreed) {
#if defined(__MINGW32__)
    GTEST_SKIP() << "MinGW frees a thread's emulated thread-local storage before the destructors of its "
                    "thread_local objects run, so no thread_local object with members outlives its thread there";
#endif
    // The thread-local map is destroyed after the thread's spare blocks are
    // freed, and its blocks go straight back to the heap.
    std::thread([] {
        static thread_local Map<std::string, int> late;
        late.put("first", 1);
        {
            Map<std::string, int> early;
            for (int i = 0; i < 20; i++) early.put("k" + std::to_string(i), i);
        }
        for (int i = 0; i < 20; i++) late.put("k" + std::to_string(i), i);
        EXPECT_EQ(late.size(), 21);
    }).join();
}

}  // namespace
