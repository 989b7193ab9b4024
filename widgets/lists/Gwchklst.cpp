// The Gw check list: items with three-state check boxes and enabled flags, their toggle rules,
// drawing (own check boxes, themed or a custom glyph strip) and the "&" text format.
#include "Gwchklst.h"

#include "Gwthemesrv.h"
#include "Gwutils.h"
#include "winapi.h"

// ---- the text format ----------------------------------------------------------------------------

TGwCheckListLine DecodeCheckListLine(const std::string& Line) {
    // Reads the form "&E S text": position 1 is the enabled flag, position 3 the state digit and
    // the text starts at position 5. Positions 2 and 4 are skipped without being checked. For
    // example "&1 2 Apple" gives Enabled true, State 2 and text "Apple", while "&0 1 x" gives a
    // disabled item in state 1.
    TGwCheckListLine line;
    // A line shorter than five characters or not led by '&' is kept whole as the text and gets a
    // default packet, so "&1 2" (four characters) stays plain text.
    if (Line.size() < 5 || Line[0] != '&') {
        line.Text = Line;
        return line;
    }
    // Only the state digit is validated. For the enabled flag, any character other than '1' means
    // disabled.
    const char state = Line[3];
    if (state < '0' || state > '2')
        throw EConvertError("'" + std::string(1, state) + "' is not a valid check state");
    line.Packet.Enabled = Line[1] == '1';
    line.Packet.State = TCheckBoxState(state - '0');
    line.Text = Line.substr(5);
    return line;
}

// Inverse of DecodeCheckListLine, so the result is always five characters longer than Text.
// Enabled true, State 1 and "Pear" give "&1 1 Pear". Because the output always starts with '&' and
// has at least five characters, decoding reads the same packet back, even when Text is empty or
// itself starts with '&'.
std::string EncodeCheckListLine(const std::string& Text, const TPacket& Packet) {
    return std::string("&") + (Packet.Enabled ? '1' : '0') + ' ' + char('0' + int(Packet.State)) + ' ' + Text;
}

// ---- TPacketStringList --------------------------------------------------------------------------

TPacketStringList::~TPacketStringList() = default;

// Keeps FPackets one-to-one with the lines. The count is compared because the base list can return
// an index without adding anything, for instance a sorted list that ignores a duplicate. That
// index belongs to an existing line, so no packet is inserted and that line keeps its own packet.
int TPacketStringList::AddObject(const std::string& S, TObject* AObject) {
    const int before = Count();
    const int index = TStringList::AddObject(S, AObject);
    if (Count() == before)
        return index;
    // Inserted at the index the base list chose, so a sorted position still lines up with its
    // packet.
    FPackets.insert(FPackets.begin() + index, std::make_unique<TPacket>());
    return index;
}

// Packets travel only from a TGwCheckListStrings source; any other source goes through the base
// implementation.
void TPacketStringList::AddStrings(const TStrings* Strings) {
    auto* items = dynamic_cast<const TGwCheckListStrings*>(Strings);
    if (!items) {
        TStringList::AddStrings(Strings);
        return;
    }
    BeginUpdate();
    for (int i = 0; i < items->Count(); ++i) {
        // When the base list returns an existing line's index instead of adding one, the copy
        // below overwrites that line's packet with the incoming one.
        const int index = AddObject(items->Get(i), items->GetObject(i));
        *Packet(index) = *items->Packet(i);
    }
    EndUpdate();
}

void TPacketStringList::Clear() {
    TStringList::Clear();
    FPackets.clear();
}

// ---- TGwCheckListStrings ------------------------------------------------------------------------

TGwCheckListStrings::~TGwCheckListStrings() = default;

// Bounds come from the list box window's own count, which is separate from the packet vector that
// Packet checks.
void TGwCheckListStrings::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount())
        Error("List index out of bounds (%d)", Index);
}

// The returned pointer is owned by FPackets. It stays valid only until that item is deleted,
// replaced or cleared.
TPacket* TGwCheckListStrings::Packet(int Index) const {
    if (Index < 0 || Index >= int(FPackets.size()))
        Error("List index out of bounds (%d)", Index);
    return FPackets[size_t(Index)].get();
}

// The window holds the lines, and FPackets must be kept at the same length by every method that
// adds or removes one. Without an attached list box the count is 0.
int TGwCheckListStrings::GetCount() const { return FCheckList ? int(FCheckList->Perform(LB_GETCOUNT)) : 0; }

// Asks for the length first, then gives LB_GETTEXT a buffer one byte longer for the terminator it
// writes, and trims it off. A length of 4 gives a buffer of 5, resized back to 4.
std::string TGwCheckListStrings::Get(int Index) const {
    if (!FCheckList)
        return "";
    const LRESULT length = FCheckList->Perform(LB_GETTEXTLEN, WPARAM(Index));
    if (length == LB_ERR)
        Error("List index out of bounds (%d)", Index);
    std::string text(size_t(length) + 1, '\0');
    FCheckList->Perform(LB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

// The object pointer is kept as the item data of the window's line.
TObject* TGwCheckListStrings::GetObject(int Index) const {
    if (!FCheckList)
        return nullptr;
    const LRESULT data = FCheckList->Perform(LB_GETITEMDATA, WPARAM(Index));
    if (data == LB_ERR)
        Error("List index out of bounds (%d)", Index);
    return reinterpret_cast<TObject*>(data);
}

void TGwCheckListStrings::PutObject(int Index, TObject* AObject) {
    if (FCheckList)
        FCheckList->Perform(LB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
}

// The new packet goes where the list box put the text (a sorted box chooses); a line the window
// refuses (an index past the end) is out of its resources, and no packet is added.
int TGwCheckListStrings::InsertItem(int Index, const std::string& S) {
    if (!FCheckList)
        return -1;
    // While this flag is set, DrawListItem returns at once. The window may paint the new line
    // before its packet exists, and the packet is only inserted further down. The catch clears the
    // flag again before rethrowing.
    FCheckList->FDrawingSuspended = true;
    LRESULT at;
    try {
        // A negative Index (as Add passes) appends, or lets a sorted box pick the place; otherwise
        // the line goes at Index.
        at = Index < 0
                 ? FCheckList->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()))
                 : FCheckList->Perform(LB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str()));
    } catch (...) {
        FCheckList->FDrawingSuspended = false;
        throw;
    }
    FCheckList->FDrawingSuspended = false;
    if (at < 0)
        throw EOutOfResources(SInsertLineError);
    FPackets.insert(FPackets.begin() + at, std::make_unique<TPacket>());
    return int(at);
}

int TGwCheckListStrings::Add(const std::string& S) { return InsertItem(-1, S); }

void TGwCheckListStrings::Insert(int Index, const std::string& S) { InsertItem(Index, S); }

// Assumes an attached list box and a valid Index; nothing is checked here. The packet is erased
// right after its line, so both shrink together. InsertItem then adds a default packet, which
// Values overwrites.
void TGwCheckListStrings::Replace(int Index, const std::string& S, TObject* Object, const TPacket& Values) {
    FCheckList->Perform(LB_DELETESTRING, WPARAM(Index));
    FPackets.erase(FPackets.begin() + Index);
    InsertItem(Index, S);
    PutObject(Index, Object);
    *FPackets[size_t(Index)] = Values;
}

// The packet is copied before Replace because Replace erases it. The selection is read first and
// restored afterwards because deleting the line loses it. Only the text changes; the object and
// packet are kept.
void TGwCheckListStrings::Put(int Index, const std::string& S) {
    CheckIndex(Index);
    const int selected = FCheckList->ItemIndex();
    const TPacket values = *Packet(Index);
    Replace(Index, S, GetObject(Index), values);
    FCheckList->SetItemIndex(selected);
}

void TGwCheckListStrings::Delete(int Index) {
    CheckIndex(Index);
    FCheckList->Perform(LB_DELETESTRING, WPARAM(Index));
    FPackets.erase(FPackets.begin() + Index);
}

void TGwCheckListStrings::Clear() {
    if (FCheckList)
        FCheckList->Perform(LB_RESETCONTENT);
    FPackets.clear();
}

// Everything is copied before any change. Replace deletes and reinserts at the same index, so the
// other position never shifts. Exchange(0, 2) first writes item 2's text, object and packet into
// slot 0, then item 0's into slot 2.
void TGwCheckListStrings::Exchange(int Index1, int Index2) {
    if (Index1 == Index2)
        return;
    CheckIndex(Index1);
    CheckIndex(Index2);
    const std::string text1 = Get(Index1), text2 = Get(Index2);
    TObject* object1 = GetObject(Index1);
    TObject* object2 = GetObject(Index2);
    const TPacket packet1 = *Packet(Index1), packet2 = *Packet(Index2);
    BeginUpdate();
    Replace(Index1, text2, object2, packet2);
    Replace(Index2, text1, object1, packet1);
    EndUpdate();
}

// NewIndex counts positions after the deletion. Moving 0 to 2 in A B C leaves B C after Delete,
// then inserts A at 2, giving B C A. The object and packet are reattached at the new index.
void TGwCheckListStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    const std::string text = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    const TPacket packet = *Packet(CurIndex);
    BeginUpdate();
    Delete(CurIndex);
    InsertItem(NewIndex, text);
    PutObject(NewIndex, object);
    *FPackets[size_t(NewIndex)] = packet;
    EndUpdate();
}

// The decoded packet overwrites the default one that adding the line created. Plain lines keep
// that default.
void TGwCheckListStrings::AddDecoded(const std::string& Line, TObject* Object) {
    const TGwCheckListLine line = DecodeCheckListLine(Line);
    const int index = AddObject(line.Text, Object);
    *FPackets[size_t(index)] = line.Packet;
}

// Chooses per source. Packet-carrying lists copy their packets; other lines that start with '&'
// are decoded; the rest get default packets. A bad state digit throws EConvertError. The catch
// closes the update before rethrowing, and lines already added stay.
void TGwCheckListStrings::AddStrings(const TStrings* Strings) {
    auto* packets = dynamic_cast<const TPacketStringList*>(Strings);
    auto* items = dynamic_cast<const TGwCheckListStrings*>(Strings);
    BeginUpdate();
    try {
        for (int i = 0; i < Strings->Count(); ++i) {
            const std::string text = Strings->Get(i);
            TObject* object = Strings->GetObject(i);
            if (packets || items) {
                const int index = AddObject(text, object);
                *FPackets[size_t(index)] = packets ? *packets->Packet(i) : *items->Packet(i);
            } else if (!text.empty() && text[0] == '&') {
                AddDecoded(text, object);
            } else {
                AddObject(text, object);
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Each line becomes its encoded form plus CRLF, so a non-empty result ends with CRLF and an empty
// list gives an empty string.
std::string TGwCheckListStrings::FormattedText() const {
    std::string text;
    for (int i = 0; i < GetCount(); ++i)
        text += EncodeCheckListLine(Get(i), *Packet(i)) + "\r\n";
    return text;
}

// Writes only the text bytes, with no terminator.
void TGwCheckListStrings::SaveToStream(TStream* Stream) const {
    const std::string text = FormattedText();
    Stream->WriteBuffer(text.data(), int(text.size()));
}

// A malformed line stops the load with EConvertError; the lines before it stay loaded.
void TGwCheckListStrings::LoadFormatted(const TStrings* Lines) {
    BeginUpdate();
    try {
        // Clearing happens inside the update bracket, so the box is not repainted between emptying
        // and refilling.
        Clear();
        for (int i = 0; i < Lines->Count(); ++i)
            AddDecoded(Lines->Get(i), nullptr);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGwCheckListStrings::LoadFromStream(TStream* Stream) {
    TStringList lines;
    lines.LoadFromStream(Stream);
    LoadFormatted(&lines);
}

// ---- TGwCheckList -------------------------------------------------------------------------------

TGwCheckList::TGwCheckList(TComponent* AOwner)
    : TGwCustomTabbedListBox(AOwner), FCheckItems(std::make_unique<TGwCheckListStrings>(this)),
      FCustomGlyphs(std::make_unique<TBitmap>()) {
    // Owner drawing is what routes painting through DrawListItem.
    SetStyle(lbOwnerDrawFixed);
    // Any change to the glyph bitmap re-derives the glyph size and item height through
    // CustomGlyphsChanged.
    FCustomGlyphs->OnChange = [this](TObject*) { CustomGlyphsChanged(); };
    UpdateItemHeight();
}

// The handler captures this, so it is detached before the members are destroyed; otherwise a
// change during teardown could call back into a half-destroyed control.
TGwCheckList::~TGwCheckList() { FCustomGlyphs->OnChange = nullptr; }

// The line is added first, so the index it lands on (which a sorted box may choose) is the one
// whose flags are set.
int TGwCheckList::AddEx(const std::string& S, bool Checked, bool Enabled) {
    const int index = Items()->Add(S);
    SetItemChecked(index, Checked);
    SetItemEnabled(index, Enabled);
    return index;
}

void TGwCheckList::CheckAll() {
    for (int i = 0; i < Count(); ++i)
        SetItemState(i, cbChecked);
}

void TGwCheckList::UncheckAll() {
    for (int i = 0; i < Count(); ++i)
        SetItemState(i, cbUnchecked);
}

// Group header lines are left out of the count even when checked.
int TGwCheckList::ItemsChecked() const {
    int checked = 0;
    for (int i = 0; i < Count(); ++i)
        checked += ItemChecked(i) && !ItemIsGroup(i) ? 1 : 0;
    return checked;
}

// A group runs from the item after its header to the next header; a missing group starts at item 0.
void TGwCheckList::SetGroupState(int GroupIndex, TCheckBoxState State) {
    // With headers at items 0 and 4, group 0 covers items 1 to 3. The loop stops at the next
    // header or at the end of the list.
    for (int i = ItemIndexOfGroup(GroupIndex) + 1; i < Count() && !ItemIsGroup(i); ++i)
        SetItemState(i, State);
}

void TGwCheckList::SetGroupEnabled(int GroupIndex, bool Value) {
    for (int i = ItemIndexOfGroup(GroupIndex) + 1; i < Count() && !ItemIsGroup(i); ++i)
        SetItemEnabled(i, Value);
}

// Files use the same "&" line format as streams, so a file holds no objects.
void TGwCheckList::LoadFromFile(const std::string& FileName) {
    TStringList lines;
    lines.LoadFromFile(FileName);
    FCheckItems->LoadFormatted(&lines);
}

void TGwCheckList::SaveToFile(const std::string& FileName) const {
    TStringList lines;
    lines.SetText(FCheckItems->FormattedText());
    lines.SaveToFile(FileName);
}

// Spans the glyph plus a 4-pixel gap, centred vertically. An item height of 17 and a glyph height
// of 13 give a margin of 2, so the zone runs from Top+2 to Top+15 and is 17 pixels wide.
TRect TGwCheckList::GlyphZone(int Index) const {
    const TRect item = ItemRect(Index);
    const int margin = (ItemHeight() - FGlyphHeight) / 2;
    return TRect(item.Left, item.Top + margin, item.Left + FGlyphWidth + 4, item.Top + ItemHeight() - margin);
}

// Only the glyph zone is invalidated, since the text does not change. Neither event fires here;
// OnChanging and OnChange come only from ToggleCheckState.
void TGwCheckList::SetItemState(int Index, TCheckBoxState Value) {
    TPacket* packet = FCheckItems->Packet(Index);
    if (packet->State == Value)
        return;
    packet->State = Value;
    if (HandleAllocated()) {
        const TRect zone = GlyphZone(Index);
        InvalidateRect(Handle(), &zone, false);
    }
}

// The whole control is repainted because the item's text colour also depends on this flag.
void TGwCheckList::SetItemEnabled(int Index, bool Value) {
    TPacket* packet = FCheckItems->Packet(Index);
    if (packet->Enabled == Value)
        return;
    packet->Enabled = Value;
    Invalidate();
}

// Allows the change by default; an OnChanging handler can clear the flag to veto it.
bool TGwCheckList::CanChange(int Index, TCheckBoxState NewState) {
    bool allow = true;
    if (OnChanging)
        OnChanging(this, Index, NewState, allow);
    return allow;
}

void TGwCheckList::Change(int Index, TCheckBoxState NewState) {
    if (OnChange)
        OnChange(this, Index, NewState);
}

// Disabled items, group headers and "no selection" are not toggled.
void TGwCheckList::ToggleCheckState() {
    const int index = ItemIndex();
    if (index < 0 || !ItemEnabled(index) || ItemIsGroup(index))
        return;
    // Indexed by the current state: 0 goes to checked, 1 to unchecked, 2 to checked. With
    // FAllowGrayed, state 0 instead goes to grayed. The cycle is then 0, 2, 1, 0; without it, the
    // cycle is 0, 1, 0.
    static constexpr TCheckBoxState next[] = {cbChecked, cbUnchecked, cbChecked};
    const TCheckBoxState state = ItemState(index);
    const TCheckBoxState newState = state == cbUnchecked && FAllowGrayed ? cbGrayed : next[state];
    const bool allowed = CanChange(index, newState);
    // The pending gesture ends here whether or not the handler allowed the change.
    FTogglePending = false;
    if (!allowed)
        return;
    // The state is stored before OnChange runs, so the handler sees the new state.
    SetItemState(index, newState);
    Change(index, newState);
}

// A left press arms a toggle when it lands in the glyph column (FGlyphWidth + 4 pixels from the
// item's left edge), or anywhere on an item with ToggleOnItemClick.
void TGwCheckList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int index = ItemAtPos(TPoint(X, Y), true);
    if (Button == mbLeft && index >= 0) {
        TRect zone = ItemRect(index);
        zone.Right = zone.Left + FGlyphWidth + 4;
        if (ToggleOnItemClick || PtInRect(zone, TPoint(X, Y))) {
            FTogglePending = true;
            // MouseUp toggles only if the selected index then still equals the one read here.
            FRememberedIndex = ItemIndex();
        }
    } else if (Button == mbRight && index >= 0 && index != ItemIndex()) {
        // A right press on another item first makes it the selection and fires Click, before the
        // base handler runs.
        SetItemIndex(index);
        Click();
    }
    TGwCustomTabbedListBox::MouseDown(Button, Shift, X, Y);
}

void TGwCheckList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FTogglePending) {
        // Cleared before the checks, so a release outside the client area or on another item ends
        // the gesture without toggling.
        FTogglePending = false;
        if (ItemIndex() == FRememberedIndex && PtInRect(ClientRect(), TPoint(X, Y)))
            ToggleCheckState();
    }
    TGwCustomTabbedListBox::MouseUp(Button, Shift, X, Y);
}

void TGwCheckList::KeyDown(WORD& Key, TShiftState Shift) {
    // Only the space arms a toggle, but every key updates the remembered index.
    if (Key == VK_SPACE)
        FTogglePending = true;
    FRememberedIndex = ItemIndex();
    TGwCustomTabbedListBox::KeyDown(Key, Shift);
}

void TGwCheckList::KeyUp(WORD& Key, TShiftState Shift) {
    // The toggle happens on key up. WMChar swallows the space character, so it never reaches the
    // incremental search.
    if (Key == VK_SPACE && FTogglePending)
        ToggleCheckState();
    TGwCustomTabbedListBox::KeyUp(Key, Shift);
}

// The space toggles (on its key up); it is no search character.
void TGwCheckList::WMChar(TWMKey& Message) {
    if (Message.CharCode == ' ')
        return;
    TGwCustomTabbedListBox::WMChar(Message);
}

void TGwCheckList::CMFontChanged(TMessage& Message) {
    TGwCustomTabbedListBox::CMFontChanged(Message);
    UpdateItemHeight();
}

void TGwCheckList::CMEnabledChanged(TMessage& Message) {
    TGwCustomTabbedListBox::CMEnabledChanged(Message);
    // Every item takes the control's flag, so re-enabling the control enables all items, including
    // any disabled one by one before.
    for (int i = 0; i < Count(); ++i)
        FCheckItems->Packet(i)->Enabled = Enabled();
    Invalidate();
}

// A 13-pixel glyph gives at least 17, or more if the font needs more.
void TGwCheckList::UpdateItemHeight() { SetItemHeight(Max(FGlyphHeight + 4, GetMinFontHeight(Font()))); }

// The custom bitmap is a horizontal strip of CheckListGlyphFrames equal frames, so one glyph is
// the strip width divided by that count. When turned off, or when the bitmap is empty, the
// built-in 13 by 13 size is used.
void TGwCheckList::SetUseCustomGlyphs(bool Value) {
    FUseCustomGlyphs = Value;
    if (Value && !FCustomGlyphs->Empty()) {
        FGlyphWidth = FCustomGlyphs->Width() / CheckListGlyphFrames;
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = 13;
        FGlyphHeight = 13;
    }
    UpdateItemHeight();
    Invalidate();
}

void TGwCheckList::SetCustomGlyphs(TBitmap* Value) {
    // The bitmap is copied into the owned FCustomGlyphs, and custom glyphs are switched on exactly
    // when the copy is not empty.
    FCustomGlyphs->Assign(Value);
    CustomGlyphsChanged();
}

void TGwCheckList::CustomGlyphsChanged() {
    // Skipped while the component is loading.
    if (ComponentState().Contains(csLoading))
        return;
    SetUseCustomGlyphs(!FCustomGlyphs->Empty());
}

// Shared setter for the colour fields; it repaints only when the value really changes.
void TGwCheckList::SetColour(TColor& Field, TColor Value) {
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

// The glyph source is chosen by priority: a custom strip, then the theme, then the control's own
// check box drawing.
void TGwCheckList::SelectGlyph(int Index, TBitmap* Glyph) {
    Glyph->SetSize(FGlyphWidth, FGlyphHeight);
    const TRect box(0, 0, FGlyphWidth, FGlyphHeight);
    const TCheckBoxState state = ItemState(Index);
    const bool enabled = ItemEnabled(Index);
    if (FUseCustomGlyphs) {
        // The enabled frames are 0 to 2 by state, and the disabled ones 3 to 5. A disabled state-2
        // item uses frame 5, copied from x = 5 × FGlyphWidth to 6 × FGlyphWidth.
        const int frame = int(state) + (enabled ? 0 : 3);
        Glyph->Canvas()->CopyRect(box, FCustomGlyphs->Canvas(),
                                  TRect(frame * FGlyphWidth, 0, (frame + 1) * FGlyphWidth, FGlyphHeight));
    } else if (ThemeServices()->ThemesEnabled()) {
        // Each state moves four details on from the unchecked-normal one, and a disabled item adds
        // 3. An enabled state-1 item uses base + 4; a disabled one uses base + 7.
        const int detail = tbCheckBoxUncheckedNormal + 4 * int(state) + (enabled ? 0 : 3);
        ThemeServices()->DrawElement(Glyph->Canvas(),
                                     TThemeServices::GetElementDetails(TThemedButton(detail)), box);
    } else {
        // The fallback builds its colours from the control's own colour fields and its focus
        // state.
        TGwGlyphColors look;
        look.DisplayState = enabled ? bdsNormal : bdsDisabled;
        look.Focused = FramingFocused();
        look.FrameColor = FItemFrameColor;
        look.HighlightColor = FHighlightColor;
        look.FillColor = FItemFillColor;
        look.FocusColor = FItemFocusColor;
        look.DisabledColor = DisabledColor();
        look.HotTrackStartColor = clLime;
        look.HotTrackStopColor = clRed;
        look.ReadOnlyColor = clWindow;
        DrawCheckBox(Glyph->Canvas(), box, state, look);
    }
}

void TGwCheckList::DrawListItem(int Index, TRect Rect, TOwnerDrawState State) {
    // Nothing is painted while InsertItem has a line in the window without its packet.
    if (FDrawingSuspended)
        return;
    TCanvas* canvas = Canvas();
    TBitmap glyph;
    SelectGlyph(Index, &glyph);
    canvas->FillRect(Rect);
    TBitmap shown;
    shown.SetSize(FGlyphWidth, FGlyphHeight);
    const TRect box(0, 0, FGlyphWidth, FGlyphHeight);
    shown.Canvas()->Brush()->SetColor(Color());
    // Pixels of FTransparentColor in the glyph are replaced by the control's colour, so the glyph
    // blends with the item background.
    shown.Canvas()->BrushCopy(box, &glyph, box, FTransparentColor);
    // The glyph sits FGlyphWidth + 4 pixels left of the rectangle the item text gets, centred in
    // the item height.
    canvas->Draw(Rect.Left - FGlyphWidth - 4, Rect.Top + (ItemHeight() - FGlyphHeight) / 2, &shown);
    canvas->SetFont(Font());
    if (!ItemEnabled(Index) || !Enabled())
        canvas->Font()->SetColor(ColorToRGB(Color()) == ColorToRGB(clBtnShadow) ? clBtnFace : clBtnShadow);
    const int saved = canvas->SaveDC();
    // The clip keeps an OnDrawItem handler inside the item; RestoreDC removes it afterwards.
    canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // Selection colours are set after the disabled colour, so a selected disabled item is drawn in
    // highlight colours.
    if (State.Contains(odSelected)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    }
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
    canvas->RestoreDC(saved);
}
