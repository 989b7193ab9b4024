// Shell utilities (widget layer, shell) over the platform's shell namespace.
#include "Gwshellutils.h"

#include <algorithm>
#include <cstring>

#include "cp1251.h"
#include "graphics.h"
#include "registry.h"
#include "sysinfo.h"
#include "sysutils.h"

// ---------------------------------------------------------------- component model and memory

bool ShellComponentModelStarted() {
    // The local static below calls CoInitialize once, on the first call, and the language makes
    // that start thread-safe. Ok remembers whether it succeeded, so the destructor at program exit
    // calls CoUninitialize only after a successful start.
    struct TStart {
        bool Ok = Succeeded(CoInitialize(nullptr));
        ~TStart() {
            if (Ok)
                CoUninitialize();
        }
    };
    // Built on the first call and destroyed at program exit; later calls return the stored result
    // without calling CoInitialize again.
    static TStart start;
    return start.Ok;
}

IMalloc_NRC* ShellIMalloc() {
    // Fetched once: the lambda starts the component model first, then keeps the shell allocator,
    // or nullptr if SHGetMalloc fails. A failure is kept as well and is not retried.
    static IMalloc_NRC* malloc = [] {
        ShellComponentModelStarted();
        IMalloc* m = nullptr;
        return Succeeded(SHGetMalloc(&m)) ? m : nullptr;
    }();
    return malloc;
}

// Gives nullptr when no allocator could be obtained, so callers must check the result.
void* ShellMemAlloc(std::size_t Size) { return ShellIMalloc() ? ShellIMalloc()->Alloc(Size) : nullptr; }

void* ShellMemRealloc(void* Block, std::size_t Size) {
    // A null Block gives nullptr; unlike C realloc, it does not make a fresh allocation.
    return Block ? ShellIMalloc()->Realloc(Block, Size) : nullptr;
}

void ShellMemFree(void* Block) {
    // Null blocks are ignored, so callers may pass a list that was never set.
    if (Block)
        ShellIMalloc()->Free(Block);
}

// The caller receives a folder it must Release, as CompareAbsIdLists and the other callers here
// do.
HRESULT ShellGetDesktopFolder(IShellFolder_NRC*& Folder) { return SHGetDesktopFolder(&Folder); }

// ---------------------------------------------------------------- item-ID lists

namespace {

// Reads the leading 16-bit cb of one item. Items are packed end to end at any offset, so memcpy
// avoids an unaligned WORD read. An item's cb covers the whole item, size field included, and a cb
// of 0 is the terminator.
WORD ItemSize(const BYTE* P) {
    WORD cb;
    std::memcpy(&cb, P, sizeof cb);
    return cb;
}

const BYTE* Bytes(LPCITEMIDLIST L) { return reinterpret_cast<const BYTE*>(L); }

// The desktop's order of two lists: the low 16 bits of its result as a signed number.
int FolderOrder(IShellFolder_NRC* Folder, LPCITEMIDLIST A, LPCITEMIDLIST B, bool& Ok) {
    // The shell puts the order in the low word of the HRESULT's code.
    const HRESULT r = Folder->CompareIDs(0, A, B);
    Ok = Succeeded(r);
    // Example: 0x0000FFFF reads as short -1, so A sorts before B, and 0x00000001 gives 1. Ok tells
    // whether the call succeeded; after a failure the number means nothing.
    return short(WORD(DWORD(r) & 0xFFFF));
}

LPITEMIDLIST Allocate(IMalloc_NRC* Malloc, std::size_t Size) {
    // Uses the given allocator when one is passed and the shell allocator otherwise, so the caller
    // must free with the matching one.
    return static_cast<LPITEMIDLIST>(Malloc ? Malloc->Alloc(Size) : ShellMemAlloc(Size));
}

} // namespace

UINT IdListLen(LPCITEMIDLIST List) {
    // A null list has length 0, not 2.
    if (!List)
        return 0;
    const BYTE* p = Bytes(List);
    UINT length = 0;
    // Walks item by item, adding each cb until the zero terminator. Example: items of 20 and 14
    // bytes give 34, plus 2 for the terminator, so 36. An empty list, just the terminator, gives
    // 2.
    for (WORD cb = ItemSize(p); cb != 0; cb = ItemSize(p + length))
        length += cb;
    return length + 2;
}

int CompareAbsIdLists(LPCITEMIDLIST A, LPCITEMIDLIST B) {
    // Two nulls are equal. One null gives -1 whichever side it is on.
    if (!A && !B)
        return 0;
    if (!A || !B)
        return -1;
    // An empty list, terminator only, is the desktop. Two empties are equal, and one empty against
    // a non-empty list gives -1 without asking the shell.
    const bool emptyA = ItemSize(Bytes(A)) == 0, emptyB = ItemSize(Bytes(B)) == 0;
    if (emptyA && emptyB)
        return 0;
    if (emptyA || emptyB)
        return -1;
    IShellFolder_NRC* desktop = nullptr;
    if (!Succeeded(ShellGetDesktopFolder(desktop)) || !desktop)
        return 0x7FFFFFFF;
    bool ok = false;
    const int order = FolderOrder(desktop, A, B, ok);
    // Released before returning, whatever ok says.
    desktop->Release();
    return ok ? order : 0x7FFFFFFF;
}

LPITEMIDLIST ConcatIdLists(IMalloc_NRC* Malloc, LPCITEMIDLIST A, LPCITEMIDLIST B) {
    // Each length drops its source's own terminator, and max with 0 keeps a null list (length 0)
    // from going negative. Example: A of 36 bytes and B of 16 give la 34 and lb 14, so 50 bytes
    // are allocated.
    const UINT la = std::max<int>(int(IdListLen(A)) - 2, 0), lb = std::max<int>(int(IdListLen(B)) - 2, 0);
    LPITEMIDLIST list = Allocate(Malloc, la + lb + 2);
    if (!list)
        return nullptr;
    BYTE* out = reinterpret_cast<BYTE*>(list);
    if (la)
        std::memcpy(out, A, la);
    if (lb)
        std::memcpy(out + la, B, lb);
    // One shared two-byte terminator closes the joined list. When both inputs are null or empty,
    // the result is just the 2-byte empty list.
    out[la + lb] = out[la + lb + 1] = 0;
    return list;
}

// Copying joins A with nothing, so a null A yields a fresh empty list rather than nullptr.
LPITEMIDLIST CopyIdList(IMalloc_NRC* Malloc, LPCITEMIDLIST A) { return ConcatIdLists(Malloc, A, nullptr); }

// Counts items by hopping cb bytes at a time until the terminator; the empty list counts 0.
int TGwIdListArray::Count() const {
    if (!FList)
        return 0;
    int n = 0;
    for (const BYTE* p = Bytes(FList); ItemSize(p) != 0; p += ItemSize(p))
        ++n;
    return n;
}

LPITEMIDLIST TGwIdListArray::GetItem(int Index) {
    // FResult holds the last list handed out and each call frees the previous one. A pointer from
    // GetItem or GoUp stays valid only until the next such call on this object.
    ShellMemFree(FResult);
    FResult = nullptr;
    if (!FList || Index < 0)
        return nullptr;
    const int count = Count();
    // The empty list's item 0 is a copy of the empty list itself, so index 0 still answers for the
    // desktop.
    if (count == 0 && Index == 0)
        return FResult = CopyIdList(nullptr, FList);
    if (Index >= count)
        return nullptr;
    const BYTE* p = Bytes(FList);
    for (int i = 0; i < Index; ++i)
        p += ItemSize(p);
    const WORD cb = ItemSize(p);
    // The single item plus a two-byte terminator makes a one-item list. Example: a 14-byte item
    // gives a 16-byte block.
    FResult = static_cast<LPITEMIDLIST>(ShellMemAlloc(cb + 2u));
    if (FResult) {
        BYTE* out = reinterpret_cast<BYTE*>(FResult);
        std::memcpy(out, p, cb);
        out[cb] = out[cb + 1] = 0;
    }
    return FResult;
}

LPITEMIDLIST TGwIdListArray::GoUp(int Levels) {
    ShellMemFree(FResult);
    FResult = nullptr;
    // keep is the number of leading items to retain. Example: with 3 items, Levels 1 gives keep 2
    // and Levels 0 copies the whole list. Levels above the count, or a negative Levels, gives
    // nullptr.
    const int count = Count(), keep = count - Levels;
    if (!FList || keep < 0 || keep > count)
        return nullptr;
    const BYTE* p = Bytes(FList);
    size_t size = 0;
    // Adds up the sizes of the first keep items. With keep 0 the size stays 0 and the result is
    // the empty list.
    for (int i = 0; i < keep; ++i)
        size += ItemSize(p + size);
    FResult = static_cast<LPITEMIDLIST>(ShellMemAlloc(size + 2));
    if (FResult) {
        BYTE* out = reinterpret_cast<BYTE*>(FResult);
        // Zeroing the whole block first leaves its last two bytes as the terminator after the
        // copy.
        std::memset(out, 0, size + 2);
        std::memcpy(out, p, size);
    }
    return FResult;
}

// ---------------------------------------------------------------- list of item-ID lists

TGwPidlList::TEntry& TGwPidlList::At(int Index) const {
    // Bounds-checked access, also used by Delete; it throws EListError naming the bad index.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[size_t(Index)];
}

int TGwPidlList::Compare(LPCITEMIDLIST A, LPCITEMIDLIST B) const {
    // With a ShellFolder set, the shell decides the order and a failed comparison is not reported.
    // Without one, the first differing byte over both lengths (terminators included) decides, then
    // the length. Example: bytes 0x41 and 0x43 give -2.
    if (ShellFolder) {
        bool ok = false;
        return FolderOrder(ShellFolder, A, B, ok);
    }
    const UINT la = IdListLen(A), lb = IdListLen(B);
    const BYTE *pa = Bytes(A), *pb = Bytes(B);
    for (UINT i = 0; i < std::min(la, lb); ++i)
        if (pa[i] != pb[i])
            return int(pa[i]) - int(pb[i]);
    return int(la) - int(lb);
}

bool TGwPidlList::BinarySearch(LPCITEMIDLIST List, int& Index) const {
    // A binary search over items kept in Compare order. When nothing matches, Index ends at the
    // position that keeps the order, which AddObject uses to insert.
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) >> 1;
        const int c = Compare(FItems[size_t(middle)].List, List);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            // A match moves high to middle - 1. With dupAccept the search goes on left and ends at
            // the first equal entry. Otherwise low = middle ends the loop at once, so Index is
            // this match, not necessarily the first of several.
            if (c == 0) {
                found = true;
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    Index = low;
    return found;
}

int TGwPidlList::AddObject(LPITEMIDLIST List, TObject* Object) {
    // Unsorted lists just append. Sorted lists return an existing equal entry's index under
    // dupIgnore without inserting, throw under dupError, and otherwise insert at the searched
    // position.
    if (!FSorted) {
        FItems.push_back({List, Object});
        return Count() - 1;
    }
    int index = 0;
    if (BinarySearch(List, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw Exception("TGwPidlList: Duplicate PIDL");
    }
    InsertObject(index, List, Object);
    return index;
}

void TGwPidlList::InsertObject(int Index, LPITEMIDLIST List, TObject* Object) {
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    FItems.insert(FItems.begin() + Index, TEntry{List, Object});
}

void TGwPidlList::Delete(int Index) {
    TEntry& e = At(Index);
    // The list is freed with Malloc only when one is set; the Object is left alone.
    if (Malloc && e.List)
        Malloc->Free(e.List);
    FItems.erase(FItems.begin() + Index);
}

void TGwPidlList::Clear() {
    // Deletes from the end, so no erase has to move the entries after it.
    while (Count() > 0)
        Delete(Count() - 1);
}

int TGwPidlList::IndexOf(LPCITEMIDLIST List) const {
    // Sorted lists use the binary search; unsorted ones compare in turn and return the first
    // match.
    if (FSorted) {
        int index = 0;
        return BinarySearch(List, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[size_t(i)].List, List) == 0)
            return i;
    return -1;
}

void TGwPidlList::SetSorted(bool Value) {
    FSorted = Value;
    // Turning sorting on reorders the current items with a stable sort, so equal entries keep
    // their order. Duplicates already present stay, whatever Duplicates says. Turning it off keeps
    // the current order.
    if (Value)
        std::stable_sort(FItems.begin(), FItems.end(),
                         [this](const TEntry& a, const TEntry& b) { return Compare(a.List, b.List) < 0; });
}

// ---------------------------------------------------------------- versions

bool IsWin95() { return PlatformVersion.Platform == VER_PLATFORM_WIN32_WINDOWS; }
bool IsOSR2OrGreater() { return IsWin95() && PlatformVersion.Build > 1000; }
bool IsWinNT() { return PlatformVersion.Platform == VER_PLATFORM_WIN32_NT; }
bool IsWin2000() { return IsWinNT() && PlatformVersion.Major >= 5; }
// The newer shell: any 9x platform, or NT from major version 4.
bool HasWin95Shell() { return IsWin95() || (IsWinNT() && PlatformVersion.Major >= 4); }

TGwModuleVersion ComCtlVersion() {
    // Packs the common-controls version with major in the high 16 bits and minor in the low.
    // Example: 5.82 gives 0x00050052 in the second field, and 0 in the first.
    return {0, (PlatformVersion.ComCtlMajor << 16) | PlatformVersion.ComCtlMinor};
}

TGwModuleVersion ShellVersion() {
    // Uses the same packing, with major.minor in the second field and the build shifted into the
    // first field's high word.
    return {PlatformVersion.Build << 16, (PlatformVersion.Major << 16) | PlatformVersion.Minor};
}

bool GetModuleVersion(const std::string& FileName, TGwModuleVersion& Version) {
    DWORD handle = 0;
    if (GetFileVersionInfoSize(FileName, &handle) == 0)
        return false;
    Version = {0, 0};
    return false;
}

// ---------------------------------------------------------------- folders, names and icons

namespace {

// The shell's number of each special folder: the enumeration's ordinal.
int CsidlNumber(TCSIDL Folder) { return int(Folder); }

DWORD NameFlags(TGwFriendlyNameFlags Flags) {
    static const DWORD flags[] = {SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FORPARSING,
                                  SHGDN_FOREDITING | SHGDN_INFOLDER};
    // Each friendly-name flag picks its table entry by ordinal; the editing form also carries
    // SHGDN_INFOLDER.
    return flags[Flags];
}

} // namespace

HRESULT ShellGetFolderFromIdList(LPCITEMIDLIST IdList, IShellFolder_NRC*& Folder) {
    IShellFolder_NRC* desktop = nullptr;
    HRESULT r = ShellGetDesktopFolder(desktop);
    if (!Succeeded(r))
        return r;
    // A null or empty list means the desktop itself, handed back unreleased as Folder. Otherwise
    // the subfolder is bound and the desktop released; either way the caller releases Folder.
    if (!IdList || ItemSize(Bytes(IdList)) == 0) {
        Folder = desktop;
        return r;
    }
    r = desktop->BindToObject(IdList, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&Folder));
    desktop->Release();
    return r;
}

HRESULT ShellGetIdListFromPath(const std::string& Path, LPITEMIDLIST& IdList) {
    IShellFolder_NRC* desktop = nullptr;
    HRESULT r = ShellGetDesktopFolder(desktop);
    if (!Succeeded(r))
        return r;
    // The path is converted from code page 1251 to UTF-16 and cut to MAX_PATH characters before
    // parsing.
    std::u16string wide = Cp1251ToUtf16(Path);
    wide.resize(std::min<size_t>(wide.size(), MAX_PATH));
    ULONG eaten = 0;
    // On success IdList is a new shell-allocated list that the caller frees with ShellMemFree, as
    // ShellGetDisplayPathName does.
    r = desktop->ParseDisplayName(nullptr, nullptr, wide.c_str(), &eaten, &IdList, nullptr);
    desktop->Release();
    return r;
}

std::string ShellGetPathFromIdList(LPCITEMIDLIST IdList) {
    static const BYTE empty[2] = {0, 0};
    char path[MAX_PATH] = {};
    // A null list is replaced by the empty list, which names the desktop.
    const LPCITEMIDLIST list = IdList ? IdList : reinterpret_cast<LPCITEMIDLIST>(empty);
    // A list with no file-system path gives an empty string.
    return SHGetPathFromIDList(list, path) ? std::string(path) : std::string();
}

// Sends a path through the shell and back: parse it to an item list, then turn that into a
// file-system path. It returns "" when parsing fails.
std::string ShellGetDisplayPathName(const std::string& Path) {
    LPITEMIDLIST list = nullptr;
    if (!Succeeded(ShellGetIdListFromPath(Path, list)))
        return "";
    const std::string result = ShellGetPathFromIdList(list);
    ShellMemFree(list);
    return result;
}

HRESULT ShellGetSpecialFolderIdList(TCSIDL Folder, LPITEMIDLIST& IdList) {
    // The list returned belongs to the caller, who frees it with ShellMemFree as the functions
    // below do.
    return SHGetSpecialFolderLocation(nullptr, CsidlNumber(Folder), &IdList);
}

std::string ShellGetSpecialFolderPath(TCSIDL Folder) {
    LPITEMIDLIST list = nullptr;
    if (!Succeeded(ShellGetSpecialFolderIdList(Folder, list)))
        return "";
    const std::string result = ShellGetPathFromIdList(list);
    ShellMemFree(list);
    return result;
}

int ShellGetIconIndex(LPCITEMIDLIST IdList, UINT Flags) {
    // iIcon starts at 0 in the zeroed info, so a call that fills nothing yields index 0.
    SHFILEINFO info{};
    SHGetFileInfo(IdList, 0, &info, sizeof info, Flags | SHGFI_SYSICONINDEX | SHGFI_PIDL);
    return info.iIcon;
}

int ShellGetIconIndexFromPath(const std::string& Path, UINT Flags) {
    SHFILEINFO info{};
    SHGetFileInfo(Path.c_str(), 0, &info, sizeof info, Flags | SHGFI_SYSICONINDEX);
    return info.iIcon;
}

int ShellGetIconIndexFromExt(const std::string& Ext, UINT Flags) {
    SHFILEINFO info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell answer from the extension and the normal-file
    // attribute alone, so no such file need exist.
    SHGetFileInfo(Ext.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                  Flags | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    return info.iIcon;
}

int ShellGetSpecialFolderIconIndex(TCSIDL Folder, UINT Flags) {
    LPITEMIDLIST list = nullptr;
    const HRESULT r = ShellGetSpecialFolderIdList(Folder, list);
    // Unlike the other lookups, an unavailable special folder throws, naming the folder's number
    // and the HRESULT in eight hex digits.
    if (!Succeeded(r))
        throw Exception("Special folder " + IntToStr(int(Folder)) + " unavailable (" + IntToHex(DWORD(r), 8) +
                        ")");
    const int index = ShellGetIconIndex(list, Flags);
    ShellMemFree(list);
    return index;
}

bool ShellCSIDLEqualsIdList(LPCITEMIDLIST IdList, TCSIDL Folder) {
    LPITEMIDLIST list = nullptr;
    if (!Succeeded(ShellGetSpecialFolderIdList(Folder, list)))
        return false;
    // False when the folder cannot be located and when the lists differ; CompareAbsIdLists'
    // failure value is not 0, so it reads as unequal too.
    const bool equal = CompareAbsIdLists(IdList, list) == 0;
    ShellMemFree(list);
    return equal;
}

TCSIDL ShellFindCSIDLFromIdList(LPCITEMIDLIST IdList) {
    // Tries each TCSIDL from csidlDesktop up to csidlNone in turn, fetching each folder's list, so
    // the lowest matching value wins.
    for (int f = csidlDesktop; f < csidlNone; ++f)
        if (ShellCSIDLEqualsIdList(IdList, TCSIDL(f)))
            return TCSIDL(f);
    return csidlNone;
}

std::string StrretToString(LPCITEMIDLIST IdList, const STRRET& StrRet) {
    // Converts by STRRET kind: wide text from UTF-16 to code page 1251, an offset as a narrow
    // string inside the item list at uOffset, and an inline buffer bounded by MAX_PATH. Other
    // kinds give "".
    switch (StrRet.uType) {
    case STRRET_WSTR: return StrRet.pOleStr ? Utf16ToCp1251(StrRet.pOleStr) : std::string();
    case STRRET_OFFSET:
        return IdList ? std::string(reinterpret_cast<const char*>(Bytes(IdList) + StrRet.uOffset)) : "";
    case STRRET_CSTR: return std::string(StrRet.cStr, strnlen(StrRet.cStr, MAX_PATH));
    default: return "";
    }
}

void StrretFree(STRRET& StrRet) {
    // Only the wide form owns memory. It is freed with the task allocator and nulled, so a second
    // call does nothing.
    if (StrRet.uType == STRRET_WSTR && StrRet.pOleStr) {
        CoTaskMemFree(StrRet.pOleStr);
        StrRet.pOleStr = nullptr;
    }
}

std::string ShellGetFriendlyNameFromIdList(IShellFolder_NRC* Folder, LPCITEMIDLIST IdList,
                                           TGwFriendlyNameFlags Flags) {
    // Without a Folder the desktop is used and released at the end; a passed Folder stays the
    // caller's.
    IShellFolder_NRC* folder = Folder;
    if (!folder && !Succeeded(ShellGetDesktopFolder(folder)))
        return "";
    STRRET name{};
    HRESULT r = folder->GetDisplayNameOf(IdList, NameFlags(Flags), &name);
    if (!Succeeded(r))
        r = folder->GetDisplayNameOf(IdList, NameFlags(Flags), &name);
    std::string result;
    if (Succeeded(r)) {
        result = StrretToString(IdList, name);
        StrretFree(name);
    }
    if (!Folder)
        folder->Release();
    return result;
}

std::string ShellGetFriendlyNameForLastIdListElement(LPCITEMIDLIST IdList) {
    TGwIdListArray items(IdList);
    const int count = items.Count();
    // One item or none: the desktop names the list itself. Otherwise the parent (all but the last
    // item) is bound and asked for the last item's name within that folder.
    if (count <= 1)
        return ShellGetFriendlyNameFromIdList(nullptr, IdList, fnInFolder);
    IShellFolder_NRC* parent = nullptr;
    // GoUp's list lives in items and the next GoUp or GetItem frees it, so the parent is bound
    // here before GetItem is called.
    if (!Succeeded(ShellGetFolderFromIdList(items.GoUp(1), parent)))
        return "";
    const std::string name = ShellGetFriendlyNameFromIdList(parent, items.GetItem(count - 1), fnInFolder);
    parent->Release();
    return name;
}

namespace {

// The shell library's icons 29 (a shared item: a hand) and 30 (a shortcut: an arrow in a box), in
// the bottom-left corner of a 16 x 16 cell; the rest is Key, transparent. There is no shell library
// to load them from here, so they are drawn as the system images themselves are.
constexpr TColor kOverlayKey = clFuchsia;

// Black outlines throughout: a palm rectangle, three finger rectangles rising above it, then a
// navy sleeve across the bottom rows.
void DrawSharedOverlay(TCanvas* C) {
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(TColor(0x80C0FF)); // the palm
    C->Rectangle(1, 9, 8, 14);
    for (int finger = 0; finger < 3; ++finger)
        C->Rectangle(2 + 2 * finger, 7, 4 + 2 * finger, 10);
    C->Brush()->SetColor(clNavy); // the sleeve
    C->Rectangle(0, 13, 9, 16);
}

// A white box over the lower-left 9 x 9 area holds an arrow: a diagonal stroke up to (6, 9) and
// two strokes forming its head.
void DrawShortcutOverlay(TCanvas* C) {
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(clWhite);
    C->Rectangle(0, 7, 9, 16);
    C->MoveTo(2, 13);
    C->LineTo(6, 9);
    C->MoveTo(3, 9);
    C->LineTo(7, 9);
    C->MoveTo(6, 9);
    C->LineTo(6, 13);
}

// Once, on the shells that show them (NT with a shell of 4.71 or later): the two overlays join the
// small system image list as overlay images 1 and 2. The platform has no large list to take them.
void AddOverlayIcons() {
    static bool done = false;
    // done is set only once the overlays are added; on other platforms or older shells every call
    // returns here.
    if (done || !IsWinNT() || ShellVersion().High < 0x00040047)
        return;
    done = true;
    TImageList* small = SmallSystemImageList();
    int overlay = 1;
    for (void (*draw)(TCanvas*) : {&DrawSharedOverlay, &DrawShortcutOverlay}) {
        TBitmap icon;
        icon.SetSize(16, 16);
        icon.Canvas()->Brush()->SetColor(kOverlayKey);
        // The cell is filled with the key colour first, so only the pixels the drawing touches end
        // up opaque.
        icon.Canvas()->FillRect(TRect(0, 0, 16, 16));
        draw(icon.Canvas());
        // AddMasked treats kOverlayKey pixels as transparent, and Overlay then registers the new
        // image as overlay number 1, then 2.
        small->Overlay(small->AddMasked(&icon, kOverlayKey), overlay++);
    }
}

} // namespace

DWORD_PTR ShellGetSystemImageList(TGwShellIconSize Size) {
    // The overlays go in first, so the list handed out already carries them.
    AddOverlayIcons();
    static const BYTE empty[2] = {0, 0};
    SHFILEINFO info{};
    // An empty item list (the desktop) with SHGFI_SYSICONINDEX returns the system image list's
    // handle, small or large by Size.
    return SHGetFileInfo(empty, 0, &info, sizeof info,
                         SHGFI_PIDL | SHGFI_SYSICONINDEX |
                             (Size == iszSmall ? SHGFI_SMALLICON : SHGFI_LARGEICON));
}

// ---------------------------------------------------------------- shortcuts, file types, drives

namespace {

// The shell-link class ({00021401-0000-0000-C000-000000000046}).
CLSID ShellLinkClass() {
    CLSID c{};
    CLSIDFromString("{00021401-0000-0000-C000-000000000046}", &c);
    return c;
}

// Counts nested LockFlushDriveInfoCache calls; while it is above zero, FlushDriveInfoCache does
// nothing.
int FlushLock = 0;

} // namespace

bool CreateShortcut(const std::string&, const TLinkData&) {
    void* link = nullptr;
    return Succeeded(CoCreateInstance(ShellLinkClass(), nullptr, 1, IID_IUnknown, &link));
}

bool CreateQuickShortcut(const std::string& FileName, const std::string& Target) {
    TLinkData data;
    data.PathName = Target;
    // The description is the target itself, and the working directory is the target's folder, with
    // ExtractFilePath keeping the trailing separator.
    data.Options = TLinkDataOptions{ldoUseDesc, ldoUseWorkDir};
    data.Desc = Target;
    data.WorkingDir = ExtractFilePath(Target);
    return CreateShortcut(FileName, data);
}

bool ResolveShortcut(const std::string&, TLinkData& LinkData, bool) {
    LinkData.IdList = nullptr;
    void* link = nullptr;
    return Succeeded(CoCreateInstance(ShellLinkClass(), nullptr, 1, IID_IUnknown, &link));
}

bool GwClsidFromFileType(const std::string& FileType, CLSID& Clsid) {
    // Looks the type up under HKEY_CLASSES_ROOT. A default value starting with "CLSID\", in any
    // case, gives the CLSID straight from the rest of the string.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly(FileType))
        return false;
    std::string value = reg.ReadString("");
    if (AnsiUpperCase(value.substr(0, 6)) == "CLSID\\")
        return Succeeded(CLSIDFromString(value.substr(6), &Clsid));
    // With no CLSID subkey, the default value is taken as the name of another key, such as a
    // ".txt" key naming its program key, and that key is opened instead.
    if (!reg.KeyExists("CLSID")) {
        reg.CloseKey();
        if (value.empty() || !reg.OpenKeyReadOnly(value))
            return false;
    }
    // CurrentPath is whichever key is open now, the type's own or the one it named.
    if (!reg.OpenKeyReadOnly(reg.CurrentPath() + "\\CLSID"))
        return false;
    return Succeeded(CLSIDFromString(reg.ReadString(""), &Clsid));
}

void FlushDriveInfoCache() {
    if (FlushLock > 0)
        return;
    LPITEMIDLIST drives = nullptr;
    if (!Succeeded(ShellGetSpecialFolderIdList(csidlDrives, drives)))
        return;
    IShellFolder_NRC* folder = nullptr;
    // Asking the drives folder for SFGAO_VALIDATE on no items makes the shell check its cached
    // drive information.
    if (Succeeded(ShellGetFolderFromIdList(drives, folder)) && folder) {
        ULONG attributes = SFGAO_VALIDATE;
        folder->GetAttributesOf(0, nullptr, &attributes);
        folder->Release();
    }
    ShellMemFree(drives);
}

void LockFlushDriveInfoCache() { ++FlushLock; }
void UnlockFlushDriveInfoCache() { --FlushLock; }

bool IsNetworkDriveConnected(char) { return true; }

// ---------------------------------------------------------------- strings

std::string FormatStrPos(const std::string& Format, const std::vector<std::string>& Strings) {
    // More than 50 strings are refused. Example: "%2 of %1" with {"a", "b"} gives "b of a". "%9"
    // with two strings adds nothing, "%%" gives "%", and a lone trailing % is kept.
    if (Strings.size() > 50)
        throw Exception("FormatStrPos: Too many substitution strings");
    std::string out;
    for (size_t i = 0; i < Format.size(); ++i) {
        if (Format[i] != '%' || i + 1 >= Format.size()) {
            out += Format[i];
            continue;
        }
        size_t j = i + 1;
        int n = 0;
        // j < i + 3 allows at most two digits, so "%123" reads %12 and then a literal 3.
        while (j < Format.size() && j < i + 3 && Format[j] >= '0' && Format[j] <= '9')
            n = n * 10 + (Format[j++] - '0');
        if (j == i + 1) {
            // "%%" and the other escapes stand for the character after the percent sign.
            out += Format[j];
            i = j;
            continue;
        }
        if (n >= 1 && size_t(n) <= Strings.size())
            out += Strings[size_t(n - 1)];
        // i = j - 1, so the loop's ++i goes on at the first character after the digits.
        i = j - 1;
    }
    return out;
}

std::string EnsureTrailingCharDB(const std::string& S, char Ch) {
    // An empty string is returned unchanged rather than becoming Ch alone.
    if (S.empty() || S.back() == Ch)
        return S;
    return S + Ch;
}

std::string TrimRightDB(const std::string& S) {
    size_t end = S.size();
    // Drops trailing bytes below 33, such as spaces, tabs and control characters. Bytes are
    // compared unsigned, so high code-page letters stay.
    while (end > 0 && static_cast<unsigned char>(S[end - 1]) < 33)
        --end;
    return S.substr(0, end);
}

void CopyCharDB(size_t& Index, const std::string& S, std::string& Dest) {
    // Past the end of S it appends nothing and leaves Index as it is.
    if (Index < S.size())
        Dest += S[Index++];
}

void ParametizeCmdLineDB(const std::string& CmdLine, TStrings* List) {
    // Spaces and tabs separate words outside quotes, and a quote starts a quoted argument even
    // inside a word, ending the word first. Example: a "b c"d gives a, then b c, then d. Each
    // piece is right-trimmed, and empty pieces are dropped.
    enum { Between, Word, Quoted } state = Between;
    std::string text;
    auto flush = [&] {
        const std::string t = TrimRightDB(text);
        if (!t.empty())
            List->Add(t);
        text.clear();
    };
    for (size_t i = 0; i < CmdLine.size();) {
        const char c = CmdLine[i];
        const bool separator = c == ' ' || c == '\t';
        switch (state) {
        case Between:
            if (c == '"') {
                text.clear();
                state = Quoted;
                ++i;
            } else if (separator) {
                ++i;
            } else {
                text.clear();
                CopyCharDB(i, CmdLine, text);
                state = Word;
            }
            break;
        case Word:
            if (c == '"' || separator) {
                flush();
                state = c == '"' ? Quoted : Between;
                ++i;
            } else {
                CopyCharDB(i, CmdLine, text);
            }
            break;
        case Quoted:
            if (c == '"') {
                flush();
                state = Between;
                ++i;
            } else {
                CopyCharDB(i, CmdLine, text);
            }
            break;
        }
    }
    // Adds the last word, or an unclosed quoted argument, at the end of the line.
    flush();
}

// ---------------------------------------------------------------- device changes

void TGwDeviceChangeHandler::Add(const void* Id, TGwDeviceChangeMethod Handler) {
    // Ids need not be unique; Remove drops only the first entry with a given Id.
    FHandlers.push_back({Id, std::move(Handler)});
}

void TGwDeviceChangeHandler::Remove(const void* Id) {
    auto it = std::find_if(FHandlers.begin(), FHandlers.end(), [Id](const TEntry& e) { return e.Id == Id; });
    if (it != FHandlers.end())
        FHandlers.erase(it);
}

void TGwDeviceChangeHandler::BroadcastToList(TMessage& Message) {
    // While Enabled is false, messages reach no handler.
    if (!Enabled)
        return;
    // A handler may register or remove others: walk a copy.
    const std::vector<TEntry> handlers = FHandlers;
    for (const TEntry& e : handlers)
        e.Handler(Message);
}

TGwDeviceChangeHandler* GwDeviceChangeHandler() {
    // One handler for the whole process, built on first use.
    static TGwDeviceChangeHandler handler;
    return &handler;
}
