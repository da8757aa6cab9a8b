#include "gwindow.h"

void repaint() {
    // No graphics window exists in this build, so there is nothing to update.
}
