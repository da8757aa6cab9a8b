// Values nested around the depth where printing and freeing stop recursing
// and go on with explicit stacks, with members before and after the deep
// parts at every level: the output is the compact input, in both run modes.
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kClosing = "\nEverything's been read in and printed out.\n";

// A compact value depth levels deep, keys in order, so it prints as itself.
std::string nested(int depth) {
    if (depth == 0) return "7";
    if (depth % 2 == 0) return "[0," + nested(depth - 1) + ",[],{\"z\":\"s\"}]";
    return "{\"a\":" + nested(depth - 1) + ",\"b\":[true,{}]}";
}

TEST(QuilletNesting, DeepMembersAmongOthersPrintAsWritten) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    std::string data;
    for (int depth : {198, 199, 200, 201, 202, 450}) data += nested(depth) + "\n";
    data += "[" + nested(450) + "," + nested(201) + ",{\"k\":" + nested(333) + "}]\n";
    writeFile(dir + "/quillet-data.txt", data);
    for (bool console : {true, false}) {
        SCOPED_TRACE(console ? "console run" : "NOCONSOLE run");
        ProgramResult result = console ? runProgram(QUILLET_PATH, dir,
                                                    {{"NOCONSOLE", nullptr},
                                                     {"DISPLAY", nullptr},
                                                     {"WAYLAND_DISPLAY", nullptr},
                                                     {"QT_QPA_PLATFORM", nullptr}})
                                       : runProgram(QUILLET_PATH, dir, {{"NOCONSOLE", ""}});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == data + kClosing) << result.out.substr(0, 300);
    }
    removeTree(dir);
}

}  // namespace
