// Message boxes as the user meets them: the program's own modal box, which the user closes with a
// key once it shows. A click cannot reach that box's button through the input kit; tests that close a
// box by a click on "ОК" use the stand-in of ui/tests/mainwindow_input.h (TStandInBoxes) instead.
// Test support over the GUI core and the input kit (link testinput).
#pragma once

#include <string>
#include <vector>

#include "dialogs.h"
#include "inputkit.h"
#include "timers.h"

namespace testsupport {

class KeyAnsweredBoxes : public TDialogService {
public:
    KeyAnsweredBoxes() : fOld(SetDialogService(this)) {}
    ~KeyAnsweredBoxes() override { SetDialogService(fOld); }
    KeyAnsweredBoxes(const KeyAnsweredBoxes&) = delete;
    KeyAnsweredBoxes& operator=(const KeyAnsweredBoxes&) = delete;

    // The key that closes each box: Enter presses its default button, Escape cancels it.
    int CloseKey = inputkit::Key::Return;
    // The texts shown, oldest first.
    std::vector<std::string> Shown;

    // A user's left click at a point of c: the button comes up at once, so when the press raises a
    // box, the release comes while the box shows, before the box is closed.
    void Click(TControl* c, int x, int y) {
        fPressed = {c, x, y};
        inputkit::MouseDown(c, x, y);
        Release();
    }

    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) override {
        Shown.push_back(Text);
        TUser user(*this);
        return fOld->MessageBox(Text, Caption, Flags);
    }
    int MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) override {
        Shown.push_back(Msg);
        TUser user(*this);
        return fOld->MessageDlg(Msg, Type, Buttons);
    }
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>&) override { return false; }

private:
    struct TPress {
        TControl* Control = nullptr;
        int X = 0, Y = 0;
    };

    void Release() {
        const TPress p = fPressed;
        fPressed = {};
        if (p.Control)
            inputkit::MouseUp(p.Control, p.X, p.Y);
    }

    // The user, acting from inside the box's modal loop: the mouse button comes up at once, the key
    // is pressed once the box holds the focus.
    class TUser {
    public:
        explicit TUser(KeyAnsweredBoxes& boxes) {
            fTimer.SetInterval(1);
            fTimer.OnTimer = [this, &boxes](TObject*) {
                boxes.Release();
                if (!inputkit::ModalWindowHasFocus())
                    return;
                fTimer.SetEnabled(false);
                inputkit::PressToFocus(boxes.CloseKey);
            };
        }

    private:
        TTimer fTimer{nullptr};
    };

    TDialogService* fOld;
    TPress fPressed;
};

} // namespace testsupport
