// SDL's audio drivers on macOS and Windows write nothing of their own.
#include "soundquiet-sdl.h"

void silenceAudioLibraries() {}
