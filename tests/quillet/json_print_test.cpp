// Printing a value, apart from freeing it and while freeing it: the text
// written, and when the text cannot get memory, nothing written, the value
// freed all the same and the next value printed whole.
#include "error.h"
#include "json.h"
#include "jsonsink.h"
#include "readjson.h"
#include "tokenscanner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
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

// A value nested depth deep, as read and as printed (keys in order, no spaces).
std::string nested(int depth) {
    if (depth == 0) return "\"leaf\"";
    if (depth % 2 == 0) return "[1," + nested(depth - 1) + ",{}]";
    return "{\"b\":" + nested(depth - 1) + ",\"a\":[true,false]}";
}

std::string nestedPrinted(int depth) {
    if (depth == 0) return "\"leaf\"";
    if (depth % 2 == 0) return "[1," + nestedPrinted(depth - 1) + ",{}]";
    return "{\"a\":[true,false],\"b\":" + nestedPrinted(depth - 1) + "}";
}

TEST(JSONPrint, BothPrintersWriteTheValueCompactWithKeysInOrder) {
    const std::string longText(3 << 20, 'x');
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"7", "7"},
        {"\"text\"", "\"text\""},
        {"true", "true"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ 1 , \"two\" , false , [ 3 ] , { \"k\" : 4 } ]", "[1,\"two\",false,[3],{\"k\":4}]"},
        {"{\"zeta\":1,\"alpha\":{\"y\":[],\"x\":\"s\"},\"mid\":[{\"b\":2,\"a\":1}]}",
         "{\"alpha\":{\"x\":\"s\",\"y\":[]},\"mid\":[{\"a\":1,\"b\":2}],\"zeta\":1}"},
        {"{\"k\":1,\"k\":[2,3]}", "{\"k\":[2,3]}"},
        {"[\"" + longText + "\",\"" + std::string(40, 'y') + "\"]",
         "[\"" + longText + "\",\"" + std::string(40, 'y') + "\"]"},
        {nested(199), nestedPrinted(199)},
        {nested(200), nestedPrinted(200)},
        {nested(201), nestedPrinted(201)},
        {nested(1000), nestedPrinted(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_TRUE(printedApart(c.text) == c.printed) << "prettyPrintJSON";
        EXPECT_TRUE(printedWhileFreed(c.text) == c.printed + "\n") << "printAndDisposeJSON";
    }
}

TEST(JSONPrint, OfARepeatedKeyTheLastValueStaysInDictionariesOfEverySize) {
    // Keys in and out of order, repeated at once, later, and many times over,
    // in the dictionary and in dictionaries inside it.
    for (int count : {2, 63, 64, 65, 200, 3000, 140000}) {
        SCOPED_TRACE(count);
        std::map<std::string, std::string> last;
        std::string text = "{";
        for (int i = 0; i < count; i++) {
            int k = i % 3 == 0 ? i % 7 : (i * 31) % (count / 2 + 1);
            std::string key =
                "\"" + std::string(k % 2 ? "key with a long shared head " : "k") + std::to_string(k) + "\"";
            bool nests = i % 5 == 0;
            std::string value =
                nests ? "[" + std::to_string(i) + ",{\"x\":\"y\",\"w\":0,\"x\":\"z\"}]" : std::to_string(i);
            if (i > 0) text += ",";
            text += key + ":" + value;
            last[key] = nests ? "[" + std::to_string(i) + ",{\"w\":0,\"x\":\"z\"}]" : value;
        }
        text += "}";
        std::string printed = "{";
        for (const auto& entry : last) printed += (printed.size() > 1 ? "," : "") + entry.first + ":" + entry.second;
        printed += "}";
        EXPECT_TRUE(printedApart(text) == printed);
        EXPECT_TRUE(printedWhileFreed(text) == printed + "\n");
    }
}

TEST(JSONPrintAndDispose, AValueHeldWhileAnotherIsPrintedAndFreedStaysWhole) {
    const std::string first = "{\"b\":[1,\"" + std::string(40, 'x') + "\"],\"a\":{\"d\":true,\"c\":\"s\"}}";
    const std::string firstPrinted = "{\"a\":{\"c\":\"s\",\"d\":true},\"b\":[1,\"" + std::string(40, 'x') + "\"]}";
    const std::string second = "[{\"z\":2,\"y\":\"" + std::string(30, 'y') + "\"},7]";
    const std::string secondPrinted = "[{\"y\":\"" + std::string(30, 'y') + "\",\"z\":2},7]";
    // Freed in the order read and in the other order, then a value alone.
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        JSONElement* a = read(first);
        JSONElement* b = read(second);
        std::ostringstream out;
        printAndDisposeJSON(firstGoesFirst ? a : b, out);
        JSONElement* held = firstGoesFirst ? b : a;
        std::string heldText;
        prettyPrintJSON(held, heldText);
        EXPECT_EQ(heldText, firstGoesFirst ? secondPrinted : firstPrinted);
        printAndDisposeJSON(held, out);
        EXPECT_EQ(out.str(), firstGoesFirst ? firstPrinted + "\n" + secondPrinted + "\n"
                                            : secondPrinted + "\n" + firstPrinted + "\n");
        EXPECT_EQ(printedWhileFreed(first), firstPrinted + "\n");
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
