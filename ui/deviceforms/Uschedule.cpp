// The schedule editor of the QBX-520 controller. User-interface layer.
#include "Uschedule.h"

#include <algorithm>

#include "Gwbutton.h"
#include "Gwcmbobx.h"
#include "Gwedit.h"
#include "Gwradchk.h"
#include "Gwsplit.h"
#include "Gwtabpages.h"
#include "comctrls.h"
#include "dialogs.h"
#include "extctrls.h"
#include "grids.h"
#include "stdctrls.h"
#include "sysutils.h"

TfrmSchedule* frmSchedule = nullptr;

namespace {

// Every button made here is 25 pixels high; only its position, width and caption vary.
TGwButton* MakeButton(TWinControl* parent, int l, int t, int w, const char* caption) {
    auto* b = Make<TGwButton>(parent, l, t, w, 25);
    b->SetCaption(caption);
    return b;
}

const char* const kScheduleFilter = "Файл расписания (*.sdl)|*.sdl";
const char* const kDayFull = "В одном дне не может быть больше 255 записей.";
const char* const kBadTime = "Неверное значение времени.";
constexpr int kFormWidth = 567;
constexpr int kFormHeight = 554;
constexpr int kStripLeft = 8;
constexpr int kStripHeight = 41;
// The vertical distance between channel strips on the graphic page: strip c starts at 8 + 95·c, so
// the second channel (c = 1) starts at 103.
constexpr int kStripPitch = 95;
// A zone shows the channel lit or dark.
constexpr TColor kOnColour = clYellow;
constexpr TColor kOffColour = clBlack;

// Hours and minutes are not zero-padded: 545 minutes gives "9:5", not "09:05".
std::string EndTimeText(int minutes) { return IntToStr(minutes / 60) + ":" + IntToStr(minutes % 60); }

// True only for a one-row grid whose cells are all empty, the state ShowDayInTable leaves for a
// day with no entries.
bool OnlyRowEmpty(TStringGrid* g) {
    if (g->RowCount() != 1)
        return false;
    for (int c = 0; c < g->ColCount(); ++c)
        if (!g->Cells(c, 0).empty())
            return false;
    return true;
}

} // namespace

// Each item owns its zone panel and end-time label, and both are freed with it.
TScheduleItem::~TScheduleItem() {
    delete Panel;
    delete Label;
}

TfrmSchedule::TfrmSchedule(TComponent* AOwner) : TWorkAreaForm(AOwner, kFormWidth, kFormHeight) {
    SetCaption("Изменить расписание:");
    SetBorderStyle(bsToolWindow);
    SetPosition(poScreenCenter);

    Panel1 = Make<TPanel>(pnContent, 0, 0, kFormWidth, 65);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    DateTimePicker1 = Make<TDateTimePicker>(Panel1, 8, 20, 120, 21);
    DateTimePicker1->SetDate(EncodeDate(2007, 1, 1));
    CheckBox1 = Make<TCheckBox>(Panel1, 140, 22, 80, 17);
    CheckBox1->SetCaption("Диапазон:");
    DateTimePicker2 = Make<TDateTimePicker>(Panel1, 224, 20, 120, 21);
    DateTimePicker2->SetDate(EncodeDate(2007, 1, 1));
    // The range end stays disabled until CheckBox1 is checked.
    DateTimePicker2->SetEnabled(false);
    GwCheckBox1 = Make<TGwCheckBox>(Panel1, 540, 4, 17, 17);
    GwCheckBox1->SetCaption("");

    GwPageControl1 = Make<TGwPageControl>(pnContent, 0, 65, kFormWidth, 425);
    GwPageControl1->SetAlign(alTop);
    tsViewTable = new TGwTabSheet(GwPageControl1);
    tsViewTable->SetCaption("Табличный");
    tsViewTable->SetPageControl(GwPageControl1);
    tsViewGraphic = new TGwTabSheet(GwPageControl1);
    tsViewGraphic->SetCaption("Графический");
    tsViewGraphic->SetPageControl(GwPageControl1);
    // The graphic sheet is built here, but its tab stays hidden until GwCheckBox1 is checked.
    tsViewGraphic->SetTabVisible(false);
    GwPageControl1->SetActivePage(tsViewTable);

    Make<TLabel>(tsViewTable, 8, 4, 60, 14)->SetCaption("Время");
    GwMaskEdit2 = Make<TGwMaskEdit>(tsViewTable, 8, 20, 60, 21);
    GwMaskEdit2->SetEditMask("!90:00;1;_");
    GwMaskEdit2->SetMaxLength(5);
    // Each channel gets a label and a combo with the three cell choices, placed 96 pixels apart
    // from x = 72.
    for (int c = 0; c < kScheduleChannels; ++c) {
        const int left = 72 + 96 * c;
        Make<TLabel>(tsViewTable, left, 4, 90, 14)->SetCaption("Канал " + IntToStr(c + 1));
        GwComboBox[c] = Make<TGwComboBox>(tsViewTable, left, 20, 95, 21);
        for (const char* item : {kCellNone, kCellOn, kCellOff})
            GwComboBox[c]->Add(item);
    }
    GwStringGrid1 = Make<TStringGrid>(tsViewTable, 8, 46, 450, 310);
    GwStringGrid1->SetFixedCols(0);
    GwStringGrid1->SetFixedRows(0);
    // One time column plus one column per channel. The grid starts with a single empty row, which
    // is the empty-day state.
    GwStringGrid1->SetColCount(1 + kScheduleChannels);
    GwStringGrid1->SetRowCount(1);
    GwStringGrid1->SetScrollBars(ssNone);
    Button1 = MakeButton(tsViewTable, 464, 46, 90, "Добавить");
    Button2 = MakeButton(tsViewTable, 464, 76, 90, "Удалить");

    for (int c = 0; c < kScheduleChannels; ++c) {
        const int top = 8 + kStripPitch * c;
        cbChEnabled[c] = Make<TGwCheckBox>(tsViewGraphic, kStripLeft, top, 80, 17);
        cbChEnabled[c]->SetCaption("Канал " + IntToStr(c + 1));
        pnChannel[c] = Make<TPanel>(tsViewGraphic, kStripLeft, top + 20, kStripWidth, kStripHeight);
        pnChannel[c]->SetCaption("");
        btAddZone[c] = MakeButton(tsViewGraphic, 100, top - 4, 110, "Добавить зону");
        btInvertZone[c] = MakeButton(tsViewGraphic, 215, top - 4, 110, "Инвертировать");
        btDeleteZone[c] = MakeButton(tsViewGraphic, 330, top - 4, 110, "Удалить зону");
        // Each action has one handler for every channel; ChannelOf finds the channel from Sender.
        btAddZone[c]->OnClick = [this](TObject* s) { btAddZoneCh1Click(s); };
        btInvertZone[c]->OnClick = [this](TObject* s) { btInvertZoneCh1Click(s); };
        btDeleteZone[c]->OnClick = [this](TObject* s) { btDeleteZoneCh1Click(s); };
        if (c > 0)
            cbChEnabled[c]->OnClick = [this](TObject* s) { cbCh2EnabledClick(s); };
    }
    // Channel 1 is always switched.
    cbChEnabled[0]->SetChecked(true);
    cbChEnabled[0]->SetVisible(false);

    // FormResize positions all four bottom buttons, so the coordinates given here are replaced.
    btImportSchedule = MakeButton(pnContent, 0, 500, 121, "Импорт");
    btExportSchedule = MakeButton(pnContent, 0, 500, 121, "Экспорт");
    btSetSchedule = MakeButton(pnContent, 0, 500, 121, "Записать");
    btExit = MakeButton(pnContent, 0, 500, 121, "Готово");
    OpenScheduleDialog = new TOpenDialog(this);
    OpenScheduleDialog->SetFilter(kScheduleFilter);
    SaveScheduleDialog = new TSaveDialog(this);
    SaveScheduleDialog->SetFilter(kScheduleFilter);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    // The bottom row keeps to the content panel, which is larger than the form where that scrolls.
    pnContent->OnResize = [this](TObject* s) { FormResize(s); };
    // The day on show follows every change; the range's last day only a first date the user has
    // finished entering (the calendar closed, Enter, the picker left), never one met on the way,
    // and on Enter or leaving only a date changed since the picker was entered: a visit that
    // changes nothing leaves the range as it was.
    DateTimePicker1->OnChange = [this](TObject* s) { DateTimePicker1Change(s); };
    DateTimePicker1->OnCloseUp = [this](TObject* s) { DateTimePicker1CloseUp(s); };
    DateTimePicker1->OnEnter = [this](TObject*) { FFirstDayEntered = DateTimePicker1->Date(); };
    DateTimePicker1->OnExit = [this](TObject* s) { FirstDayEntryEnded(s); };
    DateTimePicker1->OnKeyDown = [this](TObject* s, WORD& key, TShiftState) {
        if (key == VK_RETURN)
            FirstDayEntryEnded(s);
    };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    GwCheckBox1->OnClick = [this](TObject* s) { GwCheckBox1Click(s); };
    GwPageControl1->OnChange = [this](TObject* s) { GwPageControl1Change(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    btSetSchedule->OnClick = [this](TObject* s) { btSetScheduleClick(s); };
    btExportSchedule->OnClick = [this](TObject* s) { btExportScheduleClick(s); };
    btImportSchedule->OnClick = [this](TObject* s) { btImportScheduleClick(s); };
    btExit->OnClick = [this](TObject* s) { btExitClick(s); };
    // Called once so the bottom buttons are placed before the first showing.
    FormResize(this);
}

// Zone items are created without an owner, so each channel's list is emptied and its items freed
// here.
TfrmSchedule::~TfrmSchedule() {
    for (int c = 0; c < kScheduleChannels; ++c)
        ClearZones(c);
}

// After the day is shown, each enabling checkbox is applied to its strip's controls, because
// ShowDay does this only on the graphic page.
void TfrmSchedule::FormShow(TObject*) {
    // The screen may have changed since the last showing.
    FitToPage();
    // The picker may keep the focus from the last showing, entered again without a word.
    FFirstDayEntered = DateTimePicker1->Date();
    ShowDay(DateTimePicker1->Date());
    for (int c = 1; c < kScheduleChannels; ++c)
        cbCh2EnabledClick(cbChEnabled[c]);
}

// Lays the buttons out from right to left, in the order Exit, Set, Export, Import. The first sits
// 10 pixels from the panel's right edge, each sits 8 pixels above the bottom, and a 5-pixel gap
// separates neighbours.
void TfrmSchedule::FormResize(TObject*) {
    int left = pnContent->ClientWidth() - btExit->Width() - 10;
    for (TGwButton* b : {btExit, btSetSchedule, btExportSchedule, btImportSchedule}) {
        b->SetLeft(left);
        b->SetTop(pnContent->ClientHeight() - b->Height() - 8);
        left -= b->Width() + 5;
    }
}

void TfrmSchedule::DateTimePicker1Change(TObject*) { ShowDay(DateTimePicker1->Date()); }

// The view already shows the day: a visit that changed nothing keeps the rows not yet stored.
void TfrmSchedule::DateTimePicker1CloseUp(TObject*) {
    // Pulls the range end up so it never falls before the first day; an earlier first day leaves
    // it alone.
    if (DateTimePicker1->Date() > DateTimePicker2->Date())
        DateTimePicker2->SetDate(DateTimePicker1->Date());
    // The new date counts as the entered one, so a later Enter or exit with no further change
    // skips the range update.
    FFirstDayEntered = DateTimePicker1->Date();
}

// Called on Enter and on exit. Only a date that differs from the one recorded when the picker was
// entered counts as a finished entry.
void TfrmSchedule::FirstDayEntryEnded(TObject* Sender) {
    if (DateTimePicker1->Date() != FFirstDayEntered)
        DateTimePicker1CloseUp(Sender);
}

void TfrmSchedule::CheckBox1Click(TObject*) { DateTimePicker2->SetEnabled(CheckBox1->Checked()); }

void TfrmSchedule::GwCheckBox1Click(TObject*) {
    // A sheet whose tab goes stays the active page: the table comes back in its place.
    if (!GwCheckBox1->Checked() && GraphicPageActive()) {
        GwPageControl1->SetActivePage(tsViewTable);
        GwPageControl1Change(GwPageControl1);
    }
    tsViewGraphic->SetTabVisible(GwCheckBox1->Checked());
}

bool TfrmSchedule::GraphicPageActive() const { return GwPageControl1->ActivePage() == tsViewGraphic; }

void TfrmSchedule::GwPageControl1Change(TObject*) {
    FitToPage();
    ShowDay(DateTimePicker1->Date());
}

// The table page uses the fixed form width. The graphic page needs the panel's extra width beyond
// the sheet's client area, plus the strip and a margin on each side. That width becomes the
// content's minimum, and FitTo receives the outer size by adding the frame sizes, Width −
// ClientWidth and Height − ClientHeight.
void TfrmSchedule::FitToPage() {
    int width = kFormWidth;
    // The strips span the whole day, wider than the table: the form widens to show all of them
    // where the work area has room, and they scroll where it has not.
    if (GraphicPageActive())
        width = std::max(width, pnContent->ClientWidth() - tsViewGraphic->ClientWidth() + 2 * kStripLeft +
                                    kStripWidth);
    pnContent->Constraints().MinWidth = width;
    FitTo(width + Width() - ClientWidth(), kFormHeight + Height() - ClientHeight());
}

// On the graphic page, every switchable channel is turned off first. The day is then split into
// FStrips, and only channels whose strip has zones are turned back on. The first channel is always
// redrawn. A null Channels shows an empty day.
void TfrmSchedule::ShowDay(TDateTime date) {
    if (!GraphicPageActive()) {
        ShowDayInTable(date);
        return;
    }
    for (int c = 1; c < kScheduleChannels; ++c) {
        cbChEnabled[c]->SetChecked(false);
        cbCh2EnabledClick(cbChEnabled[c]);
    }
    DrawDay(Channels ? ReadDay(*Channels, DayCodeOfDate(date)) : std::vector<TScheduleEntry>{}, FStrips);
    for (int c = 0; c < kScheduleChannels; ++c) {
        if (c > 0 && FStrips[c].Count() > 0) {
            cbChEnabled[c]->SetChecked(true);
            cbCh2EnabledClick(cbChEnabled[c]);
        }
        RenderStrip(c);
    }
}

// The grid keeps at least one row. Row 0 is blanked first, so an empty day shows one empty row,
// which StoreTableDay reads back as an empty day.
void TfrmSchedule::ShowDayInTable(TDateTime date) {
    GwStringGrid1->SetColWidths(0, 63);
    for (int c = 1; c <= kScheduleChannels; ++c)
        GwStringGrid1->SetColWidths(c, 95);
    std::vector<TScheduleEntry> day;
    if (Channels)
        day = ReadDay(*Channels, DayCodeOfDate(date));
    GwStringGrid1->SetRowCount(std::max<int>(1, int(day.size())));
    for (int c = 0; c <= kScheduleChannels; ++c)
        GwStringGrid1->SetCells(c, 0, "");
    for (size_t r = 0; r < day.size(); ++r) {
        GwStringGrid1->SetCells(0, int(r), TimeCellText(day[r]));
        for (int c = 0; c < kScheduleChannels; ++c)
            GwStringGrid1->SetCells(c + 1, int(r), ChannelCellText(day[r], c));
    }
}

// Keeps rows in ascending time order. The new row goes before the first row that is empty or later
// than the typed time. With rows 08:00 and 12:00, a typed 10:00 lands at index 1 and 12:00 moves
// down; an equal time goes after the existing row. An empty combo stores kCellNone.
void TfrmSchedule::Button1Click(TObject*) {
    TDateTime t;
    if (!TryStrToTime(GwMaskEdit2->Text(), t)) {
        ShowMessage(kBadTime);
        return;
    }
    TStringGrid* g = GwStringGrid1;
    // An empty first row is the empty-day state, so it is reused rather than a row being added.
    if (!g->Cells(0, 0).empty()) {
        if (g->RowCount() >= kScheduleMaxEntries) {
            ShowMessage(kDayFull);
            return;
        }
        g->SetRowCount(g->RowCount() + 1);
    }
    const int last = g->RowCount() - 1;
    int i = 0;
    // Only rows above the new last row are searched. If none is later, i ends at last and the new
    // row is appended.
    for (TDateTime rowTime; i < last; ++i)
        if (g->Cells(0, i).empty() || (TryStrToTime(g->Cells(0, i), rowTime) && rowTime > t))
            break;
    for (int r = last; r > i; --r)
        for (int c = 0; c <= kScheduleChannels; ++c)
            g->SetCells(c, r, g->Cells(c, r - 1));
    g->SetCells(0, i, GwMaskEdit2->Text());
    for (int c = 0; c < kScheduleChannels; ++c) {
        std::string text = GwComboBox[c]->Text();
        g->SetCells(c + 1, i, text.empty() ? kCellNone : text);
    }
}

// Every row from the selection's top downward takes the row below it, and the last row is blanked.
// The grid never drops below one row, so deleting the only row leaves the empty-day state.
void TfrmSchedule::Button2Click(TObject*) {
    TStringGrid* g = GwStringGrid1;
    const int top = g->Selection().Top;
    if (top < 0 || top >= g->RowCount())
        return;
    for (int r = top; r < g->RowCount(); ++r)
        for (int c = 0; c <= kScheduleChannels; ++c)
            g->SetCells(c, r, r + 1 < g->RowCount() ? g->Cells(c, r + 1) : std::string());
    if (g->RowCount() > 1)
        g->SetRowCount(g->RowCount() - 1);
}

// Every row goes through EntryFromRow. The first bad row aborts the whole day before anything is
// stored. A failing ::StoreDay is reported as a full day.
bool TfrmSchedule::StoreTableDay(TDateTime date) {
    std::vector<TScheduleEntry> entries;
    // The table of an empty day, its only row without text, stores the day empty.
    const int rows = OnlyRowEmpty(GwStringGrid1) ? 0 : GwStringGrid1->RowCount();
    for (int r = 0; r < rows; ++r) {
        std::string cells[kScheduleChannels];
        for (int c = 0; c < kScheduleChannels; ++c)
            cells[c] = GwStringGrid1->Cells(c + 1, r);
        TScheduleEntry e;
        if (!EntryFromRow(GwStringGrid1->Cells(0, r), cells, e)) {
            ShowMessage(kBadTime);
            return false;
        }
        entries.push_back(e);
    }
    if (::StoreDay(*Channels, DayCodeOfDate(date), entries))
        return true;
    ShowMessage(kDayFull);
    return false;
}

// Nothing is stored without a channel list. The graphic page stores the entries read back from
// FStrips.
bool TfrmSchedule::StoreDay(TDateTime date) {
    if (!Channels)
        return false;
    if (!GraphicPageActive())
        return StoreTableDay(date);
    if (::StoreDay(*Channels, DayCodeOfDate(date), ReadStrips(FStrips)))
        return true;
    ShowMessage(kDayFull);
    return false;
}

// Without the range, only the first day is stored. With it, the view is stored into every day from
// the first to the range end inclusive: an end three days later stores four days. An end before
// the first day stores none.
void TfrmSchedule::btSetScheduleClick(TObject*) {
    TDateTime d = DateTimePicker1->Date();
    if (!CheckBox1->Checked()) {
        StoreDay(d);
        return;
    }
    // A day that fails stops the range; the days before it stay stored.
    for (; d <= DateTimePicker2->Date(); d += 1)
        if (!StoreDay(d))
            return;
}

// Writes the whole channel list to the chosen file; a cancelled dialog does nothing.
void TfrmSchedule::btExportScheduleClick(TObject*) {
    if (!Channels || !SaveScheduleDialog->Execute())
        return;
    std::string error;
    if (!ExportScheduleFile(SaveScheduleDialog->FileName(), *Channels, error))
        ShowMessage(error);
}

void TfrmSchedule::btImportScheduleClick(TObject*) {
    std::string error;
    if (Channels && OpenScheduleDialog->Execute() &&
        !ImportScheduleFile(OpenScheduleDialog->FileName(), *Channels, error))
        ShowMessage(error);
    // The day is redrawn even after a cancelled or failed import.
    ShowDay(DateTimePicker1->Date());
}

void TfrmSchedule::btExitClick(TObject*) { Close(); }

// Returns the channel whose button in the given array is sender, or −1 when none is.
int TfrmSchedule::ChannelOf(TObject* sender, TGwButton* const (&buttons)[kScheduleChannels]) const {
    for (int c = 0; c < kScheduleChannels; ++c)
        if (buttons[c] == sender)
            return c;
    return -1;
}

void TfrmSchedule::btAddZoneCh1Click(TObject* Sender) {
    int c = ChannelOf(Sender, btAddZone);
    // Each zone edge is a day entry: a strip cannot hold more than a day can.
    if (c < 0 || FStrips[c].Count() > kScheduleMaxEntries)
        return;
    FStrips[c].AddZone();
    RenderStrip(c);
}

void TfrmSchedule::btDeleteZoneCh1Click(TObject* Sender) {
    int c = ChannelOf(Sender, btDeleteZone);
    if (c < 0)
        return;
    FStrips[c].DeleteZone();
    RenderStrip(c);
}

void TfrmSchedule::btInvertZoneCh1Click(TObject* Sender) {
    int c = ChannelOf(Sender, btInvertZone);
    if (c < 0)
        return;
    // Inverting changes only zone states, so the existing zone controls are repositioned without
    // being rebuilt.
    FStrips[c].Invert();
    PlaceStrip(c);
}

// Only channels after the first have handlers. For each of them, the strip and its add and invert
// buttons follow the checkbox.
void TfrmSchedule::cbCh2EnabledClick(TObject* Sender) {
    for (int c = 1; c < kScheduleChannels; ++c)
        if (cbChEnabled[c] == Sender) {
            const bool on = cbChEnabled[c]->Checked();
            pnChannel[c]->SetEnabled(on);
            btAddZone[c]->SetEnabled(on);
            btInvertZone[c]->SetEnabled(on);
        }
}

// Removes and deletes items from the newest end until the list is empty, freeing each item's panel
// and label.
void TfrmSchedule::ClearZones(int channel) {
    while (ELEM* e = FZones[channel].Newest) {
        FZones[channel].Remove(e);
        delete static_cast<TScheduleItem*>(e);
    }
}

// Builds one panel and one label per zone. The labels sit on the sheet below the strip, not inside
// it. The panels' resize and mouse-move events let the user drag zone edges.
void TfrmSchedule::RenderStrip(int channel) {
    ClearZones(channel);
    const TZoneStrip& s = FStrips[channel];
    // Appended right to left: the newest end is the leftmost zone.
    for (int i = s.Count() - 1; i >= 0; --i) {
        auto* panel = new TGwSizePanel(nullptr);
        panel->SetParent(pnChannel[channel]);
        panel->SetAutoSize(false);
        // A size panel aligns left by default: the strip would stack the zones and move their edges.
        panel->SetAlign(alNone);
        panel->OnResize = [this](TObject* p) { ZoneResize(p); };
        panel->OnMouseMove = [this](TObject* p, TShiftState sh, int x, int y) { ZoneMouseMove(p, sh, x, y); };
        auto* label = new TLabel(nullptr);
        label->SetParent(tsViewGraphic);
        FZones[channel].Append(new TScheduleItem(panel, label));
    }
    PlaceStrip(channel);
}

// Walks the items from the newest, which is zone 0 and the leftmost, alongside the zones.
// FRendering is set while bounds change, so the resize events this raises are not taken as user
// drags that would call DragEdge and PlaceStrip again.
void TfrmSchedule::PlaceStrip(int channel) {
    const TZoneStrip& s = FStrips[channel];
    TPanel* strip = pnChannel[channel];
    FRendering = true;
    int i = 0;
    for (ELEM* e = FZones[channel].Newest; e && i < s.Count(); e = e->Older, ++i) {
        auto* z = static_cast<TScheduleItem*>(e);
        const TZone& zone = s.Zones()[size_t(i)];
        z->EndTime = s.EndTime(i);
        z->State = zone.State;
        // Each panel is inset by one pixel at the top and bottom of the strip.
        z->Panel->SetBounds(s.Left(i), 1, s.Right(i) - s.Left(i), strip->Height() - 2);
        z->Panel->SetColor(s.DrawnState(i) ? kOnColour : kOffColour);
        z->Label->SetCaption(EndTimeText(z->EndTime));
        z->Label->SetTop(strip->Top() + strip->Height() + 5);
        // Each label is centred under its zone's right edge.
        z->Label->SetLeft(strip->Left() + s.Right(i) - z->Label->Width() / 2);
        // The rightmost zone ends the day: its edge is no switching time.
        z->Label->SetVisible(i + 1 < s.Count());
    }
    FRendering = false;
}

// Searches every channel. The index counts from the newest item, matching the zone index
// PlaceStrip used. With no match, the result is nullptr.
TScheduleItem* TfrmSchedule::ZoneOf(TObject* panel, int& channel, int& index) const {
    for (channel = 0; channel < kScheduleChannels; ++channel) {
        index = 0;
        for (ELEM* e = FZones[channel].Newest; e; e = e->Older, ++index)
            if (static_cast<TScheduleItem*>(e)->Panel == panel)
                return static_cast<TScheduleItem*>(e);
    }
    return nullptr;
}

// A user resize moves the zone's right edge to the panel's new right side, then the strip is laid
// out again.
void TfrmSchedule::ZoneResize(TObject* Sender) {
    int c, i;
    TScheduleItem* z = FRendering ? nullptr : ZoneOf(Sender, c, i);
    if (!z)
        return;
    FStrips[c].DragEdge(i, z->Panel->Left() + z->Panel->Width());
    PlaceStrip(c);
}

// While the left button is down, the zone's right edge follows the cursor. X is relative to the
// panel, so Left + X is the position within the strip. X ≤ 0 is ignored, so an edge is never
// dragged onto its own zone's left side this way.
void TfrmSchedule::ZoneMouseMove(TObject* Sender, TShiftState Shift, int X, int) {
    int c, i;
    TScheduleItem* z = Shift.Contains(ssLeft) ? ZoneOf(Sender, c, i) : nullptr;
    if (!z || X <= 0)
        return;
    FStrips[c].DragEdge(i, z->Panel->Left() + X);
    PlaceStrip(c);
}
