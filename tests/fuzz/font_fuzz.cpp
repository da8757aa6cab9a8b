// libFuzzer target: font descriptions given to GWindow::setFont on the
// offscreen platform, checked against a model of the description rules; the
// adopted font is then measured and drawn.
#include "error.h"
#include "fuzzinput.h"
#include "gbackend.h"
#include "gplatformstate.h"
#include "strlib.h"
#include "windowharness.h"

#include <string>

namespace {

// The font state that setFont may change. In style, bit 0 is bold and bit 1 italic, so 3 is both.
struct TextState {
    std::string family;
    int style;
    int size;
    bool operator==(const TextState& o) const { return family == o.family && style == o.style && size == o.size; }
};

// "Default" is known only if the backend has Geneva, while "Chicago" and "System" count as known
// without asking it.
bool known(const std::string& family) {
    if (equalsIgnoreCase(family, "Default")) return gbackend::fontKnown("Geneva");
    if (equalsIgnoreCase(family, "Chicago") || equalsIgnoreCase(family, "System")) return true;
    return gbackend::fontKnown(family);
}

// Aliases match in any case; every other name, "*" included, comes back unchanged.
std::string adopted(const std::string& family) {
    static const char* const aliases[][2] = {
        {"System", "Arial"},           {"Serif", "Times New Roman"}, {"SansSerif", "Helvetica Neue"},
        {"Monospaced", "Courier New"}, {"Dialog", "Arial"},          {"DialogInput", "Arial"}};
    for (const auto& alias : aliases) {
        if (equalsIgnoreCase(family, alias[0])) return alias[1];
    }
    return family;
}

/// Applies one alternative to state; throws the failure message.
void parseAlternative(const std::string& alternative, TextState& state) {
    std::string family = alternative;
    // A part that stays "*" leaves that field of state as it was.
    std::string style = "*";
    std::string size = "*";
    // The first hyphen ends the family and the second ends the style; further ones stay in the
    // size, so "Arial-Bold-12-3" fails on the size "12-3".
    size_t hyphen = alternative.find('-');
    if (hyphen != std::string::npos) {
        family = alternative.substr(0, hyphen);
        std::string rest = alternative.substr(hyphen + 1);
        size_t second = rest.find('-');
        if (second != std::string::npos) {
            style = rest.substr(0, second);
            size = rest.substr(second + 1);
        } else if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
            // A lone second part that starts with a digit is a size, and it resets the style:
            // "Arial-12" is plain even if the state was bold.
            style = "Plain";
            size = rest;
        } else {
            // Also taken when nothing follows the hyphen: "Arial-" has an empty style, which is
            // illegal.
            style = rest;
        }
    }
    family = adopted(family);
    if (family != "*") state.family = family;
    if (style != "*") {
        // The order matters, as the index found becomes the style bits: BoldItalic is 3, bold plus
        // italic.
        static const char* const names[] = {"Plain", "Bold", "Italic", "BoldItalic"};
        int found = -1;
        for (int i = 0; i < 4; i++) {
            if (equalsIgnoreCase(style, names[i])) found = i;
        }
        if (found < 0) throw std::string("Illegal style: " + style);
        state.style = found;
    }
    if (size != "*") {
        try {
            state.size = stringToInteger(size);
        } catch (const ErrorException& e) {
            throw e.getMessage();
        }
    }
}

/// The state after setFont(description), or the failure message.
std::string modelSetFont(const std::string& description, TextState& state) {
    // Without a hyphen the whole text is one family name, with no aliases, trimming or splitting
    // at semicolons, and an unknown name is ignored without an error.
    if (description.find('-') == std::string::npos) {
        if (known(description)) state.family = description;
        return "";
    }
    // The added semicolon closes the last alternative, so the find in the loop cannot miss. It
    // also shows in the message: "Nope-12" fails with "Unknown font Nope-12;".
    const std::string work = description + ";";
    size_t start = 0;
    while (start < work.size()) {
        size_t end = work.find(';', start);
        size_t first = start;
        while (first < end && (work[first] == ' ' || (work[first] >= 9 && work[first] <= 13))) first++;
        // Works on a copy, so an alternative with an unknown family leaves nothing behind for the
        // next one.
        TextState candidate = state;
        try {
            parseAlternative(work.substr(first, end - first), candidate);
        } catch (const std::string& message) {
            // A malformed alternative ends the search at once, even if a good one follows it.
            return message;
        }
        if (known(candidate.family)) {
            state = candidate;
            return "";
        }
        start = end + 1;
    }
    return "Unknown font " + work;
}

/// The description getFont gives for state.
std::string described(const TextState& state) {
    // Plain adds no style part: style 0 and size 10 give "Arial-10", style 3 gives
    // "Arial-BoldItalic-10".
    std::string suffix = std::string(state.style & 1 ? "Bold" : "") + (state.style & 2 ? "Italic" : "");
    return state.family + (suffix.empty() ? "" : "-" + suffix) + "-" + integerToString(state.size);
}

TextState current() { return {gplatform::textFont, gplatform::textStyle, gplatform::pointSize}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t startStyle = input.byte() & 3;
    const std::string description = input.rest();
    onProgramThread([&] {
        GWindow& gw = fuzzWindow();
        // These are globals that outlive a run, so each input sets them again; otherwise its
        // result would depend on the inputs before it.
        gplatform::textFont = "Default";
        gplatform::textStyle = startStyle;
        gplatform::pointSize = 10;
        // Must be read before setFont changes the globals, as the model starts from the same
        // state.
        TextState want = current();
        const std::string wantMessage = modelSetFont(description, want);
        std::string message;
        try {
            gw.setFont(description);
        } catch (const ErrorException& e) {
            message = e.getMessage();
        }
        if (message != wantMessage)
            fuzzFailure("setFont fails with \"" + message + "\", model \"" + wantMessage + "\"");
        // When the model fails, want is still the starting state, so this also checks that a
        // failing setFont changes nothing.
        if (!(current() == want)) fuzzFailure("setFont adopts " + gw.getFont() + ", not the model's state");
        // The starting family may itself be unknown to the backend; the checks below need a known
        // one.
        if (!known(gplatform::textFont)) return;
        if (gw.getFont() != described(want)) fuzzFailure("getFont answers " + gw.getFont());
        // The results are dropped: measuring and drawing need only finish without an error.
        gw.getFontAscent();
        gw.getFontHeight();
        gw.getStringWidth(description);
        gw.drawString(description, 5, 50);
    });
    return 0;
}
