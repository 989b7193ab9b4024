// Test support: what the screen shows of a control (see screenkit.h).
#include "screenkit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include "controls.h"
#include "core_qt.h"
#include "cp1251.h"
#include "graphics_qt.h"
#include "handle.h"

namespace screenkit {
namespace {

// A null widget leaves into with an empty image; otherwise grab() renders the widget afresh rather
// than copying what the screen already holds.
void Take(QWidget* w, TBitmap& into) { into.SetImage(w ? TQtImage(w->grab().toImage()) : TQtImage()); }

// The widget that shows c's state: its native widget, else the first line edit in its client area.
QWidget* Showing(TWinControl* c) {
    // The handle is made first so that NativeWidget can find a wrapped widget. The result is null
    // when c wraps no native widget and its client area holds no line edit.
    c->HandleNeeded();
    if (QWidget* w = NativeWidget(c))
        return w;
    return ClientWidget(c)->findChild<QLineEdit*>();
}

// Null unless c shows through a combo box whose popup list is currently visible, so every
// drop-down helper below answers "none" for other controls and for a closed list.
QAbstractItemView* ShownList(TWinControl* c) {
    auto* box = qobject_cast<QComboBox*>(Showing(c));
    if (!box || !box->view() || !box->view()->isVisible())
        return nullptr;
    return box->view();
}

} // namespace

void Window(TWinControl* c, TBitmap& into) { Take(HandleWidget(c), into); }
void Client(TWinControl* c, TBitmap& into) { Take(ClientWidget(c), into); }
// Unlike Window and Client, this creates c's handle before looking up the native widget, so a
// control never shown still yields a picture.
void Native(TWinControl* c, TBitmap& into) {
    c->HandleNeeded();
    Take(NativeWidget(c), into);
}

int DarkPixels(TWinControl* c, const TRect& r) {
    c->HandleNeeded();
    // The grab is in device pixels. With a ratio of 2, r = (10,10)-(20,20) becomes
    // QRectF(20,20,20,20), which aligns to device pixels 20..39 in each direction and is then
    // clipped to the image.
    const QImage shot = ClientWidget(c)->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect area = QRectF(r.Left * ratio, r.Top * ratio, r.Width() * ratio, r.Height() * ratio)
                           .toAlignedRect()
                           .intersected(shot.rect());
    int dark = 0;
    // QRect's bottom() and right() are inclusive, hence the <= bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    return dark;
}

void OnScreen(TWinControl* c, TBitmap& into) {
    // Queued events are delivered first. grabWindow reads the top-level window, so the client
    // widget's offset inside it selects the area.
    QApplication::processEvents();
    QWidget* w = ClientWidget(c);
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    into.SetImage(QGuiApplication::primaryScreen()
                      ->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height())
                      .toImage());
}

// Watches one widget's paint events and appends each event's bounding box. It returns false, so
// the widget still paints. The QPointer becomes null if the widget is destroyed first, and the
// destructor then skips removing the filter.
class TPaintWatch::TFilter : public QObject {
public:
    TFilter(QWidget* w, std::vector<TRect>& into) : FWidget(w), FInto(into) { w->installEventFilter(this); }
    ~TFilter() override {
        if (FWidget)
            FWidget->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == FWidget && e->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(e)->region().boundingRect();
            // TRect takes an exclusive right and bottom, so width and height are added to left and
            // top.
            FInto.push_back(TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
        }
        return false;
    }

private:
    QPointer<QWidget> FWidget;
    std::vector<TRect>& FInto;
};

TPaintWatch::TPaintWatch(TWinControl* c) {
    c->HandleNeeded();
    // FFilter is declared after FPainted, so it is destroyed first and the vector it writes into
    // outlives it. The defaulted destructor is defined here, where TFilter is complete.
    FFilter = std::make_unique<TFilter>(ClientWidget(c), FPainted);
}

TPaintWatch::~TPaintWatch() = default;

bool DropDown(TWinControl* c, TBitmap& into) {
    QAbstractItemView* view = ShownList(c);
    Take(view, into);
    return view != nullptr;
}

TRect DropDownRow(TWinControl* c, int row) {
    QAbstractItemView* view = ShownList(c);
    if (!view)
        return TRect();
    const QRect r = view->visualRect(view->model()->index(row, 0));
    // QRect's right() and bottom() are inclusive, so both are raised by one for TRect.
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

TRect DropDownBounds(TWinControl* c) {
    QAbstractItemView* view = ShownList(c);
    if (!view)
        return TRect();
    // The popup's own top-level window, frame included, in screen coordinates.
    const QRect g = view->window()->frameGeometry();
    return TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

bool SamePixels(TBitmap& a, TBitmap& b) { return a.Image() == b.Image(); }

// Both pictures are converted to one format so that their pixel values compare directly. The box
// is the union of all differing pixels. Anything narrower or shorter than 3 has no interior, so it
// cannot be a ring.
TRect DottedRect(TBitmap& with, TBitmap& without) {
    const QImage a = with.Image().convertToFormat(QImage::Format_RGB32);
    const QImage b = without.Image().convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return TRect();
    const auto differs = [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); };
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (differs(x, y))
                box |= QRect(x, y, 1, 1);
    if (box.width() < 3 || box.height() < 3)
        return TRect();
    // Nothing off the outline.
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + 1; x < box.right(); ++x)
            if (differs(x, y))
                return TRect();
    // Each side dotted: every other pixel marked, no two neighbours but where two sides meet.
    const auto dotted = [&](QPoint from, QPoint step, int length) {
        int marked = 0;
        for (int i = 0; i < length; ++i) {
            const QPoint p = from + step * i;
            if (!differs(p.x(), p.y()))
                continue;
            ++marked;
            if (i > 0 && i + 2 < length && differs(p.x() + step.x(), p.y() + step.y()))
                return false;
        }
        return marked >= length / 2 - 1;
    };
    if (!dotted(box.topLeft(), {1, 0}, box.width()) || !dotted(box.bottomLeft(), {1, 0}, box.width()) ||
        !dotted(box.topLeft(), {0, 1}, box.height()) || !dotted(box.topRight(), {0, 1}, box.height()))
        return TRect();
    return TRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
}

bool Shown(TWinControl* c) {
    // An unallocated handle answers false without creating one. When c has neither a native widget
    // nor a line edit, its window alone decides.
    if (!c->HandleAllocated() || !HandleWidget(c)->isVisible())
        return false;
    QWidget* native = Showing(c);
    return !native || native->isVisible();
}

std::string ShownText(TWinControl* c) {
    QWidget* w = Showing(c);
    QString text;
    // The combo box is tested before the line edit because Showing can return either. With no
    // match the text stays empty and converts to "".
    if (auto* box = qobject_cast<QComboBox*>(w))
        text = box->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        text = line->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    else if (auto* spin = w ? w->findChild<QAbstractSpinBox*>() : nullptr)
        text = spin->text(); // a date picker's editor, beside its check box
    return Utf8ToCp1251(text.toStdString());
}

bool ShownChecked(TWinControl* c) {
    auto* button = qobject_cast<QAbstractButton*>(Showing(c));
    return button && button->isChecked();
}

int ShownPosition(TWinControl* c) {
    auto* slider = qobject_cast<QAbstractSlider*>(Showing(c));
    // -1 when c shows no slider.
    return slider ? slider->value() : -1;
}

TRect ShownRect(TWinControl* c, TWinControl* in) {
    QWidget* w = HandleWidget(c);
    // mapTo needs in's client widget to be an ancestor of c's window.
    const QPoint at = w->mapTo(ClientWidget(in), QPoint(0, 0));
    return TRect(at.x(), at.y(), at.x() + w->width(), at.y() + w->height());
}

TRect FramedWindowRect(TWinControl* c) {
    const QRect g = HandleWidget(c)->window()->frameGeometry();
    return TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

int StackPlace(TWinControl* c) {
    if (!c->HandleAllocated() || !c->Parent())
        return -1;
    // children() lists every child object, not only widgets, so any non-widget child counts toward
    // the index. indexOf gives -1 when the window is not among them.
    return int(ClientWidget(c->Parent())->children().indexOf(HandleWidget(c)));
}

TRect ScrollThumb(TWinControl* c, bool vertical) {
    if (!c->HandleAllocated())
        return TRect();
    QScrollBar* bar = c->Handle()->Bars[vertical ? SB_VERT : SB_HORZ];
    if (!bar || !bar->isVisible())
        return TRect();
    // What the bar paints its thumb from.
    QStyleOptionSlider opt;
    // The style option is filled as the bar fills it for painting, so the style returns the thumb
    // rectangle in the bar's coordinates. Mapping both widgets to global coordinates then gives an
    // offset from c's client origin, which can be negative.
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const QPoint at = bar->mapToGlobal(r.topLeft()) - ClientWidget(c)->mapToGlobal(QPoint(0, 0));
    return TRect(at.x(), at.y(), at.x() + r.width(), at.y() + r.height());
}

TControl* ControlAt(TPoint p) {
    QWidget* w = QApplication::widgetAt(p.x, p.y);
    // The search climbs from the deepest widget under p to the nearest one that wraps a control.
    while (w && !dynamic_cast<TWidgetHandle*>(w))
        w = w->parentWidget();
    TWinControl* c = w ? static_cast<TWidgetHandle*>(w)->Control() : nullptr;
    if (!c)
        return nullptr;
    TControl* graphic = c->ControlAtPos(c->ScreenToClient(p), true);
    return graphic ? graphic : c;
}

std::string MenuBarShows(TWinControl* form) {
    form->HandleNeeded();
    QMenuBar* bar = nullptr;
    // When several menu bars are visible, the last one found wins.
    for (QMenuBar* b : ClientWidget(form)->window()->findChildren<QMenuBar*>())
        if (b->isVisible())
            bar = b;
    if (!bar)
        return "";
    auto caption = [](const QAction* a) { return a ? Utf8ToCp1251(a->text().toStdString()) : std::string(); };
    // A title selected from the keyboard is reported alone, whether or not its menu is open.
    if (QAction* title = KeyboardSelectedTitle(bar))
        return caption(title);
    QAction* title = bar->activeAction();
    QMenu* menu = title ? title->menu() : nullptr;
    if (!menu || !menu->isVisible())
        return "";
    std::string shown = caption(title);
    // Each open menu adds its active item's caption, or "" when none is active. The walk stops at
    // an item with no submenu or at a submenu that is not visible. For example, File open with
    // Recent's submenu open and First selected gives "&Файл > Последние > Первый".
    for (; menu && menu->isVisible(); menu = menu->activeAction() ? menu->activeAction()->menu() : nullptr)
        shown += " > " + caption(menu->activeAction());
    return shown;
}

std::string DesktopClipboardText() {
    // Qt's clipboard holds Unicode, so the text crosses CP1251 here and in DesktopCopies.
    return Utf8ToCp1251(QGuiApplication::clipboard()->text().toStdString());
}

void DesktopCopies(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(Cp1251ToUtf8(text)));
}

} // namespace screenkit
