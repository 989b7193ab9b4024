// What the terminals do with channels: bindings through the index tables across a save and a load,
// exclusive adoption, widening of stored tables, refused bindings, two-phase destruction, edits.
#include <filesystem>

#include "Relayobjects.h"
#include "editorhost.h"
#include "forms.h"
#include "relayfixture.h"
#include "stdctrls.h"

using namespace relaytest;

namespace {

// Position, in the object's parameter list, of the settings channel that has the given role.
int Index(TDeviceEngine* o, dev::Role role) { return o->IndexOf(o->Setting(role)); }

// Where signal i is recorded.
dev::Address Entry(TDeviceEngine* o, int i) {
    // EntryOf yields the parameter position of the table and the byte offset in it. If the lookup
    // fails, a test failure tagged with i is recorded, and the entry at table 0, offset 0 is read
    // anyway.
    int table = 0, offset = 0;
    EXPECT_TRUE(o->EntryOf(i, table, offset)) << i;
    return dev::GetEntry(o->Param(table), offset);
}

class RelayBehaviour : public RelayTest, public ::testing::WithParamInterface<TRelayClass> {
protected:
    // Definition of the terminal class the current test instance runs against.
    const dev::TDeviceDef& def = *GetParam().Def;
    // Signals bound by the round trip: the first, one past the first table, the last.
    std::vector<int> Bound() const { return {0, 21, def.SignalCount - 1}; }
};

// Its tests type into real editors.
class RelayAddressTyped : public testsupport::WithApplication<RelayBehaviour> {};

TEST_P(RelayBehaviour, BindingsAndSettingsSurviveSaveAndLoad) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    // Row 2 is the address and row 3 the speed. Row 4, the password, exists only when the class
    // has a password setting.
    o->ApplyPropertyValue(2, "7");
    o->ApplyPropertyValue(3, "9600");
    const bool password = o->Setting(dev::Role::Password) != nullptr;
    if (password)
        o->ApplyPropertyValue(4, "4660");
    std::vector<TParamItem*> bound;
    // Signal k of Bound() is bound at type 3000 + k, index 1, so every bound signal has its own
    // address.
    for (size_t k = 0; k < Bound().size(); ++k) {
        TParamItem* p = o->Param(Bound()[k]);
        o->BindParam(static_cast<uint16_t>(3000 + k), 1, p);
        bound.push_back(p);
    }
    const size_t channels = Channels().size();
    SaveAndReload();

    // After reloading, the object is found again by its class tag and must be the only one.
    std::vector<TDeviceEngine*> all = Objects(def.Tag());
    ASSERT_EQ(all.size(), 1u);
    o = all[0];
    EXPECT_EQ(Channels().size(), channels);
    EXPECT_EQ(RowText(o, 2), "7");
    EXPECT_EQ(RowText(o, 3), "9600");
    if (password) {
        EXPECT_EQ(RowText(o, 4), "4660");
    }
    // Each bound signal must keep its address and owner and be recorded in its index entry.
    // Exactly one channel may exist at each address, so the reload adopted the stored channels
    // rather than adding copies.
    for (size_t k = 0; k < Bound().size(); ++k) {
        const int i = Bound()[k];
        TParamItem* p = o->Param(i);
        EXPECT_EQ(p->ChannelType, 3000 + k) << i;
        EXPECT_EQ(p->ChannelIndex, 1) << i;
        EXPECT_EQ(p->Owner, o);
        EXPECT_EQ(Entry(o, i), (dev::Address{static_cast<uint16_t>(3000 + k), 1}));
        EXPECT_EQ(CountAddress(static_cast<uint16_t>(3000 + k), 1), 1);
    }
    // Signal 1 was never bound and stays so. No problem is reported during the round trip.
    EXPECT_TRUE(dev::IsUnbound(o->Param(1)));
    for (int i = 0; i < o->ParamCount(); ++i)
        EXPECT_EQ(o->Param(i)->Owner, o);
    EXPECT_TRUE(messages.empty());
}

TEST_P(RelayBehaviour, BindingRefusedWhereAnotherChannelHoldsTheAddress) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    // The second binding names an address already held, so it is refused. Signal 1 stays unbound
    // with an empty entry, and one message names "4000:2".
    o->BindParam(4000, 2, o->Param(0));
    o->BindParam(4000, 2, o->Param(1));
    EXPECT_TRUE(dev::IsUnbound(o->Param(1)));
    EXPECT_TRUE(Entry(o, 1).Empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("4000:2"), std::string::npos);
    // A settings channel holds its address as well.
    TParamItem* address = o->Setting(dev::Role::Address);
    o->BindParam(address->ChannelType, address->ChannelIndex, o->Param(1));
    EXPECT_TRUE(dev::IsUnbound(o->Param(1)));
    EXPECT_EQ(messages.size(), 2u);
    // Rebinding a channel at its own address, and unbinding, are no conflicts.
    o->BindParam(4000, 2, o->Param(0));
    o->BindParam(0, 0, o->Param(0));
    // Binding to 0:0 unbinds signal 0 and clears its index entry.
    EXPECT_TRUE(Entry(o, 0).Empty());
    EXPECT_EQ(messages.size(), 2u);
}

TEST_P(RelayBehaviour, OnlySignalsAreBound) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    // Positions from SignalCount onward are settings and tables. BindParam leaves their addresses
    // unchanged, and EntryOf finds no entry for them.
    for (int i = def.SignalCount; i < o->ParamCount(); ++i) {
        TParamItem* p = o->Param(i);
        const dev::Address before = dev::AddressOf(p);
        o->BindParam(4100, 3, p);
        EXPECT_EQ(dev::AddressOf(p), before) << i;
    }
    for (int i = def.SignalCount; i < o->ParamCount(); ++i) {
        int table = 0, offset = 0;
        EXPECT_FALSE(o->EntryOf(i, table, offset)) << i;
    }
    ELEMList list;
    // The list gets exactly one element per signal. The loop then empties it, deleting each
    // element it removes.
    o->ListSignalParams(&list, true);
    EXPECT_EQ(list.Count, def.SignalCount);
    while (ELEM* e = list.Newest) {
        list.Remove(e);
        delete e;
    }
}

TEST_P(RelayBehaviour, ExclusiveAdoptionAndWidening) {
    TDeviceEngine* a = Add(def);
    TDeviceEngine* b = Add(def);
    ASSERT_TRUE(a && b);
    // Signal 0 of a legitimately holds 4200:1. The entries below claim the same channel for a's
    // signal 1 and b's signal 0.
    a->BindParam(4200, 1, a->Param(0));
    // A damaged file: two entries of one object and one of another name the same channel.
    int table = 0, offset = 0;
    ASSERT_TRUE(a->EntryOf(1, table, offset));
    dev::SetEntry(a->Param(table), offset, {4200, 1});
    ASSERT_TRUE(b->EntryOf(0, table, offset));
    dev::SetEntry(b->Param(table), offset, {4200, 1});
    // The last table of b stored one entry wide.
    const int last = b->ParamCount() - 1 - (b->Setting(dev::Role::Password) ? 1 : 0);
    const uint16_t fullBits = b->Param(last)->BitWidth();
    // 24 bits leaves room for a single 3-byte entry.
    b->Param(last)->SetBitWidth(24);
    SaveAndReload();

    std::vector<TDeviceEngine*> all = Objects(def.Tag());
    ASSERT_EQ(all.size(), 2u);
    a = all[0];
    b = all[1];
    // Only a's signal 0 keeps the channel. The other two claimants adopt nothing, and the channel
    // list still has one channel at 4200:1.
    EXPECT_EQ(a->Param(0)->ChannelType, 4200);
    EXPECT_TRUE(dev::IsUnbound(a->Param(1)));
    EXPECT_TRUE(dev::IsUnbound(b->Param(0)));
    EXPECT_EQ(CountAddress(4200, 1), 1);
    // Reloading restores the shortened table to its full width.
    EXPECT_EQ(b->Param(last)->BitWidth(), fullBits);
    // The widened table records its last signal, and keeps it through the next round.
    b->BindParam(4300, 1, b->Param(def.SignalCount - 1));
    SaveAndReload();
    // Objects of one tag come back in the order they were added, so b is the second.
    b = Objects(def.Tag())[1];
    EXPECT_EQ(b->Param(def.SignalCount - 1)->ChannelType, 4300);
}

TEST_P(RelayBehaviour, DestructionRebindsWhileEveryParameterLives) {
    TDeviceEngine* o = nullptr;
    int rebinds = 0, alive = 0;
    // Set before the object is built: the list copies its hooks into every channel it takes.
    cm->Channels.OnRebind = [&](ELEM* e) {
        auto* p = static_cast<TParamItem*>(e);
        ++rebinds;
        o->BindParam(0, 0, p);
        for (int i = 0; i < o->ParamCount(); ++i)
            alive += o->Param(i) && !o->GetParamDescription(o->Param(i)).empty() ? 1 : 0;
    };
    o = Add(def);
    ASSERT_NE(o, nullptr);
    o->BindParam(4400, 1, o->Param(0));
    o->BindParam(4400, 2, o->Param(def.SignalCount - 1));
    cm->DeleteObject(o);
    // There is one hook call per parameter. The counts summed over all calls must come to
    // ParamCount × SignalCount.
    EXPECT_EQ(rebinds, def.ParamCount());
    EXPECT_EQ(alive, def.ParamCount() * def.SignalCount);
    // Only the built-in channels remain: every channel of the deleted object has left the list.
    EXPECT_EQ(Channels().size(), static_cast<size_t>(kBuiltInChannelCount));
}

TEST_P(RelayBehaviour, TypedNumbersOutsideTheirFieldChangeNothing) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    TParamItem* address = o->Setting(dev::Role::Address);
    // Each of these texts is refused both as row 2 and as the address channel's value, leaving the
    // row at "0" and byte 0 at 0.
    for (const char* text : {"256", "-1", "abc", "", "1e3"}) {
        o->ApplyPropertyValue(2, text);
        EXPECT_EQ(RowText(o, 2), "0") << text;
        EXPECT_FALSE(o->SetParamValueText(address, text));
        EXPECT_EQ(address->Value[0], 0) << text;
    }
    // Spaces around a number are trimmed, and 255, the top of a byte, is accepted.
    o->ApplyPropertyValue(2, " 255 ");
    EXPECT_EQ(RowText(o, 2), "255");
    // SetParamValueText returns false here even though 12 is stored, so only the row text shows
    // what was accepted.
    EXPECT_FALSE(o->SetParamValueText(address, "12"));
    EXPECT_EQ(RowText(o, 2), "12");
    // An empty speed text leaves row 3 reading 19200, the speed a new object shows.
    o->ApplyPropertyValue(3, "");
    EXPECT_EQ(RowText(o, 3), "19200");
    if (o->Setting(dev::Role::Password)) {
        // The password is 16 bits: 65536 is refused and leaves "0", while 65535 is stored.
        o->ApplyPropertyValue(4, "65536");
        EXPECT_EQ(RowText(o, 4), "0");
        o->ApplyPropertyValue(4, "65535");
        EXPECT_EQ(RowText(o, 4), "65535");
    } else {
        // Without a password setting, asking for row 4 leaves the text untouched.
        std::string untouched = "x";
        o->GetPropertyText(4, untouched);
        EXPECT_EQ(untouched, "x");
    }
}

// The address typed key by key as its channel's value, the edit ended: a number of the byte is
// stored; one past it, or a text that is no number, is refused with one message, and the address and
// the speed stay.
TEST_P(RelayAddressTyped, IsStoredOrRefusedWithOneMessage) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    TParamItem* address = o->Setting(dev::Role::Address);
    const std::string outOfRange = " не сохранено, допустимы значения от 0 до 255.";
    const struct {
        const char* text;
        // A value of -1 for stored means the text must be refused and the address must stay at 7.
        int stored;          // -1: refused
        std::string message; // empty: none
    } cases[] = {
        {"12", 12, ""},
        {"255", 255, ""},
        {"256", -1, "\"" + address->Name + "\": значение 256" + outOfRange},
        {"-1", -1, "\"" + address->Name + "\": значение -1" + outOfRange},
        {"abc", -1, "'abc' - недопустимое целое значение"},
        {"1e3", -1, "'1e3' - недопустимое целое значение"},
        {"", -1, "'' - недопустимое целое значение"},
    };
    testsupport::EditorHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Address and speed are reset before each case, so a change made by one case cannot hide a
        // refusal in the next.
        o->ApplyPropertyValue(2, "7");
        o->ApplyPropertyValue(3, "9600");
        messages.clear();
        ASSERT_TRUE(
            host.TypeAndEnd(CreateChannelPropertyEditor(address, 4, host.Host(), nullptr, nullptr), c.text));
        // Row 2 shows the typed number when it is accepted, and 7 when it is refused. The speed
        // must stay 9600 either way.
        EXPECT_EQ(RowText(o, 2), IntToStr(c.stored < 0 ? 7 : c.stored));
        EXPECT_EQ(RowText(o, 3), "9600");
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        }
    }
}

TEST_P(RelayBehaviour, PropertyEditors) {
    Application->Initialize();
    auto host = std::make_unique<TForm>(nullptr);
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    int done = 0;
    TNotifyEvent after = [&done](TObject*) { ++done; };
    // The speed editor is a hidden combo box with its own font, three points smaller than the
    // host's. It offers six speeds with 19200 selected.
    auto* combo = dynamic_cast<TComboBox*>(o->CreatePropertyEditor(3, host.get(), nullptr, after));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->Visible());
    EXPECT_FALSE(combo->ParentFont());
    EXPECT_EQ(combo->Font()->Size(), host->Font()->Size() - 3);
    ASSERT_EQ(combo->Items()->Count(), 6);
    EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), "19200");
    // Item 4 is 36400. Choosing it stores that speed and calls the after-edit callback once.
    combo->SetItemIndex(4);
    combo->OnChange(combo);
    EXPECT_EQ(RowText(o, 3), "36400");
    EXPECT_EQ(done, 1);
    testsupport::EditorHost typing;
    // Typed text in the address editor: "abc" leaves 0, and "9" stores 9.
    ASSERT_TRUE(typing.TypeAndEnd(o->CreatePropertyEditor(2, typing.Host(), nullptr, after), "abc"));
    EXPECT_EQ(RowText(o, 2), "0");
    ASSERT_TRUE(typing.TypeAndEnd(o->CreatePropertyEditor(2, typing.Host(), nullptr, after), "9"));
    EXPECT_EQ(RowText(o, 2), "9");
    const bool password = o->Setting(dev::Role::Password) != nullptr;
    // Row 4 has an editor only when the class has a password. Row 5 has none, and row 1 has one.
    EXPECT_EQ(o->CreatePropertyEditor(4, host.get(), nullptr, after) != nullptr, password);
    EXPECT_EQ(o->CreatePropertyEditor(5, host.get(), nullptr, after), nullptr);
    EXPECT_NE(o->CreatePropertyEditor(1, host.get(), nullptr, after), nullptr);
    host.reset();
    Application->ProcessMessages();
}

TEST_P(RelayBehaviour, ValueTexts) {
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    o->ApplyPropertyValue(2, "7");
    o->BindParam(4500, 3, o->Param(0));
    // Row 2 set to 7 shows up in the address channel's text together with the speed.
    EXPECT_EQ(ValueText(o, o->Param(0)), "2");
    EXPECT_EQ(ValueText(o, o->Setting(dev::Role::Address)), "адрес 7, скорость 19200");
    const std::string table = ValueText(o, o->Param(Index(o, dev::Role::IndexTable)));
    // The rfind at 0 is a prefix test: the index table text starts with signal 0's entry, followed
    // by an empty one.
    EXPECT_EQ(table.rfind("4500:3,0:0,", 0), 0u) << table;
    // The first measured signal reads "не определено" until it has a value. With RamDepth 0, bytes
    // 0x39 and 0x30 read little-endian give 0x3039, which is 12345.
    for (int i = 0; i < def.SignalCount; ++i) {
        TParamItem* p = o->Param(i);
        if (p->Kind != kChannelMeasured)
            continue;
        EXPECT_EQ(ValueText(o, p), "не определено");
        p->RamDepth = 0;
        p->Value.Fill(0);
        p->Value[0] = 0x39;
        p->Value[1] = 0x30;
        EXPECT_EQ(ValueText(o, p), "12345");
        break;
    }
    // For a parameter that is not the object's own, GetParamValueText returns true and leaves the
    // text as it was. Its description is empty.
    TParamItem foreign;
    std::string text = "x";
    EXPECT_TRUE(o->GetParamValueText(&foreign, text));
    EXPECT_EQ(text, "x");
    EXPECT_EQ(o->GetParamDescription(&foreign), "");
}

TEST_P(RelayBehaviour, RenumberingRestampsOnlyTheSettings) {
    TDeviceEngine* a = Add(def);
    TDeviceEngine* b = Add(def);
    ASSERT_TRUE(a && b);
    b->BindParam(4600, 1, b->Param(0));
    b->ApplyPropertyValue(2, "5");
    // Deleting a moves b down to NumberBase() + 1. The settings channels of b are restamped to
    // index 1, while signal 0 keeps its bound address.
    cm->DeleteObject(a);
    EXPECT_EQ(b->Number, def.NumberBase() + 1);
    for (int i = def.SignalCount; i < b->ParamCount(); ++i)
        EXPECT_EQ(b->Param(i)->ChannelIndex, 1) << i;
    EXPECT_EQ(b->Param(0)->ChannelType, 4600);
    SaveAndReload();
    b = Objects(def.Tag())[0];
    EXPECT_EQ(RowText(b, 2), "5");
    EXPECT_EQ(b->Param(0)->ChannelType, 4600);
}

TEST_P(RelayBehaviour, MissingPluginFile) {
    const std::string query = def.Subprograms[def.PrepareSub].name;
    const std::string parse = def.Subprograms[def.ParseSub].name;
    // Both plugin files are removed before the object is made, so loading its prepare and parse
    // subprograms fails.
    std::filesystem::remove(root + def.Folder + "/" + query + ".act");
    std::filesystem::remove(root + def.Folder + "/" + parse + ".act");
    // Another item already names a subprogram of the parse name: it stays in the store.
    T_Action* shared = cm->Actions->CreateAction(parse);
    ASSERT_NE(shared, nullptr);
    const uint16_t sharedId = shared->Id();
    TDeviceEngine* o = Add(def);
    ASSERT_NE(o, nullptr);
    // One message is reported per missing file, the query file first.
    EXPECT_EQ(messages, (std::vector<std::string>{"Файл не найден: " + query + ".act",
                                                  "Файл не найден: " + parse + ".act"}));
    // Neither slot gets an id. No subprogram of the query name is created, and the shared one
    // stays under its id.
    EXPECT_EQ(o->SubprogramId(def.PrepareSub), 0);
    EXPECT_EQ(o->SubprogramId(def.ParseSub), 0);
    EXPECT_EQ(cm->Actions->FindOrCreate(query, 0, 0), 0);
    EXPECT_EQ(dev::Subprogram(cm->Actions, sharedId), shared);
    // Every command is left with no prepare or parse subprogram and with NoAnswer set.
    for (int n = 0; n < o->CommandCount(); ++n) {
        EXPECT_EQ(o->CommandAt(n)->Prepare, 0);
        EXPECT_EQ(o->CommandAt(n)->Parse, 0);
        EXPECT_NE(o->CommandAt(n)->NoAnswer, 0);
    }
}

// Both suites run once per relay class, named by ClassName().
INSTANTIATE_TEST_SUITE_P(Terminals, RelayBehaviour,
                         ::testing::ValuesIn(RelayClasses().begin(), RelayClasses().end()), ClassName());
INSTANTIATE_TEST_SUITE_P(Terminals, RelayAddressTyped,
                         ::testing::ValuesIn(RelayClasses().begin(), RelayClasses().end()), ClassName());

// The old Sirius-2L's last index table reaches over its settings positions; they keep their values
// and addresses across a save and a load.
TEST_F(RelayTest, OldSirius2lSettingsStayOutOfTheChannelGrid) {
    TDeviceEngine* o = Add(TSIRIUS2LOLDItem::Def);
    ASSERT_NE(o, nullptr);
    o->ApplyPropertyValue(2, "7");
    o->ApplyPropertyValue(3, "4800");
    // Positions 56 to 59 are settings positions that the last table reaches over. Unbinding them
    // must not lose them. Signal 55 is bound to check that the table entry still works there.
    for (int i = 56; i < 60; ++i)
        o->BindParam(0, 0, o->Param(i));
    o->BindParam(5000, 1, o->Param(55));
    SaveAndReload();
    o = Objects("SIR2LOLD")[0];
    EXPECT_EQ(o->GetDisplayName(), "ID-6008 адрес 7");
    EXPECT_EQ(RowText(o, 3), "4800");
    // After reloading, the settings positions are back at their own channel addresses, and signal
    // 55 keeps its binding.
    EXPECT_EQ(o->Param(56)->ChannelType, 1420);
    EXPECT_EQ(o->Param(59)->ChannelType, 1423);
    EXPECT_EQ(o->Param(55)->ChannelType, 5000);
    EXPECT_EQ(Entry(o, 55), (dev::Address{5000, 1}));
}

TEST_F(RelayTest, SaveRefusesTwoChannelsAtOneAddressNamingBoth) {
    TDeviceEngine* o = Add(TSIRIUS2VItem::Def);
    ASSERT_NE(o, nullptr);
    o->BindParam(5100, 1, o->Param(0));
    // SetAddress bypasses the refusal in BindParam, so two channels end up at 5100:1.
    o->Param(1)->SetAddress(5100, 1);
    // The save fails without writing the file. The error names both parameters and the shared
    // address.
    EXPECT_FALSE(cm->SaveDatabase(dbPath));
    EXPECT_NE(cm->LastError.find(o->Param(0)->Name), std::string::npos) << cm->LastError;
    EXPECT_NE(cm->LastError.find(o->Param(1)->Name), std::string::npos) << cm->LastError;
    EXPECT_NE(cm->LastError.find("5100:1"), std::string::npos) << cm->LastError;
    EXPECT_FALSE(std::filesystem::exists(dbPath));
}

} // namespace
