// Spin controls of the Gw widget library (buttons family): the pair of repeating arrow buttons
// that a spin edit embeds, the rapid-fire speed button and the self-drawn spinner.
#pragma once

#include "Gwbutton.h"
#include "Gwsettings.h"
#include "buttons.h"
#include "timers.h"

// sdUpDown gives the buttons up and down arrows; sdLeftRight gives right and left.
enum TSpinDirection { sdUpDown, sdLeftRight };

// Two repeating TGwControlButton children, split by orientation, whose clicks and up/down keys
// become OnUpRightClick and OnDownLeftClick. A press first moves focus to FocusControl or to the
// pair.
class TGwSpinButtons : public TWinControl {
public:
    explicit TGwSpinButtons(TComponent* AOwner);
    ~TGwSpinButtons() override;

    TSpinDirection Direction() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // Read from the up/right button; the setters write both buttons, so the two stay equal when
    // set through here.
    std::uint16_t Delay() const { return FUpRight->Delay; }
    void SetDelay(std::uint16_t Value) { FUpRight->Delay = FDownLeft->Delay = Value; }
    std::uint16_t InitialDelay() const { return FUpRight->InitialDelay; }
    void SetInitialDelay(std::uint16_t Value) { FUpRight->InitialDelay = FDownLeft->InitialDelay = Value; }
    TWinControl* FocusControl() const { return FFocusControl; }
    // Receives focus on a button press, ahead of the pair itself.
    void SetFocusControl(TWinControl* Value);
    // Custom glyphs; an empty bitmap brings the direction's arrow back.
    TBitmap* GlyphUpRight() const { return FUpRight->Glyph(); }
    void SetGlyphUpRight(TBitmap* Value) { FUpRight->SetGlyph(Value); }
    TBitmap* GlyphDownLeft() const { return FDownLeft->Glyph(); }
    void SetGlyphDownLeft(TBitmap* Value) { FDownLeft->SetGlyph(Value); }
    // A later glyph change can recount these from the bitmap's shape.
    int NumGlyphsUpRight() const { return FUpRight->NumGlyphs(); }
    void SetNumGlyphsUpRight(int Value) { FUpRight->SetNumGlyphs(Value); }
    int NumGlyphsDownLeft() const { return FDownLeft->NumGlyphs(); }
    void SetNumGlyphsDownLeft(int Value) { FDownLeft->SetNumGlyphs(Value); }
    // What a form stores: a side's glyph and its frame count only while the glyph is custom.
    bool IsGlyphUpRightStored() const { return FCustomUpRight; }
    bool IsGlyphDownLeftStored() const { return FCustomDownLeft; }
    // Also passes the colour to both buttons, as SetEnabled does with the enabled state.
    void SetColor(TColor Value);
    void SetEnabled(bool Value) override;
    // Splits the new size between the buttons before applying it.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TGwControlButton* UpRightButton() const { return FUpRight; }
    TGwControlButton* DownLeftButton() const { return FDownLeft; }
    // The button of the latest left press.
    TGwControlButton* LastButton() const { return FLast; }

    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

protected:
    // These raise the matching event; override them to react without it.
    virtual void UpRightClick();
    virtual void DownLeftClick();
    void AdjustDimensions(int& W, int& H);
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSize(TWMSize& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TGwControlButton* MakeButton();
    void BtnMouseDown(TObject* Sender, TMouseButton Button);
    void BtnClick(TObject* Sender);
    void BtnGlyphChange(TObject* Sender);
    void ResetArrows();

    // The pair starts with up and down arrows stacked vertically.
    TSpinDirection FDirection = sdUpDown;
    TOrientation FOrientation = orVertical;
    // Owned by the pair as components and set in the constructor, so they are never null
    // afterwards.
    TGwControlButton* FUpRight;
    TGwControlButton* FDownLeft;
    TGwControlButton* FLast;
    TWinControl* FFocusControl = nullptr;
    bool FFlat = false;
    // Set by BtnGlyphChange whenever that side's glyph changes.
    bool FCustomUpRight = false;
    bool FCustomDownLeft = false;
};

// ---- rapid-fire button -----------------------------------------------------------------------------

enum TGwScrollStyle { scsNone, scsLeft, scsUp, scsRight, scsDown };

// A speed button that keeps clicking while held down, with a system scroll arrow as its glyph.
class TGwRapidFireButton : public TSpeedButton {
public:
    explicit TGwRapidFireButton(TComponent* AOwner);
    ~TGwRapidFireButton() override;

    // Timer intervals in milliseconds: the first repeat comes after 400, then one every 100.
    std::uint16_t InitialDelay = 400;
    std::uint16_t Delay = 100;
    bool FocusRect = false;
    // When off, presses never arm the timer.
    bool AutoRepeat = true;
    TGwScrollStyle ScrollStyle() const { return FScrollStyle; }
    void SetScrollStyle(TGwScrollStyle Value);
    // Created on the first press.
    TTimer* RepeatTimer() const { return FRepeatTimer; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    virtual void AssignArrowGlyph();

private:
    void TimerExpired(TObject* Sender);
    TTimer* FRepeatTimer = nullptr;
    TGwScrollStyle FScrollStyle = scsNone;
};

// ---- spinner ---------------------------------------------------------------------------------------

enum TGwSpinnerArea { saValue, saMinusButton, saPlusButton };
using TGwSpinnerEvent = std::function<void(TObject* Sender, int NewValue, bool& AllowChange)>;
using TGwSpinnerIncDecEvent = std::function<void(TObject* Sender, int Amount)>;

// An integer between a minus button on the left and a plus button on the right, drawn by itself.
class TGwSpinner : public TCustomControl, public IGwCustomFramingNotification {
public:
    explicit TGwSpinner(TComponent* AOwner);
    ~TGwSpinner() override;

    int Value() const { return FValue; }
    virtual void SetValue(int V);
    int Min() const { return FMin; }
    virtual void SetMin(int V);
    int Max() const { return FMax; }
    virtual void SetMax(int V);
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool V);
    // The step for arrow keys, keypad plus and minus, the buttons and the wheel. PageSize serves
    // Page Up, Page Down and the wheel with Ctrl.
    int Increment = 1;
    int PageSize = 10;
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor V);
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int V);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor V);
    bool ShowHexValue() const { return FShowHexValue; }
    virtual void SetShowHexValue(bool V);
    const std::string& HexValuePrefix() const { return FHexValuePrefix; }
    virtual void SetHexValuePrefix(const std::string& V);
    bool ShowFocusRect = true;
    // When set, Enter moves focus on as Tab would.
    bool TabOnEnter = false;
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool V);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* V);
    virtual int GetImageIndex(TGwSpinnerArea Area) const;
    virtual void SetImageIndex(TGwSpinnerArea Area, int Index);
    TGwFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TGwFrameController* V) { FFrameController.SetController(V); }
    // By default every frame controller property is followed.
    TGwFrameControllerNotifications FrameControllerNotifications = AllFrameNotifications();
    TBitmap* GlyphMinus() const { return FGlyph.get(); }
    TBitmap* GlyphPlus() const { return FGlyph.get(); }

    // The text the value shows: decimal, or the prefix and upper-case hexadecimal digits.
    std::string ValueText() const;
    // Takes a point already in client coordinates, such as CursorInClient gives.
    TGwSpinnerArea HitTest(TPoint P) const { return HitTest(P.x, P.y); }
    TGwSpinnerArea HitTest(int X, int Y) const;
    bool Pressed(TGwSpinnerArea Area) const;
    bool Hot(TGwSpinnerArea Area) const;
    // Null until the first press on a button.
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    void CustomFramingChanged() override;

    TNotifyEvent OnChange;
    TGwSpinnerEvent OnChanging;
    TGwSpinnerIncDecEvent OnIncrement;
    TGwSpinnerIncDecEvent OnDecrement;

protected:
    void Paint() override;
    virtual void DrawFrame();
    virtual void DrawValue();
    virtual void DrawButton(TGwSpinnerArea Area, bool Down, const TRect& R);
    virtual void DecValue(int Amount);
    virtual void IncValue(int Amount);
    virtual int CheckValue(int V) const;
    virtual bool CanChange(int NewValue);
    virtual void Change();
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMDesignHitTest(TWMMouse& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool UsesThemes() const;
    void DrawClassicButton(TGwSpinnerArea Area, bool Down, const TRect& R);
    void TimerExpired(TObject* Sender);
    void StepAt(TGwSpinnerArea Area);
    TPoint CursorInClient();
    void SetHot(TGwSpinnerArea Area);
    void AdjustToImages();
    int FValue = 0;
    int FMin = 0;
    // Min 0 and Max 100 with CheckRange off; the range applies because the limits differ.
    int FMax = 100;
    bool FCheckRange = false;
    TColor FButtonColor = clBtnFace;
    // Grows to fit a wider image list.
    int FButtonWidth = 18;
    TColor FFrameColor = clBtnShadow;
    bool FShowHexValue = false;
    std::string FHexValuePrefix = "$";
    bool FThemeAware = true;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageLink;
    int FImageIndexMinus = -1;
    int FImageIndexPlus = -1;
    TGwFrameControllerLink FFrameController{this};
    std::unique_ptr<TBitmap> FGlyph;
    bool FMinusPressed = false;
    bool FPlusPressed = false;
    bool FMinusHot = false;
    bool FPlusHot = false;
    // The last area passed to SetHot, so repeated moves over one area repaint nothing.
    TGwSpinnerArea FLastHot = saValue;
    TTimer* FRepeatTimer = nullptr;
    // Milliseconds before the first repeat and between later ones.
    unsigned FInitialRepeatDelay = 400;
    unsigned FRepeatDelay = 100;
};
