// The message window.
#include "Dockform.h"

#include "Conjoinhost.h"
#include "Tabhost.h"
#include "dragdock.h"
#include "extctrls.h"

// The form that AddMessage writes to; the destructor resets it, so messages added after the form
// is destroyed are dropped instead of reaching a freed memo.
TDockableForm* DockableForm = nullptr;
std::function<void(TWinControl* panel)> HideDockPanel;

namespace {

// Only a TDockableForm, or a class derived from it, may be dropped onto this form; any other
// dragged control is refused in FormDockOver and ignored in HandleDockClient.
bool IsDockable(const TObject* c) { return dynamic_cast<const TDockableForm*>(c) != nullptr; }

} // namespace

// The form is both a dock site and an automatically dragged dock client, so it can be dropped onto
// another message window and can take one itself; the memo fills the client area and carries the
// popup menu.
TDockableForm::TDockableForm(TComponent* AOwner) : TDockClientForm(AOwner) {
    SetCaption("Окно сообщений");
    SetBounds(285, 409, 339, 110);
    SetDockSite(true);
    SetDragKind(dkDock);
    SetDragMode(dmAutomatic);
    PopupMenu1 = new TPopupMenu(this);
    N1 = new TMenuItem(this);
    N1->SetCaption("Очистить Результаты Проверки");
    N1->OnClick = [this](TObject* s) { N1Click(s); };
    N2 = new TMenuItem(this);
    N2->SetCaption("-");
    N3 = new TMenuItem(this);
    N3->SetCaption("Закрыть Окно Сообщений");
    N3->OnClick = [this](TObject* s) { N3Click(s); };
    PopupMenu1->Items()->Add(N1);
    PopupMenu1->Items()->Add(N2);
    PopupMenu1->Items()->Add(N3);
    MessageMemo = new TMemo(this);
    MessageMemo->SetParent(this);
    MessageMemo->SetAlign(alClient);
    MessageMemo->SetReadOnly(true);
    MessageMemo->SetScrollBars(ssVertical);
    MessageMemo->SetWordWrap(false);
    MessageMemo->WantReturns = false;
    MessageMemo->SetPopupMenu(PopupMenu1);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDockOver = [this](TObject* s, TDragDockObject* src, int x, int y, TDragState st, bool& a) {
        FormDockOver(s, src, x, y, st, a);
    };
}

// Clears the global only when it still points at this instance, so destroying some other
// TDockableForm leaves the registered one in place.
TDockableForm::~TDockableForm() {
    if (DockableForm == this)
        DockableForm = nullptr;
}

// Splits the client area into fifths. With w = 300 and h = 100: x < 60 is left, x >= 240 is right,
// y < 20 is top, y >= 80 is bottom, and the rest is the centre. Left and right span the full
// height, so the corners go to them. An edge zone previews half the form and the centre previews
// its own rectangle. A point outside every half-open rectangle gives alNone.
TAlign TDockableForm::DockZoneAt(TPoint p, TRect& preview) {
    int w = ClientWidth(), h = ClientHeight();
    struct Zone {
        TRect r;
        TAlign align;
        TRect preview;
    };
    const Zone zones[] = {
        {TRect(0, 0, w / 5, h), alLeft, TRect(0, 0, w / 2, h)},
        {TRect(w / 5, 0, w / 5 * 4, h / 5), alTop, TRect(0, 0, w, h / 2)},
        {TRect(w / 5 * 4, 0, w, h), alRight, TRect(w / 2, 0, w, h)},
        {TRect(w / 5, h / 5 * 4, w / 5 * 4, h), alBottom, TRect(0, h / 2, w, h)},
        {TRect(w / 5, h / 5, w / 5 * 4, h / 5 * 4), alClient, TRect(w / 5, h / 5, w / 5 * 4, h / 5 * 4)},
    };
    for (const Zone& z : zones)
        if (p.x >= z.r.Left && p.x < z.r.Right && p.y >= z.r.Top && p.y < z.r.Bottom) {
            // The preview is converted to screen coordinates because a drag object's DockRect is
            // kept in screen space.
            TPoint a = ClientToScreen(z.preview.TopLeft()), b = ClientToScreen(z.preview.BottomRight());
            preview = TRect(a.x, a.y, b.x, b.y);
            return z.align;
        }
    return alNone;
}

// When the point lies in no zone, DockRect is left as the drag object already had it.
void TDockableForm::FormDockOver(TObject*, TDragDockObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = IsDockable(Source->Control());
    if (!Accept)
        return;
    TRect preview;
    if (DockZoneAt(TPoint(X, Y), preview) != alNone)
        Source->DockRect = preview;
}

// CM_DOCKCLIENT is intercepted so that the base class never docks the dragged form into this one
// directly; HandleDockClient builds a host around both forms instead.
void TDockableForm::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DOCKCLIENT) {
        HandleDockClient(Message);
        return;
    }
    TDockClientForm::Dispatch(Message);
}

void TDockableForm::HandleDockClient(TMessage& Message) {
    // WParam carries the drag object and LParam the drop point, which is split into x and y and
    // classified by DockZoneAt.
    auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
    auto* dragged = dynamic_cast<TDockableForm*>(source->Control());
    if (!dragged)
        return;
    TRect preview;
    TAlign zone = DockZoneAt(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)), preview);
    // When this form already sits in a panel, the dragged form joins the same panel at the zone's
    // alignment, and no new host is made.
    if (auto* panel = dynamic_cast<TPanel*>(HostDockSite())) {
        DockManually(dragged, panel, zone);
        return;
    }
    // A centre drop creates a tabbed host with this form's bounds and puts both forms in its page
    // control as pages. This form is docked first, so it becomes the first page.
    if (zone == alClient) {
        auto* host = new TTabDockHost(Application);
        host->SetBoundsRect(BoundsRect());
        if (!host->PageControl1)
            throw EInvalidCast("");
        DockManually(this, host->PageControl1, alClient);
        DockManually(dragged, host->PageControl1, alClient);
        host->SetVisible(true);
        return;
    }
    // An edge drop creates a side-by-side host. This form goes in unaligned and the dragged form
    // at the zone's side. Both then stop being dock sites, so later drops land on the host rather
    // than on either form.
    auto* host = new TConjoinDockHost(Application);
    host->SetBoundsRect(BoundsRect());
    DockManually(this, host, alNone);
    SetDockSite(false);
    DockManually(dragged, host, zone);
    dragged->SetDockSite(false);
    host->SetVisible(true);
}

// OnClose runs before the form is hidden, so this form is still counted as visible. The host is
// therefore hidden when this form was its only visible client.
void TDockableForm::FormClose(TObject*, TCloseAction& Action) {
    if (auto* host = dynamic_cast<TConjoinDockHost*>(HostDockSite())) {
        UpdateHostCaption(host, this);
        int visible = 0;
        for (int i = 0; i < host->DockClientCount(); ++i)
            visible += host->DockClients(i)->Visible() ? 1 : 0;
        if (visible <= 1)
            host->Hide();
    }
    if (auto* panel = dynamic_cast<TPanel*>(HostDockSite()); panel && HideDockPanel)
        HideDockPanel(panel);
    // caHide keeps the form and its memo lines alive, so the window can be shown again and
    // AddMessage keeps working.
    Action = caHide;
}

void TDockableForm::FormShow(TObject*) {
    if (auto* host = dynamic_cast<TConjoinDockHost*>(HostDockSite()))
        UpdateHostCaption(host, nullptr);
}

void TDockableForm::N1Click(TObject*) { MessageMemo->Lines()->Clear(); }

void TDockableForm::N3Click(TObject*) { Close(); }

// A line is added only if no identical line (prefix included) is already present. Adding warning
// "x" twice leaves one "[Предупреждение]: x" line.
void AddMessage(const std::string& text, uint8_t kind) {
    if (!DockableForm)
        return;
    const char* prefix = kind == kMessageWarning ? "[Предупреждение]: "
                         : kind == kMessageError ? "[Ошибка]: "
                         : kind == kMessageInfo  ? "[Информация]: "
                                                 : "";
    std::string line = prefix + text;
    TStrings* lines = DockableForm->MessageMemo->Lines();
    if (lines->IndexOf(line) < 0)
        lines->Add(line);
}

// ManualDock raises no OnDockDrop, so one is faked here with a non-floating drag object at point
// 0,0 and the requested alignment. It is faked only when the control really ended up in this site.
void DockManually(TControl* control, TWinControl* site, TAlign align) {
    control->ManualDock(site, nullptr, align);
    if (site->OnDockDrop && control->HostDockSite() == site) {
        TDragDockObject o(control);
        o.Floating = false;
        o.DropAlign = align;
        site->OnDockDrop(site, &o, 0, 0);
    }
}
