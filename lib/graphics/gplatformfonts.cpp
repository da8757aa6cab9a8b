// Text settings, font descriptions, drawing and measuring text.
#include "gplatformstate.h"

#include "error.h"
#include "gwindowpriv.h"
#include "strlib.h"

#include <cctype>

namespace gplatform {

// Holds a single family name without a hyphen, not a whole description; saveGraphicsState and
// restoreGraphicsState depend on that.
std::string textFont;
int textStyle = 0;
int pointSize = 0;

}  // namespace gplatform

using namespace gplatform;

namespace {

constexpr int kStartingPointSize = 10;

struct FamilyAlias {
    const char* written;
    const char* adopted;
};

// Used only by parseFont, so only for descriptions with a hyphen: "Serif-Bold-18" adopts Times New
// Roman, while a bare "Serif" goes to the backend as written.
constexpr FamilyAlias kAliases[] = {
    {"System", "Arial"},           {"Serif", "Times New Roman"}, {"SansSerif", "Helvetica Neue"},
    {"Monospaced", "Courier New"}, {"Dialog", "Arial"},          {"DialogInput", "Arial"},
};

struct StyleName {
    const char* name;
    int style;
};

// The numbers are bits that add up, so BoldItalic is 1 + 2.
constexpr StyleName kStyles[] = {{"Plain", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}};

/// The family to render for name, or "" when the platform lacks it.
std::string renderedFamily(const std::string& name) {
    // The recursion goes one level deep, as "Geneva" matches neither special name. The stored
    // family remains "Default", and getFont answers it that way.
    if (equalsIgnoreCase(name, "Default")) return renderedFamily("Geneva");
    if (equalsIgnoreCase(name, "Chicago") || equalsIgnoreCase(name, "System")) return "System";
    return gbackend::fontKnown(name) ? name : "";
}

bool isKnownFamily(const std::string& name) { return !renderedFamily(name).empty(); }

std::string aliasOf(const std::string& family) {
    for (const FamilyAlias& alias : kAliases) {
        if (equalsIgnoreCase(family, alias.written)) return alias.adopted;
    }
    return family;
}

/// Splits one alternative into family, style and size parts; "*" keeps a value.
void parseFont(const std::string& alternative, std::string& family, int& style, int& size) {
    // With no hyphen the whole text is the family, and both other parts stay "*", which keeps the
    // current style and size.
    std::string familyPart = alternative;
    std::string stylePart = "*";
    std::string sizePart = "*";
    const size_t hyphen = alternative.find('-');
    if (hyphen != std::string::npos) {
        familyPart = alternative.substr(0, hyphen);
        const std::string rest = alternative.substr(hyphen + 1);
        const size_t second = rest.find('-');
        if (second != std::string::npos) {
            stylePart = rest.substr(0, second);
            // "Serif-Bold-18" splits into Serif, Bold and 18. Anything after the second hyphen
            // belongs to the size.
            sizePart = rest.substr(second + 1);
        } else if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            // A digit after the only hyphen means a size, and the style is then reset instead of
            // kept: "Serif-18" turns bold off, whereas "Serif-*-18" leaves it on.
            stylePart = "Plain";
            sizePart = rest;
        } else {
            stylePart = rest;
        }
    }
    familyPart = aliasOf(familyPart);
    if (familyPart != "*") family = familyPart;
    if (stylePart != "*") {
        bool named = false;
        for (const StyleName& name : kStyles) {
            if (equalsIgnoreCase(stylePart, name.name)) {
                style = name.style;
                named = true;
            }
        }
        // A bad style is an error even if a later alternative would have worked, because it is
        // reported before the family is checked.
        if (!named) error("Illegal style: " + stylePart);
    }
    if (sizePart != "*") size = stringToInteger(sizePart);
}

void setFontFromDescription(const std::string& font) {
    // The added semicolon ends the last alternative like the others, so the find below always
    // succeeds.
    const std::string working = font + ";";
    size_t start = 0;
    while (start < working.size()) {
        const size_t end = working.find(';', start);
        while (start < end && std::isspace(static_cast<unsigned char>(working[start]))) start++;
        // Each alternative works on copies of the current settings, so a rejected one leaves no
        // trace and "*" refers to the settings in force before the call.
        std::string family = textFont;
        int style = textStyle;
        int size = pointSize;
        parseFont(working.substr(start, end - start), family, style, size);
        // The first alternative with a known family wins. In "Nope-Bold-12;Serif-*-18", if Nope is
        // unknown, the second is taken with the style that was current before.
        if (isKnownFamily(family)) {
            textFont = family;
            textStyle = style;
            pointSize = size;
            return;
        }
        start = end + 1;
    }
    error("Unknown font " + working);
}

}  // namespace

namespace gplatform {

// Takes no lock itself; createGWindow calls it with osLock held.
void resetTextState() {
    textFont = "Default";
    textStyle = 0;
    pointSize = kStartingPointSize;
}

gbackend::TextSettings preparedText() {
    const std::string family = renderedFamily(textFont);
    // setFont stores only families that passed isKnownFamily, so an empty answer means that rule
    // was broken or the text state was never set up.
    if (family.empty()) error("Internal error: illegal font");
    // The mask leaves only the bold and italic bits, as setStyle stores any number: 6 is rendered
    // as 2.
    return {family, textStyle & 3, pointSize};
}

}  // namespace gplatform

void GPlatform::setFont(int id, std::string font) {
    stateTest(id);
    DrawingLock lock(osLock);
    if (font.find('-') == std::string::npos) {
        // Without a hyphen only the family changes, and an unknown name is ignored without an
        // error, unlike in a description. Semicolons are not split here.
        if (isKnownFamily(font)) textFont = font;
        return;
    }
    setFontFromDescription(font);
}

std::string GPlatform::getFont(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    std::string suffix;
    if (textStyle & 1) suffix += "Bold";
    if (textStyle & 2) suffix += "Italic";
    // A plain style is left out, giving "Default-10"; parseFont reads such a missing style back as
    // Plain.
    if (!suffix.empty()) suffix = "-" + suffix;
    return textFont + suffix + "-" + integerToString(pointSize);
}

void GPlatform::drawString(int id, std::string str, double x, double y) {
    DrawingScope scope(id);
    // Prepared before the NaN test, so a font error is reported even when the position would stop
    // the text from being drawn.
    const gbackend::TextSettings settings = preparedText();
    if (!anyNaN({x, y})) gbackend::drawText(settings, str, px(x), px(y), penColor);
}

double GPlatform::getFontAscent(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    return gbackend::fontMetrics(preparedText()).ascent;
}

double GPlatform::getFontDescent(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    return gbackend::fontMetrics(preparedText()).descent;
}

double GPlatform::getFontHeight(int id) {
    stateTest(id);
    DrawingLock lock(osLock);
    const gbackend::FontMetrics metrics = gbackend::fontMetrics(preparedText());
    return metrics.ascent + metrics.descent + metrics.leading;
}

double GPlatform::getStringWidth(int, std::string str) {
    // The id passed in is ignored, so measuring needs only a window that was created and works for
    // a closed GWindow too.
    stateTest(1);
    DrawingLock lock(osLock);
    return gbackend::textWidth(preparedText(), str);
}

double textStringWidth(int id, std::string str) { return gp.getStringWidth(id, str); }

int getStyle() {
    stateTest(1);
    DrawingLock lock(osLock);
    return textStyle;
}

void setStyle(int style) {
    stateTest(1);
    DrawingLock lock(osLock);
    textStyle = style;
}

int getPointSize() {
    stateTest(1);
    DrawingLock lock(osLock);
    return pointSize;
}

void setPointSize(int size) {
    stateTest(1);
    DrawingLock lock(osLock);
    pointSize = size;
}

double getCurrentX() {
    // The position is fixed, but the call still fails when no window has been created.
    stateTest(1);
    return 0;
}

double getCurrentY() {
    stateTest(1);
    return 0;
}
