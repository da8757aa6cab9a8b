#ifndef TARVO_HEADLESS_RUNCLOCK_H
#define TARVO_HEADLESS_RUNCLOCK_H

/// The library's one clock: event times, pauses and timers read it, and
/// every timed wait goes through it.
namespace headless {

/// Milliseconds since the library started: a steady clock, or the virtual
/// clock of a scripted run.
double clockNow();
/// Sleeps the calling thread until clockNow() reaches deadline; on the
/// virtual clock, moves the clock there instead.
void sleepUntil(double deadline);
/// Whether the clock is virtual: it stands still while the program runs and
/// jumps forward when it waits.
bool clockIsVirtual();
/// Moves the virtual clock forward to milliseconds; never moves it back.
void advanceClockTo(double milliseconds);

}  // namespace headless

#endif
