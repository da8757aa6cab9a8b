#ifndef TARVO_GWINDOW_H
#define TARVO_GWINDOW_H

/// Brings an open graphics window up to date on screen; does nothing when
/// no graphics window has been made.
void repaint();

#endif
