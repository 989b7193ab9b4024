// A dialog service for the tests that answers every box at once.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs.h"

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
