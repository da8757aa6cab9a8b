// The raw call chain's folding and the text of the places under a message.
#include "callchain.h"
#include "placenames.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<CallChain::Entry> entries(const CallChain& chain) {
    std::vector<CallChain::Entry> all;
    for (size_t i = 0; i < chain.size(); ++i) all.push_back(chain.at(i));
    return all;
}

TEST(CallChain, KeepsARunOfOneAddressOnceWithItsCount) {
    auto owned = std::make_unique<CallChain>();
    CallChain& chain = *owned;
    // The last 2 does not touch the run of three 2s, so it opens an entry of its own: six adds
    // fold to 1x1, 2x3, 3x1, 2x1.
    for (uintptr_t address : {1, 2, 2, 2, 3, 2}) chain.add(address);
    const std::vector<CallChain::Entry> got = entries(chain);
    // Must be an ASSERT: the loop below indexes expected, which has four elements, by the size of
    // got.
    ASSERT_EQ(got.size(), 4u);
    const CallChain::Entry expected[] = {{1, 1}, {2, 3}, {3, 1}, {2, 1}};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].address, expected[i].address) << i;
        EXPECT_EQ(got[i].repeats, expected[i].repeats) << i;
    }
    EXPECT_EQ(chain.hidden, 0u);
}

TEST(CallChain, KeepsTheInnermostAndOutermostFramesAndCountsTheRest) {
    auto owned = std::make_unique<CallChain>();
    CallChain& chain = *owned;
    // The addresses start at 1 and differ, so none fold and each equals its position in the walk.
    // With 50 frames too many, kHead + 1 to kHead + 50 drop out and the tail starts at kHead + 51.
    const uintptr_t frames = CallChain::kHead + CallChain::kTail + 50;
    for (uintptr_t address = 1; address <= frames; ++address) chain.add(address);
    const std::vector<CallChain::Entry> got = entries(chain);
    ASSERT_EQ(got.size(), CallChain::kHead + CallChain::kTail);
    EXPECT_EQ(got.front().address, 1u);
    EXPECT_EQ(got[CallChain::kHead - 1].address, CallChain::kHead);
    // The tail holds the outermost frames, in order, ending with the last one walked.
    EXPECT_EQ(got[CallChain::kHead].address, CallChain::kHead + 51);
    EXPECT_EQ(got.back().address, frames);
    EXPECT_EQ(chain.hidden, 50u);
}

// The file name is what follows the last slash. Without a slash rfind gives npos, and npos + 1
// wraps to 0, so the whole path, even an empty one, becomes the file name.
ShownPlace place(const std::string& function, const std::string& path, int line, unsigned long count = 1) {
    const std::string file = path.substr(path.rfind('/') + 1);
    return {ShownPlace::Kind::Place, function, file, path, line, count};
}

TEST(PlacesText, ShowsEachPlaceWithItsSourceLineAndFoldsTheRest) {
    const std::string dir = makeTempDir();
    const std::string path = dir + "/prog.cpp";
    writeFile(path, "int f() {\n\t  return g();   \r\n}\n" + std::string(200, 'x') + "\n\n");
    const std::vector<ShownPlace> places = {
        place("f()", path, 2),
        {ShownPlace::Kind::InsideLibrary, "", "", "", 0, 1},
        place("h(int)", path, 4, 87000),
        place("Main()", path, 5),            // an empty line shows no source
        place("gone()", dir + "/x.cpp", 3),  // nor does a file that cannot be read
        place("unknown()", "", 0),
        {ShownPlace::Kind::More, "", "", "", 0, 1234},
    };
    EXPECT_EQ(placesText(places),
              "  in f() at prog.cpp:2\n"
              "      return g();\n"
              "  (inside the library)\n"
              "  called from h(int) at prog.cpp:4, repeated 87,000 times\n"
              "      " +
                  std::string(160, 'x') +
                  "...\n"
                  "  called from Main() at prog.cpp:5\n"
                  "  called from gone() at x.cpp:3\n"
                  "  called from unknown()\n"
                  "  ... 1,234 more\n");
    const std::vector<std::string> records = placeRecords(places);
    const std::vector<std::string> expected = {"f()\tprog.cpp\t2", "h(int)\tprog.cpp\t4", "Main()\tprog.cpp\t5",
                                               "gone()\tx.cpp\t3", "unknown()\t\t0"};
    EXPECT_EQ(records, expected);
    // Reached after a failed comparison too, since an EXPECT check lets the test go on.
    removeTree(dir);
}

TEST(PlacesText, NoPlacesShowNothing) { EXPECT_EQ(placesText({}), ""); }

}  // namespace
