// The peer quillet is measured against: reads every JSON value of a file into
// a RapidJSON DOM, sorts each object's keys and prints the value compactly on
// a line of its own. Value storage is one pool, cleared after each value.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Pool = rapidjson::MemoryPoolAllocator<>;
using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, Pool>;
using Value = rapidjson::GenericValue<rapidjson::UTF8<>, Pool>;

// Reads values one after another from a file stream, and for each one parses, sorts, writes and
// then clears the pool before the next. NameLess gives the key order that sortKeys applies at
// every level of a value. The main loop owns the pool and the output line, and both are reused
// from value to value. The first parse error ends the run with status 1.
struct NameLess {
    // Compares bytes over the shorter length and lets length decide a tie: id comes before idx,
    // since their first 2 bytes match and 2 is less than 3. Taking the lengths from RapidJSON
    // keeps names with an embedded null character comparable.
    bool operator()(const Value::Member& a, const Value::Member& b) const {
        rapidjson::SizeType na = a.name.GetStringLength();
        rapidjson::SizeType nb = b.name.GetStringLength();
        int c = std::memcmp(a.name.GetString(), b.name.GetString(), std::min(na, nb));
        return c != 0 ? c < 0 : na < nb;
    }
};

// Sorts in place, so the document must not be const. Scalars match neither branch and end the
// recursion.
void sortKeys(Value& value) {
    if (value.IsObject()) {
        std::sort(value.MemberBegin(), value.MemberEnd(), NameLess());
        for (Value::MemberIterator m = value.MemberBegin(); m != value.MemberEnd(); ++m) sortKeys(m->value);
    } else if (value.IsArray()) {
        for (Value::ValueIterator v = value.Begin(); v != value.End(); ++v) sortKeys(*v);
    }
}

bool isSpace(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t'; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rapidjson_peer FILE\n");
        return 2;
    }
    FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    static char readBuffer[1 << 16];
    static char outputBuffer[1 << 20];
    // Must come before the first output to stdout. The buffer is static because the stream still
    // uses it when it is flushed at exit, after main has returned.
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    rapidjson::FileReadStream input(file, readBuffer, sizeof readBuffer);
    std::vector<char> poolBuffer(1 << 20);
    // The pool draws on poolBuffer first, so the vector is declared earlier and thus outlives it.
    Pool pool(poolBuffer.data(), poolBuffer.size());
    rapidjson::StringBuffer line;
    while (true) {
        while (isSpace(input.Peek())) input.Take();
        // The stream yields a null character at the end of the file, which ends the loop.
        if (input.Peek() == '\0') break;
        {
            // The inner block destroys the document before the pool is cleared; its values point
            // into pool memory.
            Document document(&pool);
            // The flag stops the parser after one complete value. Without it, the next value in
            // the file would be reported as an error.
            document.ParseStream<rapidjson::kParseStopWhenDoneFlag>(input);
            if (document.HasParseError()) {
                std::fprintf(stderr, "parse error at %zu: %s\n", document.GetErrorOffset(),
                             rapidjson::GetParseError_En(document.GetParseError()));
                return 1;
            }
            sortKeys(document);
            line.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> writer(line);
            document.Accept(writer);
            line.Put('\n');
            std::fwrite(line.GetString(), 1, line.GetSize(), stdout);
        }
        pool.Clear();
    }
    std::fclose(file);
    return 0;
}
