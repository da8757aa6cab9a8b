// The examples of the event entries; the docs build runs this program with
// the steps in runs/reference-events.events.
#include <iostream>

#include "gevents.h"
#include "gwindow.h"

// Waits for four events of any kind, printing what each one holds, and then builds a few events by
// hand. The interval timer feeds the same queue as mouse, keyboard and window input, so its ticks
// count towards the four. Within the loop, the event class decides which specific event type the
// general one is converted to.
int Main() {
    GWindow gw(200, 100);
    startIntervalTimer(200);
    int seen = 0;
    while (seen < 4) {
        //! [GEvent]
        GEvent e;
        waitForEvent(e);
        std::cout << e.toString() << " at " << e.getEventTime() << " ms" << std::endl;
        // The modifiers are a set of bits, so one key is tested with a mask and not by equality.
        if (e.getModifiers() & SHIFT_DOWN) std::cout << "with Shift" << std::endl;
        //! [GEvent]
        seen++;
        //! [GMouseEvent]
        if (e.getEventClass() == MOUSE_EVENT) {
            GMouseEvent mouse(e);
            if (mouse.getEventType() == MOUSE_CLICKED && mouse.getButton() == LEFT_BUTTON) {
                std::cout << "left click at " << mouse.getX() << ", " << mouse.getY() << std::endl;
            }
        }
        //! [GMouseEvent]
        //! [GKeyEvent]
        if (e.getEventClass() == KEY_EVENT) {
            GKeyEvent key(e);
            // A key press is compared by key code and a typed key by character, so one stroke of
            // Return can print both lines, from two separate events.
            if (key.getEventType() == KEY_PRESSED && key.getKey() == RETURN_KEY) std::cout << "Return pressed" << std::endl;
            if (key.getEventType() == KEY_TYPED && key.getChar() == '\n') std::cout << "Return typed" << std::endl;
        }
        //! [GKeyEvent]
        //! [GTimerEvent]
        if (e.getEventClass() == TIMER_EVENT) {
            GTimerEvent tick(e);
            std::cout << (tick.getEventType() == TIMER_TICKED) << std::endl;
        }
        //! [GTimerEvent]
        //! [GWindowEvent]
        if (e.getEventClass() == WINDOW_EVENT && GWindowEvent(e).getEventType() == WINDOW_CLOSED) {
            std::cout << "closing: about half a second left" << std::endl;
        }
        //! [GWindowEvent]
    }
    stopIntervalTimer();
    //! [GActionEvent]
    GActionEvent action(ACTION_PERFORMED, &gw, "start");
    std::cout << action.getActionCommand() << " " << action.toString() << std::endl;
    //! [GActionEvent]
    //! [valid]
    GMouseEvent none;  // holds no event
    // An event that holds nothing tests as false, which allows this check before a getter is
    // called.
    if (!none) std::cout << "no event: getX() would report \"getX: Event is not valid\"" << std::endl;
    GMouseEvent made(MOUSE_PRESSED, &gw, 5, 6);
    // Prints 1 at the end, as the event gives back the window pointer it was made with.
    std::cout << made.toString() << " " << (made.getWindow() == &gw) << std::endl;
    //! [valid]
    return 0;
}
