#ifndef TARVO_GRAPHICS_GEVENTS_H
#define TARVO_GRAPHICS_GEVENTS_H

/// \file
/// Graphics events: mouse clicks, keys, timer ticks, actions and window changes.

#include <string>

class GWindow;

/// The kind of an event: the code held in its event class.
/// \example_of{events,GEvent}
enum EventClass {
    NULL_EVENT = 0,
    WINDOW_EVENT = 1,
    ACTION_EVENT = 2,
    TIMER_EVENT = 3,
    MOUSE_EVENT = 4,
    KEY_EVENT = 5
};

/// The type of a mouse event.
/// \example_of{events,GMouseEvent}
enum MouseEventType : int {
    MOUSE_PRESSED = 0,
    MOUSE_RELEASED = 1,
    MOUSE_CLICKED = 2,
    MOUSE_MOVED = 3,
    MOUSE_DRAGGED = 4
};

/// The type of a key event.
/// \example_of{events,GKeyEvent}
enum KeyEventType : int {
    KEY_PRESSED = 0,
    KEY_RELEASED = 1,
    KEY_TYPED = 2
};

/// The type of a timer event.
/// \example_of{events,GTimerEvent}
enum TimerEventType : int {
    TIMER_TICKED = 0
};

/// The type of an action event.
/// \example_of{events,GActionEvent}
enum ActionEventType : int {
    ACTION_PERFORMED = 0
};

/// The type of a window event.
/// \example_of{events,GWindowEvent}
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
/// \example_of{events,GEvent}
enum ModifierMask : int {
    SHIFT_DOWN = 1,
    CTRL_DOWN = 2,
    META_DOWN = 4,
    ALT_DOWN = 8
};

/// The answers of GMouseEvent::getButton().
/// \example_of{events,GMouseEvent}
enum MouseButton : int {
    NO_BUTTON = 0,
    LEFT_BUTTON = 1,
    MIDDLE_BUTTON = 2,
    RIGHT_BUTTON = 3
};

/// Key values of the keys that type no character (see convertKeyCode).
/// \example_of{events,GKeyEvent}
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
/// \example_of{events,GEvent}
class GEvent {
public:
    /// The null event: class NULL_EVENT, not valid.
    /// \example_of{events,valid}
    GEvent();
    virtual ~GEvent() = default;
    /// Copies every field; events travel by value.
    /// \example_of{events,GEvent}
    GEvent(const GEvent&) = default;
    /// Copies every field.
    /// \example_of{events,GEvent}
    GEvent& operator=(const GEvent&) = default;
    /// The EventClass code.
    /// \example_of{events,GEvent}
    int getEventClass() const;
    /// The time stamp the event's producer stored, 0 when none did.
    /// \example_of{events,GEvent}
    double getEventTime() const;
    /// The ModifierMask bits held when the window system produced the event; 0 for built events.
    /// \example_of{events,GEvent}
    int getModifiers() const;
    /// Whether the event holds a real event.
    /// \example_of{events,valid}
    operator bool() const;
    /// "GEvent(NULL)", the typed view's text for classes 1 to 5, "GEvent(?)" otherwise.
    /// \example_of{events,GEvent}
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
/// \example_of{events,GMouseEvent}
class GMouseEvent : public GEvent {
public:
    /// An invalid mouse event.
    /// \example_of{events,valid}
    GMouseEvent();
    /// A valid mouse event of the given type at (x, y) in gw.
    /// \example_of{events,valid}
    GMouseEvent(MouseEventType type, GWindow* gw, double x, double y);
    /// e as a mouse event; invalid unless e is a valid mouse event.
    /// \example_of{events,GMouseEvent}
    GMouseEvent(GEvent e);
    /// The type; fails on an invalid event.
    /// \example_of{events,GMouseEvent}
    MouseEventType getEventType() const;
    /// The window, valid or not.
    /// \example_of{events,valid}
    GWindow* getWindow() const;
    /// The horizontal position; fails on an invalid event.
    /// \example_of{events,GMouseEvent}
    double getX() const;
    /// The vertical position (downwards); fails on an invalid event.
    /// \example_of{events,GMouseEvent}
    double getY() const;
    /// The MouseButton pressed or released, or held in a drag; NO_BUTTON otherwise.
    /// \example_of{events,GMouseEvent}
    int getButton() const;
    /// "GMouseEvent:TYPE(x, y)", or "GMouseEvent(?)" when invalid.
    /// \example_of{events,GMouseEvent}
    std::string toString() const override;
};

/// A key event: a character typed in a window.
/// \example_of{events,GKeyEvent}
class GKeyEvent : public GEvent {
public:
    /// An invalid key event.
    /// \example_of{events,GKeyEvent}
    GKeyEvent();
    /// A valid key event of the given type for key in gw.
    /// \example_of{events,GKeyEvent}
    GKeyEvent(KeyEventType type, GWindow* gw, int key);
    /// e as a key event; invalid (of class KEY_EVENT) unless e is a valid key event.
    /// \example_of{events,GKeyEvent}
    GKeyEvent(GEvent e);
    /// The type; fails on an invalid event.
    /// \example_of{events,GKeyEvent}
    KeyEventType getEventType() const;
    /// The window, valid or not.
    /// \example_of{events,GKeyEvent}
    GWindow* getWindow() const;
    /// The key as a char, 0 when it lies outside 0 to 255; fails on an invalid event.
    /// \example_of{events,GKeyEvent}
    char getChar() const;
    /// The key's character value; fails on an invalid event.
    /// \example_of{events,GKeyEvent}
    int getKey() const;
    /// "GKeyEvent:TYPE('c')" or with an octal escape, or "GKeyEvent(?)" when invalid.
    /// \example_of{events,GKeyEvent}
    std::string toString() const override;
};

/// A timer tick.
/// \example_of{events,GTimerEvent}
class GTimerEvent : public GEvent {
public:
    /// An invalid timer event.
    /// \example_of{events,GTimerEvent}
    GTimerEvent();
    /// A valid timer event of the given type.
    /// \example_of{events,GTimerEvent}
    GTimerEvent(TimerEventType type);
    /// e as a timer event; invalid unless e is a valid timer event.
    /// \example_of{events,GTimerEvent}
    GTimerEvent(GEvent e);
    /// The type; fails on an invalid event.
    /// \example_of{events,GTimerEvent}
    TimerEventType getEventType() const;
    /// "GTimerEvent:TIMER_TICKED()", or "GTimerEvent(?)" when invalid.
    /// \example_of{events,GTimerEvent}
    std::string toString() const override;
};

/// An action with a command text.
/// \example_of{events,GActionEvent}
class GActionEvent : public GEvent {
public:
    /// An invalid action event.
    /// \example_of{events,GActionEvent}
    GActionEvent();
    /// A valid action event of the given type with actionCommand in gw.
    /// \example_of{events,GActionEvent}
    GActionEvent(ActionEventType type, GWindow* gw, std::string actionCommand);
    /// e as an action event; invalid unless e is a valid action event.
    /// \example_of{events,GActionEvent}
    GActionEvent(GEvent e);
    /// The type; fails on an invalid event.
    /// \example_of{events,GActionEvent}
    ActionEventType getEventType() const;
    /// The window, valid or not.
    /// \example_of{events,GActionEvent}
    GWindow* getWindow() const;
    /// The command text; fails on an invalid event.
    /// \example_of{events,GActionEvent}
    std::string getActionCommand() const;
    /// "GActionEvent:ACTION_PERFORMED(command)", or "GActionEvent(?)" when invalid.
    /// \example_of{events,GActionEvent}
    std::string toString() const override;
};

/// A change in a window's state.
/// \example_of{events,GWindowEvent}
class GWindowEvent : public GEvent {
public:
    /// An invalid window event.
    /// \example_of{events,GWindowEvent}
    GWindowEvent();
    /// A valid window event of the given type for gw.
    /// \example_of{events,GWindowEvent}
    GWindowEvent(WindowEventType type, GWindow* gw);
    /// e as a window event; invalid unless e is a valid window event.
    /// \example_of{events,GWindowEvent}
    GWindowEvent(GEvent e);
    /// The type; fails on an invalid event.
    /// \example_of{events,GWindowEvent}
    WindowEventType getEventType() const;
    /// The window, valid or not.
    /// \example_of{events,GWindowEvent}
    GWindow* getWindow() const;
    /// "GWindowEvent:TYPE()", or "GWindowEvent(?)" when invalid.
    /// \example_of{events,GWindowEvent}
    std::string toString() const override;
};

#endif
