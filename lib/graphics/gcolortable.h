#ifndef TARVO_GRAPHICS_GCOLORTABLE_H
#define TARVO_GRAPHICS_GCOLORTABLE_H

#include "map.h"
#include <string>

/// Canonical colour name to packed RGB; filled on the first lookup by name.
extern Map<std::string, int> colorTable;

/// str without white space and underscores, ASCII letters lower-cased.
std::string canonicalColorName(std::string str);

/// Fills colorTable with the named colours.
void initColorTable();

#endif
