// Shell utilities: item-ID list lengths, joins, items and parents; the list of lists sorted and
// searched; folders and names over the file system; versions; the system image lists' overlays;
// strings and command lines; the device-change fan-out.
#include <gtest/gtest.h>

#include <cstring>

#include "Gwshellutils.h"
#include "forms.h"
#include "sysutils.h"
#include "tempfolder.h"

namespace {

// A list built from segments, owned by the shell allocator.
LPITEMIDLIST MakeList(std::initializer_list<const char*> Items) {
    // Each segment is a WORD byte count that includes its own two bytes, then the item's
    // characters with no terminator: for "bb" the count is 2 + 2 = 4.
    std::string bytes;
    for (const char* item : Items) {
        const WORD cb = WORD(std::strlen(item) + 2);
        bytes.append(reinterpret_cast<const char*>(&cb), 2);
        bytes += item;
    }
    // Two zero bytes close the list, so an empty list is exactly 2 bytes long.
    bytes.append(2, '\0');
    // Allocated with ShellMemAlloc so that TOwned can release it with ShellMemFree.
    auto* list = static_cast<LPITEMIDLIST>(ShellMemAlloc(bytes.size()));
    std::memcpy(list, bytes.data(), bytes.size());
    return list;
}

// Holds a list and frees it with ShellMemFree when the test's scope ends.
struct TOwned {
    LPITEMIDLIST List;
    explicit TOwned(LPITEMIDLIST L) : List(L) {}
    ~TOwned() { ShellMemFree(List); }
};

TEST(GwShellIdLists, LengthsJoinsItemsAndParents) {
    TOwned empty(MakeList({}));
    TOwned abc(MakeList({"a", "bb", "ccc"}));
    EXPECT_EQ(IdListLen(nullptr), 0u);
    EXPECT_EQ(IdListLen(empty.List), 2u);
    // Segments of 3, 4 and 5 bytes plus the 2-byte terminator give 14.
    EXPECT_EQ(IdListLen(abc.List), 3u + 4u + 5u + 2u);
    // Joining two empty lists leaves a single terminator.
    TOwned none(ConcatIdLists(nullptr, empty.List, empty.List));
    EXPECT_EQ(IdListLen(none.List), 2u);
    TOwned twice(ConcatIdLists(nullptr, abc.List, abc.List));
    // Both copies contribute their 12 item bytes and only one terminator is kept: 2 × 12 + 2 = 26.
    EXPECT_EQ(IdListLen(twice.List), 2u * 12u + 2u);
    // A null list equals another null one and sorts before any list, and an empty list sorts
    // before a longer one.
    EXPECT_EQ(CompareAbsIdLists(nullptr, nullptr), 0);
    EXPECT_EQ(CompareAbsIdLists(nullptr, abc.List), -1);
    EXPECT_EQ(CompareAbsIdLists(empty.List, abc.List), -1);

    TGwIdListArray items(abc.List);
    EXPECT_EQ(items.Count(), 3);
    // GetItem(2) is the third segment; copying it yields a one-item list equal byte for byte to a
    // list built from "ccc" alone.
    TOwned last(CopyIdList(nullptr, items.GetItem(2)));
    TOwned expected(MakeList({"ccc"}));
    EXPECT_EQ(IdListLen(last.List), IdListLen(expected.List));
    EXPECT_EQ(std::memcmp(last.List, expected.List, IdListLen(expected.List)), 0);
    // Indexes past either end give null rather than raising.
    EXPECT_EQ(items.GetItem(3), nullptr);
    EXPECT_EQ(items.GetItem(-1), nullptr);
    // GoUp(1) drops the last segment, leaving "a" and "bb".
    TOwned up(CopyIdList(nullptr, items.GoUp(1)));
    TOwned firstTwo(MakeList({"a", "bb"}));
    EXPECT_EQ(std::memcmp(up.List, firstTwo.List, IdListLen(firstTwo.List)), 0);
    // Going up all three levels leaves the bare 2-byte terminator; a fourth level goes past it and
    // gives null.
    EXPECT_EQ(IdListLen(items.GoUp(3)), 2u);
    EXPECT_EQ(items.GoUp(4), nullptr);
    TGwIdListArray nothing(empty.List);
    // An empty list's item 0 is its terminator alone.
    EXPECT_EQ(IdListLen(nothing.GetItem(0)), 2u);
}

TEST(GwShellIdLists, SortedListSearchesAndRefusesDuplicates) {
    TOwned b(MakeList({"b"})), a(MakeList({"a"})), a2(MakeList({"a"})), ab(MakeList({"a", "b"}));
    TGwPidlList list;
    list.Add(b.List);
    list.Add(ab.List);
    list.Add(a.List);
    // Sorting orders a before ab before b, so PIDL(0) is the "a" list and the "b" list lands at
    // index 2.
    list.SetSorted(true);
    EXPECT_EQ(list.PIDL(0), a.List);
    EXPECT_EQ(list.IndexOf(b.List), 2);
    // By default an equal list is refused with Exception, and nothing is added.
    EXPECT_THROW(list.Add(a2.List), Exception);
    EXPECT_EQ(list.Count(), 3);
    list.Duplicates = dupIgnore;
    // With dupIgnore, Add returns the index of the equal entry already held, and the count stays
    // 3.
    EXPECT_EQ(list.Add(a2.List), 0);
    EXPECT_EQ(list.Count(), 3);
    list.Duplicates = dupAccept;
    // With dupAccept both adds go in, giving three equal "a" entries.
    list.Add(a2.List);
    list.Add(a2.List);
    EXPECT_EQ(list.IndexOf(a2.List), 0); // the first of the equal entries
    // An index past the count raises EListError.
    EXPECT_THROW(list.PIDL(9), EListError);
    list.Clear(); // without an allocator the lists stay the caller's
    // The "a" list is still readable after Clear: its 3-byte segment plus the terminator make 5.
    EXPECT_EQ(IdListLen(a.List), 5u);
}

TEST(GwShellFolders, PathsAndNamesRoundTripThroughTheNamespace) {
    testsupport::TempFolder folder("gw-shell-");
    const std::string dir = folder.File("\xCF\xE0\xEF\xEA\xE0"); // "Папка"
    ASSERT_TRUE(ForceDirectories(dir));
    LPITEMIDLIST list = nullptr;
    // The folder's path becomes an item-ID list that the test then owns and frees through TOwned.
    ASSERT_TRUE(Succeeded(ShellGetIdListFromPath(dir, list)));
    TOwned owned(list);
    // The list maps back to the same path, and its last element's friendly name is the folder's
    // own name.
    EXPECT_EQ(ShellGetPathFromIdList(list), dir);
    EXPECT_EQ(ShellGetFriendlyNameForLastIdListElement(list), "\xCF\xE0\xEF\xEA\xE0");
    // An ordinary folder matches no special folder id.
    EXPECT_EQ(ShellFindCSIDLFromIdList(list), csidlNone);
    // A null list stands for the root, reported as "/".
    EXPECT_EQ(ShellGetPathFromIdList(nullptr), "/");
    EXPECT_EQ(ShellGetDisplayPathName(dir), dir);
}

TEST(GwShellVersions, FollowThePlatformsVersionRecord) {
    // These checks pin the version queries to an NT-line system at least as new as Windows 2000,
    // with the newer shell.
    EXPECT_TRUE(IsWinNT());
    EXPECT_FALSE(IsWin95());
    EXPECT_TRUE(IsWin2000());
    EXPECT_TRUE(HasWin95Shell());
    EXPECT_GE(ShellVersion().High, 0x00040047u); // new enough for the overlay icons
    TGwModuleVersion v{};
    // No module version is reported for shell32.dll here, and drive X counts as connected.
    EXPECT_FALSE(GetModuleVersion("shell32.dll", v));
    EXPECT_TRUE(IsNetworkDriveConnected('X'));
    TLinkData link;
    // ResolveShortcut fails for "any.lnk" and leaves the link's IdList null.
    EXPECT_FALSE(ResolveShortcut("any.lnk", link, true));
    EXPECT_EQ(link.IdList, nullptr);
}

// The first request for a system image list gives the small one the shell's two overlay images,
// shared (1) and shortcut (2), drawn in their cell's bottom-left corner; later requests add nothing.
TEST(GwShellImageLists, TheFirstRequestAddsTheSharedAndShortcutOverlays) {
    // The application must exist before any image list is requested.
    TApplication::QtApp();
    TImageList* small = SmallSystemImageList();
    const int before = small->Count();
    // Before the first request the small list holds no overlay 1, so the overlays come from the
    // request below.
    ASSERT_EQ(small->OverlayImage(1), -1);
    // Asking for the large list is what adds the two overlay images to the small list, appended at
    // its end as indexes before and before + 1.
    EXPECT_EQ(ShellGetSystemImageList(iszLarge), SHELL_IMAGELIST_LARGE);
    EXPECT_EQ(small->Count(), before + 2);
    EXPECT_EQ(small->OverlayImage(1), before);
    EXPECT_EQ(small->OverlayImage(2), before + 1);
    // Only overlays 1 and 2 are set; overlay 3 stays -1.
    EXPECT_EQ(small->OverlayImage(3), -1);
    EXPECT_EQ(ShellGetSystemImageList(iszSmall), SHELL_IMAGELIST_SMALL);
    EXPECT_EQ(small->Count(), before + 2) << "never again";
    for (int overlay : {1, 2}) {
        // Each overlay is drawn over a white 16 x 16 cell at the origin; the top-right pixel must
        // stay white and the bottom-left one must turn black.
        TBitmap cell;
        cell.SetSize(16, 16);
        cell.Canvas()->Brush()->SetColor(clWhite);
        cell.Canvas()->FillRect(TRect(0, 0, 16, 16));
        small->Draw(cell.Canvas(), 0, 0, small->OverlayImage(overlay));
        EXPECT_EQ(cell.Canvas()->GetPixel(15, 0), clWhite) << overlay << ": the rest shows through";
        EXPECT_EQ(cell.Canvas()->GetPixel(0, 15), clBlack) << overlay << ": drawn in the bottom-left";
    }
}

TEST(GwShellStrings, TrailingCharactersAndPositionalInserts) {
    // An empty string gets no trailing character; otherwise the character is appended only when it
    // is missing.
    EXPECT_EQ(EnsureTrailingCharDB("", '\\'), "");
    EXPECT_EQ(EnsureTrailingCharDB("C:", '\\'), "C:\\");
    EXPECT_EQ(EnsureTrailingCharDB("C:\\", '\\'), "C:\\");
    // Spaces, tabs, carriage returns and line feeds are all removed from the right end.
    EXPECT_EQ(TrimRightDB("ab \t\r\n"), "ab");
    // %1 and %2 pick arguments by 1-based position, in any order, and %% yields a single percent
    // sign.
    EXPECT_EQ(FormatStrPos("%2 before %1, 100%%", {"one", "two"}), "two before one, 100%");
    EXPECT_EQ(FormatStrPos("", {"x"}), "");
    // Fifty-one arguments are refused with Exception.
    EXPECT_THROW(FormatStrPos("%1", std::vector<std::string>(51, "s")), Exception);
}

struct TCmdCase {
    const char* Name;
    const char* Line;
    const char* Parameters; // joined with "|"
};
// Lets gtest print a case by its Name instead of the struct's raw bytes.
void PrintTo(const TCmdCase& c, std::ostream* os) { *os << c.Name; }

class CommandLine : public testing::TestWithParam<TCmdCase> {};

// The split parameters are joined with "|" so that one comparison checks both their count and
// their texts.
TEST_P(CommandLine, SplitsIntoParameters) {
    TStringList list;
    ParametizeCmdLineDB(GetParam().Line, &list);
    std::string joined;
    for (int i = 0; i < list.Count(); ++i)
        joined += (i ? "|" : "") + list.Strings(i);
    EXPECT_EQ(joined, GetParam().Parameters);
}

// The name generator reuses each case's Name, so every Name must be a valid gtest identifier made
// of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine,
                         testing::Values(TCmdCase{"Words", "  one\ttwo  three ", "one|two|three"},
                                         TCmdCase{"QuotedKeepsSpaces", "\"a b\" c", "a b|c"},
                                         TCmdCase{"QuoteSplitsAWord", "ab\"cd\"", "ab|cd"},
                                         TCmdCase{"EmptyQuotesAddNothing", "\"\" x", "x"},
                                         TCmdCase{"UnclosedQuoteTakesTheRest", "a \"b c", "a|b c"},
                                         TCmdCase{"Cyrillic", "\xEF\xF3\xF2\xFC \"\xE8\xEC\xFF\"",
                                                  "\xEF\xF3\xF2\xFC|\xE8\xEC\xFF"}),
                         [](const testing::TestParamInfo<TCmdCase>& i) { return std::string(i.param.Name); });

TEST(GwDeviceChange, EveryRegistrationHearsAndRemoveDropsTheFirst) {
    TGwDeviceChangeHandler handler;
    int calls = 0;
    const int id = 0;
    // Both handlers register under the same key, &id.
    handler.Add(&id, [&](TMessage&) { ++calls; });
    handler.Add(&id, [&](TMessage&) { calls += 10; });
    TMessage m{};
    handler.BroadcastToList(m);
    // One broadcast reaches both handlers: 1 + 10 = 11.
    EXPECT_EQ(calls, 11);
    // Remove drops only the first registration for &id, so the next broadcast adds just 10,
    // reaching 21.
    handler.Remove(&id);
    handler.BroadcastToList(m);
    EXPECT_EQ(calls, 21);
    // With Enabled false, a broadcast reaches no handler.
    handler.Enabled = false;
    handler.BroadcastToList(m);
    EXPECT_EQ(calls, 21);
}

} // namespace
