// Menu images, owner-drawn menu items (measured and painted by their handlers through a TCanvas on
// the menu's painter) and the menus' image lists. GUI core (platform/vcl).
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "core_qt.h"
#include "forms.h"
#include "graphics_qt.h"
#include "handle.h"
#include "menus.h"

// The action's data holds a pointer to its TMenuItem; an action whose data carries none, as Qt's
// own do, gives null here.
TMenuItem* MenuItemOf(const QAction* a) {
    return a ? static_cast<TMenuItem*>(a->data().value<void*>()) : nullptr;
}

namespace {

// A null item, or one with no root menu, counts as not owner-drawn, so callers may use item's
// handlers once this returns true.
bool IsOwnerDrawn(TMenuItem* item) {
    TMenu* m = item ? item->RootMenu() : nullptr;
    return m && m->OwnerDraw();
}

// The item a style option paints: found by place (painting) or by caption (measuring, before the
// places are known).
TMenuItem* ItemAt(const QWidget* w, const QRect& r) {
    // Found by the rect's centre: a paint option's rect is the item's geometry, so its centre lies
    // on that action; a rect over no action gives null.
    if (auto* m = qobject_cast<const QMenu*>(w))
        return MenuItemOf(m->actionAt(r.center()));
    if (auto* b = qobject_cast<const QMenuBar*>(w))
        return MenuItemOf(b->actionAt(r.center()));
    return nullptr;
}

TMenuItem* ItemByText(const QWidget* w, const QString& text) {
    // The option text carries the shortcut after a tab, e.g. "&Open\tCtrl+O", while the action
    // text is "&Open". The first action with that caption wins, so items sharing a caption measure
    // alike.
    QString caption = text.section('\t', 0, 0);
    for (QAction* a : w->actions())
        if (a->text() == caption)
            return MenuItemOf(a);
    return nullptr;
}

// Paints and measures owner-drawn items through their handlers; everything else as Qt would, but
// for the title the keyboard selected, shown as an open one.
class TMenuDrawStyle : public QProxyStyle {
public:
    void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        // Declared here so that opt may point at it for the rest of the call.
        QStyleOptionMenuItem selected;
        auto* bar = el == CE_MenuBarItem ? qobject_cast<const QMenuBar*>(w) : nullptr;
        // A keyboard-selected title is matched by geometry and painted as selected and sunken, so
        // it looks like an open title although its menu is closed.
        if (QAction* title = bar ? KeyboardSelectedTitle(bar) : nullptr;
            title && bar->actionGeometry(title) == opt->rect) {
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
                selected = *item;
                selected.state |= State_Selected | State_Sunken;
                opt = &selected;
            }
        }
        if (el == CE_MenuItem || el == CE_MenuBarItem) {
            TMenuItem* item = ItemAt(w, opt->rect);
            // Only an owner-drawn menu with an OnAdvancedDrawItem handler takes this path; all
            // other items fall through to Qt's painting below.
            if (IsOwnerDrawn(item) && item->OnAdvancedDrawItem) {
                TOwnerDrawState state;
                if (opt->state & State_Selected)
                    state << odSelected;
                if (!(opt->state & State_Enabled))
                    state << odDisabled << odGrayed;
                if (item->Checked())
                    state << odChecked;
                if (item->Default())
                    state << odDefault;
                if (el == CE_MenuBarItem && (opt->state & State_Selected))
                    state << odHotLight;
                TCanvas canvas;
                // Saving the painter keeps whatever the handler changes through the canvas from
                // leaking into Qt's later painting.
                p->save();
                BindPainter(&canvas, p);
                QRect q = opt->rect;
                // Run keeps an exception in the handler from unwinding through Qt's paint code.
                TMessageBoundary::Run(item, [&] {
                    // QRect's right() and bottom() are inclusive, so +1 gives Windows-style
                    // exclusive edges: a 40×20 rect at (10,0) becomes TRect(10,0,50,20).
                    item->OnAdvancedDrawItem(item, &canvas,
                                             TRect(q.left(), q.top(), q.right() + 1, q.bottom() + 1), state);
                });
                // The canvas is unbound before the painter is restored and before the canvas goes
                // out of scope.
                BindPainter(&canvas, nullptr);
                p->restore();
                return;
            }
        }
        QProxyStyle::drawControl(el, opt, p, w);
    }

    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w,
                  QStyleHintReturn* ret) const override {
        switch (hint) {
        // Qt's own keyboard way into a bar (a lone Alt, on some styles only) would take the focus
        // from the control; the platform's (menukeys.cpp) leaves it there.
        case SH_MenuBar_AltKeyNavigation: return 0;
        // As in Windows: the selection stops on grayed items too and wraps at a menu's ends.
        case SH_Menu_AllowActiveAndDisabled:
        case SH_Menu_SelectionWrap: return 1;
        default: return QProxyStyle::styleHint(hint, opt, w, ret);
        }
    }

    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        // Qt's own size is the starting width and height, which OnMeasureItem changes by
        // reference; left unchanged, the item keeps Qt's size.
        QSize s = QProxyStyle::sizeFromContents(ct, opt, size, w);
        if (ct != CT_MenuItem && ct != CT_MenuBarItem)
            return s;
        auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        TMenuItem* item = mi ? ItemByText(w, mi->text) : nullptr;
        if (!IsOwnerDrawn(item) || !item->OnMeasureItem)
            return s;
        int width = s.width(), height = s.height();
        // A 1×1 image gives the canvas a live painter, so the handler can measure text while no
        // paint event is running.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter p(&scratch);
        TCanvas canvas;
        BindPainter(&canvas, &p);
        TMessageBoundary::Run(item, [&] { item->OnMeasureItem(item, &canvas, width, height); });
        BindPainter(&canvas, nullptr);
        return QSize(width, height);
    }
};

} // namespace

void InstallMenuDrawStyle(QWidget* menu) {
    // Built once and shared by every menu and bar; parenting it to qApp frees it with the
    // application.
    static TMenuDrawStyle* style = [] {
        auto* s = new TMenuDrawStyle;
        s->setParent(qApp);
        return s;
    }();
    menu->setStyle(style);
}

void TMenuItem::SyncImage() {
    TMenu* m = RootMenu();
    TCustomImageList* images = m ? m->Images() : nullptr;
    const TQtImage* img = images ? images->ImageAt(FImageIndex) : nullptr;
    // An image index outside the list, no list, or no root menu leaves the item with no icon.
    FAction->setIcon(img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

void TMenu::SetImages(TCustomImageList* v) {
    // Setting the same list again returns early, so it is not registered twice.
    if (v == FImages)
        return;
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = v;
    // The old change link goes before a new one is made, so the old list's changes no longer reach
    // this menu.
    FImageLink.reset();
    if (v) {
        v->FreeNotification(this);
        FImageLink = std::make_unique<TChangeLink>();
        FImageLink->OnChange = [this](TObject*) { ImagesChanged(); };
        v->RegisterChanges(FImageLink.get());
    }
    ImagesChanged();
}

void TMenu::ImagesChanged() {
    // An explicit stack walks the whole item tree; the root item itself has no action icon, so it
    // is skipped.
    std::vector<TMenuItem*> todo{FItems.get()};
    while (!todo.empty()) {
        TMenuItem* i = todo.back();
        todo.pop_back();
        if (i != FItems.get())
            i->SyncImage();
        for (int k = 0; k < i->Count(); ++k)
            todo.push_back(i->Items(k));
    }
}

void TMenu::SetOwnerDraw(bool v) {
    FOwnerDraw = v;
    std::vector<TMenuItem*> todo{FItems.get()};
    while (!todo.empty()) {
        TMenuItem* i = todo.back();
        todo.pop_back();
        // Only items with children have a submenu, and each one is repainted so the new drawing
        // mode shows.
        if (i->Count())
            i->SubMenu()->update();
        for (int k = 0; k < i->Count(); ++k)
            todo.push_back(i->Items(k));
    }
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Once the list is being freed, it is forgotten without being touched again, and every icon is
    // cleared.
    if (Operation == opRemove && AComponent == FImages) {
        FImageLink.reset();
        FImages = nullptr;
        ImagesChanged();
    }
}
