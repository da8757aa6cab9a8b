/*
 * Turns the text of a window-event script into a list of steps, or into a message about the first
 * bad line. parse walks the lines, has wordsBeforeComment split each one, and hands the words to
 * parseWords, which chooses the step kind by the first word and checks the arguments. Key names
 * are resolved by keyCode, and keyTypes then settles whether the step also types a character.
 * Nothing is kept between calls, and a failed parse leaves the step list empty.
 */
#include "eventscript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eventscript {

namespace {

constexpr double kLongestWait = 1e12;  // milliseconds, about 30 years

struct NamedKey {
    const char* name;
    int code;
};

// The special keys, numbered as convertKeyCode answers them.
constexpr NamedKey kNamedKeys[] = {
    {"escape", 256}, {"backspace", 257}, {"tab", 258},    {"return", 259}, {"clear", 260}, {"enter", 261},
    {"up", 262},     {"down", 263},      {"left", 264},   {"right", 265},  {"help", 266},  {"home", 267},
    {"pageup", 268}, {"pagedown", 269},  {"delete", 270}, {"end", 271},    {"f1", 272},    {"f2", 273},
    {"f3", 274},     {"f4", 275},        {"f5", 276},     {"f6", 277},     {"f7", 278},    {"f8", 279},
    {"f9", 280},     {"f10", 281},       {"f11", 282},    {"f12", 283},    {"f13", 284},   {"f14", 285},
    {"f15", 286},    {"space", ' '},
};

std::string lowered(std::string text) {
    // The cast matters for bytes above 0x7f: tolower is undefined for negative values, which a
    // signed char would give.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

bool number(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "12px" fails. The finite test refuses "nan", "inf" and
    // overflows such as "1e400".
    return end == word.c_str() + word.size() && std::isfinite(value);
}

// A word that starts with '#' starts a comment, but for the key named "#".
std::vector<std::string> wordsBeforeComment(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
        // Only a lone "#" right after "key" is kept. In "key # # note" the first is the key name
        // and the second, with two parts already held, starts the comment; "key #a" leaves "key"
        // without an argument.
        const bool hashKey = word == "#" && parts.size() == 1 && lowered(parts[0]) == "key";
        if (word[0] == '#' && !hashKey) break;
        parts.push_back(word);
    }
    return parts;
}

bool validSnapshotName(const std::string& name) {
    for (char ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.') return false;
    }
    // Since '/' is refused above, the name stays a single path component; the leading dot test
    // also rules out "." and "..", while "a.b" passes.
    return !name.empty() && name[0] != '.';
}

// Parses one non-empty line's words into step; answers "" or what is wrong.
std::string parseWords(const std::vector<std::string>& words, Step& step) {
    // Needs at least one word; parse skips lines without words before calling.
    const std::string command = lowered(words[0]);
    const size_t arguments = words.size() - 1;
    const std::pair<const char*, StepKind> pointed[] = {{"click", StepKind::Click},
                                                        {"press", StepKind::Press},
                                                        {"release", StepKind::Release},
                                                        {"move", StepKind::Move}};
    for (const auto& [name, kind] : pointed) {
        if (command != name) continue;
        if (arguments != 2) return command + " needs X and Y";
        if (!number(words[1], step.x) || !number(words[2], step.y)) return command + " needs numbers for X and Y";
        step.kind = kind;
        return "";
    }
    if (command == "wait") {
        if (arguments != 1 || !number(words[1], step.milliseconds)) return "wait needs a number of milliseconds";
        if (step.milliseconds < 0) return "wait needs a number of milliseconds that is not negative";
        // A negative wait is an error, but one that is too long is only shortened: 5e12 becomes
        // 1e12.
        step.milliseconds = std::min(step.milliseconds, kLongestWait);
        step.kind = StepKind::Wait;
        return "";
    }
    if (command == "key") {
        if (arguments != 1) return "key needs one key name";
        step.key = keyCode(words[1]);
        if (step.key < 0) return "unknown key \"" + words[1] + "\"";
        step.kind = StepKind::Key;
        step.typed = keyTypes(step.key);
        return "";
    }
    if (command == "snapshot") {
        if (arguments != 1 || !validSnapshotName(words[1])) {
            return "snapshot needs one name of letters, digits, '-', '_' and '.'";
        }
        step.kind = StepKind::Snapshot;
        step.name = words[1];
        return "";
    }
    return "unknown step \"" + words[0] + "\"";
}

}  // namespace

int keyCode(const std::string& name) {
    // Single characters are matched before lowering, so "A" gives 65 and "a" gives 97, while "UP"
    // and "up" both give 262.
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) > ' ' && static_cast<unsigned char>(name[0]) < 0x7f) {
        return static_cast<unsigned char>(name[0]);
    }
    const std::string key = lowered(name);
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.name) return named.code;
    }
    return -1;
}

// Covers codes 32 to 126: "space" types a character, "f1" (272) does not.
bool keyTypes(int code) { return code >= ' ' && code < 0x7f; }

bool parse(const std::string& text, std::vector<Step>& steps, std::string& message) {
    steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        const std::vector<std::string> parts = wordsBeforeComment(line);
        // Searches the raw line, so a NUL inside a comment fails the script too, even when no
        // words are left.
        const bool nul = line.find('\0') != std::string::npos;
        if (parts.empty() && !nul) continue;
        Step step;
        step.line = number;
        const std::string problem = nul ? "a NUL byte in the line" : parseWords(parts, step);
        if (!problem.empty()) {
            message = "line " + std::to_string(number) + ": " + problem;
            steps.clear();
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

}  // namespace eventscript
