// The "where" field of result.json: the places as the program reported them, escaped.
#include "resultjson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cuts out the field from its indentation up to the newline, which is left out. This relies on the
// field standing on one line; a missing field gives "".
std::string whereLine(const std::string& json) {
    const size_t start = json.find("  \"where\": ");
    return start == std::string::npos ? "" : json.substr(start, json.find('\n', start) - start);
}

TEST(ResultJsonWhere, ListsThePlacesInnermostFirst) {
    RunResult result;
    // With no places the field is still written, as an empty list.
    EXPECT_EQ(whereLine(resultJson(result)), "  \"where\": [],");
    result.where = {{"total(Vector<int>&)", "oob.cpp", 8}, {"Main()", "oob.cpp", 18}};
    EXPECT_EQ(whereLine(resultJson(result)),
              "  \"where\": [{\"function\": \"total(Vector<int>&)\", \"file\": \"oob.cpp\", \"line\": 8}, "
              "{\"function\": \"Main()\", \"file\": \"oob.cpp\", \"line\": 18}],");
}

TEST(ResultJsonWhere, EscapesWhatTheProgramSent) {
    RunResult result;
    result.where = {{"f\", \"x\": \"y", "a\\b\x01.cpp", 0}};
    EXPECT_EQ(
        whereLine(resultJson(result)),
        "  \"where\": [{\"function\": \"f\\\", \\\"x\\\": \\\"y\", \"file\": \"a\\\\b\\u0001.cpp\", \"line\": 0}],");
}

}  // namespace
