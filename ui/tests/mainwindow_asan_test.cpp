// The main window under AddressSanitizer and UBSan: made, shown and closed as the program runs it,
// so that no handler of the window runs on a half-destroyed form while it goes; and configurations
// opened one after another, so that the leak checker at the run's end finds any load that left
// something of the one before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Configmanager.h"
#include "Devicetypes.h"
#include "Umain.h"
#include "Uprogram.h"
#include "answeredboxes.h"
#include "dialogs.h"
#include "inifiles.h"
#include "tempfolder.h"

namespace {

TEST(MainWindowLife, OpensAndClosesAsTheProgramDoesWithASettingsFile) {
    testsupport::TempFolder dir;
    const std::string settings = dir.File("qbxconf.ini");
    std::ofstream(settings) << "[DefaultActions]\nCount=3\nid1=A,a.act,1\nid2=nocomma\nid3=C,7\n";
    TMainForm::SettingsPathOverride = settings;
    Application->Initialize();
    RegisterAllDevices();
    CreateProgramForms();
    ASSERT_EQ(MainForm->N5->Count(), 2);

    // The user closes the window once it is up; the program's end takes every form down.
    PostMessage(MainForm->Handle(), WM_CLOSE, 0, 0);
    Application->Run();

    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    TIniFile written(settings);
    EXPECT_EQ(written.ReadString("Window", "WindowState", ""), "0");
    TMainForm::SettingsPathOverride.clear();
}

TEST(MainWindowLife, OpensOneFileAfterAnotherAsTheProgramDoes) {
    testsupport::TempFolder dir;
    TMainForm::SettingsPathOverride = dir.File("qbxconf.ini");
    Application->Initialize();
    RegisterAllDevices();
    TAnsweredBoxes dialogs;
    TDialogService* old = SetDialogService(&dialogs);
    const std::string station = dir.File("station.cdb");
    {
        // An object of every type the add-object menu offers, and channels of their own beside them.
        configmanager c;
        for (const TObjectMenuEntry& entry : ObjectMenu())
            if (entry.Code != 0)
                c.AddObject(entry.Code);
        for (int i = 1; i <= 100; ++i)
            c.NewChannel(static_cast<uint16_t>(20000 + i / 50), static_cast<uint8_t>(1 + i % 50));
        ASSERT_TRUE(c.SaveDatabase(station)) << c.LastError;
    }
    CreateProgramForms();
    MainForm->Show();
    int objects = 0;
    for (int open = 0; open < 3; ++open) {
        dialogs.Files = {station};
        MainForm->mmOpen->Click();
        Application->ProcessMessages();
        objects = int(MainForm->Config->Objects.Count);
    }
    EXPECT_GT(objects, 40);

    PostMessage(MainForm->Handle(), WM_CLOSE, 0, 0);
    Application->Run();
    EXPECT_EQ(MainForm, nullptr);
    SetDialogService(old);
    TMainForm::SettingsPathOverride.clear();
}

} // namespace
