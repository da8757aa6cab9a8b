// Folding the named frames of a call chain into the places shown, and saying them.
#include "placenames.h"

#include "placeframes.h"

#include <fstream>

namespace {

constexpr size_t kMostPlacesShown = 8;
// Longer runs of one function are endless recursion.
constexpr unsigned long kRecursionRun = 100;
constexpr size_t kLongestSourceLine = 160;

}  // namespace

// Drops library frames at both ends and folds each run of them in between into one InsideLibrary
// entry. For example, library, a, library, library, b, library becomes a, InsideLibrary, b. When
// all frames are the library's, the result is empty.
std::vector<ShownPlace> namePlaces(const CallChain& chain) {
    std::vector<Frame> frames = nameFrames(chain);
    size_t first = 0;
    while (first < frames.size() && frames[first].library) ++first;
    size_t end = frames.size();
    while (end > first && frames[end - 1].library) --end;
    // The faulting frame of an endless recursion is the recursion itself.
    if (end - first >= 2 && frames[first].function == frames[first + 1].function &&
        frames[first + 1].repeats >= kRecursionRun) {
        frames[first + 1].repeats += frames[first].repeats;
        ++first;
    }
    std::vector<ShownPlace> shown;
    size_t places = 0;
    unsigned long more = 0;
    for (size_t i = first; i < end; ++i) {
        const Frame& frame = frames[i];
        if (frame.library) {
            if (shown.empty() || shown.back().kind != ShownPlace::Kind::InsideLibrary) {
                // Once eight places are shown, a library run adds nothing, because no shown place
                // would follow it.
                if (places < kMostPlacesShown) shown.push_back({ShownPlace::Kind::InsideLibrary, "", "", "", 0, 1});
            }
            continue;
        }
        // Only the program's own frames count towards the limit: of 11 such entries, 8 are shown
        // and more becomes 3.
        if (places++ >= kMostPlacesShown) {
            ++more;
            continue;
        }
        shown.push_back(
            {ShownPlace::Kind::Place, frame.function, shownFile(frame.path), frame.path, frame.line, frame.repeats});
    }
    if (!shown.empty() && shown.back().kind == ShownPlace::Kind::InsideLibrary) shown.pop_back();
    more += chain.hidden;
    // Frames the chain itself left out are included in the count, but a More line never stands
    // without a place above it.
    if (more > 0 && !shown.empty()) shown.push_back({ShownPlace::Kind::More, "", "", "", 0, more});
    return shown;
}

namespace {

std::string withSeparators(unsigned long value) {
    std::string digits = std::to_string(value);
    // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567
    // and then 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// Lines count from 1. An unreadable file, or one with fewer lines, gives an empty string, and
// placesText then leaves the source out.
std::string sourceLine(const std::string& path, int line) {
    if (path.empty() || line <= 0) return "";
    std::ifstream file(path);
    std::string text;
    for (int n = 0; n < line; ++n) {
        if (!std::getline(file, text)) return "";
    }
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    text.erase(0, start);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
    // A line with control characters is not shown at all. The unsigned type lets bytes from 0x80
    // up, as in UTF-8, pass the test.
    for (unsigned char ch : text) {
        if (ch < 0x20 && ch != '\t') return "";
    }
    if (text.size() > kLongestSourceLine) text = text.substr(0, kLongestSourceLine) + "...";
    return text;
}

}  // namespace

std::string placesText(const std::vector<ShownPlace>& places) {
    std::string text;
    bool first = true;
    for (const ShownPlace& place : places) {
        switch (place.kind) {
        // This continue belongs to the loop, not the switch, so first stays set until a real place
        // is written.
        case ShownPlace::Kind::InsideLibrary: text += "  (inside the library)\n"; continue;
        case ShownPlace::Kind::More: text += "  ... " + withSeparators(place.count) + " more\n"; continue;
        case ShownPlace::Kind::Place: break;
        }
        text += first ? "  in " : "  called from ";
        first = false;
        text += place.function.empty() ? std::string("??") : place.function;
        if (!place.file.empty()) text += " at " + place.file + (place.line > 0 ? ":" + std::to_string(place.line) : "");
        if (place.count > 1) text += ", repeated " + withSeparators(place.count) + " times";
        text += '\n';
        const std::string source = sourceLine(place.path, place.line);
        if (!source.empty()) text += "      " + source + '\n';
    }
    return text;
}

// Library and More entries are left out, and so is a place's repeat count.
std::vector<std::string> placeRecords(const std::vector<ShownPlace>& places) {
    std::vector<std::string> records;
    for (const ShownPlace& place : places) {
        if (place.kind == ShownPlace::Kind::Place) {
            records.push_back(place.function + '\t' + place.file + '\t' + std::to_string(place.line));
        }
    }
    return records;
}
