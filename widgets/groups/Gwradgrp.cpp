// Radio and check groups.
#include "Gwradgrp.h"

#include <algorithm>
#include <cstdint>

#include "menus.h"
#include "winapi.h"

namespace {

// Scales Value by M/D in 64 bits, so the product cannot overflow int, rounding halves up for
// positive inputs; D of 0 returns Value unchanged. Example: (8, 3, 2) gives (24 + 1) / 2 = 12.
int MulDiv(int Value, int M, int D) { return D == 0 ? Value : int((std::int64_t(Value) * M + D / 2) / D); }

} // namespace

// ---------------------------------------------------------------- TGwCustomItemGroup

TGwCustomItemGroup::TGwCustomItemGroup(TComponent* AOwner, int NumGlyphs)
    : TGwCustomGroupBox(AOwner), FItemFont(std::make_unique<TFont>()),
      FItems(std::make_unique<TStringList>()), FNumGlyphs(NumGlyphs),
      FCustomGlyphs(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() - TControlStyle{csReplicatable});
    FItemFont->SetName("MS Sans Serif");
    FItemFont->SetSize(8);
    // All three change hooks route back into the group, so the font, the items and the glyph strip
    // each rearrange or repaint it.
    FItemFont->OnChange = [this](TObject*) { ItemFontChanged(); };
    FItems->OnChange = [this](TObject*) { ItemsChange(); };
    FCustomGlyphs->OnChange = [this](TObject*) { CustomGlyphsChanged(); };
    SetColor(clBtnFace);
}

// The hooks are cleared before the owned objects are destroyed, so no change raised during
// teardown calls back into a group that is already being torn down.
TGwCustomItemGroup::~TGwCustomItemGroup() {
    FItems->OnChange = nullptr;
    FItemFont->OnChange = nullptr;
    FCustomGlyphs->OnChange = nullptr;
}

// The value is clamped to 1..16, so 0 becomes 1 and 20 becomes 16. An unchanged value does no
// work.
void TGwCustomItemGroup::SetColumns(int Value) {
    Value = std::clamp(Value, 1, 16);
    if (FColumns == Value)
        return;
    FColumns = Value;
    Arrange();
    Invalidate();
}

void TGwCustomItemGroup::SetItemFont(const TFont* Value) {
    FItemFont->Assign(*Value);
    Arrange();
}

// Marks the item font as set on its own. From then on CMFontChanged stops copying the group font
// into it, and ChangeScale scales it directly.
void TGwCustomItemGroup::ItemFontChanged() {
    FItemFontSet = true;
    Arrange();
}

// A null bitmap empties the strip to 0 x 0, which brings the default glyphs back through
// CustomGlyphsChanged.
void TGwCustomItemGroup::SetCustomGlyphs(TBitmap* Value) {
    if (Value)
        FCustomGlyphs->Assign(Value);
    else
        FCustomGlyphs->SetSize(0, 0);
    CustomGlyphsChanged();
}

void TGwCustomItemGroup::CustomGlyphsChanged() {
    // As a single check box does: custom glyphs only for a strip with cells; the glyph size
    // follows the strip, and an empty strip brings the 13 x 13 glyphs back.
    SetUseCustomGlyphs(!FCustomGlyphs->Empty());
    Invalidate();
}

void TGwCustomItemGroup::SetUseCustomGlyphs(bool Value) {
    FUseCustomGlyphs = Value;
    if (Value) {
        // The strip holds FNumGlyphs cells, 6 for a radio group and 9 for a check group. For
        // example, a 54-pixel-wide radio strip gives glyphs 9 pixels wide.
        FGlyphWidth = FCustomGlyphs->Width() / FNumGlyphs;
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = FGlyphHeight = 13;
    }
    Arrange();
}

void TGwCustomItemGroup::ItemsChange() {
    if (!Reading)
        UpdateItems();
}

// Grows or shrinks FButtons to the item count, deleting only from the end so the remaining buttons
// keep their state. It then recaptions every button and lays them out again.
void TGwCustomItemGroup::UpdateItems() {
    while (Count() < FItems->Count())
        FButtons.push_back(CreateItem());
    while (Count() > FItems->Count()) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    for (int i = 0; i < Count(); ++i)
        Item(i)->SetCaption(FItems->Strings(i));
    Arrange();
    Invalidate();
}

// Items fill columns top to bottom: rows = ceil(n / columns), and item i goes to column i / rows,
// row i % rows. With 5 items in 2 columns there are 3 rows, and item 4 lands in column 1, row 1.
void TGwCustomItemGroup::Arrange() {
    if (FButtons.empty() || Reading)
        return;
    const int n = Count();
    const int rows = (n + FColumns - 1) / FColumns;
    TRect client(0, 0, Width(), Height());
    AdjustClientRect(client);
    const int top = client.Top + FStartYPos;
    std::vector<int> colWidth(std::size_t(FColumns), 0);
    // Without even spacing, each column is as wide as its widest caption plus the glyph plus 12.
    if (!FSpaceEvenly) {
        TBitmap measure;
        measure.Canvas()->SetFont(FItemFont.get());
        for (int i = 0; i < n; ++i) {
            const int w = measure.Canvas()->TextWidth(StripHotkey(FItems->Strings(i))) + FGlyphWidth + 12;
            int& c = colWidth[std::size_t(i / rows)];
            c = std::max(c, w);
        }
    }
    // For example, a width of 200, FStartXPos of 8, no border and 2 columns gives (200 - 8 - 10) /
    // 2 = 91 pixels per column.
    const int even = (Width() - FStartXPos - 2 * BorderWidth() - 10) / FColumns;
    for (int i = 0; i < n; ++i) {
        const int col = i / rows, row = i % rows;
        int left = 0, width = 0;
        if (FSpaceEvenly) {
            left = col * even;
            width = even;
        } else {
            for (int c = 0; c < col; ++c)
                left += colWidth[std::size_t(c)];
            width = colWidth[std::size_t(col)] - 4;
        }
        left += FStartXPos;
        TGwCustomGlyphButton* b = Item(i);
        b->SetBounds(left, row * (FItemHeight + FVerticalSpacing) + top, width, FItemHeight);
        // Every appearance property of the group is pushed onto each button here. A changed group
        // property therefore reaches the buttons only through Arrange, which does nothing while
        // there are no buttons or while reading.
        b->SetVisible(true);
        b->SetFont(FItemFont.get());
        b->SetTextHighlightColor(FTextHighlightColor);
        b->SetTextShadowColor(FTextShadowColor);
        b->SetTextShadowDepth(FTextShadowDepth);
        b->SetLightTextStyle(FLightTextStyle);
        b->SetTextStyle(FTextStyle);
        b->SetTransparent(Transparent());
        b->SetWinMaskColor(FWinMaskColor);
        b->SetTransparentColor(FTransparentColor);
        b->SetCustomGlyphs(FUseCustomGlyphs ? FCustomGlyphs.get() : nullptr);
        b->SetUseCustomGlyphs(FUseCustomGlyphs);
        b->SetFrameColor(FItemFrameColor);
        b->SetHotTrack(FItemHotTrack);
        b->SetHighlightColor(FItemHighlightColor);
        b->HotTrackColor = ItemHotTrackColor;
        b->HotTrackColorType = ItemHotTrackColorType;
    }
}

void TGwCustomItemGroup::CMEnabledChanged(TMessage& Message) {
    TGwCustomGroupBox::CMEnabledChanged(Message);
    Repaint();
    // Every button follows the group's Enabled state.
    for (TGwCustomGlyphButton* b : FButtons)
        b->SetEnabled(Enabled());
}

void TGwCustomItemGroup::CMFontChanged(TMessage& Message) {
    TGwCustomGroupBox::CMFontChanged(Message);
    if (!FItemFontSet) {
        FItemFont->Assign(*Font());
        // Following the font is not setting the item font on its own.
        FItemFontSet = false;
    }
    Invalidate();
}

// With TabOnEnter set, Enter is swallowed and a Tab key-down is posted to the group's own handle.
// Focus then moves on as if Tab had been pressed, once this key has been handled.
void TGwCustomItemGroup::KeyPress(char& Key) {
    if (TabOnEnter && Key == '\r') {
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TGwCustomGroupBox::KeyPress(Key);
}

void TGwCustomItemGroup::ChangeScale(int M, int D) {
    TGwCustomGroupBox::ChangeScale(M, D);
    // An item font that follows the font takes the scaled font from it.
    if (FItemFontSet)
        FItemFont->SetSize(MulDiv(FItemFont->Size(), M, D));
    // Spacing, item height and FStartYPos are scaled but FStartXPos is not. For example, an item
    // height of 17 scaled by 120/96 gives (2040 + 48) / 96 = 21.
    FVerticalSpacing = MulDiv(FVerticalSpacing, M, D);
    FItemHeight = MulDiv(FItemHeight, M, D);
    FStartYPos = MulDiv(FStartYPos, M, D);
    Arrange();
}

void TGwCustomItemGroup::CustomFramingChanged() {
    TGwFrameController* fc = FrameController();
    // Framing is applied only when a frame controller exists and its frame is visible. The
    // controller then sets the item frame colour and every button's disabled colour.
    if (!fc || !fc->FrameVisible())
        return;
    TGwCustomGroupBox::CustomFramingChanged();
    SetItemFrameColor(fc->FrameColor());
    for (TGwCustomGlyphButton* b : FButtons)
        b->SetDisabledColor(fc->DisabledColor());
}

void TGwCustomItemGroup::WMSize(TWMSize& Message) {
    TGwCustomGroupBox::WMSize(Message);
    Arrange();
}

// ---------------------------------------------------------------- the items

// A radio button or check box of a group: the group decides whether the mouse and the editing keys
// may change it, and sees every key it gets.
template <class Base> class TGwGroupItem : public Base {
public:
    // Items stay hidden until Arrange places and shows them. ParentFont is off so that the item
    // font Arrange assigns is kept.
    explicit TGwGroupItem(TGwCustomItemGroup* Group) : Base(Group), FGroup(Group) {
        this->SetVisible(false);
        this->SetEnabled(Group->Enabled());
        this->SetParentShowHint(false);
        this->SetParent(Group);
        this->SetParentFont(false);
    }

protected:
    // A press on a group that cannot be modified is dropped, so the item never shows as pressed.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        if (FGroup->CanModify())
            Base::MouseDown(Button, Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        // No second release while the first one's click is still running.
        if (FInClick)
            return;
        // The flag is cleared only after the base handler has returned, so a release arriving
        // inside that handler returns early.
        FInClick = true;
        if (FGroup->CanModify())
            Base::MouseUp(Button, Shift, X, Y);
        FInClick = false;
    }
    void KeyPress(char& Key) override {
        Base::KeyPress(Key);
        // The group sees each character after the item has handled it, and may zero it itself, for
        // example Enter under TabOnEnter.
        FGroup->KeyPress(Key);
        if ((Key == '\b' || Key == ' ') && !FGroup->CanModify())
            Key = 0;
    }
    // Space presses an item and toggles it when it comes up: an item of a group that cannot be
    // modified takes neither, and looks pressed at no time.
    void KeyDown(WORD& Key, TShiftState Shift) override {
        // Keys other than space always reach the item. The group sees every key-down, including a
        // space it has blocked.
        if (Key != VK_SPACE || FGroup->CanModify())
            Base::KeyDown(Key, Shift);
        FGroup->KeyDown(Key, Shift);
    }
    void KeyUp(WORD& Key, TShiftState Shift) override {
        if (Key != VK_SPACE || FGroup->CanModify())
            Base::KeyUp(Key, Shift);
    }

private:
    TGwCustomItemGroup* FGroup;
    bool FInClick = false;
};

// ---------------------------------------------------------------- TGwRadioGroup

TGwRadioGroup::TGwRadioGroup(TComponent* AOwner) : TGwCustomItemGroup(AOwner, 6) {}

// Each new radio item reports its clicks to ButtonClick.
TGwCustomGlyphButton* TGwRadioGroup::CreateItem() {
    auto* b = new TGwGroupItem<TGwRadioButton>(this);
    b->OnClick = [this](TObject* s) { ButtonClick(s); };
    return b;
}

void TGwRadioGroup::ItemsChange() {
    if (Reading)
        return;
    // If the list shrank below the selection, the index moves to the last item, or to -1 when the
    // list is empty. For example, index 4 with 3 items becomes 2. The re-check runs under
    // FClicking so that ButtonClick ignores it.
    if (FItemIndex >= Items()->Count())
        FItemIndex = Items()->Count() - 1;
    UpdateItems();
    if (FItemIndex >= 0) {
        FClicking = true;
        Buttons(FItemIndex)->SetChecked(true);
        FClicking = false;
    }
}

// While reading, the index is stored raw. Otherwise it is clamped to -1..Count-1, so 7 with 3
// items becomes 2. The new index neither consults OnChanging nor fires Click.
void TGwRadioGroup::SetItemIndex(int Value) {
    if (Reading) {
        FItemIndex = Value;
        return;
    }
    Value = std::clamp(Value, -1, Count() - 1);
    if (Value == FItemIndex)
        return;
    if (FItemIndex >= 0)
        Buttons(FItemIndex)->SetChecked(false);
    FItemIndex = Value;
    if (Value >= 0)
        Buttons(Value)->SetChecked(true);
}

bool TGwRadioGroup::CanChange(int NewIndex) {
    bool allow = true;
    // A change is allowed unless an OnChanging handler clears Allow.
    if (OnChanging)
        OnChanging(this, NewIndex, allow);
    return allow;
}

void TGwRadioGroup::ButtonClick(TObject* Sender) {
    if (FClicking)
        return;
    // The index stays -1 if the sender is not one of the items.
    int index = -1;
    for (int i = 0; i < Count(); ++i)
        if (Item(i) == Sender)
            index = i;
    if (CanChange(index)) {
        FItemIndex = index;
        Click();
        return;
    }
    // The selected button checks itself again as it takes the focus, unchecking the sender; one
    // that cannot take the focus is checked here.
    FClicking = true;
    // FClicking stays set through these calls, so the clicks they raise return early instead of
    // re-entering the veto.
    if (FItemIndex < 0)
        static_cast<TGwRadioButton*>(Sender)->SetChecked(false);
    else if (Buttons(FItemIndex)->CanFocus())
        Buttons(FItemIndex)->SetFocus();
    else
        Buttons(FItemIndex)->SetChecked(true);
    FClicking = false;
}

// ---------------------------------------------------------------- TGwCheckGroup

TGwCheckGroup::TGwCheckGroup(TComponent* AOwner) : TGwCustomItemGroup(AOwner, 9) {}

TGwCustomGlyphButton* TGwCheckGroup::CreateItem() {
    auto* b = new TGwGroupItem<TGwCheckBox>(this);
    // A new item takes the group's current AllowGrayed, and SetAllowGrayed keeps existing items in
    // step with it.
    b->AllowGrayed = FAllowGrayed;
    b->OnClick = [this](TObject* s) { CheckClick(s); };
    return b;
}

void TGwCheckGroup::SetAllowGrayed(bool Value) {
    if (FAllowGrayed == Value)
        return;
    FAllowGrayed = Value;
    for (int i = 0; i < Count(); ++i)
        Checks(i)->AllowGrayed = Value;
    Arrange();
}

// OnChange receives the clicked item's index and its state after the click.
void TGwCheckGroup::CheckClick(TObject* Sender) {
    for (int i = 0; i < Count(); ++i)
        if (Item(i) == Sender && OnChange)
            OnChange(this, i, Checks(i)->State());
}

// States are stored as ints in item order. Loaded reads them back from FCheckStates.
std::vector<int> TGwCheckGroup::WriteCheckStates() const {
    std::vector<int> states;
    for (int i = 0; i < Count(); ++i)
        states.push_back(int(ItemState(i)));
    return states;
}

void TGwCheckGroup::Loaded() {
    TGwCustomItemGroup::Loaded();
    // Stored states are clamped to 0..2, so 5 becomes 2, and entries beyond the item count are
    // ignored.
    for (std::size_t i = 0; i < FCheckStates.size() && int(i) < Count(); ++i)
        SetItemState(int(i), TCheckBoxState(std::clamp(FCheckStates[i], 0, 2)));
}
