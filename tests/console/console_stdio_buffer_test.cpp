// std::cin and std::cerr on the console's own C streams: a C++ stream on the
// buffer and C calls on the same FILE read and write as one stream.
#include "qt/ConsoleStdioBuffer-qt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// The members put a fresh temporary FILE under both a C++ stream on the buffer and plain C calls,
// so each test can alternate between the two and check that neither side runs ahead of the other.
class StdioSyncBufferTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(file, nullptr); }
    void TearDown() override {
        if (file) std::fclose(file);
    }
    // The rewind lets reads start at the first byte; C also requires a positioning call between
    // writing and reading on one FILE.
    void holding(const std::string& text) {
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        std::rewind(file);
    }
    // Rewinding writes out what the FILE still holds before reading starts. The int keeps byte
    // 0xff apart from EOF, which a char might not.
    std::string contents() {
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    // Must stay declared before buffer, because members are initialized in declaration order and
    // buffer takes this pointer.
    FILE* file = std::tmpfile();
    StdioSyncBuffer buffer{file};
};

TEST_F(StdioSyncBufferTest, StreamReadsAndCReadsShareOnePosition) {
    holding("ab cd\nef gh\n");
    std::istream in(&buffer);
    std::string word;
    ASSERT_TRUE(in >> word);
    EXPECT_EQ(word, "ab");
    // The space the stream looked at stays in the C stream.
    EXPECT_EQ(std::fgetc(file), ' ');
    // The C call took the space, so this word starts at 'c'; the newline that ends it is left for
    // fgets.
    ASSERT_TRUE(in >> word);
    EXPECT_EQ(word, "cd");
    char rest[8];
    ASSERT_NE(std::fgets(rest, sizeof rest, file), nullptr);
    EXPECT_STREQ(rest, "\n");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "ef gh");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

TEST_F(StdioSyncBufferTest, PuttingBackReturnsTheCharacterToTheCStream) {
    holding(
        "xy\xff"
        "z");
    std::istream in(&buffer);
    EXPECT_EQ(in.get(), 'x');
    ASSERT_TRUE(in.unget());
    EXPECT_EQ(std::fgetc(file), 'x');
    // A byte above 0x7f is a character, not the end, and goes back as itself.
    char two[2];
    ASSERT_TRUE(in.read(two, 2));
    EXPECT_EQ(std::string(two, 2), "y\xff");
    ASSERT_TRUE(in.unget());
    EXPECT_EQ(std::fgetc(file), 0xff);
    EXPECT_EQ(in.get(), 'z');
    // 'q' differs from the 'z' just read, so putting back must push a new character, not just step
    // back.
    ASSERT_TRUE(in.putback('q'));
    EXPECT_EQ(std::fgetc(file), 'q');
}

TEST_F(StdioSyncBufferTest, StreamWritesAndCWritesKeepTheirOrder) {
    std::ostream out(&buffer);
    out << "one ";
    std::fputs("two ", file);
    // Nothing is flushed between the mixed writes, so a character held back by the buffer would
    // come out of order.
    out << 3 << ' ';
    std::fputc('4', file);
    out.put('\xe9');
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(contents(), "one two 3 4\xe9");
}

TEST(StdioSyncBuffer, FlushReachesTheDescriptor) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    FILE* writing = fdopen(ends[1], "w");
    ASSERT_NE(writing, nullptr);
    // Full buffering keeps the four bytes in the FILE until a flush; it has to be set before the
    // first write.
    std::setvbuf(writing, nullptr, _IOFBF, 4096);
    StdioSyncBuffer buffer(writing);
    std::ostream out(&buffer);
    // With an empty pipe the first read then returns -1 at once instead of waiting forever.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    char got[16];
    out << "held";
    EXPECT_LT(read(ends[0], got, sizeof got), 0) << "written before the flush";
    out << std::flush;
    const ssize_t n = read(ends[0], got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "held");
    std::fclose(writing);
    close(ends[0]);
}

}  // namespace
