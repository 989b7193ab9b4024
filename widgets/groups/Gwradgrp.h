// Radio and check groups of the Gw widget library (groups family, over the containers and
// buttons families): a group box that owns one glyph button per line of its Items.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Gwpanel.h"
#include "Gwradchk.h"

using TGwIndexChangingEvent = std::function<void(TObject* Sender, int NewIndex, bool& AllowChange)>;
using TStateChangeEvent = std::function<void(TObject* Sender, int Index, TCheckBoxState NewState)>;

// Declared ahead so the group can name every TGwGroupItem instantiation as a friend below.
template <class Base> class TGwGroupItem;

// What the two groups share: the items, their layout in columns and the settings pushed into them.
class TGwCustomItemGroup : public TGwCustomGroupBox {
public:
    explicit TGwCustomItemGroup(TComponent* AOwner, int NumGlyphs);
    ~TGwCustomItemGroup() override;

    TStrings* Items() const { return FItems.get(); }
    // Assign copies the lines into the group's own list, so Value stays the caller's; the
    // const_cast exists only to meet Assign's non-const parameter.
    void SetItems(const TStrings* Value) { FItems->Assign(const_cast<TStrings*>(Value)); }
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TFont* ItemFont() const { return FItemFont.get(); }
    void SetItemFont(const TFont* Value);
    int ItemHeight() const { return FItemHeight; }
    // Like the other one-line setters, goes through Change: an equal value returns at once, and
    // any other value is stored and the items are laid out again by Arrange.
    void SetItemHeight(int Value) { Change(FItemHeight, Value); }
    bool SpaceEvenly() const { return FSpaceEvenly; }
    void SetSpaceEvenly(bool Value) { Change(FSpaceEvenly, Value); }
    int StartXPos() const { return FStartXPos; }
    int StartYPos() const { return FStartYPos; }
    // Index 1 picks StartXPos; any other index, 0 or 2 alike, picks StartYPos.
    void SetStartPos(int Index, int Value) { Change(Index == 1 ? FStartXPos : FStartYPos, Value); }
    int VerticalSpacing() const { return FVerticalSpacing; }
    void SetVerticalSpacing(int Value) { Change(FVerticalSpacing, Value); }
    TBitmap* CustomGlyphs() const { return FCustomGlyphs.get(); }
    void SetCustomGlyphs(TBitmap* Value);
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    void SetUseCustomGlyphs(bool Value);
    int GlyphWidth() const { return FGlyphWidth; }
    int GlyphHeight() const { return FGlyphHeight; }
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value) { Change(FTransparentColor, Value); }
    TColor WinMaskColor() const { return FWinMaskColor; }
    void SetWinMaskColor(TColor Value) { Change(FWinMaskColor, Value); }
    TColor ItemFrameColor() const { return FItemFrameColor; }
    void SetItemFrameColor(TColor Value) { Change(FItemFrameColor, Value); }
    bool ItemHotTrack() const { return FItemHotTrack; }
    void SetItemHotTrack(bool Value) { Change(FItemHotTrack, Value); }
    TColor ItemHighlightColor() const { return FItemHighlightColor; }
    void SetItemHighlightColor(TColor Value) { Change(FItemHighlightColor, Value); }
    bool LightTextStyle() const { return FLightTextStyle; }
    void SetLightTextStyle(bool Value) { Change(FLightTextStyle, Value); }
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle Value) { Change(FTextStyle, Value); }
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    void SetTextHighlightColor(TColor Value) { Change(FTextHighlightColor, Value); }
    TColor TextShadowColor() const { return FTextShadowColor; }
    void SetTextShadowColor(TColor Value) { Change(FTextShadowColor, Value); }
    int TextShadowDepth() const { return FTextShadowDepth; }
    void SetTextShadowDepth(int Value) { Change(FTextShadowDepth, Value); }
    // Plain fields: writing one runs no Arrange, unlike the setters above.
    TColor ItemHotTrackColor = 0x00149BF0;
    TGwHotTrackColorType ItemHotTrackColorType = htctActual;
    // The tests expect Enter on an item to move the focus on only while this is true.
    bool TabOnEnter = false;

    // Counts the buttons in FButtons, not the lines of Items.
    int Count() const { return int(FButtons.size()); }
    // at() throws std::out_of_range for any Index outside 0..Count()-1; -1 converts to a huge
    // size_t and throws too. ItemEnabled and SetItemEnabled get the same check through it.
    TGwCustomGlyphButton* Item(int Index) const { return FButtons.at(std::size_t(Index)); }
    bool ItemEnabled(int Index) const { return Item(Index)->Enabled(); }
    void SetItemEnabled(int Index, bool Value) { Item(Index)->SetEnabled(Value); }
    // Items ask it before they take the mouse, Space or Backspace.
    virtual bool CanModify() { return true; }
    // What a form stores: ItemFont only once it was set on its own.
    bool IsItemFontStored() const { return FItemFontSet; }
    void Arrange();
    // The controller's frame colour goes to the items' frames, its disabled colour to their interiors.
    void CustomFramingChanged() override;

protected:
    // Each group makes its own kind of button here; TGwRadioGroup and TGwCheckGroup override it.
    virtual TGwCustomGlyphButton* CreateItem() = 0;
    // Virtual so TGwRadioGroup can add its own handling of changed lines.
    virtual void ItemsChange();
    void UpdateItems();
    void KeyPress(char& Key) override;
    void ChangeScale(int M, int D) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void WMSize(TWMSize& Message) override;
    bool Reading = false;

private:
    // The items hand their keys on to the group.
    template <class Base> friend class TGwGroupItem;
    // T is deduced from both arguments, so Field and Value must have the same type: an int for an
    // int field, a TColor for a TColor field. Returning on an equal value keeps a repeated set
    // from costing a relayout.
    template <class T> void Change(T& Field, T Value) {
        if (Field == Value)
            return;
        Field = Value;
        Arrange();
    }
    void CustomGlyphsChanged();
    void ItemFontChanged();

    // One button per item, in the order that Item() and Count() use.
    std::vector<TGwCustomGlyphButton*> FButtons;
    std::unique_ptr<TFont> FItemFont;
    // Read by IsItemFontStored; false while ItemFont still follows Font.
    bool FItemFontSet = false;
    std::unique_ptr<TStringList> FItems;
    // At least one column; the tests expect SetColumns to keep it within 1..16.
    int FColumns = 1;
    bool FSpaceEvenly = false;
    int FStartXPos = 8;
    int FStartYPos = 2;
    int FVerticalSpacing = 3;
    // With FVerticalSpacing 3, each row starts 17 + 3 = 20 pixels below the one above, the step
    // the column test checks.
    int FItemHeight = 17;
    // 13 by 13 until a custom strip sets other sizes; the tests expect these values back once the
    // strip is cleared.
    int FGlyphWidth = 13;
    int FGlyphHeight = 13;
    int FNumGlyphs;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FUseCustomGlyphs = false;
    TColor FTransparentColor = clOlive;
    TColor FWinMaskColor = clTeal;
    TColor FItemFrameColor = clBtnShadow;
    bool FItemHotTrack = false;
    TColor FItemHighlightColor = clHighlight;
    bool FLightTextStyle = false;
    TTextStyle FTextStyle = tsNormal;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
};

// Radio group: at most one item is checked, the one at ItemIndex.
class TGwRadioGroup : public TGwCustomItemGroup {
public:
    explicit TGwRadioGroup(TComponent* AOwner);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TGwRadioButton* Buttons(int Index) const { return static_cast<TGwRadioButton*>(Item(Index)); }
    // Called with the index a change would select; setting AllowChange to false keeps the current
    // choice.
    TGwIndexChangingEvent OnChanging;

protected:
    TGwCustomGlyphButton* CreateItem() override;
    void ItemsChange() override;
    virtual bool CanChange(int NewIndex);

private:
    void ButtonClick(TObject* Sender);
    // -1 selects no item.
    int FItemIndex = -1;
    bool FClicking = false;
};

// Check group: each item keeps its own unchecked, checked or grayed state.
class TGwCheckGroup : public TGwCustomItemGroup {
public:
    explicit TGwCheckGroup(TComponent* AOwner);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    TGwCheckBox* Checks(int Index) const { return static_cast<TGwCheckBox*>(Item(Index)); }
    bool ItemChecked(int Index) const { return Checks(Index)->Checked(); }
    TCheckBoxState ItemState(int Index) const { return Checks(Index)->State(); }
    void SetItemState(int Index, TCheckBoxState Value) { Checks(Index)->SetState(Value); }
    // The stored "CheckStates" list: one state ordinal per item; read states apply on Loaded.
    std::vector<int> WriteCheckStates() const;
    void ReadCheckStates(const std::vector<int>& States) { FCheckStates = States; }
    void Loaded() override;
    // Receives the index of the clicked item and the state it now has.
    TStateChangeEvent OnChange;

protected:
    TGwCustomGlyphButton* CreateItem() override;

private:
    void CheckClick(TObject* Sender);
    bool FAllowGrayed = false;
    // Ordinals handed in by ReadCheckStates, held here until Loaded puts them on the items.
    std::vector<int> FCheckStates;
};
