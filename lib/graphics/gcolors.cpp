/*
 * Converts colours between text and packed RGB integers. Text starting with # is read as
 * hexadecimal, while other text is reduced to a canonical name and looked up in a shared table
 * that is filled on the first such lookup. The empty string and -1 stand for each other in both
 * directions.
 */
#include "gcolors.h"

#include "error.h"
#include "gcolortable.h"
#include <initializer_list>
#include <sstream>

Map<std::string, int> colorTable;

namespace {

bool isColorNameFiller(char ch) {
    switch (ch) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '_': return true;
    default: return false;
    }
}

/// The integer of the hexadecimal digits in text, with nothing but white space around them.
bool readWholeHex(const std::string& text, int& value) {
    std::istringstream stream(text);
    stream >> std::hex >> value;
    if (stream.fail()) return false;
    stream >> std::ws;
    // Tests eof rather than fail, because skipping white space on a stream already at its end can
    // set the fail bit. Text such as "12 G" stops at the G and is refused.
    return stream.eof();
}

const char HEX_DIGITS[] = "0123456789ABCDEF";

}  // namespace

// Drops white space and underscores and lowers ASCII capitals, so "Light Gray" and "LIGHT_GRAY"
// both become "lightgray".
std::string canonicalColorName(std::string str) {
    std::string name;
    for (char ch : str) {
        if (isColorNameFiller(ch)) continue;
        name += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return name;
}

// Keys must be written in canonical form, since a lookup canonicalises just the requested name.
void initColorTable() {
    colorTable.put("black", 0x000000);
    colorTable.put("darkgray", 0x595959);
    colorTable.put("gray", 0x999999);
    colorTable.put("lightgray", 0xBFBFBF);
    colorTable.put("white", 0xFFFFFF);
    colorTable.put("red", 0xFF0000);
    colorTable.put("yellow", 0xFFFF00);
    colorTable.put("green", 0x00FF00);
    colorTable.put("cyan", 0x00FFFF);
    colorTable.put("blue", 0x0000FF);
    colorTable.put("magenta", 0xFF00FF);
    colorTable.put("orange", 0xFFC800);
    colorTable.put("pink", 0xFFAFAF);
}

int convertColorToRGB(std::string colorName) {
    if (colorName.empty()) return -1;
    if (colorName[0] == '#') {
        int rgb = 0;
        if (!readWholeHex(colorName.substr(1), rgb)) error("setColor: Illegal color - " + colorName);
        return rgb;
    }
    std::string name = canonicalColorName(colorName);
    if (colorTable.size() == 0) initColorTable();
    if (!colorTable.containsKey(name)) error("setColor: Undefined color - " + colorName);
    return colorTable.get(name);
}

std::string convertRGBToColor(int rgb) {
    if (rgb == -1) return "";
    std::string text = "#";
    for (int shift : {16, 8, 0}) {
        // Takes one byte, then its two hex digits: for 0xFFC800 the shift by 8 gives 200, which is
        // 12 and 8, hence "C8".
        int channel = (rgb >> shift) & 255;
        text += HEX_DIGITS[channel >> 4];
        text += HEX_DIGITS[channel & 15];
    }
    return text;
}
