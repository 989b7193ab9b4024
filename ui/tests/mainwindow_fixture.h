// The main window as the program makes it, for the window's tests: a settings file and a plug-in
// folder of their own, the dialog service answered by the test's Dialogs, every form freed after; and
// where a control shows on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Devicetypes.h"
#include "Umain.h"
#include "actions.h"
#include "dialogs.h"
#include "tempfolder.h"

// Message boxes answered at once as their default button would (OK, Yes), their texts kept; a file
// dialog takes the next name queued in Files, and is cancelled when none is.
struct TAnsweredBoxes : TDialogService {
    std::vector<std::string> Shown;
    std::deque<std::string> Files;
    int MessageBox(const std::string& Text, const std::string&, UINT) override {
        Shown.push_back(Text);
        return IDOK;
    }
    int MessageDlg(const std::string& Msg, TMsgDlgType, TMsgDlgButtons) override {
        Shown.push_back(Msg);
        return mrYes;
    }
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>& files) override {
        if (Files.empty())
            return false;
        files = {Files.front()};
        Files.pop_front();
        return true;
    }
};

// The control's rectangle on the screen, and its client area's.
inline TRect ScreenBounds(TControl* c) {
    TPoint p = c->Parent()->ClientToScreen(TPoint(c->Left(), c->Top()));
    return TRect(p.x, p.y, p.x + c->Width(), p.y + c->Height());
}
inline TRect ScreenClient(TControl* c) {
    TPoint p = c->ClientToScreen(TPoint(0, 0));
    return TRect(p.x, p.y, p.x + c->ClientWidth(), p.y + c->ClientHeight());
}

template <class Dialogs> class TMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        RegisterAllDevices();
        TMainForm::SettingsPathOverride = dir.File("qbxconf.ini");
        std::filesystem::create_directories(dir.File("plugin"));
        SetPluginFolder(dir.File("plugin/"));
        old = SetDialogService(&dialogs);
        CreateProgramForms();
        m = MainForm;
    }
    void TearDown() override {
        for (int i = Application->ComponentCount() - 1; i >= 0;
             i = std::min(i - 1, Application->ComponentCount() - 1))
            if (auto* f = dynamic_cast<TCustomForm*>(Application->Components(i))) {
                f->BeforeDestruction();
                delete f;
            }
        Application->ProcessMessages();
        SetDialogService(old);
        SetPluginFolder("");
        TMainForm::SettingsPathOverride.clear();
    }

    // The main window shown at the size it first opens with on a desktop (on a smaller screen, as
    // large as the screen lets it be).
    void ShowAtDefaultSize() {
        m->SetBounds(0, 0, 1051, 753);
        m->Show();
    }

    testsupport::TempFolder dir;
    Dialogs dialogs;
    TDialogService* old = nullptr;
    TMainForm* m = nullptr;
};
