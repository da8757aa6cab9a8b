/*
 * Builds, converts and prints the graphics events. The data sits in the base GEvent, and the typed
 * classes add only constructors, checked getters and text, so an event can be passed as a plain
 * GEvent and turned back into its typed form without losing what that form reads. Each conversion
 * goes through convertFrom, which decides validity by class code. Type, position, key and command
 * getters call requireValid first, while getWindow, getButton, getModifiers and getEventTime
 * return the stored value or its default.
 */
#include "gevents.h"

#include "error.h"
#include <cctype>
#include <cstdint>
#include <sstream>
#include <utility>

namespace {

/// names[code], or "" for a code outside the table.
template <int N>
std::string typeName(const char* const (&names)[N], int code) {
    // N is deduced from the array, so the bound follows the table's size: code 5 against the five
    // mouse names gives an empty string.
    return code >= 0 && code < N ? names[code] : "";
}

// Indexed by the enum's value, so the order must match MouseEventType: MOUSE_DRAGGED is 4 and
// picks the fifth name. The two tables below depend on their enums in the same way.
const char* const MOUSE_TYPE_NAMES[] = {"MOUSE_PRESSED", "MOUSE_RELEASED", "MOUSE_CLICKED", "MOUSE_MOVED",
                                        "MOUSE_DRAGGED"};
const char* const KEY_TYPE_NAMES[] = {"KEY_PRESSED", "KEY_RELEASED", "KEY_TYPED"};
const char* const WINDOW_TYPE_NAMES[] = {"WINDOW_ACTIVATED",   "WINDOW_CLOSED",      "WINDOW_CLOSING",
                                         "WINDOW_DEACTIVATED", "WINDOW_DEICONIFIED", "WINDOW_ICONIFIED",
                                         "WINDOW_OPENED"};

}  // namespace

GEvent::GEvent()
    : eventClass(NULL_EVENT),
      eventType(0),
      eventTime(0),
      valid(false),
      window(nullptr),
      x(0),
      y(0),
      key(0),
      modifiers(0),
      button(0) {}

int GEvent::getEventClass() const { return eventClass; }
double GEvent::getEventTime() const { return eventTime; }
int GEvent::getModifiers() const { return modifiers; }
GEvent::operator bool() const { return valid; }

// Typed objects override this, so it runs for events held as plain GEvent. It converts a copy to
// the typed view named by the class code, whose own toString then does the printing.
std::string GEvent::toString() const {
    switch (eventClass) {
    case NULL_EVENT: return "GEvent(NULL)";
    case WINDOW_EVENT: return GWindowEvent(*this).toString();
    case ACTION_EVENT: return GActionEvent(*this).toString();
    case TIMER_EVENT: return GTimerEvent(*this).toString();
    case MOUSE_EVENT: return GMouseEvent(*this).toString();
    case KEY_EVENT: return GKeyEvent(*this).toString();
    default: return "GEvent(?)";
    }
}

// Relies on GEvent() having already run for the object under construction: fields outside the
// payload keep their defaults, and on a mismatch only valid is written. Being a GEvent member, it
// may read e's protected fields, which a derived class could not do through a GEvent reference.
void GEvent::convertFrom(const GEvent& e, int kind, int payload) {
    valid = e.valid && e.eventClass == kind;
    if (!valid) return;
    eventClass = e.eventClass;
    eventType = e.eventType;
    eventTime = e.eventTime;
    modifiers = e.modifiers;
    if (payload & WINDOW_FIELD) window = e.window;
    if (payload & POSITION_FIELDS) {
        x = e.x;
        y = e.y;
    }
    if (payload & KEY_FIELD) key = e.key;
    if (payload & BUTTON_FIELD) button = e.button;
    if (payload & COMMAND_FIELD) actionCommand = e.actionCommand;
}

void GEvent::requireValid(const char* accessor) const {
    if (!valid) error(std::string(accessor) + ": Event is not valid");
}

GMouseEvent::GMouseEvent() {}

GMouseEvent::GMouseEvent(MouseEventType type, GWindow* gw, double atX, double atY) {
    eventClass = MOUSE_EVENT;
    eventType = type;
    window = gw;
    x = atX;
    y = atY;
    valid = true;
}

GMouseEvent::GMouseEvent(GEvent e) { convertFrom(e, MOUSE_EVENT, WINDOW_FIELD | POSITION_FIELDS | BUTTON_FIELD); }

MouseEventType GMouseEvent::getEventType() const {
    requireValid("getEventType");
    return MouseEventType(eventType);
}

GWindow* GMouseEvent::getWindow() const { return window; }

double GMouseEvent::getX() const {
    requireValid("getX");
    return x;
}

double GMouseEvent::getY() const {
    requireValid("getY");
    return y;
}

int GMouseEvent::getButton() const { return button; }

std::string GMouseEvent::toString() const {
    if (!valid) return "GMouseEvent(?)";
    std::ostringstream out;
    // The stream's default precision is six significant digits, so an x of 1234.5678 prints as
    // 1234.57.
    out << "GMouseEvent:" << typeName(MOUSE_TYPE_NAMES, eventType) << "(" << x << ", " << y << ")";
    return out.str();
}

// The class is set even though the event is invalid, so a copy held as plain GEvent prints
// "GKeyEvent(?)", where one made from GMouseEvent() prints "GEvent(NULL)".
GKeyEvent::GKeyEvent() { eventClass = KEY_EVENT; }

GKeyEvent::GKeyEvent(KeyEventType type, GWindow* gw, int keyCode) {
    eventClass = KEY_EVENT;
    eventType = type;
    window = gw;
    key = keyCode;
    valid = true;
}

GKeyEvent::GKeyEvent(GEvent e) {
    // Set before converting, because convertFrom returns early on a mismatch and leaves the class
    // untouched.
    eventClass = KEY_EVENT;
    convertFrom(e, KEY_EVENT, WINDOW_FIELD | KEY_FIELD);
}

KeyEventType GKeyEvent::getEventType() const {
    requireValid("getEventType");
    return KeyEventType(eventType);
}

GWindow* GKeyEvent::getWindow() const { return window; }

char GKeyEvent::getChar() const {
    requireValid("getChar");
    // SpecialKey values start at 256, so UP_ARROW_KEY (262) gives 0 here; getKey still returns
    // 262.
    if (key < 0 || key > 255) return 0;
    return static_cast<char>(key);
}

int GKeyEvent::getKey() const {
    requireValid("getKey");
    return key;
}

std::string GKeyEvent::toString() const {
    if (!valid) return "GKeyEvent(?)";
    std::ostringstream out;
    out << "GKeyEvent:" << typeName(KEY_TYPE_NAMES, eventType) << "('";
    char c = getChar();
    // Where char is signed, codes from 128 up are negative here and take the escape branch. Key 65
    // prints as 'A', key 10 as '\12', and a special key as '\0'.
    if (c >= 0 && std::isprint(static_cast<unsigned char>(c))) {
        out << c;
    } else {
        out << "\\" << std::oct << static_cast<std::uint32_t>(static_cast<int>(c));
    }
    out << "')";
    return out.str();
}

GTimerEvent::GTimerEvent() {}

GTimerEvent::GTimerEvent(TimerEventType type) {
    eventClass = TIMER_EVENT;
    eventType = type;
    valid = true;
}

// No payload is copied, so even a window stored in e is dropped.
GTimerEvent::GTimerEvent(GEvent e) { convertFrom(e, TIMER_EVENT, NO_PAYLOAD); }

TimerEventType GTimerEvent::getEventType() const {
    requireValid("getEventType");
    return TimerEventType(eventType);
}

std::string GTimerEvent::toString() const { return valid ? "GTimerEvent:TIMER_TICKED()" : "GTimerEvent(?)"; }

GActionEvent::GActionEvent() {}

GActionEvent::GActionEvent(ActionEventType type, GWindow* gw, std::string command) {
    eventClass = ACTION_EVENT;
    eventType = type;
    window = gw;
    actionCommand = std::move(command);
    valid = true;
}

GActionEvent::GActionEvent(GEvent e) { convertFrom(e, ACTION_EVENT, WINDOW_FIELD | COMMAND_FIELD); }

ActionEventType GActionEvent::getEventType() const {
    requireValid("getEventType");
    return ActionEventType(eventType);
}

GWindow* GActionEvent::getWindow() const { return window; }

std::string GActionEvent::getActionCommand() const {
    requireValid("getEventType");
    return actionCommand;
}

std::string GActionEvent::toString() const {
    return valid ? "GActionEvent:ACTION_PERFORMED(" + actionCommand + ")" : "GActionEvent(?)";
}

GWindowEvent::GWindowEvent() {}

GWindowEvent::GWindowEvent(WindowEventType type, GWindow* gw) {
    eventClass = WINDOW_EVENT;
    eventType = type;
    window = gw;
    valid = true;
}

GWindowEvent::GWindowEvent(GEvent e) { convertFrom(e, WINDOW_EVENT, WINDOW_FIELD); }

WindowEventType GWindowEvent::getEventType() const {
    requireValid("getEventType");
    return WindowEventType(eventType);
}

GWindow* GWindowEvent::getWindow() const { return window; }

std::string GWindowEvent::toString() const {
    // A type code outside the table leaves the name blank, giving "GWindowEvent:()".
    return valid ? "GWindowEvent:" + typeName(WINDOW_TYPE_NAMES, eventType) + "()" : "GWindowEvent(?)";
}
