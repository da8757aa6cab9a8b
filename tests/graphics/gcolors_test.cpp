/*
 * Checks colour conversion in both directions: a name or hexadecimal text goes to one packed int,
 * and a packed int goes back to text. A leading '#' selects the hexadecimal reading, and other
 * non-empty text is looked up by its canonical name in a shared table. The empty string and -1
 * stand for no colour. Most tests walk a table of cases and label each check with its input, so a
 * failure names the case. Failures are compared by their full message, which must repeat the
 * argument unchanged.
 */
#include "gcolors.h"
#include "errorexpect.h"
#include "gcolortable.h"
#include <gtest/gtest.h>
#include <string>

namespace {

class GColorsTest : public ::testing::Test {
protected:
    // Runs before each test body, so no test relies on an earlier one having set the flag.
    void SetUp() override { _errorsAreCatchable = true; }
};

TEST_F(GColorsTest, EveryNamedColourHasItsPackedValue) {
    const struct {
        const char* name;
        int rgb;
    } cases[] = {
        {"black", 0x000000}, {"darkgray", 0x595959}, {"gray", 0x999999},    {"lightgray", 0xBFBFBF},
        {"white", 0xFFFFFF}, {"red", 0xFF0000},      {"yellow", 0xFFFF00},  {"green", 0x00FF00},
        {"cyan", 0x00FFFF},  {"blue", 0x0000FF},     {"magenta", 0xFF00FF}, {"orange", 0xFFC800},
        {"pink", 0xFFAFAF},
    };
    for (const auto& c : cases) EXPECT_EQ(convertColorToRGB(c.name), c.rgb) << c.name;
    // The lookups above may fill the table but must not add entries of their own: 13 names, 13
    // entries.
    EXPECT_EQ(colorTable.size(), 13);
}

// Blanks are dropped anywhere in the name, not just at its ends, and cover space, tab, newline,
// vertical tab, form feed and carriage return.
TEST_F(GColorsTest, NamesIgnoreCaseBlanksAndUnderscores) {
    const struct {
        const char* name;
        int rgb;
    } cases[] = {
        {"red", 0xFF0000},          {"RED", 0xFF0000},        {"  Red \t", 0xFF0000},   {"r_e_d", 0xFF0000},
        {"\n\v\f\rred_", 0xFF0000}, {"Light Gray", 0xBFBFBF}, {"LIGHT_GRAY", 0xBFBFBF}, {"darkGray", 0x595959},
        {"Dark Gray", 0x595959},    {"dark gray", 0x595959},  {"DARK_GRAY", 0x595959},  {"m a g e n t a", 0xFF00FF},
    };
    for (const auto& c : cases) EXPECT_EQ(convertColorToRGB(c.name), c.rgb) << c.name;
}

TEST_F(GColorsTest, CanonicalNamesChangeOnlyBlanksUnderscoresAndAsciiLetters) {
    const struct {
        std::string text;
        std::string canonical;
    } cases[] = {
        {"Dark Gray", "darkgray"},
        {"\tA_B\r\nC\v\fD ", "abcd"},
        {"#Ff-0.9", "#ff-0.9"},
        {"", ""},
        {"_ _", ""},
        {std::string("gr\xC3\x89y", 5), std::string("gr\xC3\x89y", 5)},
        {std::string("re\0d", 4), std::string("re\0d", 4)},
    };
    // The explicit lengths in the last two cases keep the NUL inside the string and pin the two
    // non-ASCII bytes, which must come through without case folding.
    for (const auto& c : cases) EXPECT_EQ(canonicalColorName(c.text), c.canonical) << c.text;
}

TEST_F(GColorsTest, UnknownNamesFailWithTheArgumentAsGiven) {
    const char* cases[] = {"grey", "Grey", " #ff0000", "light-gray", "reds", "_", " ", "\xC3\x89", "0xFF0000"};
    for (const char* name : cases) {
        // The message shows the raw argument, so "Grey" keeps its capital. " #ff0000" counts as a
        // name because '#' is not its first character, and "_" fails although its canonical form
        // is empty.
        EXPECT_EQ(errorMessageOf([&] { convertColorToRGB(name); }), std::string("setColor: Undefined color - ") + name);
    }
    // The length argument keeps the trailing NUL, which makes this a four-character name that
    // differs from "red".
    std::string withNul("red\0", 4);
    EXPECT_EQ(errorMessageOf([&] { convertColorToRGB(withNul); }), "setColor: Undefined color - " + withNul);
}

TEST_F(GColorsTest, HexadecimalFormsReadAsOneInt) {
    const struct {
        const char* text;
        int rgb;
    } cases[] = {
        {"#ff0000", 0xFF0000},
        {"#FF0000", 0xFF0000},
        {"#ff0000  ", 0xFF0000},
        {"#FF0000\t\n", 0xFF0000},
        {"# ff0000", 0xFF0000},
        {"#fff", 0xFFF},
        {"#0", 0},
        {"#000000", 0},
        {"#aBcDeF", 0xABCDEF},
        {"#7FFFFFFF", 0x7FFFFFFF},
        {"#1FFFFFF", 0x1FFFFFF},
        {"#-1", -1},
        {"#0000000000ff", 0xFF},
    };
    // Digits are one number, not channels: "#fff" gives 4095, not white. Blanks may follow the '#'
    // or the digits, and a value above six digits is kept whole up to the largest int.
    for (const auto& c : cases) EXPECT_EQ(convertColorToRGB(c.text), c.rgb) << c.text;
}

TEST_F(GColorsTest, HexadecimalFormsThatDoNotReadCompletelyFail) {
    const char* cases[] = {"#",         "# ",        "#G00000",   "#ff00gg",    "#ff 00",
                           "#ff0000x",  "#80000000", "#FFFFFFFF", "#100000000", "#ff0000@",
                           "#ff0000@@", "##ff0000",  "#ff0000#",  "#-",         "#.5"};
    // The whole text has to be consumed and fit an int: "#80000000" is one past the largest value,
    // and "#ff 00" leaves digits over after the blank.
    for (const char* text : cases) {
        EXPECT_EQ(errorMessageOf([&] { convertColorToRGB(text); }), std::string("setColor: Illegal color - ") + text);
    }
    std::string withNul("#ff\0", 4);
    EXPECT_EQ(errorMessageOf([&] { convertColorToRGB(withNul); }), "setColor: Illegal color - " + withNul);
}

TEST_F(GColorsTest, TheEmptyStringMeansNoColourBothWays) {
    EXPECT_EQ(convertColorToRGB(""), -1);
    // -1 is tested before formatting; its low 24 bits alone would print as "#FFFFFF".
    EXPECT_EQ(convertRGBToColor(-1), "");
}

TEST_F(GColorsTest, PackedColoursPrintAsSixUpperCaseDigits) {
    const struct {
        int rgb;
        const char* text;
    } cases[] = {
        {0xFF0000, "#FF0000"},   {0x0A0B0C, "#0A0B0C"},        {0, "#000000"},          {0xFFF, "#000FFF"},
        {0xABCDEF, "#ABCDEF"},   {0x12FF0000, "#FF0000"},      {0x7FFFFFFF, "#FFFFFF"}, {-2, "#FFFFFE"},
        {-0x1000000, "#000000"}, {-2147483647 - 1, "#000000"},
    };
    // Only the low 24 bits are printed, padded to six digits: 0x12FF0000 loses its 0x12, and -2
    // becomes FFFFFE.
    for (const auto& c : cases) EXPECT_EQ(convertRGBToColor(c.rgb), c.text) << c.rgb;
}

TEST_F(GColorsTest, NamesAndHexadecimalFormsRoundTrip) {
    const char* names[] = {"black", "darkgray", "gray", "lightgray", "white",  "red", "yellow",
                           "green", "cyan",     "blue", "magenta",   "orange", "pink"};
    for (const char* name : names) {
        std::string hex = convertRGBToColor(convertColorToRGB(name));
        // Compares values rather than text, since a name comes back in its hexadecimal form.
        EXPECT_EQ(convertColorToRGB(hex), convertColorToRGB(name)) << name << " " << hex;
    }
    EXPECT_EQ(convertRGBToColor(convertColorToRGB("#fff")), "#000FFF");
}

}  // namespace
