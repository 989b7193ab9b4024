// A device editor form that keeps to the work area of its monitor: it opens no larger than that and
// inside it, its controls in a scroll box that shows what the room holds. User-interface layer.
#pragma once

#include "forms.h"

class TPanel;

// A control of type T made on parent at (l, t), w × h: how the device forms lay out their controls.
template <class T> T* Make(TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(parent);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

class TWorkAreaForm : public TForm {
public:
    // The form at width × height, its content panel never smaller than its client at that size.
    TWorkAreaForm(TComponent* AOwner, int width, int height);

    // Fills the form; scrolls the panel where the form has less room than the panel's least size.
    TScrollBox* sbContent;
    // Where the form's controls go: it fills the box, never smaller than its Constraints' minimum.
    TPanel* pnContent;

protected:
    // The form at width × height where the work area of its monitor has room, less the window
    // manager's frame, else as large as the room (the content scrolls), with room for a bar beside
    // the content when it scrolls the other way; about its centre across.
    void FitTo(int width, int height);
    // Fitted before OnShow (the frame is known by then), so that the platform places the form, inside
    // the work area, at the size it shows with.
    void DoShow() override;
};
