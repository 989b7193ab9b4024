// Every in-place editor of the main window's grids, for every device type of the add-object menu,
// changed as a user changes it (a digit typed, a list moved on by one item, a box ticked, a button
// pressed and its form closed) and left every way a user leaves it: a click on another row, on the
// page's other grid, on the list the rows belong to, on a page tab or on the menu bar; Tab, Enter,
// Escape; the object deleted under it. The program lives on (this walk runs under the sanitizers
// too), each change is stored once or refused with one message, Escape drops a typed change, and
// once the user clicks the list no editor is left open and the rows show what the object holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Configmanager.h"
#include "Devicetypes.h"
#include "Editorkit.h"
#include "Umain.h"
#include "Uprogram.h"
#include "configuration_state.h"
#include "cp1251.h"
#include "inputkit.h"
#include "mainwindow_fixture.h"
#include "menu_types.h"
#include "plugin_files.h"
#include "mainwindow_input.h"
#include "stdctrls.h"
#include "timers.h"

namespace {

using namespace inputkit;

// An editor as the user meets it; GridEdit is the grid's own editor (the new-channel grid's).
enum class TKind { Edit, Combo, Choice, Bits, Button, GridEdit };

const char* KindName(TKind k) {
    switch (k) {
    case TKind::Edit: return "typed edit";
    case TKind::Combo: return "typed combo";
    case TKind::Choice: return "choice list";
    case TKind::Bits: return "bit box";
    case TKind::Button: return "button";
    case TKind::GridEdit: return "grid edit";
    }
    return "";
}

bool Typed(TKind k) { return k == TKind::Edit || k == TKind::Combo || k == TKind::GridEdit; }

// The kind of an editor the kit built; false for none.
bool KindOf(TControl* editor, TKind& kind) {
    if (auto* combo = dynamic_cast<TComboBox*>(editor))
        kind = combo->Style() == csDropDownList ? TKind::Choice : TKind::Combo;
    else if (dynamic_cast<TEdit*>(editor))
        kind = TKind::Edit;
    else if (dynamic_cast<::TButton*>(editor))
        kind = TKind::Button;
    else if (dynamic_cast<TPanel*>(editor))
        kind = TKind::Bits;
    else
        return false;
    return true;
}

enum class TLeave { OtherRow, OtherGrid, List, PageTab, Menu, Tab, Enter, Escape, DeleteObject };
constexpr TLeave kLeaves[] = {TLeave::OtherRow, TLeave::OtherGrid, TLeave::List,
                              TLeave::PageTab,  TLeave::Menu,      TLeave::Tab,
                              TLeave::Enter,    TLeave::Escape,    TLeave::DeleteObject};

const char* LeaveName(TLeave l) {
    switch (l) {
    case TLeave::OtherRow: return "a click on another row";
    case TLeave::OtherGrid: return "a click on the other grid";
    case TLeave::List: return "a click on the list";
    case TLeave::PageTab: return "a click on a page tab";
    case TLeave::Menu: return "a click on the menu bar";
    case TLeave::Tab: return "Tab";
    case TLeave::Enter: return "Enter";
    case TLeave::Escape: return "Escape";
    case TLeave::DeleteObject: return "the object deleted";
    }
    return "";
}

using TGridOf = TGwStringGrid* TMainForm::*;

// What the rows of a grid belong to: the selected object, the selected channel, or nothing (the
// new-channel grid).
enum class TSource { Object, Channel, ExpressChannel, None };

// A grid that edits in place, its page's other grid, and whose rows it shows.
struct TPlace {
    const char* name;
    TGridOf grid;
    TGridOf partner;
    TSource source;
    bool setpoints; // a channel's set points, not its main rows
};

const TPlace kPlaces[] = {
    {"object properties", &TMainForm::gwsgObjectProperty, &TMainForm::gwsgObjectCommand, TSource::Object,
     false},
    {"poll commands", &TMainForm::gwsgObjectCommand, &TMainForm::gwsgObjectProperty, TSource::Object, false},
    {"channel", &TMainForm::gwsgMainParamProperties, &TMainForm::gwsgSpecParamProperties, TSource::Channel,
     false},
    {"set points", &TMainForm::gwsgSpecParamProperties, &TMainForm::gwsgMainParamProperties, TSource::Channel,
     true},
    {"Express channel", &TMainForm::gwsgMainParamPropertiesExpress,
     &TMainForm::gwsgSpecParamPropertiesExpress, TSource::ExpressChannel, false},
    {"Express set points", &TMainForm::gwsgSpecParamPropertiesExpress,
     &TMainForm::gwsgMainParamPropertiesExpress, TSource::ExpressChannel, true},
    {"new channel", &TMainForm::gwsgNewParamProperty, &TMainForm::gwsgParamList, TSource::None, false},
};

// One editor to walk: a row of a place, of a channel (its place among the object's signal channels).
struct TStep {
    const TPlace* place;
    int row;
    int channel;
    TKind kind;
    std::string label;
};

constexpr uint16_t kBoundType = 1;

class EditorLeaveFixture : public TMainWindowTest<TStandInBoxes> {
protected:
    virtual TMenuType Type() const = 0;

    void SetUp() override {
        TMainWindowTest::SetUp();
        WritePluginFiles(dir.File("plugin"));
        ShowAtDefaultSize();
        ProcessEvents();
        dialogs.Close = TBoxClose::Enter;
        // The program's kit, each store of an editor counted.
        TEditorKit kit = SetEditorKit({});
        TEditorKit counting = kit;
        counting.Build = [this, build = kit.Build](TWinControl* host, TEditorDef def,
                                                   TNotifyEvent exitEvent) {
            if (def.Apply)
                def.Apply = [this, apply = std::move(def.Apply)](TObject* s) {
                    ++applies;
                    apply(s);
                };
            return build(host, std::move(def), std::move(exitEvent));
        };
        SetEditorKit(counting);
        // The form a button opens (the program's own, not a message box) is closed as soon as it
        // shows, as the window manager's close does.
        closer = std::make_unique<TTimer>(nullptr);
        closer->SetInterval(1);
        closer->OnTimer = [](TObject*) {
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (TCustomForm* f = Screen->Forms(i); f->Modal() && f->Owner() == Application)
                    PostMessage(f->Handle(), WM_CLOSE, 0, 0);
        };
        for (ELEM* e = m->Config->Channels.Oldest; e; e = e->Newer)
            baseline.insert(e);
        MakeObject();
    }

    // The object of the type under walk, set up as a user sets one up (a count at 0 made 1, so that
    // its channels exist), its signal channels bound so that the channel page lists them, and
    // selected in the object list.
    void MakeObject() {
        object = m->Config->AddObject(Type().code);
        ASSERT_NE(object, nullptr);
        m->RefreshAllViews(m);
        SelectObject();
        TGwStringGrid* g = m->gwsgObjectProperty;
        for (int r = 0; r < g->RowCount(); ++r) {
            if (g->Cells(1, r) != "0" || Kind(kPlaces[0], r, -1) != TKind::Edit)
                continue;
            ClickCell(g, 1, r);
            PressToFocus('A', Ctrl);
            TypeToFocus("1");
            PressToFocus(Key::Return);
            ClickList(kPlaces[0]);
        }
        channels.clear();
        ELEMList signals;
        object->ListSignalParams(&signals, true);
        while (ELEM* e = signals.Oldest) {
            if (channels.size() < 255) {
                channels.push_back(static_cast<TParamItemP*>(e)->Item);
                object->BindParam(kBoundType, static_cast<uint8_t>(channels.size()), channels.back());
                EXPECT_EQ(channels.back()->ChannelType, kBoundType) << Cp1251ToUtf8(channels.back()->Name);
            }
            signals.Remove(e);
            delete e;
        }
        m->RefreshAllViews(m);
        SelectObject();
        dialogs.Shown.clear();
        applies = 0;
    }

    void SelectObject() {
        ShowPageOf(m->gwlbObjectList);
        ClickLine(m->gwlbObjectList, 0);
        ASSERT_EQ(m->SelectedObject(m->gwlbObjectList), object);
    }

    // The editor the object builds for a row of a place, made apart and freed; its kind, or the
    // grid's own for a grid without the object's editors.
    TKind Kind(const TPlace& place, int row, int channel) {
        if (place.source == TSource::None)
            return TKind::GridEdit;
        TPanel scratch(m);
        scratch.SetParent(m);
        scratch.SetVisible(false);
        TParamItem* p = channel >= 0 ? channels[size_t(channel)] : nullptr;
        TWinControl* editor = nullptr;
        if (place.grid == &TMainForm::gwsgObjectProperty)
            editor = object->CreatePropertyEditor(row, &scratch, nullptr, nullptr);
        else if (place.grid == &TMainForm::gwsgObjectCommand)
            editor = object->CreateCommandModeEditor(row, &scratch, nullptr, nullptr);
        else if (place.setpoints)
            editor = object->CreateSetpointEditor(p, row, &scratch, nullptr, nullptr);
        else
            editor = CreateChannelPropertyEditor(p, row, &scratch, nullptr, nullptr);
        TKind kind = TKind::GridEdit;
        const bool made = KindOf(editor, kind);
        delete editor;
        return made ? kind : TKind::GridEdit;
    }

    // Every editor of the object, place by place: each row of its own grids, and of the channel
    // grids each row and set point whose name and kind no channel before offered.
    std::vector<TStep> Steps() {
        std::vector<TStep> steps;
        std::set<std::pair<std::string, TKind>> seen;
        for (const TPlace& place : kPlaces) {
            TStringList names;
            switch (place.source) {
            case TSource::Object:
                if (place.grid == &TMainForm::gwsgObjectProperty)
                    object->GetPropertyNames(&names);
                else
                    object->GetPollCommandNames(&names);
                for (int r = 0; r < names.Count(); ++r)
                    if (TKind k = Kind(place, r, -1); k != TKind::GridEdit)
                        steps.push_back({&place, r, -1, k, names[r]});
                break;
            case TSource::Channel:
            case TSource::ExpressChannel:
                for (int c = 0; c < int(channels.size()); ++c) {
                    names.Clear();
                    if (place.setpoints)
                        object->ListSetpoints(&names, channels[size_t(c)]);
                    else
                        for (int r = 0; r < m->gwsgMainParamProperties->RowCount(); ++r)
                            names.Add(m->gwsgMainParamProperties->Cells(0, r));
                    for (int r = 0; r < names.Count(); ++r) {
                        const TKind k = Kind(place, r, c);
                        if (k != TKind::GridEdit && seen.insert({place.name + names[r], k}).second)
                            steps.push_back({&place, r, c, k, names[r] + " of " + channels[size_t(c)]->Name});
                    }
                }
                break;
            case TSource::None:
                for (int r = 0; r < (m->*place.grid)->RowCount(); ++r)
                    steps.push_back({&place, r, -1, TKind::GridEdit, (m->*place.grid)->Cells(0, r)});
                break;
            }
        }
        return steps;
    }

    // Shows what the place's rows belong to: the object, the channel, or the new-channel page.
    void ClickList(const TPlace& place, int channel = -1) {
        switch (place.source) {
        case TSource::Object:
            ShowPageOf(m->gwlbObjectList);
            ClickLine(m->gwlbObjectList, 0);
            break;
        case TSource::Channel:
        case TSource::None: {
            ShowPageOf(m->gwsgParamList);
            int row = 1;
            for (int r = 1; r < m->gwsgParamList->RowCount(); ++r)
                if (channel >= 0 && m->ChannelOfRow(r) == channels[size_t(channel)])
                    row = r;
            ClickCell(m->gwsgParamList, 1, row);
            break;
        }
        case TSource::ExpressChannel:
            ShowPageOf(m->gwctObjectList);
            ClickNodeOf(m->gwctObjectList, channel >= 0 ? channels[size_t(channel)] : nullptr);
            break;
        }
        ProcessEvents();
    }

    // The user's change: a digit typed at the end, the list moved on by one item (back where it is
    // at its end), the first box ticked, the button pressed (its form closed by the window manager).
    // False when the editor offers no change (a list of one item).
    bool Change(TWinControl* editor, TKind kind) {
        switch (kind) {
        case TKind::Edit:
        case TKind::Combo:
        case TKind::GridEdit:
            PressToFocus(Key::End);
            TypeToFocus("1");
            return true;
        case TKind::Choice: {
            auto* combo = static_cast<TComboBox*>(editor);
            const int n = combo->Items()->Count();
            if (n < 2)
                return false;
            PressToFocus(combo->ItemIndex() + 1 < n ? Key::Down : Key::Up);
            return true;
        }
        case TKind::Bits: {
            auto* box = static_cast<TWinControl*>(editor)->Controls(0);
            Click(box, box->Width() / 2, box->Height() / 2);
            return true;
        }
        case TKind::Button: Click(editor, editor->Width() / 2, editor->Height() / 2); return true;
        }
        return false;
    }

    // The click on the tab of another page of the window, then back to the page of `grid`.
    void ClickAnotherPage(TGwStringGrid* grid) {
        TGwPageControl* pages = m->pcMain;
        const int other =
            pages->ActivePage() == m->tsProgramm ? m->TabSheet1->TabIndex() : m->tsProgramm->TabIndex();
        TRect r = pages->TabRect(other);
        Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ProcessEvents();
        ShowPageOf(grid);
    }

    void Leave(const TStep& s, TLeave leave) {
        TGwStringGrid* g = m->*s.place->grid;
        switch (leave) {
        case TLeave::OtherRow:
            if (g->RowCount() > 1)
                ClickCell(g, 1, (s.row + 1) % g->RowCount());
            else
                ClickCell(g, 0, s.row);
            break;
        case TLeave::OtherGrid: ClickCell(m->*s.place->partner, 1, 1); break;
        case TLeave::List: ClickList(*s.place, s.channel); break;
        case TLeave::PageTab: ClickAnotherPage(g); break;
        case TLeave::Menu:
            ChooseInNextMenu("");
            ClickMenuBar(m, "&Файл");
            break;
        case TLeave::Tab: PressToFocus(Key::Tab); break;
        case TLeave::Enter: PressToFocus(Key::Return); break;
        case TLeave::Escape: PressToFocus(Key::Escape); break;
        case TLeave::DeleteObject:
            ChooseInNextMenu("Удалить Объект");
            ClickMenuBar(m, "Объекты");
            break;
        }
        ProcessEvents();
    }

    // After the list is clicked, no grid holds an editor and the object's rows show what it holds.
    void ExpectClosedAndShown(const std::string& what) {
        for (const TPlace& place : kPlaces)
            for (int i = 0; i < (m->*place.grid)->ControlCount(); ++i) {
                auto* host = dynamic_cast<TWinControl*>((m->*place.grid)->Controls(i));
                EXPECT_FALSE(host && host->Visible() && host->ControlCount() > 0)
                    << what << ": an editor left open in " << place.name;
            }
        TStringList rows;
        object->GetPropertyNames(&rows);
        for (int r = 0; r < rows.Count(); ++r) {
            std::string text;
            object->GetPropertyText(r, text);
            EXPECT_EQ(m->gwsgObjectProperty->Cells(1, r), text) << what << ": row " << Cp1251ToUtf8(rows[r]);
        }
    }

    // One edit of the step's editor, changed and left as `leave` says, and judged.
    void WalkOne(const TStep& s, TLeave leave) {
        const std::string what = std::string(Type().tag) + " | " + s.place->name + " | \"" +
                                 Cp1251ToUtf8(s.label) + "\" | " + KindName(s.kind) + " | " +
                                 LeaveName(leave);
        TGwStringGrid* g = m->*s.place->grid;
        ClickList(*s.place, s.channel);
        ShowPageOf(g);
        ClickCell(g, 1, s.row);
        TWinControl* editor = s.kind == TKind::GridEdit ? g->InplaceEditor() : FocusedEditorAt(g, s.row);
        ASSERT_TRUE(editor && (s.kind != TKind::GridEdit || editor->Focused()))
            << what << ": the click opened no editor";
        const std::string opening = g->Cells(1, s.row);
        const std::vector<std::string> before = ConfigurationState(*m->Config);
        dialogs.Shown.clear();
        applies = 0;
        const bool changed = Change(editor, s.kind);
        const std::string typed = s.kind == TKind::GridEdit ? editor->Text() : std::string();
        Leave(s, leave);
        if (leave == TLeave::DeleteObject) {
            EXPECT_EQ(m->Config->Objects.Oldest, nullptr) << what;
            // The menu's opening ends a typed edit first, which may refuse it.
            EXPECT_LE(dialogs.Shown.size(), 1u) << what;
            // Channels the object leaves behind become the concentrator's own: gone too, so that the
            // next object's channels take the same places.
            for (ELEM* e = m->Config->Channels.Oldest; e;) {
                ELEM* next = e->Newer;
                if (!baseline.count(e)) {
                    m->Config->Channels.Remove(e);
                    delete e;
                }
                e = next;
            }
            MakeObject();
            return;
        }
        // The user then clicks the list: whatever the leave left open ends here, and counts.
        ClickList(*s.place, s.channel);
        const std::vector<std::string> after = ConfigurationState(*m->Config);
        ASSERT_LE(dialogs.Shown.size(), 1u) << what;
        if (!dialogs.Shown.empty()) {
            EXPECT_EQ(after, before) << what << ": refused, yet" << Difference(before, after);
        } else if (s.kind == TKind::GridEdit) {
            EXPECT_EQ(g->Cells(1, s.row), leave == TLeave::Escape ? opening : typed) << what;
            EXPECT_EQ(after, before) << what;
        } else if (leave == TLeave::Escape && Typed(s.kind)) {
            EXPECT_EQ(applies, 0) << what << ": Escape left the typed change to be stored";
            EXPECT_EQ(after, before) << what << Difference(before, after);
        } else {
            // Enter presses a focused button once more.
            const int pressed = s.kind == TKind::Button && leave == TLeave::Enter ? 1 : 0;
            EXPECT_EQ(applies, (changed ? 1 : 0) + pressed) << what << ": stores";
            // The row shows what the configuration holds: a new text is a stored change, the same text
            // (a value at its limit, a value the channel does not keep) leaves it as it was. The first
            // row of the poll commands only picks the command the rows below show.
            const std::string shown = g->Cells(1, s.row);
            if (s.place->grid == &TMainForm::gwsgObjectCommand && s.row == 0) {
                EXPECT_EQ(after, before) << what << Difference(before, after);
            } else if (shown != opening) {
                EXPECT_NE(after, before) << what << ": the row shows \"" << Cp1251ToUtf8(shown)
                                         << "\", yet the configuration is as it was";
            } else {
                EXPECT_EQ(after, before) << what << ": the row still shows \"" << Cp1251ToUtf8(shown)
                                         << "\", yet" << Difference(before, after);
            }
        }
        ExpectClosedAndShown(what);
    }

    void Walk() {
        const std::vector<TStep> steps = Steps();
        ASSERT_FALSE(steps.empty());
        // The first editor of each place and kind is left every way; the others one way each, in turn.
        std::map<std::pair<std::string, TKind>, size_t> turn;
        for (const TStep& s : steps) {
            size_t& n = turn[{s.place->name, s.kind}];
            if (n++ == 0) {
                for (TLeave leave : kLeaves)
                    WalkOne(s, leave);
            } else {
                WalkOne(s, kLeaves[n % std::size(kLeaves)]);
            }
            if (HasFatalFailure())
                return;
        }
    }

    TObjectItem* object = nullptr;
    std::vector<TParamItem*> channels;
    std::unique_ptr<TTimer> closer;
    std::set<ELEM*> baseline; // the channels of a configuration without objects
    int applies = 0;
};

class EditorLeave : public EditorLeaveFixture, public ::testing::WithParamInterface<TMenuType> {
    TMenuType Type() const override { return GetParam(); }
};

TEST_P(EditorLeave, EveryEditorChangedAndLeftEveryWayStoresOnceOrIsRefusedOnce) { Walk(); }

// A type whose object has rows, poll commands, channels and set points, all with editors.
class EditorLeaveGrids : public EditorLeaveFixture {
    TMenuType Type() const override {
        for (const TMenuType& t : MenuTypes())
            if (std::string(t.tag) == "UKPM")
                return t;
        return {};
    }
};

// The walk's places are every grid of the window that edits in place: each other grid, every row
// clicked, opens no editor of its own nor of an object's.
TEST_F(EditorLeaveGrids, EveryGridThatEditsInPlaceIsWalked) {
    ClickList(kPlaces[2], 0);
    ClickList(kPlaces[4], 0);
    for (int i = 0; i < m->ComponentCount(); ++i) {
        auto* g = dynamic_cast<TGwStringGrid*>(m->Components(i));
        if (!g || std::any_of(std::begin(kPlaces), std::end(kPlaces),
                              [&](const TPlace& p) { return m->*p.grid == g; }))
            continue;
        EXPECT_FALSE(g->Options().Contains(goEditing)) << "grid " << i;
        ShowPageOf(g);
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
            ClickCell(g, g->ColCount() - 1, r);
            for (int k = 0; k < g->ControlCount(); ++k) {
                auto* host = dynamic_cast<TWinControl*>(g->Controls(k));
                EXPECT_FALSE(host && host->Visible() && host->ControlCount() > 0)
                    << "grid " << i << " row " << r;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, EditorLeave, ::testing::ValuesIn(MenuTypes()),
                         [](const ::testing::TestParamInfo<TMenuType>& info) {
                             return std::string(info.param.tag);
                         });

} // namespace
