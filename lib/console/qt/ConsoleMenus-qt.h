#ifndef TARVO_CONSOLE_QT_CONSOLEMENUS_QT_H
#define TARVO_CONSOLE_QT_CONSOLEMENUS_QT_H

#include <QString>

#include <functional>

class QMenu;

/// One entry of a menu description; a null title stands for a separator.
struct menuitem {
    const char* title;
    std::function<void()> action;
    const char* keyEquivalent;
};

/// Builds a menu from count entries; key equivalents fire with Ctrl.
QMenu* CreateMenuWithItems(const QString& title, const menuitem* items, int count);

/// Builds the console's menu bar (application menu and Edit menu) into gMenuBar.
void CreateMenus();

#endif
