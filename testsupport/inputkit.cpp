// Test support: the user's keys and mouse as real Qt events (see inputkit.h).
#include "inputkit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "controls.h"
#include "cp1251.h"
#include "handle.h"

// The window system's entry point that the toolkit's own test library uses: a mouse event as the
// platform reports it to a window.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

// The platform's entry for a key: the key goes to a window, as the window system reports it, with
// its place on the keyboard; the toolkit then tries the shortcut map and hands the key to the
// window's focus widget or its open pop-up. Exported by the toolkit for its platform plug-ins.
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    static bool handleExtendedKeyEvent(QWindow* window, ulong timestamp, QEvent::Type type, int key,
                                       Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                                       quint32 nativeVirtualKey, quint32 nativeModifiers, const QString& text,
                                       bool autorep, ushort count, bool tryShortcutOverride);
};

namespace inputkit {
namespace {

// Far enough apart that two clicks never make a double click by accident.
constexpr int kClickGap = 1000;
int gTimestamp = 0;
Qt::MouseButtons gHeld;

Qt::KeyboardModifiers QtMods(TMods m) {
    Qt::KeyboardModifiers q;
    if (m & Shift)
        q |= Qt::ShiftModifier;
    if (m & Ctrl)
        q |= Qt::ControlModifier;
    if (m & Alt)
        q |= Qt::AltModifier;
    if (m & Keypad)
        q |= Qt::KeypadModifier;
    return q;
}

Qt::MouseButton QtButton(TButton b) {
    return b == Right ? Qt::RightButton : b == Middle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::MouseButtons QtButtons(unsigned held) {
    Qt::MouseButtons q;
    for (TButton b : {Left, Right, Middle})
        if (held & b)
            q |= QtButton(b);
    return q;
}

// The window the window system sends a key to now: an open pop-up, which holds the keyboard, else
// the active window.
QWindow* KeyWindow() {
    QWidget* top = QApplication::activePopupWidget();
    if (!top)
        top = QApplication::activeWindow();
    return top ? top->windowHandle() : nullptr;
}

// The widget the toolkit hands a key sent to window on to: the window's focus widget, else the
// window's own.
QWidget* Receiver(QWindow* window) {
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            top = w;
    return top && top->focusWidget() ? top->focusWidget() : top;
}

// Where the window system sends a key now: to an open pop-up menu (or list) while one is up, else to
// the focus widget.
QWidget* FocusNow() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* w = QApplication::focusWidget();
    if (!w && QApplication::activeWindow())
        w = QApplication::activeWindow()->focusWidget();
    return w;
}

// One key as the window system sends it: to the window that takes the keys now (an open pop-up,
// else the meant control's window or the active one); the toolkit hands it on. A key meant for a
// control that no user's key reaches (its window hidden, the focus elsewhere) fails the test and
// goes nowhere.
void SendKey(QWidget* meant, QEvent::Type type, int key, TMods mods, const std::string& text,
             unsigned place = 0) {
    const QString qtext = QString::fromStdString(Cp1251ToUtf8(text));
    ++gTimestamp;
    QWindow* window = nullptr;
    if (meant && !QApplication::activePopupWidget()) {
        QWidget* top = meant->window();
        // The user brings the control's window up first, as a click on its frame does; a window a
        // modal one blocks stays where it is.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == top)
            ActivateWindowNow(top);
        QWidget* to = top->isVisible() && top->windowHandle() ? Receiver(top->windowHandle()) : nullptr;
        if (!to || (to != meant && !meant->isAncestorOf(to))) {
            ADD_FAILURE() << "a key is sent to a control no user's key reaches: "
                          << (!top->isVisible() ? "its window is not shown"
                              : !to             ? "its window takes no keys"
                                                : "it does not have the focus")
                          << " (focus on " << (to ? to->metaObject()->className() : "nothing") << ")";
            return;
        }
        window = top->windowHandle();
    } else {
        window = KeyWindow();
    }
    if (!window) {
        ADD_FAILURE() << "no window takes the keys";
        return;
    }
    QWindowSystemInterface::handleExtendedKeyEvent(window, ulong(gTimestamp), type, key, QtMods(mods), place,
                                                   0, 0, qtext, false, 1, true);
    QApplication::processEvents();
}

QWidget* KeyTarget(TWinControl* c) {
    c->HandleNeeded();
    return FocusWidget(c);
}

// The window under which c's client point (x, y) lies, and the point in screen coordinates.
struct TWhere {
    QWidget* Top = nullptr;
    QWidget* Own = nullptr; // the widget of c, or of its parent for a graphic control
    QPoint Global;
};

TWhere Locate(TControl* c, int x, int y) {
    TWhere w;
    auto* win = dynamic_cast<TWinControl*>(c);
    TWinControl* owner = win ? win : c->Parent();
    if (!owner) {
        ADD_FAILURE() << "a graphic control without a parent takes no mouse";
        return w;
    }
    owner->HandleNeeded();
    w.Own = ClientWidget(owner);
    TPoint g = c->ClientToScreen(TPoint(x, y));
    w.Global = QPoint(g.x, g.y);
    w.Top = w.Own->window();
    return w;
}

// Sends one mouse event the way the window system does when the window is shown; otherwise to
// the deepest visible widget of the control under the point. double: the press is the second of a
// double click, which the toolkit follows with a double-click event (made here when not shown).
void SendMouseAt(const TWhere& w, QEvent::Type type, Qt::MouseButton button, TMods mods,
                 bool doubled = false) {
    if (!w.Top)
        return;
    if (type == QEvent::MouseButtonPress)
        gHeld |= button;
    else if (type == QEvent::MouseButtonRelease)
        gHeld &= ~Qt::MouseButtons(button);
    QWindow* window = w.Top->windowHandle();
    if (w.Top->isVisible() && window) {
        QPointF local = window->mapFromGlobal(QPointF(w.Global));
        qt_handleMouseEvent(window, local, QPointF(w.Global), gHeld, button, type, QtMods(mods), gTimestamp);
        QApplication::processEvents();
        return;
    }
    QWidget* target = w.Own;
    if (QWidget* child = w.Own->childAt(w.Own->mapFromGlobal(w.Global)))
        target = child;
    QPointer<QWidget> alive(target);
    QMouseEvent e(type, QPointF(target->mapFromGlobal(w.Global)), QPointF(w.Global),
                  type == QEvent::MouseMove ? Qt::NoButton : button, gHeld, QtMods(mods));
    QApplication::sendEvent(target, &e);
    if (doubled && alive) {
        QMouseEvent d(QEvent::MouseButtonDblClick, QPointF(target->mapFromGlobal(w.Global)),
                      QPointF(w.Global), button, gHeld, QtMods(mods));
        QApplication::sendEvent(target, &d);
    }
}

void SendMouse(TControl* c, int x, int y, QEvent::Type type, Qt::MouseButton button, TMods mods,
               bool doubled = false) {
    SendMouseAt(Locate(c, x, y), type, button, mods, doubled);
}

// One event of a click at global, a point of the screen: the user's pointer stays where the press was,
// whatever moved under it since.
void SendMouseStill(TControl* c, const QPoint& global, QEvent::Type type, Qt::MouseButton button, TMods mods,
                    bool doubled = false) {
    TWhere w = Locate(c, 0, 0);
    w.Global = global;
    SendMouseAt(w, type, button, mods, doubled);
}

} // namespace

std::string KeyText(int key, TMods mods) {
    switch (key) {
    case Key::Return:
    case Key::Enter: return "\r";
    case Key::Tab: return "\t";
    case Key::Backspace: return "\b";
    case Key::Escape: return "\x1b";
    case Key::Delete: return "\x7f";
    }
    if (key <= 0 || key >= 0x01000000)
        return "";
    if ((mods & Ctrl) && key < 0x80) {
        // The desktop's control transformation of an ASCII key (Ctrl+4 types FS, not '4').
        const char c = char(key);
        if ((c >= '@' && c < 0x7F) || c == ' ')
            return std::string(1, char(c & 0x1F));
        if (c == '2')
            return std::string(1, '\0');
        if (c >= '3' && c <= '7')
            return std::string(1, char(c - '3' + 0x1B));
        if (c == '8')
            return "\x7f";
        if (c == '/')
            return "\x1f";
    }
    QChar ch{char16_t(key)};
    if (!(mods & Shift))
        ch = ch.toLower();
    return Utf8ToCp1251(QString(ch).toStdString());
}

int KeyOfVirtualKey(unsigned vk, TMods& mods) {
    switch (vk) {
    case VK_SHIFT: return Key::Shift;
    case VK_CONTROL: return Key::Control;
    case VK_MENU: return Key::Alt;
    }
    const int key = VirtualKeyToQtKey(WORD(vk));
    if (key & Qt::KeypadModifier)
        mods = mods | Keypad;
    return key & ~int(Qt::KeyboardModifierMask);
}

void KeyDown(TWinControl* c, int key, TMods mods, const std::string& text) {
    SendKey(KeyTarget(c), QEvent::KeyPress, key, mods, text);
}
void KeyDown(TWinControl* c, int key, TMods mods) { KeyDown(c, key, mods, KeyText(key, mods)); }
void KeyUp(TWinControl* c, int key, TMods mods) {
    SendKey(KeyTarget(c), QEvent::KeyRelease, key, mods, KeyText(key, mods));
}
namespace {
// The release of a key pressed on w: wherever the keys go now, as the press may have moved the
// focus or taken the control away (an in-place editor ending on Enter); with no window taking keys,
// to w while its window shows. A press that closed the last window (a box's Escape) leaves its
// release to nobody, as the window system does.
void Release(QWidget* w, int key, TMods mods, const std::string& text, unsigned place = 0) {
    if (KeyWindow())
        SendKey(nullptr, QEvent::KeyRelease, key, mods, text, place);
    else if (w && w->window()->isVisible())
        SendKey(w, QEvent::KeyRelease, key, mods, text, place);
}
} // namespace

void Press(TWinControl* c, int key, TMods mods, const std::string& text) {
    QPointer<QWidget> w(KeyTarget(c));
    SendKey(w, QEvent::KeyPress, key, mods, text);
    Release(w, key, mods, text);
}
void Press(TWinControl* c, int key, TMods mods) { Press(c, key, mods, KeyText(key, mods)); }

namespace {
// The key that types ch, and whether Shift is down for it.
std::pair<int, TMods> KeyOf(char ch) {
    QChar q = QString::fromStdString(Cp1251ToUtf8(std::string(1, ch)))[0];
    QChar upper = q.toUpper();
    return {int(upper.unicode()), q.isLetter() && q == upper ? Shift : None};
}

// A key pressed and released; meant: the widget the press must reach, or null for whatever takes
// the keys.
void PressOn(QWidget* meant, int key, TMods mods, const std::string& text, unsigned place = 0) {
    QPointer<QWidget> w(meant ? meant : FocusNow());
    SendKey(meant, QEvent::KeyPress, key, mods, text, place);
    Release(w, key, mods, text, place);
}
} // namespace

void Type(TWinControl* c, const std::string& text) {
    for (char ch : text) {
        auto [key, mods] = KeyOf(ch);
        Press(c, key, mods, std::string(1, ch));
    }
}

namespace {
// The space bar's place on the X11 desktop.
constexpr unsigned kSpacePlace = 65;

void TypeOn(TWinControl* c, const std::string& text, TLayout layout) {
    for (char ch : text) {
        const std::u16string u = QString::fromStdString(Cp1251ToUtf8(std::string(1, ch))).toStdU16String();
        int key = Key::Space;
        unsigned place = kSpacePlace;
        bool shift = false;
        if (u != u" " && !CharOnLayout(u[0], layout == TLayout::Russian, key, place, shift)) {
            ADD_FAILURE() << "no key of the layout types " << Cp1251ToUtf8(std::string(1, ch));
            continue;
        }
        PressOn(c ? KeyTarget(c) : nullptr, key, shift ? Shift : None, std::string(1, ch), place);
    }
}
} // namespace

void Type(TWinControl* c, const std::string& text, TLayout layout) { TypeOn(c, text, layout); }
void TypeToFocus(const std::string& text, TLayout layout) { TypeOn(nullptr, text, layout); }

void PressToFocus(int key, TMods mods) { PressOn(nullptr, key, mods, KeyText(key, mods)); }
void KeyDownToFocus(int key, TMods mods) {
    SendKey(nullptr, QEvent::KeyPress, key, mods, KeyText(key, mods));
}
void KeyUpToFocus(int key, TMods mods) {
    SendKey(nullptr, QEvent::KeyRelease, key, mods, KeyText(key, mods));
}

void TypeToFocus(const std::string& text) {
    for (char ch : text) {
        auto [key, mods] = KeyOf(ch);
        PressOn(nullptr, key, mods, std::string(1, ch));
    }
}

void MouseDown(TControl* c, int x, int y, TButton b, TMods mods) {
    gTimestamp += kClickGap;
    SendMouse(c, x, y, QEvent::MouseButtonPress, QtButton(b), mods);
}
void MouseUp(TControl* c, int x, int y, TButton b, TMods mods) {
    ++gTimestamp;
    SendMouse(c, x, y, QEvent::MouseButtonRelease, QtButton(b), mods);
}
void MouseMove(TControl* c, int x, int y, unsigned held, TMods mods) {
    ++gTimestamp;
    gHeld = QtButtons(held);
    SendMouse(c, x, y, QEvent::MouseMove, Qt::NoButton, mods);
}
void Click(TControl* c, int x, int y, TButton b, TMods mods) {
    const QPoint at = Locate(c, x, y).Global;
    gTimestamp += kClickGap;
    SendMouseStill(c, at, QEvent::MouseButtonPress, QtButton(b), mods);
    ++gTimestamp;
    SendMouseStill(c, at, QEvent::MouseButtonRelease, QtButton(b), mods);
}
void DoubleClick(TControl* c, int x, int y, TButton b, TMods mods) {
    const QPoint at = Locate(c, x, y).Global;
    Click(c, x, y, b, mods);
    // The second press comes within the double-click time: the toolkit makes it a double click.
    ++gTimestamp;
    SendMouseStill(c, at, QEvent::MouseButtonPress, QtButton(b), mods, true);
    ++gTimestamp;
    SendMouseStill(c, at, QEvent::MouseButtonRelease, QtButton(b), mods);
}
void Drag(TControl* c, int fromX, int fromY, int toX, int toY, TButton b, TMods mods) {
    MouseDown(c, fromX, fromY, b, mods);
    MouseMove(c, (fromX + toX) / 2, (fromY + toY) / 2, b, mods);
    MouseMove(c, toX, toY, b, mods);
    MouseUp(c, toX, toY, b, mods);
}

void Wheel(TControl* c, int x, int y, int notches, TMods mods) {
    TWhere w = Locate(c, x, y);
    if (!w.Top)
        return;
    QWidget* target = w.Top->childAt(w.Top->mapFromGlobal(w.Global));
    if (!target)
        target = w.Top;
    QWheelEvent e(QPointF(target->mapFromGlobal(w.Global)), QPointF(w.Global), QPoint(),
                  QPoint(0, 120 * notches), gHeld, QtMods(mods), Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

namespace {

// A click on the item, or Escape; a menu still open afterwards (a disabled item) is closed.
void ChooseIn(QMenu* menu, const QString& caption) {
    if (!caption.isEmpty()) {
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                item = a;
        if (!item) {
            ADD_FAILURE() << "the menu has no item " << caption.toStdString();
        } else {
            QPoint p = menu->actionGeometry(item).center();
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(menu->mapToGlobal(p)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(menu->mapToGlobal(p)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &release);
        }
    } else {
        PressOn(nullptr, Key::Escape, None, KeyText(Key::Escape, None));
    }
    if (menu->isVisible())
        menu->close();
}

// Waits for the next menu to show, then chooses in it once the menu's loop runs.
class TMenuChooser : public QObject {
public:
    explicit TMenuChooser(QString caption) : FCaption(std::move(caption)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu || e->type() != QEvent::Show)
            return false;
        qApp->removeEventFilter(this);
        QPointer<QMenu> shown(menu);
        QString caption = FCaption;
        QTimer::singleShot(0, menu, [shown, caption] {
            if (shown)
                ChooseIn(shown, caption);
        });
        deleteLater();
        return false;
    }

private:
    QString FCaption;
};

} // namespace

bool DayPoint(TWinControl* c, int year, int month, int day, int& x, int& y) {
    c->HandleNeeded();
    for (QCalendarWidget* cal : ClientWidget(c)->findChildren<QCalendarWidget*>()) {
        auto* view = cal->findChild<QTableView*>();
        if (!cal->isVisible() || !view || cal->yearShown() != year || cal->monthShown() != month)
            continue;
        const QAbstractItemModel* m = view->model();
        // The neighbour months' days share the numbers: the first days stand in the upper rows,
        // the last ones in the lower; the day names' row and the week numbers' column hold no day.
        const int firstColumn = cal->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
        const int firstRow = cal->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
        for (int r = firstRow; r < m->rowCount(); ++r) {
            const int week = r - firstRow;
            if (day < 15 ? week > 3 : week < 2)
                continue;
            for (int col = firstColumn; col < m->columnCount(); ++col) {
                const QModelIndex at = m->index(r, col);
                if (at.data().toInt() != day)
                    continue;
                const QPoint g = view->viewport()->mapToGlobal(view->visualRect(at).center());
                const TPoint p = c->ScreenToClient(TPoint(g.x(), g.y()));
                x = p.x;
                y = p.y;
                return true;
            }
        }
    }
    return false;
}

void ChooseInNextMenu(const std::string& caption) {
    new TMenuChooser(QString::fromStdString(Cp1251ToUtf8(caption)));
}

void ClickMenuBar(TWinControl* form, const std::string& caption) {
    form->HandleNeeded();
    QWidget* top = ClientWidget(form)->window();
    auto* bar = top->findChild<QMenuBar*>();
    QWindow* window = top->windowHandle();
    if (!bar || !top->isVisible() || !window) {
        ADD_FAILURE() << "no shown menu bar";
        return;
    }
    const QString text = QString::fromStdString(Cp1251ToUtf8(caption));
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == text)
            title = a;
    if (!title) {
        ADD_FAILURE() << "the menu bar has no title " << text.toStdString();
        return;
    }
    const QPointF global(bar->mapToGlobal(bar->actionGeometry(title).center()));
    const QPointF local = window->mapFromGlobal(global);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        gTimestamp += type == QEvent::MouseButtonPress ? kClickGap : 1;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(window, local, global, held, Qt::LeftButton, type, Qt::NoModifier, gTimestamp);
        QApplication::processEvents();
    }
}

void WindowManagerSets(TWinControl* form, TWindowManagerState state) {
    form->HandleNeeded();
    QWindow* window = ClientWidget(form)->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the form has no window of its own shown";
    window->setWindowStates(state == TWindowManagerState::Maximized   ? Qt::WindowMaximized
                            : state == TWindowManagerState::Minimized ? Qt::WindowMinimized
                                                                      : Qt::WindowNoState);
    QApplication::processEvents();
}

void WindowManagerSizes(TWinControl* form, int width, int height) {
    form->HandleNeeded();
    QWindow* window = ClientWidget(form)->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the form has no window of its own shown";
    // The offscreen platform takes any size: the limits are kept here, as a window manager reads them.
    const QSize least = window->minimumSize(), most = window->maximumSize();
    window->resize(std::clamp(width, least.width(), most.width()),
                   std::clamp(height, least.height(), most.height()));
    QApplication::processEvents();
}

void ProcessEvents() { QApplication::processEvents(); }

bool ModalWindowHasFocus() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focus = FocusNow();
    return modal && focus && focus->window() == modal;
}

} // namespace inputkit
