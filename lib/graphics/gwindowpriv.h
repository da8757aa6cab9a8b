#ifndef TARVO_GRAPHICS_GWINDOWPRIV_H
#define TARVO_GRAPHICS_GWINDOWPRIV_H

#include "gwindow.h"
#include "gplatform.h"

/// The window object made last; never cleared, and it may already be destroyed.
extern GWindow* currentWindow;

/// The drawing layer every GWindow forwards to.
extern GPlatform gp;

#endif
