// Script editor, text model: the per-line tokenizer (standard and blank-separated scanners) and the
// two token-list edits the painter makes (merging split runs, marking the selection).
#include "SynMemoModel.h"

namespace {

using u8 = unsigned char;

// Bytes '0' to '9' only; bytes from 128 up are never digits here.
bool IsDigit(u8 b) { return b >= '0' && b <= '9'; }
bool IsHexDigit(u8 b) { return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }

// Letters and digits of the Windows-1251 code page.
bool IsAlnum1251(u8 b) {
    // ASCII bytes are letters or digits only in the three plain ranges; punctuation and controls
    // fall through to false.
    if (b < 128)
        return IsDigit(b) || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    // Every byte from 0xC0 to 0xFF counts as a letter without a lookup.
    if (b >= 0xC0)
        return true;
    // Only these bytes of the 0x80–0xBF band count as letters; any other byte in that band is not.
    static const u8 letters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A,
                                 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA,
                                 0xAF, 0xB2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (u8 l : letters)
        if (l == b)
            return true;
    return false;
}

// 3 quote, 0 blank, 1 punctuation, 2 word.
int CharClass(u8 b, char quote) {
    // The quote is tested first, so a quote byte that is punctuation by value still gets class 3.
    if (b == u8(quote))
        return 3;
    if (b <= 32)
        return 0;
    // Digits (48–57) and the bytes from 91 up, including every byte of 128 or more, fall through
    // to class 2. Example: "a+=b" splits into "a", "+=" and "b", because '+' and '=' are both
    // class 1.
    if ((b >= 33 && b <= 47) || (b >= 58 && b <= 64))
        return 1;
    return 2;
}

// An empty literal never matches, so a prefix or opener left empty in the attributes switches its
// check off.
bool At(std::string_view t, size_t i, const std::string& lit) {
    return !lit.empty() && t.compare(i, lit.size(), lit) == 0;
}

// As with At, an empty literal never matches, so an empty closer never ends a comment.
bool EndsWith(std::string_view run, const std::string& lit) {
    return !lit.empty() && run.size() >= lit.size() && run.substr(run.size() - lit.size()) == lit;
}

// Only these two kinds stay open past the end of a line and are carried as entry state into the
// next one.
bool IsOpenComment(int kind) { return kind == tokMLCommentBeg || kind == tokELCommentBeg; }

} // namespace

// Copies the token list and the line's state fields, so the copy paints the same line as its
// source.
void TMPSyntaxParser::Assign(const TMPSyntaxParser& Source) {
    FTokens = Source.FTokens;
    Section = Source.Section;
    Row = Source.Row;
    Dirty = Source.Dirty;
}

const TMPSyntaxToken* TMPSyntaxParser::Token(int Index) const {
    // Out-of-range indexes, negative or past the end, give null instead of a token.
    return Index >= 0 && Index < Count() ? &FTokens[size_t(Index)] : nullptr;
}

void TMPSyntaxParser::AddToken(int Column, int Length, TToken Kind) {
    // Column is 1-based and is stored 0-based in 16 bits. A column below 1, a negative length or a
    // column past 65536 adds nothing; a longer length is clamped to 0xFFFF.
    if (Column < 1 || Length < 0 || Column - 1 > 0xFFFF)
        return;
    TMPSyntaxToken t;
    t.Start = std::uint16_t(Column - 1);
    t.Length = std::uint16_t(std::min(Length, 0xFFFF));
    t.Kind = Kind;
    FTokens.push_back(t);
}

int TMPSyntaxParser::Tokenize(std::string_view Line, int LineIndex, const TMPSyntaxAttributes* Attrs,
                              int EntryState) {
    // An empty line or missing attributes leaves no tokens and hands the entry state on unchanged,
    // so an open comment stays open across such a line.
    Clear();
    if (Line.empty() || !Attrs)
        return EntryState;
    // Every run must end at a blank: a line ending in a printable byte gets one more space.
    thread_local std::string text;
    // The buffer is thread_local and reused by each call on the same thread; the scanners read it
    // as a string_view that is valid only until the next call.
    text.assign(Line);
    if (u8(text.back()) >= 32)
        text.push_back(' ');
    // The returned state becomes the next line's EntryState, which is how a multi-line comment
    // reaches the following lines.
    return Attrs->Has(sswBLSeparated) ? ScanBlankSeparated(text, LineIndex, *Attrs, EntryState)
                                      : ScanStandard(text, LineIndex, *Attrs, EntryState);
}

int TMPSyntaxParser::ScanStandard(std::string_view t, int LineIndex, const TMPSyntaxAttributes& A,
                                  int state) {
    const size_t n = t.size();
    size_t i = 0;
    size_t wordStart = 0, wordLen = 0;
    std::string word;
    // Pushes the pending word, if any, as one token. OnParseWord may change its kind from tokText,
    // and it is called only for words, never for numbers, strings or punctuation.
    auto emit = [&] {
        if (!wordLen)
            return;
        TToken kind = tokText;
        if (A.OnParseWord) {
            word.assign(t.substr(wordStart, wordLen));
            A.OnParseWord(this, word, int(wordStart) + 1, LineIndex, kind);
        }
        AddToken(int(wordStart) + 1, int(wordLen), kind);
        wordLen = 0;
    };
    // Runs of a comment from i; returns at its closer (state 9 or 11) or at the end of the line.
    auto commentScan = [&] {
        // runStart == n means no run is open. Each non-blank run inside the comment becomes a
        // token of the current comment kind, and each blank closes the current run.
        size_t runStart = n;
        while (i < n) {
            if (u8(t[i]) > 32) {
                if (runStart == n)
                    runStart = i;
                ++i;
                const std::string_view run = t.substr(runStart, i - runStart);
                // The closer is checked after every byte against the growing run, so the comment
                // ends as soon as the closer's last byte is read, even mid-run. With opener "{"
                // and closer "}", the run "{x}" becomes one token of the closing kind and scanning
                // resumes after it.
                if ((state == tokMLCommentBeg && EndsWith(run, A.MLCommentEnd)) ||
                    (state == tokELCommentBeg && EndsWith(run, A.ELCommentEnd))) {
                    state = state == tokMLCommentBeg ? tokMLCommentEnd : tokELCommentEnd;
                    AddToken(int(runStart) + 1, int(i - runStart), TToken(state));
                    return;
                }
            } else {
                // The space that Tokenize appends means a comment still open at the end of the
                // line always has its last run flushed here.
                if (runStart != n)
                    AddToken(int(runStart) + 1, int(i - runStart), TToken(state));
                runStart = n;
                ++i;
            }
        }
    };
    while (i < n) {
        const u8 b = u8(t[i]);
        if (state == tokILComment || IsOpenComment(state)) {
            commentScan();
            continue;
        }
        int opened = 0;
        // When more than one opener matches at the same place, the end-line comment wins, then the
        // multi-line one, then the in-line one.
        if (A.Has(sswHasELComment) && At(t, i, A.ELCommentBeg))
            opened = tokELCommentBeg;
        else if (A.Has(sswHasMLComment) && At(t, i, A.MLCommentBeg))
            opened = tokMLCommentBeg;
        else if (A.Has(sswHasILComment) && At(t, i, A.ILComment))
            opened = tokILComment;
        if (opened) {
            // A word right before the opener is a token of its own, never merged across the comment.
            emit();
            state = opened;
            commentScan();
            continue;
        }
        // Strings do not change state, so an unclosed string ends with the line. Pieces are split
        // at blanks and at bytes from 128 up. For "a b" the tokens are tokString for the quote and
        // 'a', then tokStringEnd for 'b' and the closing quote.
        if (b == u8(A.StringQuote)) {
            emit();
            size_t runStart = i;
            bool open = true;
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                const u8 c = u8(t[i]);
                // A new piece starts only at a printable ASCII byte that follows a blank.
                if (c > 32 && c < 128 && u8(t[i - 1]) <= 32) {
                    runStart = i;
                    open = true;
                }
                if (c == u8(A.StringQuote)) {
                    ++i;
                    AddToken(int(runStart) + 1, int(i - runStart), tokStringEnd);
                    closed = true;
                } else {
                    if ((c <= 32 || c >= 128) && open) {
                        AddToken(int(runStart) + 1, int(i - runStart), tokString);
                        open = false;
                    }
                    ++i;
                }
            }
            continue;
        }
        // The prefix alone, with no hex digits after it, still becomes a tokHexValue token.
        if (A.Has(sswHasHexPrefix) && At(t, i, A.HexPrefix)) {
            emit();
            const size_t s = i++;
            while (i < n && IsHexDigit(u8(t[i])))
                ++i;
            AddToken(int(s) + 1, int(i - s), tokHexValue);
            continue;
        }
        // A digit right after a letter or digit stays part of the word, so "r1" is one word and
        // not "r" followed by 1.
        if (IsDigit(b) && (i == 0 || !IsAlnum1251(u8(t[i - 1])))) {
            emit();
            const size_t s = i++;
            TToken kind = tokInteger;
            while (i < n) {
                // Only the first decimal point turns the number into a float; a second one ends
                // it. For "1.2.3" the tokens are a float "1.2", a tokPoint and an integer "3".
                if (t[i] == A.DecimalPoint && kind == tokInteger)
                    kind = tokFloat;
                else if (!IsDigit(u8(t[i])))
                    break;
                ++i;
            }
            AddToken(int(s) + 1, int(i - s), kind);
            continue;
        }
        if (At(t, i, A.RowLinkPrefix)) {
            emit();
            // The link runs up to the next space character only; a tab does not end it.
            size_t e = t.find(' ', i);
            if (e == std::string_view::npos)
                e = n;
            AddToken(int(i) + 1, int(e - i), tokReserved);
            i = e;
            continue;
        }
        TToken one = 0;
        switch (b) {
        case ';': one = tokEndLine; break;
        case '(': one = tokParenBeg; break;
        case ')': one = tokParenEnd; break;
        case '[': one = tokBrackedBeg; break;
        case ']': one = tokBracketEnd; break;
        case '.': one = tokPoint; break;
        case ',': one = tokComma; break;
        default:
            if (A.Has(sswHasReference) && b == u8(A.Reference))
                one = tokReference;
            else if (A.Has(sswHasDereference) && b == u8(A.Dereference))
                one = tokDereference;
        }
        if (one) {
            emit();
            AddToken(int(i) + 1, 1, one);
            // State keeps the single-character kind only until the next byte, which sets it back
            // to tokText at the line below unless it opens something.
            state = one;
            ++i;
            continue;
        }
        state = tokText;
        if (b > 32) {
            if (!wordLen) {
                wordStart = i;
                wordLen = 1;
            } else if (CharClass(b, A.StringQuote) == CharClass(u8(t[i - 1]), A.StringQuote)) {
                ++wordLen;
            } else {
                emit();
                wordStart = i;
                wordLen = 1;
            }
        } else {
            emit();
        }
        ++i;
    }
    emit();
    return state;
}

int TMPSyntaxParser::ScanBlankSeparated(std::string_view t, int LineIndex, const TMPSyntaxAttributes& A,
                                        int state) {
    const size_t n = t.size();
    // Only an open comment carries in from the line above; strings and in-line comments never
    // cross a line here.
    int prev = IsOpenComment(state) ? state : tokText;
    bool inString = false, inLineComment = false;
    size_t i = 0;
    while (i < n) {
        // Every maximal run of bytes above 32 becomes exactly one token.
        if (u8(t[i]) <= 32) {
            ++i;
            continue;
        }
        const size_t s = i;
        while (i < n && u8(t[i]) > 32)
            ++i;
        const std::string_view run = t.substr(s, i - s);
        TToken kind = tokText;
        if (inLineComment) {
            kind = tokILComment;
        } else if (IsOpenComment(prev)) {
            kind = TToken(prev);
            if (prev == tokMLCommentBeg && EndsWith(run, A.MLCommentEnd))
                kind = tokMLCommentEnd;
            else if (prev == tokELCommentBeg && EndsWith(run, A.ELCommentEnd))
                kind = tokELCommentEnd;
        } else if (inString) {
            kind = tokStringEnd;
            // Each run inside a string is tokStringEnd; the string stays open until a run ends
            // with the quote.
            inString = run.back() != A.StringQuote;
        } else if (A.Has(sswHasELComment) && At(run, 0, A.ELCommentBeg)) {
            // The closer is looked for only after the opener, so a run that opens and closes its
            // comment is a single closed token.
            kind = EndsWith(run.substr(A.ELCommentBeg.size()), A.ELCommentEnd) ? tokELCommentEnd
                                                                               : tokELCommentBeg;
        } else if (A.Has(sswHasMLComment) && At(run, 0, A.MLCommentBeg)) {
            kind = EndsWith(run.substr(A.MLCommentBeg.size()), A.MLCommentEnd) ? tokMLCommentEnd
                                                                               : tokMLCommentBeg;
        } else if (A.Has(sswHasILComment) && At(run, 0, A.ILComment)) {
            kind = tokILComment;
            inLineComment = true;
        } else if (run[0] == A.StringQuote) {
            kind = tokStringEnd;
            // A lone quote (size 1) opens a string, since its only byte cannot also close it.
            inString = run.size() < 2 || run.back() != A.StringQuote;
        } else if (A.Has(sswHasHexPrefix) && At(run, 0, A.HexPrefix) && run.size() > A.HexPrefix.size()) {
            // Every byte after the prefix must be a hex digit, otherwise the run falls back to
            // text and gets the number check.
            kind = tokHexValue;
            for (size_t k = A.HexPrefix.size(); k < run.size(); ++k)
                if (!IsHexDigit(u8(run[k])))
                    kind = tokText;
        }
        if (kind == tokText) {
            int points = 0;
            bool digits = true;
            for (char c : run) {
                if (c == A.DecimalPoint)
                    ++points;
                else if (!IsDigit(u8(c)))
                    digits = false;
            }
            // A number needs at least one digit and at most one point. "12" is an integer, "1.5" a
            // float, while "." and "1.2.3" stay text.
            if (digits && points <= 1 && run.size() > size_t(points))
                kind = points ? tokFloat : tokInteger;
        }
        if (kind == tokText && A.OnParseWord)
            A.OnParseWord(this, std::string(run), int(s) + 1, LineIndex, kind);
        AddToken(int(s) + 1, int(run.size()), kind);
        prev = kind;
    }
    // Only an unclosed comment is returned; any other ending, including a closed comment, hands
    // tokText to the next line.
    return IsOpenComment(prev) ? prev : tokText;
}

void TMPSyntaxParser::MergeRuns() {
    for (size_t i = 0; i + 1 < FTokens.size(); ++i) {
        // end stays 0 for in-line comments, and the `end &&` guard then keeps tokens of kind 0
        // from being absorbed.
        TToken own = 0, end = 0;
        switch (FTokens[i].Kind) {
        case tokString:
            own = tokString;
            end = tokStringEnd;
            break;
        case tokILComment: own = tokILComment; break;
        case tokMLCommentBeg:
            own = tokMLCommentBeg;
            end = tokMLCommentEnd;
            break;
        case tokELCommentBeg:
            own = tokELCommentBeg;
            end = tokELCommentEnd;
            break;
        default: continue;
        }
        // A closing piece does not end the run: two strings or comments side by side become one.
        while (i + 1 < FTokens.size() &&
               (FTokens[i + 1].Kind == own || (end && FTokens[i + 1].Kind == end))) {
            const TMPSyntaxToken& a = FTokens[i + 1];
            // The merged token spans from its own start to the end of the absorbed one, including
            // the blanks between, and takes the absorbed kind. A tokString at 0 of length 2 and a
            // tokStringEnd at 3 of length 2 become one tokStringEnd at 0 of length 5.
            FTokens[i].Length = std::uint16_t(a.Start + a.Length - FTokens[i].Start);
            FTokens[i].Kind = a.Kind;
            FTokens.erase(FTokens.begin() + std::ptrdiff_t(i + 1));
        }
    }
}

void TMPSyntaxParser::SplitAt(int Column) {
    for (size_t i = 0; i < FTokens.size(); ++i) {
        TMPSyntaxToken& t = FTokens[i];
        // Column is 0-based here, like Start. A column on a token's edge splits nothing; only the
        // first token strictly containing it is split.
        if (Column > t.Start && Column < t.Start + t.Length) {
            // The second half copies Kind and Flags from the first.
            TMPSyntaxToken second = t;
            second.Start = std::uint16_t(Column);
            second.Length = std::uint16_t(t.Start + t.Length - Column);
            t.Length = std::uint16_t(Column - t.Start);
            FTokens.insert(FTokens.begin() + std::ptrdiff_t(i + 1), second);
            return;
        }
    }
}

void TMPSyntaxParser::MarkSelection(int From, int To) {
    // Splitting at both ends puts the selection's edges on token boundaries, so each token is
    // either wholly selected or not.
    SplitAt(From);
    SplitAt(To);
    for (TMPSyntaxToken& t : FTokens) {
        // To is exclusive. For a token at 2 of length 6 with From 4 and To 6, the pieces [2,4),
        // [4,6) and [6,8) result and only [4,6) gets bit 0. When To is at or before From, no token
        // is flagged.
        if (t.Start >= From && t.Start <= To - 1)
            t.Flags |= 1;
        else
            t.Flags &= std::uint8_t(~1);
    }
}
