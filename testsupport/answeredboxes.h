// Message boxes and file dialogs answered at once, for tests that do not drive the boxes
// themselves. Test support over the GUI core's dialog service (header-only).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs.h"

// Message boxes answered at once as their default button would (OK; a question Yes, or the next
// answer queued in Answers), their texts and titles kept; a file dialog takes the next name queued
// in Files, and is cancelled when none is or the name is empty. What each file dialog asked is kept.
struct TAnsweredBoxes : TDialogService {
    std::vector<std::string> Shown;
    std::vector<std::string> Titles; // of the message boxes, in order
    std::deque<int> Answers;
    std::deque<std::string> Files;
    std::vector<TFileDialogRequest> Asked;
    int MessageBox(const std::string& Text, const std::string& Title, UINT) override {
        Shown.push_back(Text);
        Titles.push_back(Title);
        return IDOK;
    }
    int MessageDlg(const std::string& Msg, TMsgDlgType, TMsgDlgButtons) override {
        Shown.push_back(Msg);
        if (Answers.empty())
            return mrYes;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    bool FileDialog(TFileDialogRequest& request, std::vector<std::string>& files) override {
        Asked.push_back(request);
        if (Files.empty())
            return false;
        const std::string file = Files.front();
        Files.pop_front();
        if (file.empty())
            return false;
        files = {file};
        return true;
    }
};

// TAnsweredBoxes that answer the program's boxes from their making to their end.
struct TInstalledAnsweredBoxes : TAnsweredBoxes {
    TInstalledAnsweredBoxes() : Old(SetDialogService(this)) {}
    ~TInstalledAnsweredBoxes() override { SetDialogService(Old); }
    TInstalledAnsweredBoxes(const TInstalledAnsweredBoxes&) = delete;
    TInstalledAnsweredBoxes& operator=(const TInstalledAnsweredBoxes&) = delete;
    TDialogService* Old;
};
