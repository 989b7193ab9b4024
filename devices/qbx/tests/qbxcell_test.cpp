// The cell controller QBX-530 and the discrete-input controller QBX-550: one table of cases run
// against both data sets.
#include "Qbx530object.h"
#include "fixture.h"

using namespace qbx;
using namespace qbxtest;

namespace {

// One row per controller type; each test builds the object of this type code and checks it against
// the row. The object's three settings channels follow its inputs at parameter positions inputs,
// inputs + 1 and inputs + 2, so all positions in the tests are derived from the inputs field.
struct CellCase {
    int code;
    int inputs;
    uint16_t firstSettingsType;
    const char* firstInputName; // of a new object (address 0)
    const char* addressName;    // after the address was set to 12
    const char* description3;   // of input 3 at address 12
    const char* displayName;    // at address 12
    const char* pollName;
};

// Google Test uses this overload to print a failing parameter, so failure messages show only the
// type code.
void PrintTo(const CellCase& c, std::ostream* os) { *os << "type code " << c.code; }

// Two rows: type code 7 with seven inputs and type code 8 with eight. The test bodies compare the
// texts verbatim.
const CellCase kCells[] = {
    {7, 7, 1030, "QBX-530: ТС 1", "QBX-530: Сетевой адрес", "QBX-530 - 12, Х2.3", "ID-1800 адрес 12",
     "Опрос данных КЯ QBX-530"},
    {8, 8, 1033, "QBX-550 (адр.0): Ф 1", "QBX-550 (адр.12): Сетевой адрес", "QBX-550 - 12 - Ф3, Х1.3",
     "ID-1833 адрес 12", "Опрос данных QBX-550"},
};

class CellTest : public QbxTest, public ::testing::WithParamInterface<CellCase> {
protected:
    // Each test of the suite starts with one freshly added object of the case's type code.
    void SetUp() override {
        QbxTest::SetUp();
        obj = Add<TQbxCellItem>(GetParam().code);
        Unhook();
    }
    // Renders a parameter's value the way the object itself reports it.
    std::string Text(TParamItem* p) { return ValueText(obj, p); }
    // Setpoint text 0 of an input is read by the tests as its control choice label, such as "Нет",
    // "Канал 1" or "ВКЛ. ТУ1, ОТКЛ. ТУ2".
    std::string Control(TParamItem* p) {
        std::string t;
        obj->GetSetpointText(0, p, t);
        return t;
    }
    TQbxCellItem* obj = nullptr;
};

TEST_P(CellTest, NewObjectChannelsCommandsAndTexts) {
    const CellCase& c = GetParam();
    const int n = c.inputs;
    // The three settings channels take consecutive channel types from firstSettingsType, all with
    // channel index 1 on a new object. Only the first of them, the address, is editable.
    for (int s = 0; s < 3; ++s) {
        TParamItem* p = obj->Param(n + s);
        EXPECT_EQ(p->ChannelType, c.firstSettingsType + s);
        EXPECT_EQ(p->ChannelIndex, 1);
        EXPECT_EQ(p->Kind, 1);
        EXPECT_EQ(p->ValueEditable, s == 0 ? 1 : 0);
    }
    // The address is one byte. The index table holds 24 bits per input, so 168 bits for seven
    // inputs. The 56-bit control table holds two 3-byte entries plus one byte at Value[6].
    EXPECT_EQ(obj->Param(n)->BitWidth(), 8);
    EXPECT_EQ(obj->Param(n + 1)->BitWidth(), 24 * n);
    EXPECT_EQ(obj->Param(n + 2)->BitWidth(), 56);
    EXPECT_EQ(obj->Param(0)->Name, c.firstInputName);
    EXPECT_TRUE(IsUnbound(obj->Param(0)));
    EXPECT_EQ(obj->Param(0)->Kind, 3);
    EXPECT_EQ(obj->Param(0)->ParamType, 3);
    EXPECT_NE(obj->Param(0)->WriteHandler, 0);
    std::string table;
    // The expected index table text has one "0:0" per input, joined by commas.
    for (int j = 0; j < n; ++j)
        table += j ? ",0:0" : "0:0";
    EXPECT_EQ(Text(obj->Param(n + 1)), table);
    EXPECT_EQ(Text(obj->Param(n + 2)), "0:0,0:0");

    // The poll command starts out not executed and uses subprograms 0 and 1 to prepare and parse.
    // The control command executes and has no prepare subprogram.
    ASSERT_EQ(obj->CommandCount(), 2);
    EXPECT_EQ(obj->CommandAt(0)->Name, c.pollName);
    EXPECT_EQ(obj->CommandAt(0)->Execute, 0);
    EXPECT_EQ(obj->CommandAt(0)->Prepare, obj->SubprogramId(0));
    EXPECT_EQ(obj->CommandAt(0)->Parse, obj->SubprogramId(1));
    EXPECT_EQ(obj->CommandAt(1)->Name, "Управление*");
    EXPECT_EQ(obj->CommandAt(1)->Execute, 1);
    EXPECT_EQ(obj->CommandAt(1)->Prepare, 0);
    EXPECT_EQ(Lines([&](TStrings* s) { obj->GetPollCommandNames(s); }), std::vector<std::string>{c.pollName});

    std::string row;
    // Property row 2 reads "Да" on a new object.
    obj->GetPropertyText(2, row);
    EXPECT_EQ(row, "Да");
    // Renumbering the object moves the settings channels' index with it: one number up gives index
    // 2.
    obj->SetNumber(static_cast<uint16_t>(obj->Number + 1));
    EXPECT_EQ(obj->Param(n)->ChannelIndex, 2);
}

TEST_P(CellTest, AddressNamesDescriptionAndChecks) {
    const CellCase& c = GetParam();
    // Every configuration message starts with this prefix followed by the object's display name.
    const std::string head = std::string("Объект \"") + obj->DisplayType + " ";
    // Address 0, period 0, command not executed: the period hint and the address line.
    obj->ApplyPropertyValue(2, "Нет");
    EXPECT_EQ(
        Lines([&](TStrings* s) { obj->CheckConfiguration(s); }),
        (std::vector<std::string>{
            head + obj->GetDisplayName() +
                "\" - Укажите период опроса прибора или установите свойство обработки сообщений от прибора "
                "равным \"Да\"",
            head + obj->GetDisplayName() + "\" - Не задан адрес прибора"}));

    // Setting the address channel to 12 renames that channel and the display name, and changes
    // input descriptions.
    obj->SetParamValueText(obj->Param(c.inputs), "12");
    EXPECT_EQ(obj->Param(c.inputs)->Name, c.addressName);
    EXPECT_EQ(obj->GetParamDescription(obj->Param(2)), c.description3);
    EXPECT_EQ(obj->GetDisplayName(), c.displayName);
    // A nonzero period and an address leave only the complaint about the poll command that is not
    // executed.
    obj->Period = 5;
    EXPECT_EQ(Lines([&](TStrings* s) { obj->CheckConfiguration(s); }),
              (std::vector<std::string>{head + c.displayName + "\" - Команда опроса \"" + c.pollName +
                                        "\" неактивна"}));
    // With the command executing, period 0 and row 2 back at "Да", the only complaint left is the
    // missing common poll period.
    obj->CommandAt(0)->Execute = 1;
    obj->Period = 0;
    obj->ApplyPropertyValue(2, "Да");
    EXPECT_EQ(Lines([&](TStrings* s) { obj->CheckConfiguration(s); }),
              (std::vector<std::string>{head + c.displayName +
                                        "\" - Не указан общий период опроса используемых параметров"}));
    // Row 3 edits the address. Neither a non-number nor 300, too large for the 8-bit address
    // channel, changes it from 12.
    obj->ApplyPropertyValue(3, "x");
    EXPECT_EQ(obj->NetworkAddress(), 12);
    obj->ApplyPropertyValue(3, "300");
    EXPECT_EQ(obj->NetworkAddress(), 12);
}

TEST_P(CellTest, ControlChannelsMoveBetweenInputs) {
    // These are inputs 2 and 5, at parameter positions 1 and 4.
    TParamItem* in2 = obj->Param(1);
    TParamItem* in5 = obj->Param(4);
    obj->BindParam(3, 20, in2);
    obj->BindParam(3, 50, in5);
    TParamItem* table = obj->Param(GetParam().inputs + 2);
    // Offsets are in bytes at 3 bytes per entry, so input 2 (position 1) sits at offset 3 of the
    // index table.
    EXPECT_EQ(GetEntry(obj->Param(GetParam().inputs + 1), 3), (Address{3, 20}));

    // Control channel 1 is held by one input at a time. Giving it to in2 returns in5 to ParamType
    // 3 with no change handler. Slot 0 then holds in2's address and the mode byte stays 0.
    obj->ApplyControlChoice(in5, 1);
    EXPECT_EQ(in5->ParamType, 1);
    EXPECT_EQ(Control(in5), "Канал 1");
    obj->ApplyControlChoice(in2, 1);
    EXPECT_EQ(in5->ParamType, 3);
    EXPECT_EQ(in5->ChangeHandler, 0);
    EXPECT_EQ(in2->ParamType, 1);
    EXPECT_EQ(GetEntry(table, 0), (Address{3, 20}));
    EXPECT_EQ(table->Value[6], 0);

    // Moved to the second channel, the input leaves the first.
    obj->ApplyControlChoice(in2, 2);
    EXPECT_EQ(Control(in2), "Канал 2");
    EXPECT_TRUE(GetEntry(table, 0).Empty());
    EXPECT_EQ(GetEntry(table, 3), (Address{3, 20}));
    obj->ApplyControlChoice(in2, 1);
    EXPECT_EQ(Control(in2), "Канал 1");
    EXPECT_TRUE(GetEntry(table, 3).Empty());

    // Choice 3 writes the input into the second slot (offset 3) and sets the mode byte to 1. The
    // rebind below shows slot 0 still holds it too, so the input holds both slots.
    obj->ApplyControlChoice(in2, 3);
    EXPECT_EQ(GetEntry(table, 3), (Address{3, 20}));
    EXPECT_EQ(table->Value[6], 1);
    EXPECT_EQ(Control(in2), "ВКЛ. ТУ1, ОТКЛ. ТУ2");

    // Rebinding a control input carries its table entries and its index entry along.
    obj->BindParam(3, 21, in2);
    EXPECT_EQ(GetEntry(table, 0), (Address{3, 21}));
    EXPECT_EQ(GetEntry(table, 3), (Address{3, 21}));
    EXPECT_EQ(GetEntry(obj->Param(GetParam().inputs + 1), 3), (Address{3, 21}));

    // Choice 0 clears the slots and shows "Нет".
    obj->ApplyControlChoice(in2, 0);
    EXPECT_TRUE(GetEntry(table, 0).Empty());
    EXPECT_EQ(Control(in2), "Нет");
}

TEST_P(CellTest, StoredInputsComeBackThroughTheIndexTable) {
    const CellCase& c = GetParam();
    // Input 3 (position 2) is bound at 3:200 and made control channel 2 before the round trip.
    obj->BindParam(3, 200, obj->Param(2));
    obj->ApplyControlChoice(obj->Param(2), 2);
    const size_t count = Channels().size();
    SaveAndReload();
    // After reloading, the input is found again through its index table entry. No channel is
    // created or lost, and exactly one channel exists at 3:200 and at the first settings address.
    EXPECT_EQ(Channels().size(), count);
    TQbxCellItem* again = Find<TQbxCellItem>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AddressOf(again->Param(2)), (Address{3, 200}));
    EXPECT_EQ(again->Param(2)->ParamType, 1);
    EXPECT_EQ(CountAddress(3, 200), 1);
    EXPECT_EQ(CountAddress(c.firstSettingsType, 1), 1);
}

// A stored index table naming one of the object's own settings channels adopts nothing for that
// input: no channel serves two roles (and none is freed twice).
TEST_P(CellTest, IndexTableNamingASettingsChannelAdoptsNothing) {
    const CellCase& c = GetParam();
    // The entry at offset 0 belongs to input 1. Writing the address channel's own address there
    // must not make input 1 adopt that channel after reloading.
    SetEntry(obj->Param(c.inputs + 1), 0, {c.firstSettingsType, 1}); // the address channel's own
    const size_t count = Channels().size();
    SaveAndReload();
    TQbxCellItem* again = Find<TQbxCellItem>();
    ASSERT_NE(again, nullptr);
    // Input 1 stays a separate, unbound parameter, and the address channel keeps Kind 1.
    EXPECT_NE(again->Param(0), again->Param(c.inputs));
    EXPECT_TRUE(IsUnbound(again->Param(0)));
    EXPECT_EQ(again->Param(c.inputs)->Kind, 1);
    EXPECT_EQ(Channels().size(), count);
}

// A subprogram stored under a reserved id before the object is made. The QBX-530 reserves id 50 + slot.
struct ReservedCase {
    int code;
    uint16_t id;
    const char* name; // the subprogram the id is reserved for; null: the class reserves no ids
};

void PrintTo(const ReservedCase& c, std::ostream* os) { *os << "type code " << c.code << ", id " << c.id; }

// For type code 7, id 50 + k is reserved for the subprogram of slot k, so id 53 belongs to slot 3,
// qbx530_getAddress. Type code 8 reserves none of these ids.
const ReservedCase kReserved[] = {
    {7, 50, "qbx530_prepareMessage"},
    {7, 51, "qbx530_parseAnswer"},
    {7, 52, "qbx530_parseMessage"},
    {7, 53, "qbx530_getAddress"},
    {7, 54, "qbx530_makeCRC"},
    {7, 55, "qbx530_makeControl"},
    {8, 50, nullptr},
    {8, 51, nullptr},
    {8, 52, nullptr},
    {8, 53, nullptr},
    {8, 54, nullptr},
    {8, 55, nullptr},
};

class CellIds : public QbxTest, public ::testing::WithParamInterface<ReservedCase> {
protected:
    // Checks the object's six subprogram slots, 0 to 5.
    bool UsesId(TQbxCellItem* o, uint16_t id) {
        for (int k = 0; k < 6; ++k)
            if (o->SlotId(k) == id)
                return true;
        return false;
    }
};

// An unnamed subprogram under a reserved id is taken over; a named one is not.
TEST_P(CellIds, ReservedIdsAreTakenOverOnlyWhileUnnamed) {
    const ReservedCase& c = GetParam();
    // The subprogram is created before the object. Its default name is kept to check later whether
    // the object renamed it.
    T_Action* held = cm->CreateSubprogramWithId(c.id);
    ASSERT_NE(held, nullptr);
    const std::string unnamed = held->Name();
    auto* obj = Add<TQbxCellItem>(c.code);
    ASSERT_NE(obj, nullptr);
    // Type code 7 takes the held id into slot id - 50 and gives the subprogram its name. Type code
    // 8 uses other ids and leaves the name as it was.
    if (c.name) {
        EXPECT_EQ(obj->SubprogramId(c.id - 50), c.id);
        EXPECT_EQ(held->Name(), c.name);
    } else {
        EXPECT_FALSE(UsesId(obj, c.id));
        EXPECT_EQ(held->Name(), unnamed);
    }
    // In either case the poll command prepares with whatever subprogram slot 0 got.
    EXPECT_EQ(obj->CommandAt(0)->Prepare, obj->SubprogramId(0));
    // Once the subprogram has a name, a second object of the same type code avoids its id and
    // keeps that name.
    held->SetName("mine");
    auto* next = Add<TQbxCellItem>(c.code);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(UsesId(next, c.id));
    EXPECT_EQ(held->Name(), "mine");
}

INSTANTIATE_TEST_SUITE_P(Ids, CellIds, ::testing::ValuesIn(kReserved), [](const auto& info) {
    // Test names join the controller and the id, for example "Qbx530Id53".
    return (info.param.code == 7 ? "Qbx530Id" : "Qbx550Id") + std::to_string(info.param.id);
});

INSTANTIATE_TEST_SUITE_P(Cells, CellTest, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return info.param.code == 7 ? "Qbx530" : "Qbx550"; });

} // namespace
