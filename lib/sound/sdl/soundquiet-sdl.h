#ifndef TARVO_SOUND_SDL_SOUNDQUIET_SDL_H
#define TARVO_SOUND_SDL_SOUNDQUIET_SDL_H

/// Keeps the audio libraries SDL loads from writing to standard error, where
/// their complaints would land in the program's console; before SDL starts.
void silenceAudioLibraries();

#endif
