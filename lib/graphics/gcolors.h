#ifndef TARVO_GRAPHICS_GCOLORS_H
#define TARVO_GRAPHICS_GCOLORS_H

/// \file
/// Colour names and "#RRGGBB" values.

#include <string>

/// The packed RGB value of a colour name or "#" hexadecimal form; -1 for "". Fails through error().
/// \example_of{shapes,colors}
int convertColorToRGB(std::string colorName);

/// "#RRGGBB" for the low 24 bits of rgb; "" for -1.
/// \example_of{shapes,colors}
std::string convertRGBToColor(int rgb);

#endif
