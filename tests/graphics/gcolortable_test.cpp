/*
 * Follows the shared colour table from empty to full: hexadecimal, empty and reverse conversions
 * leave it alone, and the first lookup by name loads all 13 entries.
 */
#include "errorexpect.h"
#include "gcolors.h"
#include "gcolortable.h"
#include <gtest/gtest.h>

namespace {

TEST(GColorTable, OnlyALookupByNameFillsTheTable) {
    // Holds only if nothing earlier in the process has looked up a name.
    EXPECT_EQ(colorTable.size(), 0);
    EXPECT_EQ(convertColorToRGB(""), -1);
    EXPECT_EQ(convertColorToRGB("#123456"), 0x123456);
    EXPECT_EQ(errorMessageOf([] { convertColorToRGB("#zz"); }), "setColor: Illegal color - #zz");
    EXPECT_EQ(convertRGBToColor(0x123456), "#123456");
    EXPECT_EQ(colorTable.size(), 0);

    EXPECT_EQ(convertColorToRGB("Pink"), 0xFFAFAF);
    EXPECT_EQ(colorTable.size(), 13);
    EXPECT_EQ(errorMessageOf([] { convertColorToRGB("grey"); }), "setColor: Undefined color - grey");
    EXPECT_EQ(colorTable.size(), 13);
    // A failed lookup must not insert its key.
    EXPECT_FALSE(colorTable.containsKey("grey"));
}

}  // namespace
