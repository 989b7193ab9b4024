// Tests of the assembler (actions layer): variables, defaults, unrecognised lines, errors.
#include <gtest/gtest.h>

#include "helpers.h"

namespace {

// A field that matches a defined variable is read as that variable even when it also reads as a
// number. Without a def, "push 7" gives opPush with the value 7 and the default width byte 8.
// After "def 7", the same line gives opPushVar with variable number 1.
TEST(Assembler, VariableWinsOverNumber) {
    actionManager m;
    T_Action* plain = Assembled(m, {"push 7"}, "p");
    EXPECT_EQ(plain->Instructions[0].Opcode, opPush);
    EXPECT_EQ(plain->Instructions[0].U32(), 7u);
    EXPECT_EQ(plain->Instructions[0].Operands[4], 8);
    T_Action* var = Assembled(m, {"def 7", "push 7"}, "v");
    EXPECT_EQ(var->Instructions[1].Opcode, opPushVar);
    EXPECT_EQ(var->Instructions[1].Operands[0], 1);
}

// Variables are numbered from 1 in the order of the first def of each name, and a later def of the
// same name in any letter case adds nothing. Here a=1, b=2, x=3. "push x" comes before "def x" and
// still resolves to 3, so every def in the text counts before any line is encoded. "def A 2"
// refers back to a, number 1, with the value 2.
TEST(Assembler, VariablesFollowTheFirstDefOfEachName) {
    actionManager m;
    T_Action* a = Assembled(m, {"push x", "def a", "def b 4", "def A 2", "def x"});
    EXPECT_EQ(Vars(*a), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(a->Instructions[0].Opcode, opPushVar); // defined further down
    EXPECT_EQ(a->Instructions[0].Operands[0], 3);
    EXPECT_EQ(a->Instructions[3].Operands[0], 1);
    EXPECT_EQ(a->Instructions[3].U16(1), 2);
}

// A def is seen when the first field is "def", whether it follows blanks and a tab or stands in
// quotes. So x is 1 and y is 2. ",def z" starts with an empty field, so z is never defined, and
// "test z" stays the plain opTest.
TEST(Assembler, DefCountsWhereverItsFieldStarts) {
    actionManager m;
    T_Action* a = Assembled(m, {"test x", "test y", "test z", "\t def x", "\"def\" y", ",def z"});
    EXPECT_EQ(Vars(*a), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(a->Instructions[0].Opcode, opTestVar);
    EXPECT_EQ(a->Instructions[1].Opcode, opTestVar);
    EXPECT_EQ(a->Instructions[1].Operands[0], 2);
    EXPECT_EQ(a->Instructions[2].Opcode, opTest); // the first field of ",def z" is empty
    // A line whose first field is empty assembles to a default line, as any other unrecognised
    // line does.
    EXPECT_EQ(a->Instructions[5], TActionLine());
}

// Letter case is folded for Cyrillic as well as Latin, so "СЧЁТ" finds "Счёт" and "cnt" finds
// "Cnt". Vars keeps the spelling of the def.
TEST(Assembler, NamesCompareWithoutLetterCaseCyrillicToo) {
    actionManager m;
    T_Action* a = Assembled(m, {"def Счёт", "push СЧЁТ", "def Cnt", "pop cnt"});
    EXPECT_EQ(Vars(*a), (std::vector<std::string>{"Счёт", "Cnt"}));
    EXPECT_EQ(a->Instructions[1].Operands[0], 1);
    EXPECT_EQ(a->Instructions[3].Opcode, opPopVar);
    EXPECT_EQ(a->Instructions[3].Operands[0], 2);
}

// The second operand of mov may name no variable or be missing, and both cases give byte 0 without
// an error. Variable 0 has no name, so the lister writes it as "#0".
TEST(Assembler, MovWithUndefinedOrMissingSecondOperand) {
    actionManager m;
    T_Action* a = Assembled(m, {"def a", "def b", "mov a b", "mov a z", "mov a"});
    EXPECT_EQ(a->Instructions[2].Operands[1], 2);
    EXPECT_EQ(a->Instructions[3].Operands[1], 0);
    EXPECT_EQ(a->Instructions[4].Operands[1], 0);
    EXPECT_EQ(a->InstructionText(3), "mov a #0");
}

// Empty and blank-only lines produce no instruction at all. Mnemonics, unlike variable names, do
// not fold case, so "PUSH 5" is unrecognised, like the remark. Five text lines therefore give two
// default lines.
TEST(Assembler, BlankLinesGiveNothingOtherUnknownLinesGiveOpcodeZero) {
    actionManager m;
    T_Action* a = Assembled(m, {"", "   ", "\t", "PUSH 5", "// remark"});
    ASSERT_EQ(a->Instructions.size(), 2u);
    EXPECT_EQ(a->Instructions[0], TActionLine());
    EXPECT_EQ(a->Instructions[1], TActionLine());
}

// Double quotes let a field contain a blank; the quotes are not part of the name.
TEST(Assembler, QuotedFieldKeepsItsBlank) {
    actionManager m;
    T_Action* a = Assembled(m, {"def \"my var\" 2", "push \"my var\""});
    EXPECT_EQ(Vars(*a), (std::vector<std::string>{"my var"}));
    EXPECT_EQ(a->Instructions[1].Opcode, opPushVar);
}

// Assembling an empty list succeeds and clears both the instructions and the variables left from
// the earlier text.
TEST(Assembler, EmptyTextEmptiesBothLists) {
    actionManager m;
    T_Action* a = Assembled(m, {"def a", "ret"});
    TStringList none;
    EXPECT_TRUE(a->Assemble(none));
    EXPECT_TRUE(a->Instructions.empty());
    EXPECT_EQ(a->Variables.Count(), 0);
}

// Variable v256 gets number 256, and its one-byte operand keeps only 256 mod 256 = 0. An action in
// this state makes SaveRefusal return a non-empty reason.
TEST(Assembler, VariableNumbersPastOneByteAreCutToTheByte) {
    actionManager m;
    T_Action* a = m.CreateAction("big");
    TStringList l;
    for (int i = 1; i <= 256; ++i)
        l.Add("def v" + std::to_string(i));
    l.Add("push v256");
    a->Assemble(l);
    EXPECT_EQ(a->Variables.Count(), 256);
    EXPECT_EQ(a->Instructions.back().Opcode, opPushVar);
    EXPECT_EQ(a->Instructions.back().Operands[0], 0);
    EXPECT_NE(a->SaveRefusal(), "");
}

// One bad line together with the exception type it must raise: EConvertError when conversion is
// set, EListError otherwise.
struct ErrorCase {
    const char* line;
    bool conversion; // else a list-index error
};

// Lets gtest name each parameter by its line text in failure output.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

// Lines whose operand cannot be read, or has an extra field, raise conversion errors. Examples are
// a number past 32 bits, a label without digits, an unknown action name, or "#256" past one byte.
// A mnemonic given alone where it needs an operand raises a list-index error.
const ErrorCase kErrors[] = {
    {"push abc", true},   {"push 5 x", true},   {"push 99999999999", true},
    {"def a zz", true},   {"ldi a q", true},    {"gotoz @l:", true},
    {"gotoz @l:x", true}, {"act nosuch", true}, {"push a b q", true},
    {"push mem q", true}, {"def", false},       {"do", false},
    {"act", false},       {"mov", false},       {"addi", false},
    {"subi", false},      {"ldi", false},       {"gotoa", false},
    {"gotonp", false},    {"push #256", true},
};

class AssemblerError : public testing::TestWithParam<ErrorCase> {};

// The defs a, b and other come before the bad line, yet none of them may reach Variables. The
// instructions and variables of the earlier successful assembly must survive whole.
TEST_P(AssemblerError, RaisesAndLeavesTheSubprogramAsItWas) {
    const ErrorCase& c = GetParam();
    actionManager m;
    T_Action* a = Assembled(m, {"def keep", "push keep", "ret"});
    std::vector<TActionLine> before = a->Instructions;
    TStringList l;
    SetLines(l, {"def a", "def b", "def other", c.line, "ret"});
    if (c.conversion)
        EXPECT_THROW(a->Assemble(l), EConvertError);
    else
        EXPECT_THROW(a->Assemble(l), EListError);
    EXPECT_EQ(a->Instructions, before);
    EXPECT_EQ(Vars(*a), (std::vector<std::string>{"keep"}));
}

// The error names the text line that raised, counted as the editor shows it (blank lines too).
TEST_P(AssemblerError, NamesTheLineOfTheText) {
    // The bad line is the sixth text line, counting the empty and the blank lines that produce no
    // instruction. EScriptLine::Line holds it zero-based as 5, while the message counts from 1.
    const ErrorCase& c = GetParam();
    actionManager m;
    T_Action* a = m.CreateAction("t");
    TStringList l;
    SetLines(l, {"def a", "", "def b", "   ", "def other", c.line, "ret"});
    try {
        a->Assemble(l);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // Every assembler error must be an EScriptLine; if it is not, the message is printed with
        // the failure.
        const auto* at = dynamic_cast<const EScriptLine*>(&e);
        ASSERT_NE(at, nullptr) << e.Message;
        EXPECT_EQ(at->Line, 5);
        EXPECT_TRUE(e.Message.starts_with("Строка 6: ")) << e.Message;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, AssemblerError, testing::ValuesIn(kErrors));

// act takes a decimal or $-hex number, even one that no action has, such as 40. It also takes an
// action's stored name, but not its caption, so "act Вызываемая" is a conversion error.
TEST(Assembler, ActTakesANumberOrAStoredName) {
    actionManager m;
    T_Action* callee = m.CreateAction("callee");
    callee->Caption = "Вызываемая";
    T_Action* a = Assembled(m, {"act callee", "act 40", "act $2"}, "caller");
    EXPECT_EQ(a->Instructions[0].U16(0), callee->Id());
    EXPECT_EQ(a->Instructions[1].U16(0), 40);
    EXPECT_EQ(a->Instructions[2].U16(0), 2);
    TStringList byCaption;
    SetLines(byCaption, {"act Вызываемая"});
    EXPECT_THROW(a->Assemble(byCaption), EConvertError);
}

// Every code of the instruction table, with operands that are not the defaults, reads back from the
// line the lister writes for it: the assembler knows every word the table has.
TEST(Assembler, EveryCodeOfTheTableReadsBackFromItsLine) {
    // Each table code gets non-default operands by kind and is listed, and no listing may fall
    // back to the raw form. The listed text is then reassembled into a fresh action and compared
    // byte for byte.
    actionManager m;
    T_Action* src = m.CreateAction("src");
    const uint16_t callee = m.CreateAction("callee")->Id();
    // Two defs with width 4 give the action variables 1 and 2 for the Var operands; the names are
    // added by hand to match.
    for (uint8_t k : {1, 2}) {
        TActionLine def;
        def.Opcode = opDef;
        def.Operands[0] = k;
        def.SetU16(1, 4);
        src->Instructions.push_back(def);
    }
    src->Variables.Add("x");
    src->Variables.Add("y");
    for (const TOpcodeInfo& info : OpcodeTable()) {
        TActionLine l;
        l.Opcode = info.code;
        for (int i = 0; i < info.operandCount; ++i) {
            const TOperand op = info.operands[i];
            switch (op.kind) {
            // Alternating 1 and 2 gives two Var operands of one code different variables.
            case TOperandKind::Var: l.Operands[op.at] = uint8_t(1 + i % 2); break;
            // These values differ from the defaults: 300 needs both bytes, 5 is not the default
            // width 8, and 70000 needs more than 16 bits.
            case TOperandKind::Num16: l.SetU16(op.at, 300); break;
            case TOperandKind::Len16: l.SetU16(op.at, 5); break;
            case TOperandKind::Len8: l.Operands[op.at] = 5; break;
            case TOperandKind::Num32: l.SetU32(70000); break;
            case TOperandKind::Target: l.SetU16(op.at, 3); break;
            case TOperandKind::Function: l.Operands[op.at] = 2; break;
            case TOperandKind::Action: l.SetU16(op.at, callee); break;
            }
        }
        src->Instructions.push_back(l);
    }
    TStringList text;
    for (size_t i = 0; i < src->Instructions.size(); ++i) {
        text.Add(src->InstructionText(int(i)));
        // rfind with position 0 tests for a prefix, so this asserts that the line was not listed
        // in the raw form.
        ASSERT_NE(text[int(i)].rfind(std::string(kRawOpcodeText) + " ", 0), 0u) << text[int(i)];
    }
    T_Action* back = m.CreateAction("back");
    // back starts with no variables, so its x and y must come from the listed def lines.
    back->Assemble(text);
    ASSERT_EQ(back->Instructions.size(), src->Instructions.size());
    for (size_t i = 0; i < src->Instructions.size(); ++i)
        EXPECT_EQ(back->Instructions[i], src->Instructions[i]) << text[int(i)];
}

} // namespace
