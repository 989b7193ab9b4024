// The QBX-570-МЩ3 indicator settings over the channel list.
#include "Indicatormodel.h"

#include <algorithm>

#include "Objectstore.h"
#include "elem.h"
#include "sysutils.h"

namespace {

// A channel is offered only when both its type and its index are non-zero and its value is 8 or 16
// bits wide.
bool Listable(const TParamItem* p) {
    return p->ChannelType != 0 && p->ChannelIndex != 0 && (p->BitWidth() == 8 || p->BitWidth() == 16);
}

} // namespace

// Builds the text "type:index-name": type 5, index 12 and name "T" give "5:12-T". Selected,
// Available and Find all match channels by this text alone, so two channels with equal text cannot
// be told apart.
std::string IndicatorChannelText(const TParamItem* p) {
    return IntToStr(p->ChannelType) + ":" + IntToStr(p->ChannelIndex) + "-" + p->Name;
}

// The channel index is objectNumber + 49 cut to 8 bits: object 3 gives 52, and object 300 gives
// 349 − 256 = 93. The first channel of the given type with that index and at least kIndicatorBytes
// of value is returned. A null list gives nullptr.
TParamItem* FindIndicatorParam(ELEMList* channels, uint16_t objectNumber, uint16_t type) {
    const uint8_t index = uint8_t(objectNumber + 49);
    for (ELEM* e = channels ? channels->Oldest : nullptr; e; e = e->Newer) {
        TParamItem* p = static_cast<TParamItem*>(e);
        if (p->ChannelType == type && p->ChannelIndex == index && p->ValueBytes() >= kIndicatorBytes)
            return p;
    }
    return nullptr;
}

// Returns false, with both lists empty, unless both parameters exist. Each line takes
// kIndicatorEntryBytes in each parameter. In sources that is a little-endian 16-bit type followed
// by an index byte. In formats it is a digits byte followed by a little-endian 16-bit divisor.
// Slots with a zero type or index, or with no matching channel, are skipped, so Selected can be
// shorter than kIndicatorLines.
bool TIndicatorSettings::Load(ELEMList* channels, uint16_t objectNumber) {
    channels_ = channels;
    object_ = objectNumber;
    Selected.clear();
    Available.clear();
    TParamItem* sources = FindIndicatorParam(channels, objectNumber, kIndicatorSourcesType);
    TParamItem* formats = FindIndicatorParam(channels, objectNumber, kIndicatorFormatsType);
    if (!sources || !formats)
        return false;
    for (int i = 0; i < kIndicatorLines; ++i) {
        const int b = i * kIndicatorEntryBytes;
        uint16_t type = uint16_t(sources->Value[b] | sources->Value[b + 1] << 8);
        uint8_t index = sources->Value[b + 2];
        if (type == 0 || index == 0)
            continue;
        for (ELEM* e = channels->Oldest; e; e = e->Newer) {
            TParamItem* p = static_cast<TParamItem*>(e);
            if (p->ChannelType == type && p->ChannelIndex == index) {
                TIndP f{formats->Value[b], uint16_t(formats->Value[b + 1] | formats->Value[b + 2] << 8)};
                Selected.push_back({IndicatorChannelText(p), f});
                break;
            }
        }
    }
    // Available receives every listable channel whose text is not already in Selected.
    for (ELEM* e = channels->Oldest; e; e = e->Newer) {
        TParamItem* p = static_cast<TParamItem*>(e);
        std::string text = IndicatorChannelText(p);
        if (Listable(p) &&
            std::none_of(Selected.begin(), Selected.end(), [&](auto& l) { return l.Text == text; }))
            Available.push_back(text);
    }
    return true;
}

// Refused for empty text, for text not in Available, or when CanAdd is false. A new line starts
// with a default-constructed format.
bool TIndicatorSettings::Add(const std::string& text) {
    auto at = std::find(Available.begin(), Available.end(), text);
    if (text.empty() || at == Available.end() || !CanAdd())
        return false;
    Selected.push_back({text, {}});
    Available.erase(at);
    return true;
}

// The removed line's format is dropped, so adding the line again starts it from the default.
bool TIndicatorSettings::Remove(const std::string& text) {
    auto at = std::find_if(Selected.begin(), Selected.end(), [&](auto& l) { return l.Text == text; });
    if (text.empty() || at == Selected.end())
        return false;
    Available.push_back(text);
    Selected.erase(at);
    return true;
}

bool TIndicatorSettings::Move(int line, int delta) {
    int to = line + delta;
    if (line < 0 || line >= int(Selected.size()) || to < 0 || to >= int(Selected.size()))
        return false;
    std::swap(Selected[size_t(line)], Selected[size_t(to)]);
    return true;
}

TParamItem* TIndicatorSettings::Find(const std::string& text) const {
    for (ELEM* e = channels_ ? channels_->Oldest : nullptr; e; e = e->Newer)
        if (IndicatorChannelText(static_cast<TParamItem*>(e)) == text)
            return static_cast<TParamItem*>(e);
    return nullptr;
}

// Uses the list and object number kept by the last Load, so Load must run first. Every byte of
// sources is zeroed, so unwritten slots read back as empty, while formats is overwritten only for
// written lines. A line whose text no longer matches a channel leaves its slot zero. At most
// kIndicatorLines lines are written.
bool TIndicatorSettings::Write() {
    TParamItem* sources = FindIndicatorParam(channels_, object_, kIndicatorSourcesType);
    TParamItem* formats = FindIndicatorParam(channels_, object_, kIndicatorFormatsType);
    if (!sources || !formats)
        return false;
    for (int b = 0; b < kIndicatorBytes; ++b)
        sources->Value[b] = 0;
    for (size_t r = 0; r < Selected.size() && r < size_t(kIndicatorLines); ++r) {
        TParamItem* p = Find(Selected[r].Text);
        if (!p)
            continue;
        const int b = int(r) * kIndicatorEntryBytes;
        sources->Value[b] = uint8_t(p->ChannelType);
        sources->Value[b + 1] = uint8_t(p->ChannelType >> 8);
        sources->Value[b + 2] = p->ChannelIndex;
        formats->Value[b] = Selected[r].Format.Digits;
        formats->Value[b + 1] = uint8_t(Selected[r].Format.Divisor);
        formats->Value[b + 2] = uint8_t(Selected[r].Format.Divisor >> 8);
    }
    return true;
}
