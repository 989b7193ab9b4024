// The main window as the program makes it, for the window's tests: a settings file and a plug-in
// folder of their own, the dialog service answered by the test's Dialogs, every form freed after; and
// where a control shows on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Devicetypes.h"
#include "Umain.h"
#include "Uprogram.h"
#include "actions.h"
#include "answeredboxes.h"
#include "dialogs.h"
#include "tempfolder.h"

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
