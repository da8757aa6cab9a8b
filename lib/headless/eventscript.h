#ifndef TARVO_HEADLESS_EVENTSCRIPT_H
#define TARVO_HEADLESS_EVENTSCRIPT_H

#include <string>
#include <vector>

/// The window-event script of a scripted run, one step a line:
/// click/press/release/move X Y, key NAME, wait MS, snapshot NAME; a word
/// starting with '#' starts a comment. Waits past about 30 years are cut to it.
namespace eventscript {

enum class StepKind {
    Click,
    Press,
    Release,
    Move,
    Key,
    Wait,
    Snapshot
};

/// One step of the script.
struct Step {
    StepKind kind;
    double x = 0;
    double y = 0;
    double milliseconds = 0;
    int key = 0;
    bool typed = false;
    std::string name;
    int line = 0;
};

/// Parses the whole script; on failure answers false with "line N: ..." in message.
bool parse(const std::string& text, std::vector<Step>& steps, std::string& message);

/// The key code for a key name: one character (its code) or a special key
/// such as "escape", "up" or "f1" (256 and up); -1 when unknown.
int keyCode(const std::string& name);

/// Whether the key has a character, so that typing it makes a KEY_TYPED event.
bool keyTypes(int code);

}  // namespace eventscript

#endif
