#ifndef TARVO_GRAPHICS_GCLOCK_H
#define TARVO_GRAPHICS_GCLOCK_H

/// The one clock that event times, pauses and timers read.
namespace gplatform {

/// Milliseconds since the program started: a steady clock, or the virtual
/// clock of a scripted run.
double clockNow();
/// Whether the clock is virtual: it stands still while the program runs and
/// jumps forward when it waits.
bool clockIsVirtual();
/// Moves the virtual clock forward to milliseconds; never moves it back.
void advanceClockTo(double milliseconds);

}  // namespace gplatform

#endif
