// The keyboard's way into a form's main menu, as Windows gives it: F10, or Alt pressed and released
// with nothing between, selects the bar's first title; the arrows walk the titles and their menus;
// Escape steps back. The focus stays with its control, which hears no key while the bar is
// selected. GUI core (platform/vcl).
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "core_qt.h"
#include "menus.h"

namespace {

// The bar whose title the keyboard selected, with no menu of it open, and that title.
QPointer<QMenuBar> gBar;
QPointer<QAction> gTitle;
// The walk along the bar opens each title's menu: it began in an open menu, as Windows keeps them
// dropped.
bool gDropped = false;
// F10 or Alt, pressed with no other key or click since: its release selects or leaves the bar.
int gArmed = 0;

// The titles the bar shows, in order: hidden ones and those that do not fit are left out.
std::vector<QAction*> Titles(const QMenuBar* bar) {
    std::vector<QAction*> titles;
    for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator() && !bar->actionGeometry(a).isEmpty())
            titles.push_back(a);
    return titles;
}

// The shown main menu bar of the window w is in; null when it has none.
QMenuBar* BarOf(const QWidget* w) {
    const QWidget* top = w ? w->window() : nullptr;
    if (!top)
        return nullptr;
    for (auto* bar : top->findChildren<TQtMenuBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            return bar;
    return nullptr;
}

// The item whose menu o is, when it is a menu of a form's main menu; null otherwise.
TMenuItem* MainMenuItemOf(QObject* o) {
    auto* menu = qobject_cast<QMenu*>(o);
    TMenuItem* item = menu ? MenuItemOf(menu->menuAction()) : nullptr;
    return item && dynamic_cast<TMainMenu*>(item->RootMenu()) ? item : nullptr;
}

// The title an item of a main menu stands under.
TMenuItem* TitleOf(TMenuItem* item) {
    while (item->Parent() && item->Parent()->Parent())
        item = item->Parent();
    return item;
}

// The letter after a single "&" of a caption, in upper case; null when none.
QChar Accelerator(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1].toUpper();
            ++i;
        }
    return QChar();
}

// The title dir steps from title, round the bar's ends.
QAction* Step(const QMenuBar* bar, QAction* title, int dir) {
    std::vector<QAction*> titles = Titles(bar);
    if (titles.empty())
        return title;
    auto at = std::find(titles.begin(), titles.end(), title);
    const int n = int(titles.size());
    const int i = at == titles.end() ? (dir > 0 ? -1 : 0) : int(at - titles.begin());
    return titles[size_t((i + dir + n) % n)];
}

void Select(QMenuBar* bar, QAction* title, bool dropped) {
    if (gBar && gBar != bar)
        gBar->update();
    gBar = bar;
    gTitle = title;
    gDropped = dropped;
    bar->update();
}

void Leave() {
    if (gBar)
        gBar->update();
    gBar = nullptr;
    gTitle = nullptr;
    gDropped = false;
}

// Opens title's menu with its first item selected (last: its last), as the bar does for the
// mouse, so the title's OnClick runs first; false when the title has no menu to open. The item is
// selected as the menu's own Down (Up) does: an item's submenu stays closed until Right.
bool Open(QMenuBar* bar, QAction* title, bool last) {
    QMenu* menu = title->menu();
    if (!menu || !title->isEnabled())
        return false;
    Leave();
    bar->setActiveAction(title);
    if (menu->isVisible() && !menu->activeAction()) {
        QKeyEvent step(QEvent::KeyPress, last ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(menu, &step);
    }
    return true;
}

// Runs a title that has no menu, as Enter or its letter does.
void Run(QAction* title) {
    if (!title->isEnabled() || title->menu())
        return;
    Leave();
    title->trigger();
}

// Closes the open menu of title and goes dir along the bar, opening the next menu there.
void MoveFromMenu(QMenuBar* bar, QMenu* open, QAction* title, int dir) {
    QAction* next = Step(bar, title, dir);
    open->hide();
    if (!Open(bar, next, false))
        Select(bar, next, true);
}

// A key pressed while the bar is selected.
void BarKey(QKeyEvent* e) {
    QMenuBar* bar = gBar;
    QAction* title = gTitle;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        QAction* next = Step(bar, title, e->key() == Qt::Key_Right ? 1 : -1);
        if (!gDropped || !Open(bar, next, false))
            Select(bar, next, gDropped);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: Open(bar, title, e->key() == Qt::Key_Up); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Open(bar, title, false))
            Run(title);
        return;
    case Qt::Key_Escape: Leave(); return;
    default: break;
    }
    const QString text = e->text();
    if (text.size() != 1 || !text[0].isPrint())
        return;
    for (QAction* t : Titles(bar))
        if (Accelerator(t->text()) == text[0].toUpper()) {
            if (!Open(bar, t, false))
                Run(t);
            return;
        }
}

// A key pressed in an open menu of a main menu (item's); true when it is taken here. Escape in a
// title's menu closes it back to the selected title; Left from a title's menu, and Right from an
// item with no menu to open, go to the neighbouring title. Qt does the rest.
bool MenuKey(QMenu* menu, TMenuItem* item, QKeyEvent* e) {
    TMenuItem* title = TitleOf(item);
    QMenuBar* bar = static_cast<TMainMenu*>(item->RootMenu())->MenuBar();
    if (!bar)
        return false;
    const bool top = item == title;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (!top)
            return false;
        menu->hide();
        Select(bar, title->Action(), false);
        return true;
    case Qt::Key_Left:
        if (!top)
            return false;
        MoveFromMenu(bar, title->SubMenu(), title->Action(), -1);
        return true;
    case Qt::Key_Right: {
        QAction* at = menu->activeAction();
        if (at && at->menu() && at->isEnabled())
            return false;
        MoveFromMenu(bar, title->SubMenu(), title->Action(), 1);
        return true;
    }
    default: return false;
    }
}

// F10 or Alt released alone: selects the bar of the window the key went to, or leaves the bar
// and any menu of it open. True when the key is taken here.
bool Toggle(QObject* o) {
    if (gBar) {
        Leave();
        return true;
    }
    if (TMenuItem* item = MainMenuItemOf(o)) {
        TitleOf(item)->SubMenu()->hide();
        return true;
    }
    QMenuBar* bar = BarOf(qobject_cast<QWidget*>(o));
    std::vector<QAction*> titles = bar ? Titles(bar) : std::vector<QAction*>();
    if (!titles.empty())
        Select(bar, titles.front(), false);
    // The focused control hears the release, as in Windows.
    return false;
}

bool Arms(const QKeyEvent* e) {
    const Qt::KeyboardModifiers others = e->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier);
    return others == Qt::NoModifier &&
           (e->key() == Qt::Key_Alt || (e->key() == Qt::Key_F10 && !(e->modifiers() & Qt::AltModifier)));
}

// Every event of the application passes here first: cheap for all but keys and clicks.
class TMenuKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            gArmed = 0;
            // A click ends the keyboard's hold on the bar; one on a title opens its menu as ever.
            Leave();
            return false;
        case QEvent::WindowDeactivate:
            if (gBar && o == gBar->window())
                Leave();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key comes to the window first; Qt then hands it to the focus widget or the open
            // menu, where it is seen once.
            if (!o->isWidgetType())
                return false;
            return e->type() == QEvent::KeyRelease ? Released(o, static_cast<QKeyEvent*>(e))
                                                   : Pressed(o, static_cast<QKeyEvent*>(e));
        default: return false;
        }
    }

private:
    static bool Pressed(QObject* o, QKeyEvent* e) {
        if (!e->isAutoRepeat() || e->key() != gArmed)
            gArmed = Arms(e) ? e->key() : 0;
        if (Held(o, e)) {
            if (e->type() == QEvent::KeyPress)
                BarKey(e);
            return true;
        }
        auto* menu = qobject_cast<QMenu*>(o);
        TMenuItem* item = e->type() == QEvent::KeyPress ? MainMenuItemOf(o) : nullptr;
        return item && MenuKey(menu, item, e);
    }

    static bool Released(QObject* o, QKeyEvent* e) {
        if (e->key() == gArmed && gArmed) {
            if (e->isAutoRepeat())
                return Held(o, e);
            gArmed = 0;
            return Toggle(o);
        }
        gArmed = 0;
        return Held(o, e);
    }

    // While the bar is selected, the keys of its window are its own: taken, and no shortcut runs.
    static bool Held(QObject* o, QKeyEvent* e) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!gBar || !gTitle || !w || w->window() != gBar->window())
            return false;
        e->accept();
        return true;
    }
};

} // namespace

void WatchMenuKeys() {
    static TMenuKeys* watcher = nullptr;
    if (watcher)
        return;
    watcher = new TMenuKeys(qApp);
    qApp->installEventFilter(watcher);
}

QAction* KeyboardSelectedTitle(const QMenuBar* bar) { return bar && bar == gBar ? gTitle.data() : nullptr; }
