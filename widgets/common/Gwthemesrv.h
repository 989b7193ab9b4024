// The widget library's visual-styles service: whether styles are in use, the element/part/state
// numbering of the theme schema, theme data opened per element on demand, themed drawing, and
// theme changes. Widget library.
#pragma once

#include <memory>
#include <string>

#include "controls.h"
#include "Gwuxtheme.h"

// The order indexes both the theme class names and FThemeData, so a new element needs both
// extended in step.
enum TThemedElement {
    teButton,
    teClock,
    teComboBox,
    teEdit,
    teExplorerBar,
    teHeader,
    teListView,
    teMenu,
    tePage,
    teProgress,
    teRebar,
    teScrollBar,
    teSpin,
    teStartPanel,
    teStatus,
    teTab,
    teTaskBand,
    teTaskBar,
    teToolBar,
    teToolTip,
    teTrackBar,
    teTrayNotify,
    teTreeview,
    teWindow
};
// 24 elements.
constexpr int ThemedElementCount = teWindow + 1;

// DontCare and Root map to part 0 with state ordinal + 1. A default-built value is button, part 0,
// state 0.
struct TThemedElementDetails {
    TThemedElement Element = teButton;
    int Part = 0;
    int State = 0;
};

// One enumeration per element: DontCare, Root, then each part as a run of its states in the
// schema's order (a part without states is a run of one).
enum TThemedButton {
    // Runs 5, 8, 12, 2, 1. Push button states form part 1, radio 2, check box 3, group box 4, user
    // button 5. For example, tbGroupBoxDisabled gives part 4, state 2.
    tbButtonDontCare,
    tbButtonRoot,
    tbPushButtonNormal,
    tbPushButtonHot,
    tbPushButtonPressed,
    tbPushButtonDisabled,
    tbPushButtonDefaulted,
    tbRadioButtonUncheckedNormal,
    tbRadioButtonUncheckedHot,
    tbRadioButtonUncheckedPressed,
    tbRadioButtonUncheckedDisabled,
    tbRadioButtonCheckedNormal,
    tbRadioButtonCheckedHot,
    tbRadioButtonCheckedPressed,
    tbRadioButtonCheckedDisabled,
    tbCheckBoxUncheckedNormal,
    tbCheckBoxUncheckedHot,
    tbCheckBoxUncheckedPressed,
    tbCheckBoxUncheckedDisabled,
    tbCheckBoxCheckedNormal,
    tbCheckBoxCheckedHot,
    tbCheckBoxCheckedPressed,
    tbCheckBoxCheckedDisabled,
    tbCheckBoxMixedNormal,
    tbCheckBoxMixedHot,
    tbCheckBoxMixedPressed,
    tbCheckBoxMixedDisabled,
    tbGroupBoxNormal,
    tbGroupBoxDisabled,
    tbUserButton
};
// tcTimeNormal gives part 1, state 1.
enum TThemedClock { tcClockDontCare, tcClockRoot, tcTimeNormal };
// One part of four states; tcDropDownButtonDisabled gives part 1, state 4.
enum TThemedComboBox {
    tcComboBoxDontCare,
    tcComboBoxRoot,
    tcDropDownButtonNormal,
    tcDropDownButtonHot,
    tcDropDownButtonPressed,
    tcDropDownButtonDisabled
};
// Runs 7, 1: the seven text states form part 1, so teEditTextNormal, used for borders, is part 1,
// state 1; the caret is part 2, state 1.
enum TThemedEdit {
    teEditDontCare,
    teEditRoot,
    teEditTextNormal,
    teEditTextHot,
    teEditTextSelected,
    teEditTextDisabled,
    teEditTextFocused,
    teEditTextReadOnly,
    teEditTextAssist,
    teEditCaret
};
// Twelve parts; the pin part has six states, so tebHeaderPinSelectedHot gives part 3, state 5, and
// tebSpecialGroupHead closes at part 12.
enum TThemedExplorerBar {
    tebExplorerBarDontCare,
    tebExplorerBarRoot,
    tebHeaderBackgroundNormal,
    tebHeaderBackgroundHot,
    tebHeaderBackgroundPressed,
    tebHeaderCloseNormal,
    tebHeaderCloseHot,
    tebHeaderClosePressed,
    tebHeaderPinNormal,
    tebHeaderPinHot,
    tebHeaderPinPressed,
    tebHeaderPinSelectedNormal,
    tebHeaderPinSelectedHot,
    tebHeaderPinSelectedPressed,
    tebIEBarMenuNormal,
    tebIEBarMenuHot,
    tebIEBarMenuPressed,
    tebNormalGroupBackground,
    tebNormalGroupCollapseNormal,
    tebNormalGroupCollapseHot,
    tebNormalGroupCollapsePressed,
    tebNormalGroupExpandNormal,
    tebNormalGroupExpandHot,
    tebNormalGroupExpandPressed,
    tebNormalGroupHead,
    tebSpecialGroupBackground,
    tebSpecialGroupCollapseNormal,
    tebSpecialGroupCollapseHot,
    tebSpecialGroupCollapsePressed,
    tebSpecialGroupExpandNormal,
    tebSpecialGroupExpandHot,
    tebSpecialGroupExpandPressed,
    tebSpecialGroupHead
};
// Runs 3, 3, 3, 2; thHeaderSortArrowSortedDown gives part 4, state 2.
enum TThemedHeader {
    thHeaderDontCare,
    thHeaderRoot,
    thHeaderItemNormal,
    thHeaderItemHot,
    thHeaderItemPressed,
    thHeaderItemLeftNormal,
    thHeaderItemLeftHot,
    thHeaderItemLeftPressed,
    thHeaderItemRightNormal,
    thHeaderItemRightHot,
    thHeaderItemRightPressed,
    thHeaderSortArrowSortedUp,
    thHeaderSortArrowSortedDown
};
// Item states form part 1 (tlListItemSelectedNotFocus is state 5); the four single members follow
// as parts 2–5.
enum TThemedListview {
    tlListviewDontCare,
    tlListviewRoot,
    tlListItemNormal,
    tlListItemHot,
    tlListItemSelected,
    tlListItemDisabled,
    tlListItemSelectedNotFocus,
    tlListGroup,
    tlListDetail,
    tlListSortDetail,
    tlEmptyText
};
// Runs 3, 1, 1, 1, 1, 1: item states are part 1, states 1–3; tmSeparator is part 6, state 1.
enum TThemedMenu {
    tmMenuDontCare,
    tmMenuRoot,
    tmMenuItemNormal,
    tmMenuItemSelected,
    tmMenuItemDemoted,
    tmMenuDropDown,
    tmMenuBarItem,
    tmMenuBarDropDown,
    tmChevron,
    tmSeparator
};
// Four parts of four states; tpDownHorzPressed gives part 4, state 3.
enum TThemedPage {
    tpPageDontCare,
    tpPageRoot,
    tpUpNormal,
    tpUpHot,
    tpUpPressed,
    tpUpDisabled,
    tpDownNormal,
    tpDownHot,
    tpDownPressed,
    tpDownDisabled,
    tpUpHorzNormal,
    tpUpHorzHot,
    tpUpHorzPressed,
    tpUpHorzDisabled,
    tpDownHorzNormal,
    tpDownHorzHot,
    tpDownHorzPressed,
    tpDownHorzDisabled
};
// Four stateless parts; tpChunk gives part 3, state 1.
enum TThemedProgress { tpProgressDontCare, tpProgressRoot, tpBar, tpBarVert, tpChunk, tpChunkVert };
// Runs 1, 1, 6, 4, 4: the grippers are parts 1 and 2, band 3, chevrons 4 and 5; trBandHotChecked
// gives part 3, state 6.
enum TThemedRebar {
    trRebarDontCare,
    trRebarRoot,
    trGripper,
    trGripperVert,
    trBandNormal,
    trBandHot,
    trBandPressed,
    trBandDisabled,
    trBandChecked,
    trBandHotChecked,
    trChevronNormal,
    trChevronHot,
    trChevronPressed,
    trChevronDisabled,
    trChevronVertNormal,
    trChevronVertHot,
    trChevronVertPressed,
    trChevronVertDisabled
};
// The four arrow directions share part 1 with 16 states, so tsArrowBtnLeftHot gives part 1, state
// 10. Thumbs, tracks and grippers are parts 2–9 of four states each, and the size box is part 10
// with two.
enum TThemedScrollBar {
    tsScrollBarDontCare,
    tsScrollBarRoot,
    tsArrowBtnUpNormal,
    tsArrowBtnUpHot,
    tsArrowBtnUpPressed,
    tsArrowBtnUpDisabled,
    tsArrowBtnDownNormal,
    tsArrowBtnDownHot,
    tsArrowBtnDownPressed,
    tsArrowBtnDownDisabled,
    tsArrowBtnLeftNormal,
    tsArrowBtnLeftHot,
    tsArrowBtnLeftPressed,
    tsArrowBtnLeftDisabled,
    tsArrowBtnRightNormal,
    tsArrowBtnRightHot,
    tsArrowBtnRightPressed,
    tsArrowBtnRightDisabled,
    tsThumbBtnHorzNormal,
    tsThumbBtnHorzHot,
    tsThumbBtnHorzPressed,
    tsThumbBtnHorzDisabled,
    tsThumbBtnVertNormal,
    tsThumbBtnVertHot,
    tsThumbBtnVertPressed,
    tsThumbBtnVertDisabled,
    tsLowerTrackHorzNormal,
    tsLowerTrackHorzHot,
    tsLowerTrackHorzPressed,
    tsLowerTrackHorzDisabled,
    tsUpperTrackHorzNormal,
    tsUpperTrackHorzHot,
    tsUpperTrackHorzPressed,
    tsUpperTrackHorzDisabled,
    tsLowerTrackVertNormal,
    tsLowerTrackVertHot,
    tsLowerTrackVertPressed,
    tsLowerTrackVertDisabled,
    tsUpperTrackVertNormal,
    tsUpperTrackVertHot,
    tsUpperTrackVertPressed,
    tsUpperTrackVertDisabled,
    tsGripperHorzNormal,
    tsGripperHorzHot,
    tsGripperHorzPressed,
    tsGripperHorzDisabled,
    tsGripperVertNormal,
    tsGripperVertHot,
    tsGripperVertPressed,
    tsGripperVertDisabled,
    tsSizeBoxRightAlign,
    tsSizeBoxLeftAlign
};
// Same shape as the page enumeration: four parts of four states.
enum TThemedSpin {
    tsSpinDontCare,
    tsSpinRoot,
    tsUpNormal,
    tsUpHot,
    tsUpPressed,
    tsUpDisabled,
    tsDownNormal,
    tsDownHot,
    tsDownPressed,
    tsDownDisabled,
    tsUpHorzNormal,
    tsUpHorzHot,
    tsUpHorzPressed,
    tsUpHorzDisabled,
    tsDownHorzNormal,
    tsDownHorzHot,
    tsDownHorzPressed,
    tsDownHorzDisabled
};
// Runs 1, 1, 3, 1, 1, 1, 1, 1, 3, 1, 1; tspLogOffButtonsHot gives part 9, state 2.
enum TThemedStartPanel {
    tspStartPanelDontCare,
    tspStartPanelRoot,
    tspUserPane,
    tspMorePrograms,
    tspMoreProgramsArrowNormal,
    tspMoreProgramsArrowHot,
    tspMoreProgramsArrowPressed,
    tspProgList,
    tspProgListSeparator,
    tspPlacesList,
    tspPlacesListSeparator,
    tspLogOff,
    tspLogOffButtonsNormal,
    tspLogOffButtonsHot,
    tspLogOffButtonsPressed,
    tspUserPicture,
    tspPreview
};
// Three stateless parts; tsGripper gives part 3, state 1.
enum TThemedStatus { tsStatusDontCare, tsStatusRoot, tsPane, tsGripperPane, tsGripper };
// Eight item parts of five states each, plain items first then top ones, for example
// ttTopTabItemLeftEdgeSelected gives part 6, state 3; ttPane and ttBody are parts 9 and 10.
enum TThemedTab {
    ttTabDontCare,
    ttTabRoot,
    ttTabItemNormal,
    ttTabItemHot,
    ttTabItemSelected,
    ttTabItemDisabled,
    ttTabItemFocused,
    ttTabItemLeftEdgeNormal,
    ttTabItemLeftEdgeHot,
    ttTabItemLeftEdgeSelected,
    ttTabItemLeftEdgeDisabled,
    ttTabItemLeftEdgeFocused,
    ttTabItemRightEdgeNormal,
    ttTabItemRightEdgeHot,
    ttTabItemRightEdgeSelected,
    ttTabItemRightEdgeDisabled,
    ttTabItemRightEdgeFocused,
    ttTabItemBothEdgeNormal,
    ttTabItemBothEdgeHot,
    ttTabItemBothEdgeSelected,
    ttTabItemBothEdgeDisabled,
    ttTabItemBothEdgeFocused,
    ttTopTabItemNormal,
    ttTopTabItemHot,
    ttTopTabItemSelected,
    ttTopTabItemDisabled,
    ttTopTabItemFocused,
    ttTopTabItemLeftEdgeNormal,
    ttTopTabItemLeftEdgeHot,
    ttTopTabItemLeftEdgeSelected,
    ttTopTabItemLeftEdgeDisabled,
    ttTopTabItemLeftEdgeFocused,
    ttTopTabItemRightEdgeNormal,
    ttTopTabItemRightEdgeHot,
    ttTopTabItemRightEdgeSelected,
    ttTopTabItemRightEdgeDisabled,
    ttTopTabItemRightEdgeFocused,
    ttTopTabItemBothEdgeNormal,
    ttTopTabItemBothEdgeHot,
    ttTopTabItemBothEdgeSelected,
    ttTopTabItemBothEdgeDisabled,
    ttTopTabItemBothEdgeFocused,
    ttPane,
    ttBody
};
// Three stateless parts, 1 to 3.
enum TThemedTaskBand {
    ttbnTaskBandDontCare,
    ttbnTaskBandRoot,
    ttbnGroupCount,
    ttbnFlashButton,
    ttbnFlashButtonGroupMenu
};
// ttkTimeNormal gives part 1, state 1.
enum TThemedTaskBar { ttkTaskBarDontCare, ttkTaskBarRoot, ttkTimeNormal };
// Six parts of six states each; ttbSeparatorVertCheckedHot gives part 6, state 6.
enum TThemedToolBar {
    ttbToolBarDontCare,
    ttbToolBarRoot,
    ttbButtonNormal,
    ttbButtonHot,
    ttbButtonPressed,
    ttbButtonDisabled,
    ttbButtonChecked,
    ttbButtonCheckedHot,
    ttbDropDownButtonNormal,
    ttbDropDownButtonHot,
    ttbDropDownButtonPressed,
    ttbDropDownButtonDisabled,
    ttbDropDownButtonChecked,
    ttbDropDownButtonCheckedHot,
    ttbSplitButtonNormal,
    ttbSplitButtonHot,
    ttbSplitButtonPressed,
    ttbSplitButtonDisabled,
    ttbSplitButtonChecked,
    ttbSplitButtonCheckedHot,
    ttbSplitButtonDropDownNormal,
    ttbSplitButtonDropDownHot,
    ttbSplitButtonDropDownPressed,
    ttbSplitButtonDropDownDisabled,
    ttbSplitButtonDropDownChecked,
    ttbSplitButtonDropDownCheckedHot,
    ttbSeparatorNormal,
    ttbSeparatorHot,
    ttbSeparatorPressed,
    ttbSeparatorDisabled,
    ttbSeparatorChecked,
    ttbSeparatorCheckedHot,
    ttbSeparatorVertNormal,
    ttbSeparatorVertHot,
    ttbSeparatorVertPressed,
    ttbSeparatorVertDisabled,
    ttbSeparatorVertChecked,
    ttbSeparatorVertCheckedHot
};
// Runs 2, 2, 2, 2, 3; tttClosePressed gives part 5, state 3.
enum TThemedToolTip {
    tttToolTipDontCare,
    tttToolTipRoot,
    tttStandardNormal,
    tttStandardLink,
    tttStandardTitleNormal,
    tttStandardTitleLink,
    tttBalloonNormal,
    tttBalloonLink,
    tttBalloonTitleNormal,
    tttBalloonTitleLink,
    tttCloseNormal,
    tttCloseHot,
    tttClosePressed
};
// The two tracks are parts 1–2 and the six thumbs parts 3–8 with five states each
// (ttbrThumbBottomFocused gives part 4, state 4); the tics are parts 9–10.
enum TThemedTrackBar {
    ttbrTrackBarDontCare,
    ttbrTrackBarRoot,
    ttbrTrack,
    ttbrTrackVert,
    ttbrThumbNormal,
    ttbrThumbHot,
    ttbrThumbPressed,
    ttbrThumbFocused,
    ttbrThumbDisabled,
    ttbrThumbBottomNormal,
    ttbrThumbBottomHot,
    ttbrThumbBottomPressed,
    ttbrThumbBottomFocused,
    ttbrThumbBottomDisabled,
    ttbrThumbTopNormal,
    ttbrThumbTopHot,
    ttbrThumbTopPressed,
    ttbrThumbTopFocused,
    ttbrThumbTopDisabled,
    ttbrThumbVertNormal,
    ttbrThumbVertHot,
    ttbrThumbVertPressed,
    ttbrThumbVertFocused,
    ttbrThumbVertDisabled,
    ttbrThumbLeftNormal,
    ttbrThumbLeftHot,
    ttbrThumbLeftPressed,
    ttbrThumbLeftFocused,
    ttbrThumbLeftDisabled,
    ttbrThumbRightNormal,
    ttbrThumbRightHot,
    ttbrThumbRightPressed,
    ttbrThumbRightFocused,
    ttbrThumbRightDisabled,
    ttbrTics,
    ttbrTicsVert
};
// Two stateless parts.
enum TThemedTrayNotify { ttnTrayNotifyDontCare, ttnTrayNotifyRoot, ttnBackground, ttnAnimBackground };
// Runs 5, 2, 1: item states are part 1, the glyph part 2 with closed and opened, the branch part
// 3.
enum TThemedTreeview {
    ttvTreeviewDontCare,
    ttvTreeviewRoot,
    ttvTreeItemNormal,
    ttvTreeItemHot,
    ttvTreeItemSelected,
    ttvTreeItemDisabled,
    ttvTreeItemSelectedNotFocus,
    ttvGlyphClosed,
    ttvGlyphOpened,
    ttvBranch
};
// Captions are parts 1–6 with three states, frames 7–12 with two, buttons and scroll pieces 13–28
// with four (twCloseButtonHot gives part 18, state 2), and the dialog and sizing templates 29–37
// as single members.
enum TThemedWindow {
    twWindowDontCare,
    twWindowRoot,
    twCaptionActive,
    twCaptionInactive,
    twCaptionDisabled,
    twSmallCaptionActive,
    twSmallCaptionInactive,
    twSmallCaptionDisabled,
    twMinCaptionActive,
    twMinCaptionInactive,
    twMinCaptionDisabled,
    twSmallMinCaptionActive,
    twSmallMinCaptionInactive,
    twSmallMinCaptionDisabled,
    twMaxCaptionActive,
    twMaxCaptionInactive,
    twMaxCaptionDisabled,
    twSmallMaxCaptionActive,
    twSmallMaxCaptionInactive,
    twSmallMaxCaptionDisabled,
    twFrameLeftActive,
    twFrameLeftInactive,
    twFrameRightActive,
    twFrameRightInactive,
    twFrameBottomActive,
    twFrameBottomInactive,
    twSmallFrameLeftActive,
    twSmallFrameLeftInactive,
    twSmallFrameRightActive,
    twSmallFrameRightInactive,
    twSmallFrameBottomActive,
    twSmallFrameBottomInactive,
    twSysButtonNormal,
    twSysButtonHot,
    twSysButtonPressed,
    twSysButtonDisabled,
    twMDISysButtonNormal,
    twMDISysButtonHot,
    twMDISysButtonPressed,
    twMDISysButtonDisabled,
    twMinButtonNormal,
    twMinButtonHot,
    twMinButtonPressed,
    twMinButtonDisabled,
    twMDIMinButtonNormal,
    twMDIMinButtonHot,
    twMDIMinButtonPressed,
    twMDIMinButtonDisabled,
    twMaxButtonNormal,
    twMaxButtonHot,
    twMaxButtonPressed,
    twMaxButtonDisabled,
    twCloseButtonNormal,
    twCloseButtonHot,
    twCloseButtonPressed,
    twCloseButtonDisabled,
    twSmallCloseButtonNormal,
    twSmallCloseButtonHot,
    twSmallCloseButtonPressed,
    twSmallCloseButtonDisabled,
    twMDICloseButtonNormal,
    twMDICloseButtonHot,
    twMDICloseButtonPressed,
    twMDICloseButtonDisabled,
    twRestoreButtonNormal,
    twRestoreButtonHot,
    twRestoreButtonPressed,
    twRestoreButtonDisabled,
    twMDIRestoreButtonNormal,
    twMDIRestoreButtonHot,
    twMDIRestoreButtonPressed,
    twMDIRestoreButtonDisabled,
    twHelpButtonNormal,
    twHelpButtonHot,
    twHelpButtonPressed,
    twHelpButtonDisabled,
    twMDIHelpButtonNormal,
    twMDIHelpButtonHot,
    twMDIHelpButtonPressed,
    twMDIHelpButtonDisabled,
    twHorzScrollNormal,
    twHorzScrollHot,
    twHorzScrollPressed,
    twHorzScrollDisabled,
    twHorzThumbNormal,
    twHorzThumbHot,
    twHorzThumbPressed,
    twHorzThumbDisabled,
    twVertScrollNormal,
    twVertScrollHot,
    twVertScrollPressed,
    twVertScrollDisabled,
    twVertThumbNormal,
    twVertThumbHot,
    twVertThumbPressed,
    twVertThumbDisabled,
    twDialog,
    twCaptionSizingTemplate,
    twSmallCaptionSizingTemplate,
    twFrameLeftSizingTemplate,
    twSmallFrameLeftSizingTemplate,
    twFrameRightSizingTemplate,
    twSmallFrameRightSizingTemplate,
    twFrameBottomSizingTemplate,
    twSmallFrameBottomSizingTemplate
};

// Keeps three flags: availability, set once from the library load, and use of themes and control
// theming, refreshed by UpdateThemes. It also keeps a hook on one control's window procedure and a
// lazily filled handle per element.
class TThemeServices : public TObject {
public:
    // Window (may be null) is subclassed to hear WM_THEMECHANGED.
    explicit TThemeServices(HWND Window);
    ~TThemeServices() override;

    // Set only at construction; UpdateThemes leaves it alone.
    bool ThemesAvailable() const { return FThemesAvailable; }
    bool UseThemes() const { return FUseThemes; }
    bool ControlsEnabled() const { return FControlsEnabled; }
    // All three flags must hold.
    bool GetThemesEnabled() const { return FThemesAvailable && FUseThemes && FControlsEnabled; }
    bool ThemesEnabled() const { return GetThemesEnabled(); }

    // The element's theme data, opened on first need; null while themes are off.
    HTHEME GetTheme(TThemedElement Element);

    static TThemedElementDetails GetElementDetails(TThemedButton Detail);
    static TThemedElementDetails GetElementDetails(TThemedClock Detail);
    static TThemedElementDetails GetElementDetails(TThemedComboBox Detail);
    static TThemedElementDetails GetElementDetails(TThemedEdit Detail);
    static TThemedElementDetails GetElementDetails(TThemedExplorerBar Detail);
    static TThemedElementDetails GetElementDetails(TThemedHeader Detail);
    static TThemedElementDetails GetElementDetails(TThemedListview Detail);
    static TThemedElementDetails GetElementDetails(TThemedMenu Detail);
    static TThemedElementDetails GetElementDetails(TThemedPage Detail);
    static TThemedElementDetails GetElementDetails(TThemedProgress Detail);
    static TThemedElementDetails GetElementDetails(TThemedRebar Detail);
    static TThemedElementDetails GetElementDetails(TThemedScrollBar Detail);
    static TThemedElementDetails GetElementDetails(TThemedSpin Detail);
    static TThemedElementDetails GetElementDetails(TThemedStartPanel Detail);
    static TThemedElementDetails GetElementDetails(TThemedStatus Detail);
    static TThemedElementDetails GetElementDetails(TThemedTab Detail);
    static TThemedElementDetails GetElementDetails(TThemedTaskBand Detail);
    static TThemedElementDetails GetElementDetails(TThemedTaskBar Detail);
    static TThemedElementDetails GetElementDetails(TThemedToolBar Detail);
    static TThemedElementDetails GetElementDetails(TThemedToolTip Detail);
    static TThemedElementDetails GetElementDetails(TThemedTrackBar Detail);
    static TThemedElementDetails GetElementDetails(TThemedTrayNotify Detail);
    static TThemedElementDetails GetElementDetails(TThemedTreeview Detail);
    static TThemedElementDetails GetElementDetails(TThemedWindow Detail);

    // Themed drawing; the caller has checked ThemesEnabled.
    void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                     const TRect* ClipRect = nullptr);
    void DrawEdge(HDC DC, const TThemedElementDetails& Details, const TRect& R, UINT Edge, UINT Flags,
                  TRect* ContentRect = nullptr);
    void DrawIcon(HDC DC, const TThemedElementDetails& Details, const TRect& R, TCustomImageList* Images,
                  int Index);
    void DrawText(HDC DC, const TThemedElementDetails& Details, const std::wstring& S, const TRect& R,
                  DWORD Flags, DWORD Flags2);
    // The same with Windows-1251 text.
    void DrawText(HDC DC, const TThemedElementDetails& Details, const std::string& S, const TRect& R,
                  DWORD Flags, DWORD Flags2);
    TRect ContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect);
    bool HasTransparentParts(const TThemedElementDetails& Details);
    // The parent's background under Bounds, unless OnlyIfTransparent and the part has no
    // transparent parts.
    void DrawParentBackground(HWND Window, HDC DC, const TThemedElementDetails* Details,
                              bool OnlyIfTransparent, const TRect* Bounds = nullptr);
    // A system colour through the element's theme; other colours (or no Details) unchanged.
    TColor ColorToRGB(TColor Color, const TThemedElementDetails* Details = nullptr);
    // The themed 2-pixel border of a window with a client edge, drawn on its window context (from
    // its frame's paint); EraseLRCorner fills the square between both scroll bars in the button
    // face. Other windows are left alone.
    void PaintBorder(TWinControl* Control, bool EraseLRCorner);

    // Takes the library's state in again (closing the open theme data first).
    void UpdateThemes();
    // Closes the open theme data (left to the system when the window is gone).
    void UnloadThemeData();
    // Fired after the state is refreshed on WM_THEMECHANGED, which arrives only when a window was
    // hooked.
    TNotifyEvent OnThemeChange;

protected:
    // The base version calls OnThemeChange when it is set.
    virtual void DoOnThemeChange();

private:
    void WindowProc(TMessage& Message);
    bool FThemesAvailable = false;
    bool FUseThemes = false;
    bool FControlsEnabled = false;
    // Passed to OpenThemeData. Together with FSubclassed it decides whether UnloadThemeData closes
    // handles.
    HWND FWindow = nullptr;
    // Non-null while the control's procedure is replaced; cleared on WM_DESTROY.
    TControl* FSubclassed = nullptr;
    std::unique_ptr<TControlGuard> FSubclassAlive;
    // Called after this service's own handling of each message.
    std::function<void(TMessage&)> FOldWindowProc;
    // One slot per element in TThemedElement order; null means not open.
    HTHEME FThemeData[ThemedElementCount] = {};
};

// The program's one service, made on first call with the main form's window (when it has one).
TThemeServices* ThemeServices();
// Frees it; the next ThemeServices() makes a new one (a new library table takes effect so).
void FreeThemeServices();
