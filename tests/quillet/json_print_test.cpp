// Printing a value while freeing it: the same text as printing it and
// freeing it apart, and when the text cannot get memory, nothing written,
// the value freed all the same and the next value printed whole.
#include "error.h"
#include "json.h"
#include "jsonsink.h"
#include "readjson.h"
#include "tokenscanner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <sstream>
#include <string>

namespace {

// The printer's room is refused past this size while a test sets it.
constexpr size_t kLargeBlock = size_t(4) << 20;

JSONElement* read(const std::string& text) { return readJSON(text); }

std::string printedApart(const std::string& text) {
    JSONElement* element = read(text);
    std::string out;
    prettyPrintJSON(element, out);
    disposeJSON(element);
    return out;
}

std::string printedWhileFreed(const std::string& text) {
    std::ostringstream out;
    printAndDisposeJSON(read(text), out);
    return out.str();
}

std::string nested(int depth) {
    if (depth == 0) return "\"leaf\"";
    if (depth % 2 == 0) return "[1," + nested(depth - 1) + ",{}]";
    return "{\"b\":" + nested(depth - 1) + ",\"a\":[true,false]}";
}

TEST(JSONPrintAndDispose, PrintsWhatPrintingApartPrints) {
    const std::string cases[] = {
        "7",
        "\"text\"",
        "true",
        "[]",
        "{}",
        "[1,\"two\",false,[3],{\"k\":4}]",
        "{\"zeta\":1,\"alpha\":{\"y\":[],\"x\":\"s\"},\"mid\":[{\"b\":2,\"a\":1}]}",
        "{\"k\":1,\"k\":[2,3]}",
        "[\"" + std::string(3 << 20, 'x') + "\",\"" + std::string(40, 'y') + "\"]",
        nested(199),
        nested(200),
        nested(201),
        nested(1000),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        std::string expected = printedApart(text) + "\n";
        EXPECT_TRUE(printedWhileFreed(text) == expected);
    }
}

TEST(JSONPrintAndDispose, IntegersPrintInDecimal) {
    const char* const cases[][2] = {
        {"0", "0"},
        {"7", "7"},
        {"10", "10"},
        {"99", "99"},
        {"100", "100"},
        {"909", "909"},
        {"1000000000", "1000000000"},
        {"2147483647", "2147483647"},
        {"0012", "12"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(printedWhileFreed(row[0]), std::string(row[1]) + "\n");
        EXPECT_EQ(printedApart(std::string("[") + row[0] + "," + row[0] + "]"),
                  std::string("[") + row[1] + "," + row[1] + "]");
    }
}

TEST(JSONPrintAndDispose, TextWithoutMemoryWritesNothingAndFreesTheValue) {
    std::string big = "[{\"a\":\"" + std::string(6 << 20, 'x') + "\"},[1,2,{\"b\":[\"c\"]}],\"tail\"]";
    for (int depth : {0, 500}) {
        SCOPED_TRACE(depth);
        // The same value, also behind enough arrays to reach the explicit stacks.
        std::string text = std::string(size_t(depth), '[') + big + std::string(size_t(depth), ']');
        JSONElement* element = read(text);
        std::ostringstream out;
        JSONSink::limitRoom(kLargeBlock);
        EXPECT_THROW(printAndDisposeJSON(element, out), std::bad_alloc);
        JSONSink::limitRoom(0);
        EXPECT_EQ(out.str(), "");
        // The next value finds the printer as it was.
        EXPECT_EQ(printedWhileFreed("{\"y\":[1],\"x\":true}"), "{\"x\":true,\"y\":[1]}\n");
        EXPECT_EQ(printedWhileFreed(big).size(), big.size() + 1);
    }
}

}  // namespace
