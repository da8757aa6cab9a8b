/*
 * Turns tables of titles, callbacks and key letters into Qt menus and hangs the console's
 * application, Edit and View menus on a new gMenuBar. The callbacks hold no view: each looks up
 * the console from the focus widget when it fires, so a command does nothing when no console is
 * found there. Edit commands need the focus on the console itself, while View commands also climb
 * from a child widget to the console around it.
 */
#include "ConsoleMenus-qt.h"

#include "ConsoleTextView-qt.h"
#include "ConsoleWindow-qt.h"
#include "Glue-qt.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

const char* const kApplicationName = "Tarvo Project";

// With no focus widget the dynamic_cast gets null and yields null, so the command is dropped.
void toFocusedConsole(void (*command)(ConsoleTextView*)) {
    if (auto* view = dynamic_cast<ConsoleTextView*>(QApplication::focusWidget())) command(view);
}

// The View commands also reach the console from its find bar.
void toConsoleWithFocusInside(void (*command)(ConsoleTextView*)) {
    // Climbs from the focus widget through its parents and stops at the first console, so the
    // command runs at most once.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* view = dynamic_cast<ConsoleTextView*>(widget)) {
            command(view);
            return;
        }
    }
}

}  // namespace

QMenu* CreateMenuWithItems(const QString& title, const menuitem* items, int count) {
    auto* menu = new QMenu(title);
    for (int i = 0; i < count; i++) {
        if (items[i].title == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(items[i].title));
        QObject::connect(action, &QAction::triggered, items[i].action);
        // An empty key string leaves the entry without a shortcut; "h" becomes Ctrl+H.
        const QString key = QString::fromLatin1(items[i].keyEquivalent);
        if (!key.isEmpty()) {
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key.toUpper()));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
    }
    // The menu has no parent here, so the caller is responsible for it.
    return menu;
}

void CreateMenus() {
    gMenuBar = new QMenuBar;
    const menuitem applicationItems[] = {
        {"About ", Glue::showAbout, ""}, {nullptr, nullptr, ""},          {"Hide ", Glue::hide, "h"},
        {nullptr, nullptr, ""},          {"Quit ", Glue::terminate, "q"},
    };
    QMenu* applicationMenu = CreateMenuWithItems(QString::fromLatin1(kApplicationName), applicationItems, 5);
    // "About " must stay the first entry: its action is fetched by index and completed to "About
    // Tarvo Project".
    QAction* about = applicationMenu->actions().at(0);
    about->setText(about->text() + QString::fromLatin1(kApplicationName));
    gMenuBar->addMenu(applicationMenu);

    const menuitem editItems[] = {
        {"Cut ", [] { toFocusedConsole([](ConsoleTextView* v) { v->cutCommand(); }); }, "x"},
        {"Copy", [] { toFocusedConsole([](ConsoleTextView* v) { v->copy(); }); }, "c"},
        {"Paste", [] { toFocusedConsole([](ConsoleTextView* v) { v->paste(); }); }, "v"},
        {"Select All", [] { toFocusedConsole([](ConsoleTextView* v) { v->selectAll(); }); }, "a"},
    };
    gMenuBar->addMenu(CreateMenuWithItems(QStringLiteral("Edit"), editItems, 4));

    const menuitem viewItems[] = {
        {"Zoom In", [] { toConsoleWithFocusInside([](ConsoleTextView* v) { v->zoom(1); }); }, "="},
        {"Zoom Out", [] { toConsoleWithFocusInside([](ConsoleTextView* v) { v->zoom(-1); }); }, "-"},
        {"Actual Size", [] { toConsoleWithFocusInside([](ConsoleTextView* v) { v->resetZoom(); }); }, "0"},
        {nullptr, nullptr, ""},
        {"Find...", [] { toConsoleWithFocusInside([](ConsoleTextView* v) { v->showFindBar(); }); }, "f"},
        {nullptr, nullptr, ""},
        {"Save Output As...", [] { toConsoleWithFocusInside([](ConsoleTextView* v) { v->saveOutputAs(); }); }, "s"},
    };
    gMenuBar->addMenu(CreateMenuWithItems(QStringLiteral("View"), viewItems, 7));
}
