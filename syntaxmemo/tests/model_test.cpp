// Text model of the script editor without a widget: attributes, tokenizer, line store, sections.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "model_support.h"
#include "tempfolder.h"

namespace {

// ---- tokenizer -----------------------------------------------------------------------------------

struct ScanCase {
    // Each case tokenizes Line with Entry as the state carried in from the line above, then
    // expects the runs, written as text/kind pairs separated by blanks, and the state handed on in
    // Exit. For example, OpenBlockComment enters at 1 and leaves at 8, and ContinuedBlockComment
    // enters at 8, closes with a run of kind 9 and goes back to 1.
    const char* Name;
    const char* Line;
    int Entry;
    const char* Runs;
    int Exit;
    std::uint8_t Switches = 0x7F; // the attributes' defaults
};

// GoogleTest prints a parameter through this overload in failure messages and test listings, so a
// failing case shows its name instead of a dump of the struct's bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.Name; }

// EmptyLineKeepsEntry shows that a line with no runs hands its entry state on unchanged. The last
// case sets Switches to 0, which turns the caret and the brace into plain word characters.
const ScanCase ScanCases[] = {
    {"HexAfterAssign", "x := $1F;", 1, "x/1 :=/1 $1F/4 ;/12", 1},
    {"DigitsAndWords", "a1 1a 1.5.2", 1, "a1/1 1/5 a/1 1.5/6 ./18 2/5", 1},
    {"SecondHexAndComment", "$20 x $20 // a // b", 1, "$20/4 x/1 $20/4 ///7 a/7 ///7 b/7", 7},
    {"StringOfTwoWords", "\"abc def\"", 1, "\"abc/2 def\"/3", 1},
    {"OpenBlockComment", "{ start", 1, "{/8 start/8", 8},
    {"ContinuedBlockComment", "end } x", 8, "end/8 }/9 x/1", 1},
    {"ContinuedSecondStyle", "a b*) c", 10, "a/10 b*)/11 c/1", 1},
    {"OpenedAndClosedByOneRun", "(*)", 1, "(*)/11", 1},
    {"EmptyLineKeepsEntry", "", 8, "", 8},
    {"WordBeforeComment", "abc//x", 1, "abc/1 //x/7", 7},
    {"RowLink", "jmp @l:12 go", 1, "jmp/1 @l:12/22 go/1", 1},
    {"ReferenceDereference", "#a ^b", 1, "#/20 a/1 ^/21 b/1", 1},
    {"Punctuation", "f(x)[1],y.", 1, "f/1 (/13 x/1 )/14 [/15 1/5 ]/16 ,/19 y/1 ./18", 1},
    {"CyrillicLetterBeforeDigit",
     "\xEF\xE5\xF0"
     "1 5",
     1,
     "\xEF\xE5\xF0"
     "1/1 5/5",
     1},
    {"UnclosedString", "\"ab cd", 1, "\"ab/2 cd/2", 1},
    // The edges of the character classes: 58 to 64 and the slash are punctuation; from 91 up
    // everything is a word character (";", "[" and "]" are tokens of their own, whatever their class).
    {"ColonToAtAndSlashArePunctuation", "a9:<=>?/@A", 1, "a9/1 :<=>?/@/1 A/1", 1},
    {"BackslashToBackquoteAndBarToDelAreWordCharacters", "?Z\\_`a|}~\x7F\x80?", 1,
     "?/1 Z\\_`a|}~\x7F\x80/1 ?/1", 1},
    {"CaretAndBraceAreWordCharactersWithoutTheirSwitches", "=z^{a=", 1, "=/1 z^{a/1 =/1", 1, 0},
};

class Tokenizer : public testing::TestWithParam<ScanCase> {};

// Runs renders the parser's tokens against the same line in the table's text/kind form, so the two
// strings can be compared directly.
TEST_P(Tokenizer, GivesTheRuns) {
    const ScanCase& c = GetParam();
    // The attributes have no owner here, so nothing is reparsed when Switches changes; the new
    // value only matters to the Tokenize call below.
    TMPSyntaxAttributes attrs(nullptr);
    attrs.Switches = c.Switches;
    TMPSyntaxParser p;
    // The second argument is the line index, which the word callback receives as its line; the
    // returned value is the state for the next line.
    const int exit = p.Tokenize(c.Line, 0, &attrs, c.Entry);
    EXPECT_EQ(Runs(p, c.Line), c.Runs);
    EXPECT_EQ(exit, c.Exit);
}

// The fourth argument names each instance after the case's Name, so every Name must be a unique
// identifier made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Tokenizer, testing::ValuesIn(ScanCases),
                         [](const testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.Name); });

TEST(Tokenizer, HostClassifiesWordsWithPositionAndLine) {
    TMPSyntaxAttributes attrs(nullptr);
    std::vector<std::string> seen;
    // The host sees each word with its position and line index and may overwrite its kind through
    // the TToken reference. Positions here count from one: "mov" starts at index 2 of "  mov r1"
    // and is reported as 3, and "r1" at index 6 is reported as 7.
    attrs.OnParseWord = [&](TObject*, const std::string& w, int pos, int line, TToken& t) {
        seen.push_back(w + "@" + std::to_string(pos) + ":" + std::to_string(line));
        if (w == "mov")
            t = 255;
    };
    TMPSyntaxParser p;
    p.Tokenize("  mov r1", 7, &attrs, 1);
    EXPECT_EQ(Runs(p, "  mov r1"), "mov/255 r1/1");
    // The leading blanks produce no run, and only "mov" is given kind 255; "r1" keeps the plain
    // word kind 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"mov@3:7", "r1@7:7"}));
}

// These are the same fields as ScanCase without an exit state, because MergeRuns changes only how
// the runs are grouped.
struct MergeCase {
    const char* Name;
    const char* Line;
    int Entry;
    const char* Runs;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.Name; }

// A run goes on over every piece of its own kinds that follows, closing pieces included, and takes
// the last one's kind.
const MergeCase MergeCases[] = {
    {"StringAndBlockComment", "x \"abc def\" { a b } y", 1, "x/1 \"abc def\"/3 { a b }/9 y/1"},
    {"TwoStringsSideBySide", "\"a b\" \"c d\"", 1, "\"a b\" \"c d\"/3"},
    {"WordBetweenStrings", "\"a b\" x \"c d\"", 1, "\"a b\"/3 x/1 \"c d\"/3"},
    {"ClosedOneWordStringStartsNoRun", "\"a\" \"b c\"", 1, "\"a\"/3 \"b c\"/3"},
    {"UnclosedString", "\"ab cd", 1, "\"ab cd/2"},
    {"TwoBlockComments", "{ a } { b }", 1, "{ a } { b }/9"},
    {"ContinuedBlockCommentAndAnOpenOne", "a } { b", 8, "a } { b/8"},
    {"TwoSecondStyleComments", "(* a *) (* b *)", 1, "(* a *) (* b *)/11"},
    {"BlockCommentThenString", "{ a } \"b c\"", 1, "{ a }/9 \"b c\"/3"},
    {"InLineComment", "x // a b", 1, "x/1 // a b/7"},
};

class Merge : public testing::TestWithParam<MergeCase> {};

// Tokenize splits "\"abc def\"" into an opening piece of kind 2 and a closing piece of kind 3, and
// MergeRuns joins them into "\"abc def\"/3". In ClosedOneWordStringStartsNoRun a string that
// closes within one piece stays apart from the string that follows it.
TEST_P(Merge, JoinsSplitStringsAndComments) {
    const MergeCase& c = GetParam();
    TMPSyntaxAttributes attrs(nullptr);
    TMPSyntaxParser p;
    p.Tokenize(c.Line, 0, &attrs, c.Entry);
    p.MergeRuns();
    EXPECT_EQ(Runs(p, c.Line), c.Runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(MergeCases),
                         [](const testing::TestParamInfo<MergeCase>& i) {
                             return std::string(i.param.Name);
                         });

// MarkSelection splits the runs at both ends of the range and flags the pieces inside it. In
// "alpha beta" offsets 2 to 7 are "pha" and "be", so the range 2 to 8 is zero-based with its end
// left out, which gives the flags 0110.
TEST(Tokenizer, MarkSelectionSplitsAndFlags) {
    TMPSyntaxAttributes attrs(nullptr);
    TMPSyntaxParser p;
    const std::string line = "alpha beta";
    p.Tokenize(line, 0, &attrs, 1);
    p.MarkSelection(2, 8);
    EXPECT_EQ(Runs(p, line), "al/1 pha/1 be/1 ta/1");
    std::string flags;
    for (const TMPSyntaxToken& t : p.Tokens())
        flags += t.Selected() ? '1' : '0';
    EXPECT_EQ(flags, "0110");
}

// With sswBLSeparated only blanks end a run. "1.5" stays a single number, each half of the quoted
// text keeps kind 3, and the open "{" leaves the line in state 8.
TEST(Tokenizer, BlankSeparatedScannerGivesOneTokenPerRun) {
    TMPSyntaxAttributes attrs(nullptr);
    attrs.Switches |= sswBLSeparated;
    TMPSyntaxParser p;
    const std::string line = "ld $1F 12 1.5 \"a b\" { c";
    EXPECT_EQ(p.Tokenize(line, 0, &attrs, 1), 8);
    EXPECT_EQ(Runs(p, line), "ld/1 $1F/4 12/5 1.5/6 \"a/3 b\"/3 {/8 c/8");
}

// ---- attributes ----------------------------------------------------------------------------------

// A folder of this process's own: CTest runs every case in a process of its own, at the same time as
// the sanitized build's copy of the same case.
std::string TempPath(const std::string& name) {
    // The folder is static, so it is made on the first call and every case in this process shares
    // it.
    static const testsupport::TempFolder folder("synmemo-");
    return folder.File(name);
}

std::string ReadFile(const std::string& path) {
    // Binary mode returns the bytes unchanged, so the tests can compare "\r\n" line breaks exactly
    // on any platform.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes "\r\n" as it is given, with no newline translation.
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

TEST(Attributes, FreshObjectSavesLiteralsColoursAndOnlySetStyles) {
    TMPSyntaxAttributes a(nullptr);
    const std::string path = TempPath("attrs_fresh.ini");
    a.SaveToFile(path);
    TStringList L;
    L.LoadFromFile(path);
    EXPECT_EQ(L[0], "SyntaxVersion=1.0");
    EXPECT_EQ(L.Values("LitString"), "\"");
    EXPECT_EQ(L.Values("HasILComment"), "Y");
    EXPECT_EQ(L.Values("BLSeparated"), "N");
    EXPECT_EQ(L.Values("Fore0"), "-2147483640");
    EXPECT_EQ(L.Values("Back8"), std::to_string(0xC6DFC6));
    // There are 19 literal and switch keys, a Fore and a Back key for each of the 256 kinds, and
    // seven style keys, because only styles that are set are written.
    EXPECT_EQ(L.Count(), 19 + 2 * 256 + 2 + 2 + 1 + 1 + 1);
    EXPECT_EQ(L.Values("Ital2"), "Y");
    EXPECT_EQ(L.Values("ULin3"), "Y");
    EXPECT_EQ(L.Values("Bold4"), "Y");
    EXPECT_EQ(L.Values("ULin22"), "Y");
    // If a cleared style were written, some line ending in "=N" would be followed by a Bold key;
    // this check rules that out.
    EXPECT_EQ(L.Text().find("=N\r\nBold"), std::string::npos);
    for (int i = 0; i < L.Count(); ++i)
        if (L.Names(i).rfind("Bold", 0) == 0 || L.Names(i).rfind("Ital", 0) == 0 ||
            L.Names(i).rfind("ULin", 0) == 0) {
            EXPECT_EQ(L.ValueFromIndex(i), "Y") << L[i];
        }
}

// Switches count as on only for an exact "Y", so the lower-case "y" turns HasILComment off. A
// colour with no key, such as Fore7 or any colour of kind 200, loads as mpclNone. The
// SyntaxVersion of 9 does not stop the load.
TEST(Attributes, LoadReadsSwitchesExactlyAndMissingColoursAsNone) {
    TMPSynMemoCore core;
    TMPSyntaxAttributes* a = core.SyntaxAttributes();
    const std::string path = TempPath("attrs_partial.ini");
    WriteFile(
        path,
        "SyntaxVersion=9\r\nLitString='\r\nHasILComment=y\r\nHasMLComment=Y\r\nBack7=255\r\nBold7=Y\r\n");
    a->LoadFromFile(path);
    EXPECT_EQ(a->StringQuote, '\'');
    EXPECT_FALSE(a->Has(sswHasILComment));
    EXPECT_TRUE(a->Has(sswHasMLComment));
    EXPECT_EQ(a->GetColor(7, false), mpclNone);
    EXPECT_EQ(a->GetColor(7, true), 255);
    EXPECT_EQ(a->GetStyle(7), mpsBold);
    EXPECT_EQ(a->GetColor(200, false), mpclNone);
    EXPECT_EQ(a->ILComment, "");
}

// The empty LitString and the missing decimal-point key leave their values as they were, while the
// keys after them in the file still load.
TEST(Attributes, MissingOrEmptyOneCharacterKeyKeepsItsValueAndLoadsTheRest) {
    TMPSynMemoCore core;
    TMPSyntaxAttributes* a = core.SyntaxAttributes();
    a->DecimalPoint = ',';
    const std::string path = TempPath("attrs_emptykey.ini");
    WriteFile(path, "LitString=\r\nLitReference=@\r\nLitILComment=;;\r\nFore5=123\r\n");
    a->LoadFromFile(path);
    EXPECT_EQ(a->StringQuote, '"');
    EXPECT_EQ(a->DecimalPoint, ',');
    EXPECT_EQ(a->Reference, '@');
    EXPECT_EQ(a->ILComment, ";;");
    EXPECT_EQ(a->GetColor(5, false), 123);
}

// A background saved with no foreground reads back exactly. Kind 4's bold style, which a fresh
// object already has, is still there after the round trip.
TEST(Attributes, BackgroundSurvivesSaveAndLoadWithoutForeground) {
    TMPSyntaxAttributes a(nullptr);
    a.SetColor(30, false, mpclNone);
    a.SetColor(30, true, 0x123456);
    const std::string path = TempPath("attrs_back.ini");
    a.SaveToFile(path);
    TMPSyntaxAttributes b(nullptr);
    b.LoadFromFile(path);
    EXPECT_EQ(b.GetColor(30, false), mpclNone);
    EXPECT_EQ(b.GetColor(30, true), 0x123456);
    EXPECT_TRUE(b.Equals(4, 4));
    EXPECT_EQ(b.GetStyle(4), mpsBold);
}

// When the file cannot be opened, the load throws before it changes anything, and it leaves no
// update bracket open on the owner's line store.
TEST(Attributes, UnreadableFileRaisesAndChangesNothing) {
    TMPSynMemoCore core;
    core.SyntaxAttributes()->StringQuote = '`';
    EXPECT_THROW(core.SyntaxAttributes()->LoadFromFile(TempPath("no_such_attrs.ini")), EFOpenError);
    EXPECT_EQ(core.SyntaxAttributes()->StringQuote, '`');
    EXPECT_FALSE(core.Lines()->Updating());
}

// Once the attributes are assigned, the text already loaded is parsed again: with the quote set to
// "'", the "'" run and every run after it become string runs. Assigning an object to itself raises
// no model change.
TEST(Attributes, CopyAttrsAndAssignReparse) {
    TMPSynMemoCore core;
    TMPSyntaxAttributes* a = core.SyntaxAttributes();
    const TToken kinds[] = {20, 21};
    a->CopyAttrs(4, 1, kinds);
    EXPECT_EQ(a->GetColor(20, false), 0x800000);
    EXPECT_EQ(a->GetStyle(21), mpsBold);
    LoadText(core, "a ' b");
    EXPECT_EQ(LineRuns(core, 0), "a/1 '/1 b/1");
    TMPSyntaxAttributes other(nullptr);
    other.StringQuote = '\'';
    a->Assign(&other);
    EXPECT_EQ(LineRuns(core, 0), "a/1 '/2 b/2");
    int changes = 0;
    core.OnModelChange = [&](TChangedItems) { ++changes; };
    a->Assign(a);
    EXPECT_EQ(changes, 0);
}

// ---- line store ----------------------------------------------------------------------------------

TEST(LineStore, BlockCommentCarriesToTheNextLineButNotOverABlankOne) {
    TMPSynMemoCore core;
    LoadText(core, "a\r\nb\r\nc\r\nd\r\ne\r\n{ open\r\nmid\r\n\r\nafter\r\n");
    EXPECT_EQ(LineRuns(core, 6), "mid/8");
    EXPECT_EQ(LineRuns(core, 8), "after/1");
    core.Lines()->Put(5, "x open");
    EXPECT_EQ(LineRuns(core, 6), "mid/1");
    core.Lines()->Put(5, "(* open");
    EXPECT_EQ(LineRuns(core, 6), "mid/10");
}

TEST(LineStore, CascadeReachesEveryLineOfALongComment) {
    TMPSynMemoCore core;
    std::string text = "x\r\n";
    for (int i = 0; i < 50; ++i)
        text += "w" + std::to_string(i) + "\r\n";
    text += "} tail\r\n";
    LoadText(core, text);
    EXPECT_EQ(LineRuns(core, 30), "w29/1");
    core.Lines()->Put(0, "{ x");
    EXPECT_EQ(LineRuns(core, 30), "w29/8");
    EXPECT_EQ(LineRuns(core, 51), "}/9 tail/1");
    core.Lines()->Put(0, "x");
    EXPECT_EQ(LineRuns(core, 30), "w29/1");
    EXPECT_EQ(LineRuns(core, 51), "}/1 tail/1");
}

// Link numbers behave as one-based line numbers. Inserting at index 3 moves "@l:4" to "@l:5" and
// leaves "@l:3" alone. When index 3 is deleted later, "@l:5" drops to "@l:4", a link to the
// deleted line keeps its number, and "@l:bad" is never changed.
TEST(LineStore, RowLinksFollowInsertedAndDeletedLines) {
    TMPSynMemoCore core;
    core.AutoRowLink = true;
    LoadText(core, "l0\r\nl1\r\nl2\r\nl3\r\ngo @l:4 x\r\ngo @l:3\r\ngo @l:bad\r\n");
    core.Lines()->Insert(3, "new");
    EXPECT_EQ(core.Lines()->Get(5), "go @l:5 x");
    EXPECT_EQ(core.Lines()->Get(6), "go @l:3");
    EXPECT_EQ(core.Lines()->Get(7), "go @l:bad");
    core.Lines()->Delete(3);
    core.Lines()->Put(4, "go @l:5 x");
    core.Lines()->Insert(5, "go @l:4");
    core.Lines()->Delete(3);
    EXPECT_EQ(core.Lines()->Get(3), "go @l:4 x");
    EXPECT_EQ(core.Lines()->Get(4), "go @l:4");
    EXPECT_EQ(core.Lines()->Get(5), "go @l:3");
    EXPECT_EQ(LineRuns(core, 3), "go/1 @l:4/22 x/1");
}

TEST(LineStore, UntitledNamesCountUpAndOffsetsCountLineBreaksAsTwo) {
    TMPSynMemoCore core;
    const std::string first = core.Lines()->FileName();
    // The name starts with the 8 letters of "Untitled", so the number begins at index 8.
    const int n = std::stoi(first.substr(8));
    core.Lines()->New();
    EXPECT_EQ(core.Lines()->FileName(), "Untitled" + std::to_string(n + 1) + ".txt");
    EXPECT_TRUE(core.Lines()->Untitled());
    LoadText(core, "ab\r\ncde\r\nf");
    int x = 0, y = 0;
    core.Lines()->PositionOfOffset(5, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1, 1));
    core.Lines()->PositionOfOffset(4, x, y); // the start of a line, right after a line break
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 1));
    core.Lines()->PositionOfOffset(9, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 2));
    EXPECT_EQ(core.Lines()->OffsetOfPosition(2, 1), 10);
    // An offset past the end is clamped to the end of the last line, which is column 1 after the
    // single "f".
    core.Lines()->PositionOfOffset(999, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1, 2));
}

// Out-of-range indexes to Put, Delete and Insert leave the text as it is. The readers return
// nullptr or an empty string, and a text with no sections has no Item(0).
TEST(LineStore, BadIndexesAreIgnored) {
    TMPSynMemoCore core;
    LoadText(core, "a\r\nb");
    core.Lines()->Put(-1, "x");
    core.Lines()->Put(2, "x");
    core.Lines()->Delete(5);
    core.Lines()->Insert(9, "x");
    EXPECT_EQ(Joined(core), "a|b");
    EXPECT_EQ(core.Lines()->TokenListOf(7), nullptr);
    EXPECT_EQ(core.Lines()->Line(-3), "");
    EXPECT_EQ(core.Sections()->EntireSection()->Item(0), nullptr);
}

// Three edits inside one update bracket raise a single model change, which includes ciText.
TEST(LineStore, OnChangeOncePerBracket) {
    TMPSynMemoCore core;
    int changes = 0;
    core.OnModelChange = [&](TChangedItems k) {
        ++changes;
        EXPECT_TRUE(k.Contains(ciText));
    };
    WithinUpdate(core.Lines(), [&] {
        core.Lines()->Add("x");
        core.Lines()->Add("y");
        core.Lines()->Put(0, "z");
    });
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(core.Lines()->Modified());
}

// ---- fold markers and sections -------------------------------------------------------------------

struct MarkerCase {
    // Text is loaded with its markers, Lines is the stored text joined by "|", and Sections lists
    // each section as first-last, a "c" when it is collapsed, and "@" with its depth.
    // EndWithoutStart and OpenAtTheEnd show that an unmatched marker adds an empty line at the
    // start or the end of the text.
    const char* Name;
    const char* Text;
    const char* Lines;
    const char* Sections;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.Name; }

const MarkerCase MarkerCases[] = {
    {"OneSection", "a\r\n{<+}b\r\nc\r\n{>>}d\r\ne", "a|b|c|d|e", "1-3@1"},
    {"Collapsed", "{<-}x\r\ny\r\n{>>}z", "x|y|z", "0-2c@1"},
    {"Nested", "{<+}a\r\n{<+}b\r\n{>>}c\r\n{>>}d", "a|b|c|d", "0-3@1 1-2@2"},
    {"EndWithoutStart", "{>>}x\r\ny", "|x|y", "0-1@1"},
    {"OpenAtTheEnd", "a\r\n{<+}b\r\nc", "a|b|c|", "1-3@1"},
    {"OneLineSection", "a\r\n{>>}{<+}b\r\nc", "a|b|c", "1-1@1"},
    {"OneLineCollapsed", "{>>}{<-}b", "b", "0-0c@1"},
};

class Markers : public testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, ParseIntoLinesAndSections) {
    const MarkerCase& c = GetParam();
    TMPSynMemoCore core;
    LoadText(core, c.Text);
    EXPECT_EQ(Joined(core), c.Lines);
    EXPECT_EQ(SectionList(core), c.Sections);
}

TEST_P(Markers, WriteAndReadBackGiveTheSameLinesAndSections) {
    const MarkerCase& c = GetParam();
    TMPSynMemoCore core;
    LoadText(core, c.Text);
    core.SetOptions(TMPSynMemoOptions{smoWriteMarkersOnSave});
    const std::string path = TempPath(std::string("markers_") + c.Name + ".txt");
    core.Lines()->SaveToFile(path);
    const std::string lines = Joined(core), sections = SectionList(core);
    TMPSynMemoCore again;
    again.Lines()->LoadFromFile(path);
    EXPECT_EQ(Joined(again), lines);
    EXPECT_EQ(SectionList(again), sections);
    // Saving writes the markers only into the file; the lines in memory stay without them.
    EXPECT_EQ(Joined(core), lines); // the store keeps no markers
}

INSTANTIATE_TEST_SUITE_P(Cases, Markers, testing::ValuesIn(MarkerCases),
                         [](const testing::TestParamInfo<MarkerCase>& i) {
                             return std::string(i.param.Name);
                         });

TEST(Sections, SavedFileCarriesMarkersOnlyWhenAsked) {
    TMPSynMemoCore core;
    LoadText(core, "a\r\n{<-}b\r\n{>>}c");
    const std::string path = TempPath("plain.txt");
    core.Lines()->SaveToFile(path);
    // Without the option, the markers are left out and every line, the last included, ends in
    // "\r\n".
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\nc\r\n");
    core.SetOptions(TMPSynMemoOptions{smoWriteMarkersOnSave});
    core.Lines()->SaveToFile(path);
    EXPECT_EQ(ReadFile(path), "a\r\n{<-}b\r\n{>>}c\r\n");
    // A save clears the modified flag and takes on the path as the file name.
    EXPECT_FALSE(core.Lines()->Modified());
    EXPECT_EQ(core.Lines()->FileName(), path);
}

TEST(Sections, CollapseExpandAndTheVisibleRows) {
    TMPSynMemoCore core;
    LoadText(core, "0\r\n{<+}1\r\n{<+}2\r\n3\r\n{>>}4\r\n{>>}5\r\n6");
    EXPECT_EQ(VisibleList(core), "0,1,2,3,4,5,6");
    core.Sections()->Collapse(3, false, false);
    EXPECT_EQ(VisibleList(core), "0,1,2,5,6");
    EXPECT_EQ(core.Sections()->VisibleIndexOf(3), -1);
    EXPECT_EQ(core.MoveLines(2, 1, false), 5);
    core.Sections()->Collapse(1, false, false);
    EXPECT_EQ(VisibleList(core), "0,1,6");
    // A non-recursive expand opens only the outer section, so the inner one stays folded until the
    // recursive expand.
    core.Sections()->Expand(1, false, false);
    EXPECT_EQ(VisibleList(core), "0,1,2,5,6");
    core.Sections()->Expand(1, true, false);
    EXPECT_EQ(VisibleList(core), "0,1,2,3,4,5,6");
    core.Sections()->Collapse(1, true, true);
    EXPECT_EQ(SectionList(core), "1-5@1 2-4c@2");
    core.Sections()->Expand(3, false, true);
    EXPECT_EQ(SectionList(core), "1-5@1 2-4@2");
    // A section's first line gives kind 1 and its last line gives 3; a line inside a section or
    // outside every section gives 0.
    EXPECT_EQ(core.Sections()->LineKind(2), 1);
    EXPECT_EQ(core.Sections()->LineKind(4), 3);
    EXPECT_EQ(core.Sections()->LineKind(3), 0);
    EXPECT_EQ(core.Sections()->LineKind(6), 0);
}

TEST(Sections, ExplodeAndDeletingAFirstLineMoveChildrenUp) {
    TMPSynMemoCore core;
    LoadText(core, "{<+}0\r\n{<+}1\r\n{>>}2\r\n3\r\n{>>}4");
    // Deleting the first line of a section removes that section and moves its child up one level,
    // so 1-2@2 becomes 0-1@1.
    core.Lines()->Delete(0);
    EXPECT_EQ(SectionList(core), "0-1@1");
    EXPECT_EQ(Joined(core), "1|2|3|4");
    LoadText(core, "{<+}0\r\n{<+}1\r\n{<+}2\r\n{>>}3\r\n{>>}4\r\n{>>}5");
    core.Sections()->Explode(0, false);
    EXPECT_EQ(SectionList(core), "1-4@1 2-3@2");
    core.Sections()->Explode(1, true);
    EXPECT_EQ(SectionList(core), "");
}

TEST(Sections, InsertedLinesMoveAndGrowSections) {
    TMPSynMemoCore core;
    LoadText(core, "0\r\n{<+}1\r\n2\r\n{>>}3\r\n4");
    // Inserting before a section shifts it, inserting at its last line grows it, and inserting
    // after its last line leaves it as it is.
    core.Lines()->Insert(1, "x");
    EXPECT_EQ(SectionList(core), "2-4@1");
    core.Lines()->Insert(4, "y");
    EXPECT_EQ(SectionList(core), "2-5@1");
    core.Lines()->Insert(6, "z");
    EXPECT_EQ(SectionList(core), "2-5@1");
}

TEST(Sections, CreateTakesChildrenAndRefusesEdges) {
    TMPSynMemoCore core;
    LoadText(core, "0\r\n1\r\n{<+}2\r\n{>>}3\r\n4\r\n5");
    // Create refuses 2-5, which would start on the same line as the existing 2-3, and any range
    // that runs outside the text. The range 1-4 accepted below takes 2-3 as its child.
    EXPECT_FALSE(core.Sections()->Create(2, 5, false));
    EXPECT_FALSE(core.Sections()->Create(-1, 5, false));
    EXPECT_FALSE(core.Sections()->Create(4, 9, false));
    EXPECT_TRUE(core.Sections()->Create(1, 4, true));
    EXPECT_EQ(SectionList(core), "1-4c@1 2-3@2");
    EXPECT_EQ(VisibleList(core), "0,1,5");
    // Collapse, Expand and Explode ignore out-of-range lines and leave the sections as they were.
    core.Sections()->Collapse(-4, false, false);
    core.Sections()->Expand(100, false, false);
    core.Sections()->Explode(-1, true);
    EXPECT_EQ(SectionList(core), "1-4c@1 2-3@2");
}

TEST(Sections, NextAndPreviousInTreeOrder) {
    TMPSynMemoCore core;
    LoadText(core, "{<+}0\r\n{<+}1\r\n{>>}2\r\n{>>}3\r\n{<+}4\r\n{>>}5");
    TMPSynMemoSections* S = core.Sections();
    // NextSection walks the tree parent first: 0, then its child 1, then 4, and nullptr after the
    // last. PrevSection walks back and reaches the whole-text section before the first one.
    TMPSynMemoSection* a = S->NextSection(S->EntireSection());
    TMPSynMemoSection* b = S->NextSection(a);
    TMPSynMemoSection* c = S->NextSection(b);
    EXPECT_EQ(a->FirstLine, 0);
    EXPECT_EQ(b->FirstLine, 1);
    EXPECT_EQ(c->FirstLine, 4);
    EXPECT_EQ(S->NextSection(c), nullptr);
    EXPECT_EQ(S->PrevSection(c), b);
    EXPECT_EQ(S->PrevSection(b), a);
    EXPECT_EQ(S->PrevSection(a), S->EntireSection());
}

} // namespace
