#ifndef TARVO_PRIVATE_CONSOLEPROPS_H
#define TARVO_PRIVATE_CONSOLEPROPS_H

#include <string>

/// Console font point size; 18 at load.
extern int pointSize;
/// Console text-area width in screen units; 600 at load.
extern int pixelWidth;
/// Console text-area height in screen units; 300 at load.
extern int pixelHeight;

/// The About panel's version line, with the date the library was compiled.
std::string aboutVersionText();

#endif
