/*
 * Checks the event classes: typed events are built, stored as plain GEvent values and converted
 * back to a typed view. A conversion yields a valid view only when the source is valid and of the
 * matching class; otherwise the result is like a default-built event of the view's type. Guarded
 * accessors then fail with a message, while the window, class, time and text can still be read.
 * The text of a plain event is chosen by its stored class, so it matches the typed event's text
 * even after the copy.
 */
#include "gevents.h"
#include "errorexpect.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A made-up address, used here purely as a recognisable value to compare; the tests do not
// dereference it.
GWindow* const WINDOW = reinterpret_cast<GWindow*>(0x1000);

/// A plain event with any class, type and validity, as a producer could store it.
class RawEvent : public GEvent {
public:
    // Fills every field whatever the class, so a conversion that copies too much or too little
    // shows up. The time is 12.5 because the ordinary constructors leave it at 0. The fields
    // belong to the base class, so they are assigned in the body rather than in an initialiser
    // list.
    RawEvent(int kind, int type, bool isValid) {
        eventClass = kind;
        eventType = type;
        valid = isValid;
        eventTime = 12.5;
        window = WINDOW;
        x = 3;
        y = 4;
        key = 'k';
        actionCommand = "raw";
    }
};

class GEventsTest : public ::testing::Test {
protected:
    // Set before each test, so the tests that expect failures can run alone or in any order.
    void SetUp() override { _errorsAreCatchable = true; }
};

TEST_F(GEventsTest, DefaultEventsAreInvalidAndHoldZeros) {
    GEvent e;
    EXPECT_EQ(e.getEventClass(), NULL_EVENT);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.getEventTime(), 0);
    EXPECT_EQ(e.toString(), "GEvent(NULL)");
    EXPECT_EQ(GMouseEvent().getWindow(), nullptr);
    EXPECT_EQ(GMouseEvent().getEventClass(), NULL_EVENT);
    // The key event differs from the other defaults: it carries its class even while invalid, so a
    // class check alone does not prove an event usable.
    EXPECT_EQ(GKeyEvent().getEventClass(), KEY_EVENT);
    EXPECT_EQ(GTimerEvent().getEventClass(), NULL_EVENT);
    EXPECT_EQ(GActionEvent().getEventClass(), NULL_EVENT);
    EXPECT_EQ(GWindowEvent().getWindow(), nullptr);
    EXPECT_FALSE(GMouseEvent() || GKeyEvent() || GTimerEvent() || GActionEvent() || GWindowEvent());
}

TEST_F(GEventsTest, BuildingConstructorsMakeValidEventsOfTheirClass) {
    const struct {
        // Held by value, so the typed event is cut down to its GEvent part; the class and validity
        // have to survive that.
        GEvent event;
        int eventClass;
    } cases[] = {
        {GMouseEvent(MOUSE_DRAGGED, WINDOW, 1, 2), MOUSE_EVENT},
        {GKeyEvent(KEY_TYPED, WINDOW, 'a'), KEY_EVENT},
        {GTimerEvent(TIMER_TICKED), TIMER_EVENT},
        {GActionEvent(ACTION_PERFORMED, WINDOW, "go"), ACTION_EVENT},
        {GWindowEvent(WINDOW_CLOSED, WINDOW), WINDOW_EVENT},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.event) << c.eventClass;
        EXPECT_EQ(c.event.getEventClass(), c.eventClass);
        // The constructors take no time, so it stays 0 until something else sets it.
        EXPECT_EQ(c.event.getEventTime(), 0) << c.eventClass;
    }
}

TEST_F(GEventsTest, EventsStoredAsPlainEventsConvertBackWithTheirFields) {
    // Storing in a GEvent drops the typed part, so what the view reads back below must lie in the
    // base fields. Each block uses distinct values, such as 2.5 and -7, to reveal swapped fields.
    GEvent mouse = GMouseEvent(MOUSE_RELEASED, WINDOW, 2.5, -7);
    GMouseEvent m(mouse);
    EXPECT_TRUE(m);
    EXPECT_EQ(m.getEventType(), MOUSE_RELEASED);
    EXPECT_EQ(m.getWindow(), WINDOW);
    EXPECT_EQ(m.getX(), 2.5);
    EXPECT_EQ(m.getY(), -7);

    GEvent key = GKeyEvent(KEY_PRESSED, WINDOW, 'q');
    GKeyEvent k(key);
    EXPECT_EQ(k.getEventType(), KEY_PRESSED);
    EXPECT_EQ(k.getWindow(), WINDOW);
    EXPECT_EQ(k.getKey(), 'q');

    GEvent action = GActionEvent(ACTION_PERFORMED, WINDOW, "open file");
    GActionEvent a(action);
    EXPECT_EQ(a.getEventType(), ACTION_PERFORMED);
    EXPECT_EQ(a.getWindow(), WINDOW);
    EXPECT_EQ(a.getActionCommand(), "open file");

    GEvent window = GWindowEvent(WINDOW_ICONIFIED, WINDOW);
    GWindowEvent w(window);
    EXPECT_EQ(w.getEventType(), WINDOW_ICONIFIED);
    EXPECT_EQ(w.getWindow(), WINDOW);

    GEvent timer = GTimerEvent(TIMER_TICKED);
    EXPECT_EQ(GTimerEvent(timer).getEventType(), TIMER_TICKED);
}

TEST_F(GEventsTest, ConversionCopiesTimeAndOnlyTheViewsOwnFields) {
    RawEvent mouse(MOUSE_EVENT, MOUSE_MOVED, true);
    GMouseEvent m(mouse);
    // The time is copied along with the fields, which the 0 of a built event could not show.
    EXPECT_EQ(m.getEventTime(), 12.5);
    EXPECT_EQ(m.getX(), 3);
    EXPECT_EQ(m.getWindow(), WINDOW);

    RawEvent timer(TIMER_EVENT, TIMER_TICKED, true);
    GTimerEvent t(timer);
    EXPECT_EQ(t.getEventTime(), 12.5);
    // A timer view takes no window, so one viewed as a mouse event after queueing has none.
    EXPECT_EQ(GMouseEvent(GEvent(t)).getWindow(), nullptr);

    RawEvent window(WINDOW_EVENT, WINDOW_OPENED, true);
    // Braces are needed here: with parentheses the line would declare a function taking a
    // parameter named window. The classes differ, so the view is invalid although the source is
    // valid.
    GActionEvent asAction{GWindowEvent(window)};
    EXPECT_FALSE(asAction);
    EXPECT_EQ(GWindowEvent(window).getEventTime(), 12.5);
}

TEST_F(GEventsTest, ConversionToAnotherKindGivesAnInvalidEvent) {
    GEvent mouse = GMouseEvent(MOUSE_PRESSED, WINDOW, 1, 2);
    GKeyEvent k(mouse);
    EXPECT_FALSE(k);
    // The failed view keeps the class of a default key event, not the mouse class of its source,
    // while the timer view below falls back to NULL_EVENT.
    EXPECT_EQ(k.getEventClass(), KEY_EVENT);
    // Nothing is copied on a mismatch, not even the window the source had.
    EXPECT_EQ(k.getWindow(), nullptr);
    EXPECT_EQ(errorMessageOf([&] { k.getKey(); }), "getKey: Event is not valid");
    EXPECT_EQ(k.toString(), "GKeyEvent(?)");

    GTimerEvent t(mouse);
    EXPECT_FALSE(t);
    EXPECT_EQ(t.getEventClass(), NULL_EVENT);
    EXPECT_EQ(t.toString(), "GTimerEvent(?)");

    // The matching class is not enough: the source is marked invalid, so its window and its time
    // of 12.5 are left behind too.
    GEvent invalidMouse = RawEvent(MOUSE_EVENT, MOUSE_PRESSED, false);
    GMouseEvent m(invalidMouse);
    EXPECT_FALSE(m);
    EXPECT_EQ(m.getEventClass(), NULL_EVENT);
    EXPECT_EQ(m.getWindow(), nullptr);
    EXPECT_EQ(m.getEventTime(), 0);
}

TEST_F(GEventsTest, GuardedAccessorsFailOnInvalidEvents) {
    // The events are const, so the accessors must also be callable on const objects.
    const GMouseEvent mouse;
    const GKeyEvent key;
    const GTimerEvent timer;
    const GActionEvent action;
    const GWindowEvent window;
    const struct {
        // Each message is produced while the table is being built, so the loop below only compares
        // strings.
        std::string message;
        std::string expected;
    } cases[] = {
        {errorMessageOf([&] { mouse.getEventType(); }), "getEventType: Event is not valid"},
        {errorMessageOf([&] { mouse.getX(); }), "getX: Event is not valid"},
        {errorMessageOf([&] { mouse.getY(); }), "getY: Event is not valid"},
        {errorMessageOf([&] { key.getEventType(); }), "getEventType: Event is not valid"},
        {errorMessageOf([&] { key.getChar(); }), "getChar: Event is not valid"},
        {errorMessageOf([&] { key.getKey(); }), "getKey: Event is not valid"},
        {errorMessageOf([&] { timer.getEventType(); }), "getEventType: Event is not valid"},
        {errorMessageOf([&] { action.getEventType(); }), "getEventType: Event is not valid"},
        {errorMessageOf([&] { action.getActionCommand(); }), "getEventType: Event is not valid"},
        {errorMessageOf([&] { window.getEventType(); }), "getEventType: Event is not valid"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, c.expected);
    // The window getter is not guarded: an empty message means it raised no error on an invalid
    // event.
    EXPECT_EQ(errorMessageOf([&] { mouse.getWindow(); }), "");
    EXPECT_EQ(errorMessageOf([&] { window.getWindow(); }), "");
}

TEST_F(GEventsTest, ModifiersAreAlwaysZero) {
    EXPECT_EQ(GEvent().getModifiers(), 0);
    EXPECT_EQ(GMouseEvent(MOUSE_CLICKED, WINDOW, 0, 0).getModifiers(), 0);
    EXPECT_EQ(GKeyEvent().getModifiers(), 0);
    // Even an event with every other field filled in reports 0.
    EXPECT_EQ(RawEvent(KEY_EVENT, KEY_TYPED, true).getModifiers(), 0);
}

TEST_F(GEventsTest, GetCharMapsKeysToSignedChars) {
    const struct {
        int key;
        char expected;
    } cases[] = {
        {65, 'A'},
        {0, '\0'},
        {10, '\n'},
        {127, '\x7F'},
        {128, static_cast<char>(-128)},
        {255, static_cast<char>(-1)},
        {256, '\0'},
        {300, '\0'},
        {-1, '\0'},
        {-200, '\0'},
    };
    for (const auto& c : cases) {
        // Codes 0 to 255 become one signed char, so 128 turns into 128 - 256 = -128 and 255 into
        // -1. Anything outside gives NUL rather than wrapping: 300 does not become 300 - 256 = 44,
        // a comma.
        EXPECT_EQ(GKeyEvent(KEY_TYPED, WINDOW, c.key).getChar(), c.expected) << c.key;
        // The full code stays available, including those that have no character.
        EXPECT_EQ(GKeyEvent(KEY_TYPED, WINDOW, c.key).getKey(), c.key);
    }
}

TEST_F(GEventsTest, MouseTextNamesTheTypeAndThePosition) {
    const struct {
        // A plain int, so that the table can also hold 7 and -1, which name no mouse event; the
        // name is then left empty but the position is still printed.
        int type;
        double x, y;
        const char* text;
    } cases[] = {
        {MOUSE_PRESSED, 1, 2, "GMouseEvent:MOUSE_PRESSED(1, 2)"},
        {MOUSE_RELEASED, 0.5, -3, "GMouseEvent:MOUSE_RELEASED(0.5, -3)"},
        {MOUSE_CLICKED, 1.0 / 3, 1234567, "GMouseEvent:MOUSE_CLICKED(0.333333, 1.23457e+06)"},
        {MOUSE_MOVED, 100, 200, "GMouseEvent:MOUSE_MOVED(100, 200)"},
        {MOUSE_DRAGGED, 1e-5, 0, "GMouseEvent:MOUSE_DRAGGED(1e-05, 0)"},
        {7, 1, 2, "GMouseEvent:(1, 2)"},
        {-1, 1, 2, "GMouseEvent:(1, 2)"},
    };
    for (const auto& c : cases) {
        // Coordinates print with six significant digits, as streams do by default: 1234567 becomes
        // 1.23457e+06 and a third becomes 0.333333.
        EXPECT_EQ(GMouseEvent(MouseEventType(c.type), WINDOW, c.x, c.y).toString(), c.text);
    }
    EXPECT_EQ(GMouseEvent().toString(), "GMouseEvent(?)");
}

TEST_F(GEventsTest, KeyTextShowsPrintableCharactersAndOctalEscapes) {
    const struct {
        int type;
        int key;
        const char* text;
    } cases[] = {
        {KEY_TYPED, 65, "GKeyEvent:KEY_TYPED('A')"},
        {KEY_PRESSED, ' ', "GKeyEvent:KEY_PRESSED(' ')"},
        {KEY_RELEASED, '~', "GKeyEvent:KEY_RELEASED('~')"},
        {KEY_TYPED, '\'', "GKeyEvent:KEY_TYPED(''')"},
        {KEY_TYPED, 10, "GKeyEvent:KEY_TYPED('\\12')"},
        {KEY_TYPED, 127, "GKeyEvent:KEY_TYPED('\\177')"},
        {KEY_TYPED, 300, "GKeyEvent:KEY_TYPED('\\0')"},
        {KEY_TYPED, 0, "GKeyEvent:KEY_TYPED('\\0')"},
        {KEY_TYPED, 200, "GKeyEvent:KEY_TYPED('\\37777777710')"},
        {KEY_TYPED, 255, "GKeyEvent:KEY_TYPED('\\37777777777')"},
        {3, 'x', "GKeyEvent:('x')"},
    };
    for (const auto& c : cases) {
        // The text goes through the character, not the key code: 300 first becomes NUL and prints
        // as \0. Codes that are not printable appear in octal, so 10 gives \12. A negative
        // character is widened to 32 bits first: 200 is -56, which as unsigned is 4294967240, or
        // 37777777710 in octal. A quote is not escaped.
        EXPECT_EQ(GKeyEvent(KeyEventType(c.type), WINDOW, c.key).toString(), c.text) << c.key;
    }
}

TEST_F(GEventsTest, TimerActionAndWindowTexts) {
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {GTimerEvent(TIMER_TICKED).toString(), "GTimerEvent:TIMER_TICKED()"},
        {GTimerEvent(TimerEventType(5)).toString(), "GTimerEvent:TIMER_TICKED()"},
        {GActionEvent(ACTION_PERFORMED, WINDOW, "").toString(), "GActionEvent:ACTION_PERFORMED()"},
        {GActionEvent(ActionEventType(9), WINDOW, "save as").toString(), "GActionEvent:ACTION_PERFORMED(save as)"},
        {GActionEvent().toString(), "GActionEvent(?)"},
        {GWindowEvent(WINDOW_ACTIVATED, WINDOW).toString(), "GWindowEvent:WINDOW_ACTIVATED()"},
        {GWindowEvent(WINDOW_CLOSING, WINDOW).toString(), "GWindowEvent:WINDOW_CLOSING()"},
        {GWindowEvent(WINDOW_DEACTIVATED, WINDOW).toString(), "GWindowEvent:WINDOW_DEACTIVATED()"},
        {GWindowEvent(WINDOW_DEICONIFIED, WINDOW).toString(), "GWindowEvent:WINDOW_DEICONIFIED()"},
        {GWindowEvent(WINDOW_OPENED, WINDOW).toString(), "GWindowEvent:WINDOW_OPENED()"},
        {GWindowEvent(WindowEventType(7), WINDOW).toString(), "GWindowEvent:()"},
        {GWindowEvent().toString(), "GWindowEvent(?)"},
    };
    // Timer and action events have a fixed name in their text whatever type they hold, as types 5
    // and 9 show, while an unknown window type leaves the name empty.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(GEventsTest, PlainEventTextGoesByClass) {
    const struct {
        // Typed events are cut down to GEvent here, so the text must be picked from the stored
        // class instead of the original object's type.
        GEvent event;
        const char* text;
    } cases[] = {
        {GMouseEvent(MOUSE_MOVED, WINDOW, 4, 5), "GMouseEvent:MOUSE_MOVED(4, 5)"},
        {GKeyEvent(KEY_TYPED, WINDOW, 'z'), "GKeyEvent:KEY_TYPED('z')"},
        {GTimerEvent(TIMER_TICKED), "GTimerEvent:TIMER_TICKED()"},
        {GActionEvent(ACTION_PERFORMED, WINDOW, "quit"), "GActionEvent:ACTION_PERFORMED(quit)"},
        {GWindowEvent(WINDOW_CLOSED, WINDOW), "GWindowEvent:WINDOW_CLOSED()"},
        {GKeyEvent(), "GKeyEvent(?)"},
        {RawEvent(MOUSE_EVENT, MOUSE_PRESSED, false), "GMouseEvent(?)"},
        {RawEvent(NULL_EVENT, 0, true), "GEvent(NULL)"},
        {RawEvent(9, 0, true), "GEvent(?)"},
        {RawEvent(-1, 0, true), "GEvent(?)"},
    };
    // NULL_EVENT wins over the valid flag and prints as NULL, while classes 9 and -1, which match
    // no kind, print as a question mark even though they are marked valid.
    for (const auto& c : cases) EXPECT_EQ(c.event.toString(), c.text);
}

TEST_F(GEventsTest, TextThroughABaseReferenceIsTheTypedText) {
    GKeyEvent key(KEY_PRESSED, WINDOW, 'k');
    // A reference keeps the whole typed object, unlike the copies in the tests above, so the call
    // reaches the key event itself.
    const GEvent& asEvent = key;
    EXPECT_EQ(asEvent.toString(), "GKeyEvent:KEY_PRESSED('k')");
    GMouseEvent copy = GMouseEvent(MOUSE_MOVED, WINDOW, 8, 9);
    GMouseEvent assigned;
    // The target starts out invalid; assignment has to bring over validity as well as the fields,
    // or getX would fail.
    assigned = copy;
    EXPECT_EQ(assigned.getX(), 8);
    EXPECT_EQ(assigned.getWindow(), WINDOW);
}

}  // namespace
