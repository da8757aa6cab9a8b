#ifndef TARVO_SOUND_SOUND_H
#define TARVO_SOUND_SOUND_H

/// \file
/// Named sounds played from the Sounds folder.

#include <string>

/// Plays the file Sounds/name (relative to the working directory) and returns when it has finished.
/// \example_of{strings,sound}
void playNamedSound(std::string name);

/// Switches all sound playback on or off.
/// \example_of{strings,sound}
void setSoundOn(bool on);

#endif
