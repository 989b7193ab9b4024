// TObjectItem base behaviour, TParamItem and TCommandItem. Configuration model layer.
#include "Objectstore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Channelindex.h"
#include "Editorkit.h"
#include "Storewalk.h"
#include "actions.h"
#include "classes.h"
#include "msgbox.h"
#include "sysutils.h"

namespace {
// Used in three places: the label of the period row in GetPropertyNames, the field named in period
// refusals, and the prefix of the tree node that IsPeriodNode matches and ApplyTreeEditor
// rewrites.
const char* const kPeriodRow = "Период опроса";
} // namespace

// A new value starts out inline, with zeroed bytes and fill 0. Assignment then grows it to the
// other's stored count.
TParamValue::TParamValue(const TParamValue& other) { *this = other; }

// The stored count only ever grows. So after Store this one holds at least as many bytes as other,
// and the memset length cannot be negative. For example, if this holds 16 bytes and other holds 8
// with fill 0xFF, bytes 8..15 become 0xFF, and this[12] then reads the same as other[12].
TParamValue& TParamValue::operator=(const TParamValue& other) {
    if (this == &other)
        return *this;
    Store(other.fStored);
    std::memcpy(Bytes(), other.Bytes(), other.fStored);
    // Bytes this one held past other's read as other's fill.
    std::memset(Bytes() + other.fStored, other.fFill, fStored - other.fStored);
    fSize = other.fSize;
    fFill = other.fFill;
    return *this;
}

// The union holds a heap pointer only while more than kInline bytes are stored.
TParamValue::~TParamValue() {
    if (OnHeap())
        delete[] fHeap;
}

// Growing copies the stored bytes and sets the new ones to the fill, so no index reads differently
// afterwards. For example, with 8 bytes stored and fill 0xFF, Store(20) allocates 20 bytes and
// bytes 8..19 stay 0xFF. Any n that gets past the early return is above kInline, so the new buffer
// always lands on the heap.
void TParamValue::Store(int n) {
    if (n <= fStored)
        return;
    auto* bytes = new uint8_t[n];
    std::memcpy(bytes, Bytes(), fStored);
    std::memset(bytes + fStored, fFill, n - fStored);
    if (OnHeap())
        delete[] fHeap;
    fHeap = bytes;
    fStored = static_cast<uint16_t>(n);
}

// Narrowing keeps the stored bytes; only the count in use changes.
void TParamValue::Resize(int n) {
    Store(n);
    fSize = static_cast<uint16_t>(n);
}

// All 256 indices then read b: the stored bytes directly, the rest through the fill.
void TParamValue::Fill(uint8_t b) {
    std::memset(Bytes(), b, fStored);
    fFill = b;
}

// Example: 8 bytes stored, fill 0, and a 32-byte source whose last 20 bytes are 0. The count drops
// to 12, 12 bytes are stored, and indices 12..31 still read 0 through the fill. Source bytes
// inside the stored range are always copied.
void TParamValue::Assign(const uint8_t* src, int n) {
    // Source bytes past the stored ones that equal the fill change nothing; store only up to the last other.
    int last = n;
    while (last > fStored && src[last - 1] == fFill)
        --last;
    Store(last);
    std::memcpy(Bytes(), src, last);
}

TParamItem::TParamItem() = default;
TParamItem::~TParamItem() = default;

// The address fields are written before Moved is called, so the keeper sees the new address and
// receives the old one packed as type << 8 | index. For example, type 0x0102 with index 5 gives
// 0x010205.
void TParamItem::SetAddress(uint16_t type, uint8_t index) {
    if (type == ChannelType && index == ChannelIndex)
        return;
    const uint32_t was = uint32_t{ChannelType} << 8 | ChannelIndex;
    ChannelType.fValue = type;
    ChannelIndex.fValue = index;
    if (fKeeper)
        fKeeper->Moved(this, was);
}

// The byte count is ceil(bits / 8), capped at 256. For example, 12 bits gives 2 bytes and 4000
// bits gives 256.
void TParamItem::SetBitWidth(uint16_t bits) {
    fBitWidth = bits;
    int n = (bits + 7) / 8;
    Value.Resize(n > kParamValueSize ? kParamValueSize : n);
}

// Setting the same depth again leaves the value bytes as they are; only a change refills them.
void TParamItem::SetRamDepth(uint8_t depth) {
    if (depth == RamDepth)
        return;
    RamDepth = depth;
    Value.Fill(depth == 0 ? 0x00 : 0xFF);
}

TObjectItem::TObjectItem(uint16_t number) : Number(number) {}

// The list owns its commands. Each one is unlinked before it is deleted, so the list never holds a
// freed element.
TObjectItem::~TObjectItem() {
    while (ELEM* e = Commands.Newest) {
        Commands.Remove(e);
        delete static_cast<TCommandItem*>(e);
    }
}

// Counts down while walking from the oldest command. n = 2 returns the third command; an n past
// the end returns null.
TCommandItem* TObjectItem::CommandAt(int n) const {
    if (n < 0)
        return nullptr;
    for (ELEM* e = Commands.Oldest; e; e = e->Newer)
        if (n-- == 0)
            return static_cast<TCommandItem*>(e);
    return nullptr;
}

int TObjectItem::CommandCount() const { return static_cast<int>(Commands.Count); }

// A refusal with empty text leaves Period unchanged without any report.
void TObjectItem::ApplyPeriodText(const std::string& text) {
    TPeriodRefusal refused;
    if (std::optional<uint8_t> code = PeriodFromText(text, &refused))
        Period = *code;
    else if (!refused.Text.empty())
        ReportPeriodRefused(kPeriodRow, refused);
}

namespace {
// A function-local static, so the sink exists on first use whatever the order of static
// initialisation.
TProblemSink& ProblemSink() {
    static TProblemSink sink;
    return sink;
}
} // namespace

// A catcher installed while an edit is ending takes the text first. Otherwise a configured sink
// gets it, and with neither the text goes to an error box.
void ReportConfigurationProblem(const std::string& text) {
    if (CatchRefusal(text))
        return;
    if (ProblemSink())
        ProblemSink()(text);
    else
        ShowMessageBoxText(text.c_str(), "Ошибка", MB_OK | MB_ICONERROR);
}

// Example: field "F", text "300", why "w" gives «"F": значение 300 не сохранено, w.». An empty
// text leaves the value out, giving «значение не сохранено».
std::string ValueRefusedText(const std::string& field, const std::string& text, const std::string& why) {
    const std::string value = text.empty() ? "" : " " + text;
    return "\"" + field + "\": значение" + value + " не сохранено, " + why + ".";
}

std::string NumberRefusedText(const std::string& field, const std::string& text, int64_t lo, int64_t hi,
                              const std::string& unit) {
    return ValueRefusedText(field, Trim(text),
                            "допустимы значения от " + IntToStr(lo) + " до " + IntToStr(hi) + unit);
}

void ReportNumberRefused(const std::string& field, const std::string& text, int64_t lo, int64_t hi,
                         const std::string& unit) {
    ReportConfigurationProblem(NumberRefusedText(field, text, lo, hi, unit));
}

void ReportAddressHeld(uint16_t type, uint8_t index, const TParamItem* holder, const std::string& notDone) {
    ReportConfigurationProblem("Адрес " + IntToStr(type) + ":" + IntToStr(index) + " уже занят каналом \"" +
                               holder->Name + "\". " + notDone);
}

void ReportPeriodRefused(const std::string& field, const TPeriodRefusal& refused) {
    ReportNumberRefused(field, refused.Text, 0, kPeriodMaxCount,
                        refused.NoUnit ? " с единицей s, m или h" : "");
}

// "99999999999999999999" fails the 64-bit read but is still decimal digits, so it is reported
// against the range. "abc" returns false without a report.
bool ReadNumberInRange(const std::string& text, int64_t lo, int64_t hi, const std::string& field,
                       int64_t& out) {
    const std::string t = Trim(text);
    int64_t v = 0;
    const bool read = TryStrToInt64(t, v);
    // Digits too many for 64 bits are still a number, one past the range.
    if (!read && !IsDecimalNumber(t))
        return false;
    if (!read || v < lo || v > hi) {
        ReportNumberRefused(field, t, lo, hi);
        return false;
    }
    out = v;
    return true;
}

// The swap leaves the new sink installed and hands back the old one.
TProblemSink SetConfigurationProblemSink(TProblemSink sink) {
    std::swap(sink, ProblemSink());
    return sink;
}

bool TObjectItem::GetParamValueText(TParamItem*, std::string&) { return false; }
bool TObjectItem::SetParamValueText(TParamItem*, const std::string&) { return false; }
std::string TObjectItem::GetDisplayName() { return {}; }
void TObjectItem::SetNumber(uint16_t number) { Number = number; }
std::string TObjectItem::GetParamDescription(TParamItem*) { return {}; }
void TObjectItem::ListSignalParams(ELEMList*, bool) {}
void TObjectItem::BindParam(uint16_t, uint8_t, TParamItem*) {}

void TObjectItem::ListSetpoints(TStrings* strings, TParamItem* param) {
    strings->Clear();
    int count = GetSetpointCount(param);
    for (int i = 1; i <= count; ++i)
        strings->Add("Уставка" + IntToStr(i));
}

// Clears the text when the object has no set points or n is past their count.
void TObjectItem::GetSetpointText(int n, TParamItem* param, std::string& out) {
    int count = GetSetpointCount(param);
    if (count >= 1 && count >= n)
        GetSetpointValueText(param, n, out);
    else
        out.clear();
}

int TObjectItem::GetSetpointCount(TParamItem*) { return 0; }
void TObjectItem::GetSetpointValueText(TParamItem*, int, std::string& out) { out.clear(); }
void TObjectItem::SetSetpointValue(TParamItem*, int, const std::string&) {}

void TObjectItem::FormatParamValue(TParamItem* param, std::string& out) {
    out = ParamTypeMultiplierText(param ? param->ParamType : 0);
}

void TObjectItem::GetPropertyNames(TStrings* strings) {
    strings->Clear();
    strings->Add("Идентификатор");
    strings->Add(kPeriodRow);
}

void TObjectItem::GetPollCommandNames(TStrings* strings) { strings->Clear(); }

// Rows other than 0 and 1 leave out untouched.
void TObjectItem::GetPropertyText(int row, std::string& out) {
    if (row == 0)
        out = IntToStr(Number);
    else if (row == 1)
        out = PeriodText(Period);
}

void* TObjectItem::GetPropertyData(int) { return nullptr; }

void TObjectItem::GetCommandModeText(int n, std::string& out) {
    if (TCommandItem* c = CommandAt(n))
        out = CommandModeText(c->Execute, c->Period);
}

void TObjectItem::GetExportValues(TStrings* strings) { strings->Clear(); }
void TObjectItem::CheckConfiguration(TStrings* strings) { strings->Clear(); }
void TObjectItem::CheckSubprogramVersions(TStrings* strings) { strings->Clear(); }

std::string GetChannelDescription(TParamItem* param) {
    return param && param->Owner ? param->Owner->GetParamDescription(param) : std::string();
}

// Example: bytes {1, 255} give "1,255". A channel with no value bytes gives an empty text, for
// which CreateChannelPropertyEditor builds no editor.
std::string ChannelValueText(const TParamItem* param) {
    std::string text;
    for (int i = 0; i < param->ValueBytes(); ++i) {
        if (i)
            text += ',';
        text += IntToStr(param->Value[i]);
    }
    return text;
}

namespace {
// The climb is capped at 64 steps, so a parent chain that loops still ends.
TObjectTreeNode* TopOf(TObjectTreeNode* node) {
    for (int steps = 0; node && node->GetParent() && steps < 64; ++steps)
        node = node->GetParent();
    return node;
}
} // namespace

// A second-level "Период опроса" node under this object's root (whose first child is its ID).
bool TObjectItem::IsPeriodNode(TObjectTreeNode* node) {
    // Matching the first child against "ID:<Number>" tells apart two objects with the same
    // DisplayType. For example, a node with text "Период опроса: 1 m" directly under that root
    // matches on the part before the colon.
    if (!node || !node->GetParent())
        return false;
    TObjectTreeNode* top = TopOf(node);
    if (top->GetText() != DisplayType)
        return false;
    TObjectTreeNode* id = top->GetFirstChild();
    if (!id || id->GetText() != "ID:" + IntToStr(Number))
        return false;
    if (node->GetParent() != top)
        return false;
    std::string text = node->GetText();
    return text.substr(0, text.find(':')) == kPeriodRow;
}

// The node text is rebuilt from the stored Period, so a refused text shows the old period again.
void TObjectItem::ApplyTreeEditor(TObjectTreeNode* node, const std::string& text) {
    if (!IsPeriodNode(node))
        return;
    ApplyPeriodText(text);
    node->SetText(std::string(kPeriodRow) + ": " + PeriodText(Period));
}

namespace {

// A byte cell's number outside 0..255, however many its digits, is refused with a message, never
// stored as its low byte; a text that is no number passes on to the apply, which ends quietly.
bool ByteInRange(const std::string& field, const char* column) {
    // "300" is reported and gives false. "200" gives true. "x" also gives true, leaving the later
    // StrToInt to throw.
    int64_t v = 0;
    return ReadNumberInRange(field, 0, 255, column, v) || !IsDecimalNumber(field);
}

// The comma-separated fields of a value cell, one per value byte.
std::vector<std::string> ValueFields(const std::string& text, int bytes) {
    // Returns at most `bytes` fields, and fewer when the text has fewer commas; fields past the
    // count are ignored. For example, "1, 2,,9" with 3 bytes gives "1", "2" and "", and an empty
    // field leaves its byte unchanged.
    std::vector<std::string> fields;
    size_t at = 0;
    for (int i = 0; i < bytes; ++i) {
        const size_t comma = text.find(',', at);
        fields.push_back(Trim(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return fields;
}

} // namespace

// Dispatches on EditColumn, which CreateChannelPropertyEditor set when the editor opened.
void ApplyChannelPropertyText(TParamItem* p, const std::string& text, TObject* sender) {
    try {
        switch (p->EditColumn) {
        case 4: {
            if (p->Owner) {
                p->Owner->SetParamValueText(p, text);
                break;
            }
            // Every field is checked before any byte is written, so a single out-of-range field
            // stores nothing.
            const std::vector<std::string> fields = ValueFields(text, p->ValueBytes());
            if (!std::all_of(fields.begin(), fields.end(),
                             [](const std::string& f) { return ByteInRange(f, "Значение"); }))
                break;
            for (size_t i = 0; i < fields.size(); ++i)
                if (!fields[i].empty())
                    p->Value[static_cast<int>(i)] = static_cast<uint8_t>(StrToInt(fields[i]));
            break;
        }
        case 5:
        case 6:
            // A name that matches no subprogram leaves the handler unchanged.
            if (p->Store)
                if (T_Action* a = SubprogramByName(p->Store, text))
                    (p->EditColumn == 5 ? p->WriteHandler : p->ChangeHandler) = a->Id();
            break;
        case 7:
            // Going through SetRamDepth means a changed depth also refills the value bytes.
            if (ByteInRange(Trim(text), "Хранить в ОЗУ. Глубина"))
                p->SetRamDepth(static_cast<uint8_t>(StrToInt(Trim(text))));
            break;
        default: break;
        }
    } catch (const EConvertError&) {
        // A text that is no number ends the apply; bytes already stored keep their values.
    }
    // Raised after the try block, so the host hears of the edit's end on every path, a conversion
    // error included.
    if (p->OnEditDone)
        p->OnEditDone(sender);
}
