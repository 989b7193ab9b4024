// A device editor form that keeps to the work area of its monitor. User-interface layer.
#include "Workareaform.h"

#include <algorithm>

#include "extctrls.h"
#include "sysinfo.h"

TWorkAreaForm::TWorkAreaForm(TComponent* AOwner, int width, int height) : TForm(AOwner) {
    SetBounds(0, 0, width, height);
    sbContent = new TScrollBox(this);
    sbContent->SetParent(this);
    sbContent->SetBorderStyle(bsNone);
    sbContent->SetAlign(alClient);
    pnContent = new TPanel(this);
    pnContent->SetParent(sbContent);
    pnContent->SetBevelOuter(bvNone);
    pnContent->SetCaption("");
    pnContent->SetAlign(alClient);
    pnContent->Constraints().MinWidth = ClientWidth();
    pnContent->Constraints().MinHeight = ClientHeight();
}

void TWorkAreaForm::FitTo(int width, int height) {
    const TPoint room = WorkAreaRoom();
    const TSizeConstraints& least = pnContent->Constraints();
    // What the form has round its client (a menu bar), and the bars' breadth.
    const int outWidth = Width() - ClientWidth(), outHeight = Height() - ClientHeight();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // A bar one way takes room from the other: the form grows by it where the room lets it.
    const bool down = std::min(height, room.y) - outHeight < least.MinHeight;
    if (down)
        width = std::max(width, least.MinWidth + outWidth + barWidth);
    if (std::min(width, room.x) - outWidth - (down ? barWidth : 0) < least.MinWidth)
        height = std::max(height, least.MinHeight + outHeight + barHeight);
    width = std::min(width, room.x);
    height = std::min(height, room.y);
    // The platform keeps the window inside the work area as it shows.
    SetBounds(Left() - (width - Width()) / 2, Top(), width, height);
    // A least size changed under an unchanged form still shows or hides the bars.
    sbContent->Realign();
}

void TWorkAreaForm::DoShow() {
    if (!Parent())
        FitTo(Width(), Height());
    TForm::DoShow();
}
