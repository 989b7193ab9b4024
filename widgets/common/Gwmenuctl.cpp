// The menu controller: hooks menu items as they come and go, measures and paints them.
#include "Gwmenuctl.h"

#include <algorithm>

#include "Gwgrafx.h"
#include "Gwutils.h"
#include "registry.h"
#include "sysinfo.h"
#include "wingdi.h"

namespace {

// An item on the main menu's bar (its parent is the menu's root).
bool IsBarItem(TMenuItem* Item) {
    // Top-level items of a popup menu fail the TMainMenu check, and the root item itself has no
    // parent, so both count as drop-down items.
    TMenuItem* parent = Item->Parent();
    return parent && !parent->Parent() && dynamic_cast<TMainMenu*>(Item->RootMenu());
}

// Null when the item has no root menu or the menu has no image list; measuring and painting then
// fall back to fixed sizes (22 high, a 24-pixel icon strip).
TCustomImageList* ImagesOf(TMenuItem* Item) {
    TMenu* menu = Item->RootMenu();
    return menu ? menu->Images() : nullptr;
}

// A selection gradient from left to right, or the stop colour alone on a display of few colours.
void FillGradient(TCanvas* Canvas, const TRect& R, TGradientDirection Direction, TColor Start, TColor Stop) {
    // The 1 passed last is forwarded to PaintGradient unchanged.
    if (FullColorSupported) {
        PaintGradient(Canvas, R, Direction, Start, Stop, 1);
    } else {
        Canvas->Brush()->SetColor(Stop);
        Canvas->FillRect(R);
    }
}

} // namespace

TGwMenuController::TGwMenuController(TComponent* AOwner) : TComponent(AOwner) {}

// Items are hooked only outside design time, so only then is there anything to unhook. The
// unhooking keeps items from calling lambdas that capture a destroyed controller.
TGwMenuController::~TGwMenuController() {
    if (!ComponentState().Contains(csDesigning))
        CleanupMenuItems();
}

// Accepts property names from older stored forms: it returns true when the name is consumed and
// false to let others try it. A colour value is either an identifier or a number; for example,
// "FrameColor" with "clBtnFace" sets SelectionFrameColor to clBtnFace, and "255" gives
// TColor(255). GradientColorDefault and ThemeAware are swallowed without effect.
bool TGwMenuController::ReadOldProperty(const std::string& Name, const std::string& Value) {
    const auto color = [&](TColor& Field) {
        TColor c;
        Field = IdentToColor(Value, c) ? c : TColor(StrToInt(Value));
    };
    if (Name == "GradientColorDefault" || Name == "ThemeAware")
        return true;
    if (Name == "GradientColorStart")
        color(SelectionColorStart);
    else if (Name == "GradientColorStop")
        color(SelectionColorStop);
    else if (Name == "FrameColor")
        color(SelectionFrameColor);
    else
        return false;
    return true;
}

// Hooking waits until streaming has finished, so every menu item owned by the same owner already
// exists.
void TGwMenuController::Loaded() {
    TComponent::Loaded();
    if (!ComponentState().Contains(csDesigning))
        SetupMenuItems();
}

void TGwMenuController::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (ComponentState().Contains(csDesigning))
        return;
    // Inserts cover items created at run time after loading; SetupMenuItem ignores an item that is
    // already hooked.
    if (Operation == opInsert) {
        if (auto* item = dynamic_cast<TMenuItem*>(AComponent))
            SetupMenuItem(item);
        return;
    }
    // AComponent arrives as a TComponent*, so each hooked item is upcast before the pointer
    // comparison.
    auto it = std::find_if(FMenuItems.begin(), FMenuItems.end(),
                           [&](TMenuItem* Item) { return static_cast<TComponent*>(Item) == AComponent; });
    if (it == FMenuItems.end())
        return;
    // An item being freed is past its own destructor: it is only forgotten, not touched.
    if (AComponent->ComponentState().Contains(csDestroying))
        FMenuItems.erase(it);
    else
        CleanupMenuItem(*it);
}

void TGwMenuController::SetupMenuItems() {
    if (!Owner())
        return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TMenuItem*>(Owner()->Components(i)))
            SetupMenuItem(item);
}

// Uses FMenuItems as the record of which items carry the controller's handlers.
void TGwMenuController::SetupMenuItem(TMenuItem* Item) {
    // An item with its own draw handler is left as it is, and the list check stops Loaded and a
    // later insert notification from hooking the same item twice.
    if (Item->OnAdvancedDrawItem || std::find(FMenuItems.begin(), FMenuItems.end(), Item) != FMenuItems.end())
        return;
    // The lambdas capture this, so the controller has to unhook items (CleanupMenuItem) before it
    // goes away.
    Item->OnAdvancedDrawItem = [this](TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
        PaintMenuItem(static_cast<TMenuItem*>(Sender), ACanvas, ARect, State);
    };
    Item->OnMeasureItem = [this](TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
        MeasureMenuItem(static_cast<TMenuItem*>(Sender), ACanvas, Width, Height);
    };
    // Asks for an opRemove notification when the item is freed, so its pointer leaves FMenuItems
    // before it dangles.
    Item->FreeNotification(this);
    FMenuItems.push_back(Item);
}

void TGwMenuController::CleanupMenuItems() {
    // Each pass erases the entry it cleans, so the loop ends. Taking the back element means
    // nothing has to shift.
    while (!FMenuItems.empty())
        CleanupMenuItem(FMenuItems.back());
}

// Items not in the list are not touched, so handlers the controller never set survive.
void TGwMenuController::CleanupMenuItem(TMenuItem* Item) {
    auto it = std::find(FMenuItems.begin(), FMenuItems.end(), Item);
    if (it == FMenuItems.end())
        return;
    Item->OnAdvancedDrawItem = nullptr;
    Item->OnMeasureItem = nullptr;
    FMenuItems.erase(it);
}

void TGwMenuController::MeasureMenuItem(TMenuItem* Item, TCanvas*, int& Width, int& Height) {
    TCustomImageList* images = ImagesOf(Item);
    // A separator is 3 pixels high. Other items are 6 pixels taller than the images (16-pixel
    // images give 22), or 22 pixels without images.
    if (Item->Caption() == "-")
        Height = 3;
    else
        Height = images ? images->Height() + 6 : 22;
    // Adds 31 to the width the system proposed. Bar items and items with images keep the proposed
    // width.
    if (!IsBarItem(Item) && !images)
        Width += 31;
}

void TGwMenuController::PaintMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect,
                                      TOwnerDrawState State) {
    // True above version 4.0, for example 4.10 or any 5.x. It is used only to grey bar items in an
    // inactive window.
    const bool flatMenus =
        PlatformVersion.Major > 4 || (PlatformVersion.Major == 4 && PlatformVersion.Minor > 0);
    const bool bar = IsBarItem(Item);
    TCustomImageList* images = ImagesOf(Item);

    TColor frame, selStart, selStop, barStart, barStop;
    // The custom style takes the component's own colour properties. Every other style takes its
    // selection frame and gradient, and its icon-strip colours, from the style tables.
    if (GradientColorStyle == gcsCustom) {
        frame = SelectionFrameColor;
        selStart = SelectionColorStart;
        selStop = SelectionColorStop;
        barStart = IconBarColorStart;
        barStop = IconBarColorStop;
    } else {
        const TGwSelectionColors s = GetGradientSelectionColors(GradientColorStyle);
        frame = s.Frame;
        selStart = s.Start;
        selStop = s.Stop;
        GetGradientPanelColors(GradientColorStyle, barStart, barStop);
    }
    TRect iconBar = Rect;
    // With 16-pixel images the strip is 16 + 8 = 24, the same as the width without images.
    // Drop-down text starts right of the strip, while bar text spans the whole rectangle.
    iconBar.Right = Rect.Left + (images ? images->Width() + 8 : 24);
    TRect text = Rect;
    if (!bar)
        text.Left = iconBar.Right;
    Canvas->Font()->SetColor(MenuFontColor);

    const bool selected = State.Contains(odSelected);
    const auto selection = [&](const TRect& R) {
        // DrawBox draws the frame and returns the rectangle inside it, which gets the gradient.
        const TRect inner = DrawBox(Canvas, R, frame);
        FillGradient(Canvas, inner, gdHorizontalEnd, selStart, selStop);
    };
    // Draws the check box inside the icon strip: inset 1 pixel on every side and 2 more on the
    // right, filled darker when selected.
    const auto check = [&] {
        TRect r = iconBar;
        InflateRect(r, -1, -1);
        r.Right -= 2;
        const TRect inner = DrawBox(Canvas, r, frame);
        if (selected) {
            Canvas->Brush()->SetColor(DarkerColor(selStop, 40));
            Canvas->FillRect(inner);
        } else if (FullColorSupported) {
            PaintGradient(Canvas, inner, gdHorizontalEnd, DarkerColor(selStop, 40), selStart, 1);
        } else {
            Canvas->Brush()->SetColor(selStop);
            Canvas->FillRect(inner);
        }
        // An item with an image shows the image (drawn later) in place of the mark, so the glyph
        // is skipped.
        if (images && Item->ImageIndex() != -1)
            return;
        // The mark is drawn by the system into a 16×16 bitmap: a bullet for radio items and a
        // check otherwise. It is centred in the box, and the font colour is restored after
        // drawing.
        TBitmap glyph;
        glyph.SetSize(16, 16);
        TRect g(0, 0, 16, 16);
        DrawFrameControl(glyph.Canvas()->Handle(), &g, DFC_MENU,
                         Item->RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        glyph.SetTransparent(true);
        const TColor font = Canvas->Font()->Color();
        Canvas->Font()->SetColor(clBtnText);
        const TRect at = CenterRect(inner, 16, 16);
        Canvas->Draw(at.Left, at.Top, &glyph);
        Canvas->Font()->SetColor(font);
    };

    // Three cases: a bar item, a selected enabled drop-down item, and everything else, including
    // selected disabled items, which paint as unselected.
    if (bar) {
        if (selected || State.Contains(odHotLight)) {
            TRect r = Rect;
            InflateRect(r, -1, -1);
            selection(r);
        } else {
            // Only the text rectangle is filled, which for bar items is the whole item.
            Canvas->Brush()->SetColor(GwThemesEnabled() ? clMenuBar : clBtnFace);
            Canvas->FillRect(text);
            if (flatMenus && State.Contains(odInactive))
                Canvas->Font()->SetColor(clGrayText);
        }
    } else if (selected && Item->Enabled()) {
        selection(Rect);
        if (Item->Checked())
            check();
    } else {
        FillGradient(Canvas, iconBar, gdVerticalEnd, barStart, barStop);
        if (Item->Checked())
            check();
        Canvas->Brush()->SetColor(MenuColor);
        Canvas->FillRect(text);
    }

    if (!bar) {
        // Text sits 6 pixels right of the strip. An image is drawn only for an index inside [0,
        // Count), 3 pixels in from the strip's corner, greyed when the item is disabled.
        text.Left += 6;
        if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count())
            images->Draw(Canvas, iconBar.Left + 3, iconBar.Top + 3, Item->ImageIndex(), Item->Enabled());
    }
    // The separator line lies one pixel below the top, starting at the shifted text left. The
    // return skips caption and shortcut.
    if (Item->Caption() == "-") {
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(text.Left, text.Top + 1);
        Canvas->LineTo(text.Right, text.Top + 1);
        return;
    }
    // Font style and brush style are restored at the end. The clear brush keeps the text from
    // erasing the gradient under it.
    const TFontStyles style = Canvas->Font()->Style();
    Canvas->Brush()->SetStyle(bsClear);
    if (Item->Default())
        Canvas->Font()->SetStyle(style + TFontStyles{fsBold});
    if (!Item->Enabled())
        Canvas->Font()->SetColor(clGrayText);
    unsigned flags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | (bar ? unsigned(DT_CENTER) : 0u);
    // The prefix is hidden only when the user setting asks for it, the platform checks pass, and
    // the draw state carries odNoAccel.
    if (HideMenuPrefix() && PlatformVersion.Platform == 2 && PlatformVersion.Major > 4 &&
        State.Contains(odNoAccel))
        flags |= DT_HIDEPREFIX;
    TRect r = text;
    Canvas->DrawText(Item->Caption(), r, flags);
    // The shortcut is drawn right-aligned, 10 pixels in from the right edge, only on drop-down
    // items that have one.
    if (!bar && Item->ShortCut() != 0) {
        TRect s = text;
        s.Right -= 10;
        Canvas->DrawText(ShortCutToText(Item->ShortCut()), s, flags | DT_RIGHT);
    }
    Canvas->Font()->SetStyle(style);
    Canvas->Brush()->SetStyle(bsSolid);
}

// Reads the mask from the current user's desktop key on every call. The expected data size is 8
// bytes on Vista or later and 4 before. A missing key, another size or a short read all give
// false, and only a full read with bit 0x20 of the first byte clear gives true.
bool HideMenuPrefix() {
    try {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly("\\Control Panel\\Desktop"))
            return false;
        const int size = RunningAtLeast(WinVista) ? 8 : 4;
        if (reg.GetDataSize("UserPreferencesMask") != size)
            return false;
        unsigned char mask[8] = {};
        return reg.ReadBinaryData("UserPreferencesMask", mask, size) == size && !(mask[0] & 0x20);
    } catch (const ERegistryException&) {
        return false; // a mask of another type: the prefixes show, as with the setting off
    }
}
