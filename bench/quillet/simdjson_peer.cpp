// A peer for quillet built on simdjson's on-demand parser: reads every
// reduced-JSON value of a file (whitespace between them), keeps each value as
// a small tree of views into the input, sorts each object's keys and prints
// the value compactly on a line of its own. Strings, keys and numbers are
// copied as they stand in the input, so on valid data its output is byte for
// byte quillet's, closing line included.
#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace od = simdjson::ondemand;

enum class Kind : uint8_t {
    Scalar,
    Array,
    Object
};

struct Node {
    Kind kind;
    std::string_view text;  // a scalar's token
    uint32_t first = 0;     // its members, in members
    uint32_t count = 0;
};

struct Member {
    std::string_view key;  // with its quotes; empty in an array
    uint32_t node;
};

class Tree {
public:
    void clear() {
        nodes.clear();
        members.clear();
    }
    uint32_t build(od::value value) { return add(value, value.type().value()); }
    uint32_t scalar(std::string_view token) {
        nodes.push_back({Kind::Scalar, trim(token)});
        return static_cast<uint32_t>(nodes.size() - 1);
    }
    void print(uint32_t index, std::string& out) const {
        const Node& node = nodes[index];
        if (node.kind == Kind::Scalar) {
            out.append(node.text);
            return;
        }
        bool object = node.kind == Kind::Object;
        out.push_back(object ? '{' : '[');
        for (uint32_t i = 0; i < node.count; i++) {
            if (i > 0) out.push_back(',');
            const Member& member = members[node.first + i];
            if (object) {
                out.append(member.key);
                out.push_back(':');
            }
            print(member.node, out);
        }
        out.push_back(object ? '}' : ']');
    }

private:
    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<Member> open;  // members of the containers being read

    static std::string_view trim(std::string_view token) {
        while (!token.empty() &&
               (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t')) {
            token.remove_suffix(1);
        }
        return token;
    }
    // The key with its quotes, from the text after the opening quote.
    static std::string_view quotedKey(const char* text) {
        const char* end = text;
        while (*end != '"') end += *end == '\\' ? 2 : 1;
        return std::string_view(text - 1, static_cast<size_t>(end - text) + 2);
    }

    uint32_t add(od::value value, od::json_type type) {
        if (type != od::json_type::array && type != od::json_type::object) return scalar(value.raw_json_token());
        size_t mark = open.size();
        if (type == od::json_type::array) {
            for (od::value member : value.get_array()) open.push_back({{}, build(member)});
        } else {
            for (od::field field : value.get_object()) {
                std::string_view key = quotedKey(field.key().raw());
                open.push_back({key, build(field.value())});
            }
            // Sorted by key; of a repeated key the last value stays.
            std::stable_sort(open.begin() + static_cast<long>(mark), open.end(),
                             [](const Member& a, const Member& b) { return a.key < b.key; });
            auto last = std::unique(open.rbegin(), open.rend() - static_cast<long>(mark),
                                    [](const Member& a, const Member& b) { return a.key == b.key; });
            open.erase(open.begin() + static_cast<long>(mark), last.base());
        }
        Node node{type == od::json_type::array ? Kind::Array : Kind::Object,
                  {},
                  static_cast<uint32_t>(members.size()),
                  static_cast<uint32_t>(open.size() - mark)};
        members.insert(members.end(), open.begin() + static_cast<long>(mark), open.end());
        open.resize(mark);
        nodes.push_back(node);
        return static_cast<uint32_t>(nodes.size() - 1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: simdjson_peer FILE\n");
        return 2;
    }
    simdjson::padded_string input;
    if (simdjson::padded_string::load(argv[1]).get(input) != simdjson::SUCCESS) {
        std::perror(argv[1]);
        return 1;
    }
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    od::parser parser;
    od::document_stream values;
    // One batch as large as the file, so a value of any size fits.
    size_t batch = std::max<size_t>(input.size(), simdjson::dom::MINIMAL_BATCH_SIZE);
    if (parser.iterate_many(input, batch).get(values) != simdjson::SUCCESS) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    Tree tree;
    std::string line;
    try {
        for (auto value : values) {
            od::document_reference document = value.value();
            tree.clear();
            od::json_type type = document.type().value();
            uint32_t root = type == od::json_type::array || type == od::json_type::object
                                ? tree.build(document.get_value().value())
                                : tree.scalar(document.raw_json_token().value());
            line.clear();
            tree.print(root, line);
            line.push_back('\n');
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    } catch (simdjson::simdjson_error& e) {
        std::fprintf(stderr, "parse error: %s\n", e.what());
        return 1;
    }
    std::fputs("\nEverything's been read in and printed out.\n", stdout);
    return 0;
}
