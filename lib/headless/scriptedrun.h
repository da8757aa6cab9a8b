#ifndef TARVO_HEADLESS_SCRIPTEDRUN_H
#define TARVO_HEADLESS_SCRIPTEDRUN_H

#include <string>

/// The window side of a run under tarvo-run: scripted events, timers and
/// pauses on the virtual clock, snapshots and recorded frames. Every
/// function does nothing (and answers false) in an ordinary run.
namespace headless {

/// The program waits for or polls events (program thread): starts the
/// script on the first call and delivers the steps that are due.
void scriptPoll();
/// A wait found no event (program thread, the event queue locked): on the
/// virtual clock, jumps to the next scripted step or timer tick and delivers
/// it; false when nothing can come that way.
bool scriptAdvance();
/// A poll found no event (program thread). On the virtual clock, a program
/// that keeps polling without ever waiting is taken to wait after a while,
/// so that timers and scripted steps come to it.
void scriptPollFoundNothing();
/// pause() on the virtual clock: moves the clock on, delivering what falls
/// due on the way; false when the pause must really sleep.
bool scriptPause(double milliseconds);
/// Starts the interval timer on the virtual clock; false on a real clock.
bool scriptStartTimer(int generation, double milliseconds);
/// Stops the virtual interval timer of that generation; false on a real clock.
bool scriptStopTimer(int generation);
/// A screen update has just been shown (UI thread): records it as a frame
/// when every update is recorded.
void screenShown();
/// The next file name under frames/ in the record folder, as "frames/NNNN.png".
std::string nextFrameName();

}  // namespace headless

#endif
