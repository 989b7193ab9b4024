// The Qt objects behind the GUI core's public classes. The public headers name them only as
// incomplete types of our own, so they carry no Qt type; the platform's sources and tests include
// this header to use them as the Qt objects they are. GUI core internals.
#pragma once

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

// A menu item's action, the menu of its children, a main menu's bar.
class TQtAction : public QAction {
public:
    using QAction::QAction;
};
class TQtMenu : public QMenu {
public:
    using QMenu::QMenu;
};
class TQtMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;
};
// The application's style: the platform's own, with a main menu's bar getting its overflow button's
// icon only once the button paints, and one standard icon of each kind for the application's life
// (menus.cpp). Installed with the application.
void InstallApplicationStyle();
// Menus and menu bars paint owner-drawn items through their handlers with this style (menudraw.cpp),
// and take the keyboard only as menukeys.cpp leads it, whatever the platform's style.
void InstallMenuDrawStyle(QWidget* menu);
// The menu item an action stands for; null for an action of Qt's own.
class TMenuItem;
TMenuItem* MenuItemOf(const QAction* action);
// The keyboard's way into a form's main menu, as Windows gives it (menukeys.cpp): F10, or Alt
// pressed and released alone, selects the bar's first title; the arrows walk the titles and their
// menus, Escape steps back, and no control hears the keys meanwhile. Watching starts with the first
// main menu's bar.
void WatchMenuKeys();
// The title of bar that the keyboard selected (highlighted, its menu closed); null when none.
QAction* KeyboardSelectedTitle(const QMenuBar* bar);
// The local loop of a modal form.
class TQtEventLoop : public QEventLoop {
public:
    using QEventLoop::QEventLoop;
};
// The clock of a TTimer.
class TQtTimer : public QTimer {
public:
    using QTimer::QTimer;
};
