// Runs the real quillet program on data files, in the console run without a
// display (the terminal fallback: messages go on) and in the NOCONSOLE run
// (the first failure ends the program).
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The leading newline leaves a blank line between the last value and the sentence, so an empty
// data file gives a blank line and then the sentence. The text stands at the end of each run that
// gets through its input, and is absent when a NOCONSOLE run stops on a failure.
const std::string kClosing = "\nEverything's been read in and printed out.\n";
const std::string kNotRecognized = "JSON element type passed to parseJSON not recognized.";
const std::string kArrayCommas = "Oops!  Commas need to separate elements in a JSON array.";
const std::string kDictCommas = "Oops!  JSON dictionary entries should be comma-delimited.";
const std::string kColon = "Keys and values should be colon-separated.";
const std::string kUnterminated = "TokenScanner found unterminated string";

// The message quotes the number token whole, with its point or exponent: 12.5 gives "(12.5)" and
// 7E gives "(7E)".
std::string integerFormat(const std::string& token) {
    return "stringToInteger: Illegal integer format (" + token + ")";
}

// Each test gets its own temporary directory, which holds the data file and is handed to each run.
// Runs within one test share it, so each data file written replaces the one before.
class QuilletRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        // A fatal failure here makes GoogleTest skip the test body, so no run goes on with an
        // empty dir and writes to the file system root.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTree(dir); }

    // A null data pointer writes no file, which is different from an empty string, which writes an
    // empty one. The file counts as missing only if no earlier run in the same test wrote it.
    ProgramResult run(const std::string* data, bool console) {
        if (data != nullptr) writeFile(dir + "/quillet-data.txt", *data);
        if (console) {
            // The null entries stand for variables that must be absent. The display variables are
            // among them so that the outcome does not depend on the desktop session the tests are
            // started from.
            return runProgram(QUILLET_PATH, dir,
                              {{"NOCONSOLE", nullptr},
                               {"DISPLAY", nullptr},
                               {"WAYLAND_DISPLAY", nullptr},
                               {"QT_QPA_PLATFORM", nullptr}});
        }
        // The empty value is enough to choose this mode: what counts is that NOCONSOLE is present,
        // not what it holds.
        return runProgram(QUILLET_PATH, dir, {{"NOCONSOLE", ""}});
    }

    std::string dir;
};

// One input with what both runs make of it. For "[1] [2 3]" the console run prints [1] and then
// two messages on standard output, while the NOCONSOLE run prints [1] and puts only the first
// message on standard error.
struct Case {
    const char* name;
    std::string data;
    std::string consoleLines;   // standard output before the closing lines
    std::string terminalLines;  // standard output of the NOCONSOLE run
    // An empty string also selects the success checks in TerminalRunEndsAtTheFirstFailure, so a
    // failing case needs its message here.
    std::string terminalError;  // its message, or empty when it succeeds
};

std::string lines(std::initializer_list<std::string> items) {
    std::string text;
    for (const std::string& item : items) text += item + "\n";
    return text;
}

// Must stay below the message strings and lines(), since these entries are built from them when
// the program starts. After a failure, reading goes on behind the last token taken: in "[1 2] 3"
// the 2 stands where a comma belongs, then "]" is no value, then 3 reads normally. Keys sort as
// written, quotes included, so "a b" precedes "a" because a blank sorts before a quote. The NUL
// case passes its length, 7, because a plain literal would end at the NUL.
const Case kCases[] = {
    {"empty file", "", "", "", ""},
    {"array with blanks", "[1, 2,3]", lines({"[1,2,3]"}), lines({"[1,2,3]"}), ""},
    {"dictionary sorted", R"({ "b" : true , "a" : [ ] })", lines({R"({"a":[],"b":true})"}),
     lines({R"({"a":[],"b":true})"}), ""},
    {"empty containers", "{}\n[]", lines({"{}", "[]"}), lines({"{}", "[]"}), ""},
    {"leading zeros", "007", lines({"7"}), lines({"7"}), ""},
    {"booleans", "false true", lines({"false", "true"}), lines({"false", "true"}), ""},
    {"raw key order", R"({"a":1,"a b":2})", lines({R"({"a b":2,"a":1})"}), lines({R"({"a b":2,"a":1})"}), ""},
    {"unquoted key", "{1:2}", lines({"{1:2}"}), lines({"{1:2}"}), ""},
    {"repeated key", R"({"k":1,"k":[2,{"x":3}],"k":2})", lines({R"({"k":2})"}), lines({R"({"k":2})"}), ""},
    {"escaped quote", R"("a\"b")", lines({R"("a\"b")"}), lines({R"("a\"b")"}), ""},
    {"missing comma", "[1 2] 3", lines({kArrayCommas, kNotRecognized, "3"}), "", kArrayCommas},
    {"minus sign", "-5", lines({kNotRecognized, "5"}), "", kNotRecognized},
    {"real number", "12.5", lines({integerFormat("12.5")}), "", integerFormat("12.5")},
    {"single quotes", "'x' 1", lines({kNotRecognized, "1"}), "", kNotRecognized},
    {"trailing comma", "[1,] 2", lines({kNotRecognized, "2"}), "", kNotRecognized},
    {"dictionary trailing comma", R"({"a":1,} 5 6)", lines({kColon, "6"}), "", kColon},
    {"value then failure", "[1] [2 3]", lines({"[1]", kArrayCommas, kNotRecognized}), lines({"[1]"}), kArrayCommas},
    {"nul bytes", std::string("[1,\0] 4", 7), lines({kNotRecognized, kNotRecognized, "4"}), "", kNotRecognized},
    {"high bytes in a string", "\"caf\xc3\xa9\xff\"", lines({"\"caf\xc3\xa9\xff\""}), lines({"\"caf\xc3\xa9\xff\""}),
     ""},
    {"high byte outside a string", "\xff 1", lines({kNotRecognized, "1"}), "", kNotRecognized},
    {"crlf line ends", "[1,\r\n2]\r\n{\"a\":\r\ntrue}\r\n", lines({"[1,2]", R"({"a":true})"}),
     lines({"[1,2]", R"({"a":true})"}), ""},
    {"line break inside a string", "\"a\nb\"", lines({"\"a\nb\""}), lines({"\"a\nb\""}), ""},
    {"unterminated string", "[\"abc", lines({kUnterminated}), "", kUnterminated},
    {"unterminated key", "{\"abc", lines({kUnterminated}), "", kUnterminated},
    {"stray punctuation", ": } , ] 1", lines({kNotRecognized, kNotRecognized, kNotRecognized, kNotRecognized, "1"}), "",
     kNotRecognized},
    {"huge number", "99999999999 2147483647 2147483648",
     lines({integerFormat("99999999999"), "2147483647", integerFormat("2147483648")}), "",
     integerFormat("99999999999")},
    {"exponent", "1e5 7E 3", lines({integerFormat("1e5"), integerFormat("7E"), "3"}), "", integerFormat("1e5")},
    {"array cut short", "[1,", lines({kArrayCommas}), "", kArrayCommas},
    {"array cut after element", "[1", lines({kArrayCommas}), "", kArrayCommas},
    {"dictionary cut before key", "{", lines({kColon}), "", kColon},
    {"dictionary cut before colon", "{\"a\"", lines({kColon}), "", kColon},
    {"dictionary cut before value", "{\"a\":", lines({kDictCommas}), "", kDictCommas},
    {"dictionary cut after entry", "{\"a\":1", lines({kDictCommas}), "", kDictCommas},
    {"word", "null [true]", lines({kNotRecognized, "[true]"}), "", kNotRecognized},
    {"nested", R"([{"b":[1,{"c":"d"}],"a":{}},[[]],"x"])", lines({R"([{"a":{},"b":[1,{"c":"d"}]},[[]],"x"])"}),
     lines({R"([{"a":{},"b":[1,{"c":"d"}]},[[]],"x"])"}), ""},
};

// Messages are part of standard output here, so standard error stays empty and the status is 0
// even for malformed input.
TEST_F(QuilletRun, ConsoleRunReportsEachMalformedValueAndGoesOn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramResult result = run(&c.data, true);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.out, c.consoleLines + kClosing);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST_F(QuilletRun, TerminalRunEndsAtTheFirstFailure) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramResult result = run(&c.data, false);
        EXPECT_FALSE(result.timedOut);
        if (c.terminalError.empty()) {
            EXPECT_EQ(result.out, c.terminalLines + kClosing);
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.status, 0);
        } else {
            // Only the values finished before the failure appear, without the closing text,
            // because the program never reaches its end.
            EXPECT_EQ(result.out, c.terminalLines);
            EXPECT_EQ(withoutPlaces(result.err), "Error: " + c.terminalError + "\n");
            EXPECT_EQ(result.status, 1);
        }
    }
}

TEST_F(QuilletRun, MissingDataFileReadsAsEmpty) {
    for (bool console : {true, false}) {
        ProgramResult result = run(nullptr, console);
        EXPECT_EQ(result.out, kClosing);
        EXPECT_EQ(result.status, 0);
    }
}

// One stack frame per level would exhaust a usual stack at this depth, so reading, printing and
// freeing must all manage without deep recursion. The input has no blanks and one key per
// dictionary, so it must come back unchanged.
TEST_F(QuilletRun, MillionDeepClosedValuePrintsWhole) {
    const int depth = 1000000;
    std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string dictionaries;
    for (int i = 0; i < depth; i++) dictionaries += "{\"k\":";
    dictionaries += "1" + std::string(depth, '}');
    for (const std::string* data : {&arrays, &dictionaries}) {
        ProgramResult result = run(data, false);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, *data + "\n" + kClosing);
    }
}

// The whole input belongs to one unfinished value, so the console run gives one message rather
// than one per level.
TEST_F(QuilletRun, MillionDeepOpenValueReportsOnce) {
    const int depth = 1000000;
    std::string arrays(depth, '[');
    std::string mixed;
    // Each round opens an array and a dictionary, so half the rounds reach the full depth. The
    // input ends where a value is due inside a dictionary, which gives the dictionary comma
    // message, as in "dictionary cut before value".
    for (int i = 0; i < depth / 2; i++) mixed += "[{\"\":";
    ProgramResult result = run(&arrays, true);
    EXPECT_EQ(result.out, kArrayCommas + "\n" + kClosing);
    EXPECT_EQ(result.status, 0);
    result = run(&mixed, false);
    EXPECT_EQ(withoutPlaces(result.err), "Error: " + kDictCommas + "\n");
    EXPECT_EQ(result.status, 1);
}

// Every file of the public parsing corpus, against outputs worked out by a
// separate plain model of the reader (reference_reader.py).
TEST_F(QuilletRun, ParsingCorpusMatchesTheReferenceModel) {
    namespace fs = std::filesystem;
    // A missing corpus skips the test, whereas a folder that exists but is empty fails at the
    // count below.
    if (!fs::is_directory(CORPUS_DIR))
        GTEST_SKIP() << "the JSON test suite corpus is missing (expected at " << CORPUS_DIR
                     << "): the corpus checks did not run";
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS_DIR)) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string expected = readFile(std::string(EXPECTED_DIR) + "/" + name + ".expected");
        // An expected text always holds at least the section markers, so an empty one means the
        // file could not be used. The assertion ends the whole test there, leaving the remaining
        // corpus files unchecked.
        ASSERT_FALSE(expected.empty());
        std::string data = readFile(entry.path().string());
        ProgramResult console = run(&data, true);
        ProgramResult terminal = run(&data, false);
        // The markers and the order of the parts must match the .expected files exactly. The
        // console run's status is not in this text, so it is checked separately.
        std::string actual = console.out + "--- noconsole ---\n" + terminal.out + "--- stderr ---\n" +
                             withoutPlaces(terminal.err) + "--- status " + std::to_string(terminal.status) + " ---\n";
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(console.status, 0);
        files++;
    }
    // Without the count, a loop over no files would pass with nothing compared.
    EXPECT_GT(files, 0) << "corpus folder is empty";
}

}  // namespace
