#ifndef TARVO_GRAPHICS_GCLOCK_H
#define TARVO_GRAPHICS_GCLOCK_H

/// The drawing layer's one clock: every time it reads and every timed wait
/// it makes go through here.
namespace gplatform {

/// Milliseconds on a steady clock since the library started.
double clockNow();
/// Sleeps the calling thread until clockNow() reaches deadline.
void sleepUntil(double deadline);

}  // namespace gplatform

#endif
