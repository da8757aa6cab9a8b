#ifndef TARVO_GRAPHICS_GEVENTS_H
#define TARVO_GRAPHICS_GEVENTS_H

/// \file
/// Graphics events: mouse clicks, keys, timer ticks, actions and window changes.

#include <string>

class GWindow;

/// The kind of an event: the code held in its event class.
enum EventClass {
    NULL_EVENT = 0,
    WINDOW_EVENT = 1,
    ACTION_EVENT = 2,
    TIMER_EVENT = 3,
    MOUSE_EVENT = 4,
    KEY_EVENT = 5
};

/// The type of a mouse event.
enum MouseEventType : int {
    MOUSE_PRESSED = 0,
    MOUSE_RELEASED = 1,
    MOUSE_CLICKED = 2,
    MOUSE_MOVED = 3,
    MOUSE_DRAGGED = 4
};

/// The type of a key event.
enum KeyEventType : int {
    KEY_PRESSED = 0,
    KEY_RELEASED = 1,
    KEY_TYPED = 2
};

/// The type of a timer event.
enum TimerEventType : int {
    TIMER_TICKED = 0
};

/// The type of an action event.
enum ActionEventType : int {
    ACTION_PERFORMED = 0
};

/// The type of a window event.
enum WindowEventType : int {
    WINDOW_ACTIVATED = 0,
    WINDOW_CLOSED = 1,
    WINDOW_CLOSING = 2,
    WINDOW_DEACTIVATED = 3,
    WINDOW_DEICONIFIED = 4,
    WINDOW_ICONIFIED = 5,
    WINDOW_OPENED = 6
};

/// Bits of getModifiers(): the modifier keys held when the event happened.
enum ModifierMask : int {
    SHIFT_DOWN = 1,
    CTRL_DOWN = 2,
    META_DOWN = 4,
    ALT_DOWN = 8
};

/// The answers of GMouseEvent::getButton().
enum MouseButton : int {
    NO_BUTTON = 0,
    LEFT_BUTTON = 1,
    MIDDLE_BUTTON = 2,
    RIGHT_BUTTON = 3
};

/// Key values of the keys that type no character (see convertKeyCode).
enum SpecialKey : int {
    ESCAPE_KEY = 256,
    DELETE_KEY = 257,
    TAB_KEY = 258,
    RETURN_KEY = 259,
    CLEAR_KEY = 260,
    ENTER_KEY = 261,
    UP_ARROW_KEY = 262,
    DOWN_ARROW_KEY = 263,
    LEFT_ARROW_KEY = 264,
    RIGHT_ARROW_KEY = 265,
    HELP_KEY = 266,
    HOME_KEY = 267,
    PAGE_UP_KEY = 268,
    PAGE_DOWN_KEY = 269,
    FORWARD_DELETE_KEY = 270,
    END_KEY = 271,
    F1_KEY = 272,
    F2_KEY = 273,
    F3_KEY = 274,
    F4_KEY = 275,
    F5_KEY = 276,
    F6_KEY = 277,
    F7_KEY = 278,
    F8_KEY = 279,
    F9_KEY = 280,
    F10_KEY = 281,
    F11_KEY = 282,
    F12_KEY = 283,
    F13_KEY = 284,
    F14_KEY = 285,
    F15_KEY = 286
};

/// An event of any kind, held by value; the typed views read its fields by kind.
class GEvent {
public:
    /// The null event: class NULL_EVENT, not valid.
    GEvent();
    virtual ~GEvent() = default;
    /// Copies every field; events travel by value.
    GEvent(const GEvent&) = default;
    /// Copies every field.
    GEvent& operator=(const GEvent&) = default;
    /// The EventClass code.
    int getEventClass() const;
    /// The time stamp the event's producer stored, 0 when none did.
    double getEventTime() const;
    /// The ModifierMask bits held when the window system produced the event; 0 for built events.
    int getModifiers() const;
    /// Whether the event holds a real event.
    operator bool() const;
    /// "GEvent(NULL)", the typed view's text for classes 1 to 5, "GEvent(?)" otherwise.
    virtual std::string toString() const;

/// \cond INTERNAL
protected:
    /// Fields that a typed conversion copies beside class, type and time.
    enum Payload {
        NO_PAYLOAD = 0,
        WINDOW_FIELD = 1,
        POSITION_FIELDS = 2,
        KEY_FIELD = 4,
        COMMAND_FIELD = 8,
        BUTTON_FIELD = 16
    };

    /// Takes e's validity for kind and, when valid, its class, type, time and the payload fields.
    void convertFrom(const GEvent& e, int kind, int payload);
    /// Fails with "accessor: Event is not valid" unless the event is valid.
    void requireValid(const char* accessor) const;

    /// The EventClass code.
    int eventClass;
    /// The type code within the event's class.
    int eventType;
    /// The time stamp, 0 when none was stored.
    double eventTime;
    /// Whether the event holds a real event.
    bool valid;
    /// The window the event happened in, if any.
    GWindow* window;
    /// An action event's command text.
    std::string actionCommand;
    /// A mouse event's horizontal position.
    double x;
    /// A mouse event's vertical position.
    double y;
    /// A key event's character value.
    int key;
    /// The ModifierMask bits held when the window system made the event.
    int modifiers;
    /// A mouse event's MouseButton.
    int button;
/// \endcond
};

/// A mouse event: a position in a window.
class GMouseEvent : public GEvent {
public:
    /// An invalid mouse event.
    GMouseEvent();
    /// A valid mouse event of the given type at (x, y) in gw.
    GMouseEvent(MouseEventType type, GWindow* gw, double x, double y);
    /// e as a mouse event; invalid unless e is a valid mouse event.
    GMouseEvent(GEvent e);
    /// The type; fails on an invalid event.
    MouseEventType getEventType() const;
    /// The window, valid or not.
    GWindow* getWindow() const;
    /// The horizontal position; fails on an invalid event.
    double getX() const;
    /// The vertical position (downwards); fails on an invalid event.
    double getY() const;
    /// The MouseButton pressed or released, or held in a drag; NO_BUTTON otherwise.
    int getButton() const;
    /// "GMouseEvent:TYPE(x, y)", or "GMouseEvent(?)" when invalid.
    std::string toString() const override;
};

/// A key event: a character typed in a window.
class GKeyEvent : public GEvent {
public:
    /// An invalid key event.
    GKeyEvent();
    /// A valid key event of the given type for key in gw.
    GKeyEvent(KeyEventType type, GWindow* gw, int key);
    /// e as a key event; invalid (of class KEY_EVENT) unless e is a valid key event.
    GKeyEvent(GEvent e);
    /// The type; fails on an invalid event.
    KeyEventType getEventType() const;
    /// The window, valid or not.
    GWindow* getWindow() const;
    /// The key as a char, 0 when it lies outside 0 to 255; fails on an invalid event.
    char getChar() const;
    /// The key's character value; fails on an invalid event.
    int getKey() const;
    /// "GKeyEvent:TYPE('c')" or with an octal escape, or "GKeyEvent(?)" when invalid.
    std::string toString() const override;
};

/// A timer tick.
class GTimerEvent : public GEvent {
public:
    /// An invalid timer event.
    GTimerEvent();
    /// A valid timer event of the given type.
    GTimerEvent(TimerEventType type);
    /// e as a timer event; invalid unless e is a valid timer event.
    GTimerEvent(GEvent e);
    /// The type; fails on an invalid event.
    TimerEventType getEventType() const;
    /// "GTimerEvent:TIMER_TICKED()", or "GTimerEvent(?)" when invalid.
    std::string toString() const override;
};

/// An action with a command text.
class GActionEvent : public GEvent {
public:
    /// An invalid action event.
    GActionEvent();
    /// A valid action event of the given type with actionCommand in gw.
    GActionEvent(ActionEventType type, GWindow* gw, std::string actionCommand);
    /// e as an action event; invalid unless e is a valid action event.
    GActionEvent(GEvent e);
    /// The type; fails on an invalid event.
    ActionEventType getEventType() const;
    /// The window, valid or not.
    GWindow* getWindow() const;
    /// The command text; fails on an invalid event.
    std::string getActionCommand() const;
    /// "GActionEvent:ACTION_PERFORMED(command)", or "GActionEvent(?)" when invalid.
    std::string toString() const override;
};

/// A change in a window's state.
class GWindowEvent : public GEvent {
public:
    /// An invalid window event.
    GWindowEvent();
    /// A valid window event of the given type for gw.
    GWindowEvent(WindowEventType type, GWindow* gw);
    /// e as a window event; invalid unless e is a valid window event.
    GWindowEvent(GEvent e);
    /// The type; fails on an invalid event.
    WindowEventType getEventType() const;
    /// The window, valid or not.
    GWindow* getWindow() const;
    /// "GWindowEvent:TYPE()", or "GWindowEvent(?)" when invalid.
    std::string toString() const override;
};

#endif
