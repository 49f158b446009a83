// The page operations: a whole page rewritten with every cart button in the page-level block
// format, after one button was added, changed to checkout or removed.
//
// The walk copies the page once. It meets the scanned records at the places where the scan
// made them (LocateRecords), so the record counter cannot drift from the scan whatever links,
// forms or comments the page holds.
#include "engine/write/page_rewrite.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/caller.h"
#include "common/error_messages.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/write/add_modify.h"
#include "engine/write/button_common.h"
#include "engine/model/button_state.h"
#include "engine/scan/cleanup.h"
#include "engine/model/markers.h"
#include "engine/write/page_block.h"
#include "engine/write/page_file.h"
#include "engine/scan/scan.h"
#include "engine/scan/tag_attributes.h"
#include "platform/message_box.h"

namespace qm {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kMaxIndent = 63;
constexpr size_t kTagStoreSize = 64512;  // the scan's store of tag texts
constexpr std::string_view kModifiedBlock = "<QuillmartShopCartMOD";

// The next occurrence of a word at or after a position, remembered so that a page with many
// blocks is searched once per word, not once per block.
class NextFinder {
public:
    explicit NextFinder(std::string_view word) : word_(word) {}
    size_t From(std::string_view text, size_t from) {
        if (searched_ && from >= searchedFrom_ && (found_ == npos || found_ >= from)) return found_;
        searched_ = true;
        searchedFrom_ = from;
        found_ = FindNoCase(text, word_, from);
        return found_;
    }

private:
    std::string_view word_;
    bool searched_ = false;
    size_t searchedFrom_ = 0;
    size_t found_ = npos;
};

// ASCII lower case by table: the walks look up the two bytes after every '<'.
constexpr std::array<char, 256> kLower = [] {
    std::array<char, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = ToLowerAscii(static_cast<char>(i));
    return table;
}();

// The byte at `pos` in lower case; '\0' past the end.
inline char LowerAt(std::string_view text, size_t pos) {
    return pos < text.size() ? kLower[static_cast<unsigned char>(text[pos])] : '\0';
}

// The first '<' at or after `pos`; the text's size when none. Inlined into the walks, sixteen
// bytes at a time: most tags are a few dozen bytes apart, too close for a library call to pay.
[[gnu::always_inline]] inline size_t NextTag(std::string_view text, size_t pos) {
    const char* data = text.data();
    const size_t size = text.size();
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    for (; pos + 16 <= size; pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lt)));
        if (hits) return pos + static_cast<size_t>(__builtin_ctz(hits));
    }
#endif
    while (pos < size && data[pos] != '<') ++pos;
    return pos;
}

// StartsWithNoCase for a tag word, inlined: the word's length is known where it is called, so
// the comparison reduces to a few eight-byte loads.
[[gnu::always_inline]] inline bool StartsWithWord(std::string_view text, size_t pos, std::string_view word) {
    if (pos > text.size() || text.size() - pos < word.size()) return false;
    if (word.size() < 4) return EqualsNoCase(text.substr(pos, word.size()), word);
    using namespace text_detail;
    const char* a = text.data() + pos;
    const char* b = word.data();
    const size_t n = word.size();
    if (n < 8) return SameNoCase(Load(a, 4), Load(b, 4)) && SameNoCase(Load(a + n - 4, 4), Load(b + n - 4, 4));
    for (size_t i = 0; i + 8 <= n; i += 8)
        if (!SameNoCase(Load(a + i, 8), Load(b + i, 8))) return false;
    return n % 8 == 0 || SameNoCase(Load(a + n - 8, 8), Load(b + n - 8, 8));
}

// Whether `word` begins at `pos`, ignoring case. The callers have dispatched on the byte after
// '<' already, so the third byte is compared first: it rules out most other tags at once.
[[gnu::always_inline]] inline bool WordAt(std::string_view text, size_t pos, std::string_view word) {
    return pos <= text.size() && text.size() - pos >= word.size() &&
           (word.size() < 3 || ToLowerAscii(text[pos + 2]) == ToLowerAscii(word[2])) &&
           EqualsNoCase(text.substr(pos, word.size()), word);
}

// The first place at or after a position where one of a few words begins, each word starting
// with '<', and which word it is. Only the places of '<' are compared; the answer is
// remembered like NextFinder's, so that the regions searched never overlap.
template <size_t N>
class FirstTagFinder {
public:
    explicit FirstTagFinder(std::array<std::string_view, N> words) : words_(words) {
        for (size_t i = 0; i < N; ++i) {
            second_[i] = ToLowerAscii(words[i][1]);
            third_[i] = ToLowerAscii(words[i][2]);
        }
        for (size_t c = 0; c < starts_.size(); ++c)
            for (size_t i = 0; i < N; ++i)
                if (ToLowerAscii(static_cast<char>(c)) == second_[i]) starts_[c] = true;
    }
    size_t From(std::string_view text, size_t from, size_t& which) {
        if (!searched_ || from < searchedFrom_ || (found_ != npos && found_ < from)) {
            searched_ = true;
            searchedFrom_ = from;
            found_ = npos;
            for (size_t at = from; found_ == npos; ++at) {
                at = NextTag(text, at);
                if (at >= text.size() || text.size() - at < 3) break;  // every word is longer
                if (!starts_[static_cast<unsigned char>(text[at + 1])]) continue;
                const char second = ToLowerAscii(text[at + 1]), third = ToLowerAscii(text[at + 2]);
                for (size_t i = 0; i < N; ++i) {
                    if (second == second_[i] && third == third_[i] && StartsWithWord(text, at, words_[i])) {
                        found_ = at;
                        which_ = i;
                        break;
                    }
                }
            }
        }
        which = which_;
        return found_;
    }

private:
    std::array<std::string_view, N> words_;
    std::array<char, N> second_{}, third_{};  // lower case
    std::array<bool, 256> starts_{};          // bytes that are the second of a word, either case
    bool searched_ = false;
    size_t searchedFrom_ = 0;
    size_t found_ = npos;
    size_t which_ = 0;
};

// A marker's end is its first ">": its text is the toolkit's own, not attributes. Other tags
// end through TagEnd, where a ">" inside a quoted value does not count.
size_t MarkerEnd(std::string_view text, size_t from) {
    size_t close = text.find('>', from);
    return close == npos ? text.size() : close + 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

class PageWalk {
public:
    PageWalk(std::string_view page, Image* images, int nImages, NameValueList& vars, const WebSite& site)
        : in_(page), images_(images), nImages_(nImages), vars_(vars), site_(site) {
        out_.reserve(page.size() + static_cast<size_t>(nImages) * 2000 + 4096);
    }
    std::string Run();

private:
    // Whether `word` begins at the tag at pos_; its third byte is compared first.
    [[gnu::always_inline]] bool At(std::string_view word) const {
        return third_ == ToLowerAscii(word[2]) && StartsWithWord(in_, pos_, word);
    }
    // Input up to `end` is kept; it is appended in one piece when the output is next needed.
    void CopyTo(size_t end) { pos_ = end; }
    void Skip(size_t end) {
        Flush();
        pos_ = copied_ = end;
    }
    void Flush();
    const std::string& Indent();
    void HandleTag();
    void NextPlace() {
        nextPlace_ = next_ < places_.size() && next_ < static_cast<size_t>(nImages_) ? places_[next_].pos : npos;
    }
    void Picture(Image& record);
    void Block(Image& record);
    void WriteBlock(const Image& record);
    void CloseForm();
    size_t SkipBlanksAndBreaks(size_t pos) const {
        while (pos < in_.size() && (IsBlank(in_[pos]) || IsLineBreak(in_[pos]))) ++pos;
        return pos;
    }

    std::string_view in_;
    Image* images_;
    int nImages_;
    NameValueList& vars_;
    const WebSite& site_;
    std::string out_;
    size_t pos_ = 0;              // input consumed up to here
    size_t copied_ = 0;           // input appended to the output up to here
    std::vector<RecordPlace> places_;
    size_t next_ = 0;             // the next record place
    size_t nextPlace_ = npos;     // its input position, npos when no record is left
    char third_ = '\0';           // the tag's third byte in lower case
    std::string indent_;          // blanks that start the current page line
    bool formOpen_ = false;
    bool inLink_ = false;
    int oldClosings_ = 0;         // closing texts of dropped blocks still to be dropped
    bool siteDirectoryReported_ = false;
    NextFinder inputEnd_{markers::kCartInputEnd};
    // What ends an old block (in this order), and what ends the table cell of a new one.
    FirstTagFinder<4> blockEnd_{{markers::kCartBlockEnd, markers::kCartBlockStart, markers::kCartInputStart,
                                 markers::kFormEnd}};
    FirstTagFinder<2> cellEnd_{{"</TD>", "<TD"}};
};

std::string PageWalk::Run() {
    places_ = LocateRecords(in_);
    NextPlace();
    while (pos_ < in_.size()) {
        CopyTo(NextTag(in_, pos_));
        if (pos_ >= in_.size()) break;
        HandleTag();
    }
    if (formOpen_) CloseForm();  // a block at the very end still gets its form closed
    Flush();
    return std::move(out_);
}

// Appends the kept input; a line break in it makes the blanks that start the next line (at
// most 63) the indent.
void PageWalk::Flush() {
    if (pos_ <= copied_) return;
    const char* chunk = in_.data() + copied_;
    const size_t length = pos_ - copied_;
    out_.append(chunk, length);
    if (const void* hit = memrchr(chunk, '\n', length)) {
        size_t start = static_cast<size_t>(static_cast<const char*>(hit) - chunk) + 1, stop = start;
        while (stop < length && IsBlank(chunk[stop]) && stop - start < kMaxIndent) ++stop;
        indent_.assign(chunk + start, stop - start);
    }
    copied_ = pos_;
}

const std::string& PageWalk::Indent() {
    Flush();
    return indent_;
}

void PageWalk::HandleTag() {
    using namespace markers;
    // The second character picks the few words worth comparing.
    const char second = LowerAt(in_, pos_ + 1);
    if (pos_ != nextPlace_ && second != 'q' && second != '/' && second != 'a') { CopyTo(pos_ + 1); return; }
    third_ = LowerAt(in_, pos_ + 2);
    if (pos_ == nextPlace_) {
        const RecordPlace place = places_[next_];
        Image& record = images_[next_++];
        NextPlace();
        if (place.block) Block(record);
        else Picture(record);
        return;
    }
    switch (second) {
        case 'q':
            if (At(kSelectionStart)) { Skip(SkipBlanksAndBreaks(pos_ + kSelectionStart.size())); return; }
            if (oldClosings_ > 0 && At(kCartInputStart)) {
                size_t end = inputEnd_.From(in_, pos_);
                if (end != npos) {
                    --oldClosings_;
                    Skip(SkipBlanksAndBreaks(end + kCartInputEnd.size()));
                    return;
                }
            }
            break;
        case '/':
            if (At(kSelectionEnd)) { Skip(pos_ + kSelectionEnd.size()); return; }
            if (At(kLinkEnd)) inLink_ = false;
            else if (formOpen_ && (At("</P>") || At("</TD>") || At("</FONT>") || At(kBodyEnd) || At("</HTML>")))
                CloseForm();
            break;
        case 'a':
            if (At(kLink)) inLink_ = true;
            break;
        default:
            break;
    }
    CopyTo(pos_ + 1);
}

// A picture outside blocks and forms; one inside a link keeps its tag.
void PageWalk::Picture(Image& record) {
    size_t end = TagEnd(in_, pos_);
    if (inLink_ || record.nType == IMAGE_UNCLASSIFIED) { CopyTo(end); return; }
    if (formOpen_) CloseForm();
    Skip(end);
    WriteBlock(record);
}

// An old cart block is dropped with the line breaks and blanks after it (the indent the new
// block writes itself); its picture tag stands in for the block header the scan kept.
void PageWalk::Block(Image& record) {
    const size_t start = pos_;
    const bool modified = At(kModifiedBlock);
    // The old block ends after its end marker or the end of its form, or before the next
    // block or closing text.
    size_t which = 0;
    size_t end = blockEnd_.From(in_, start + 1, which);
    if (end == npos) end = in_.size();
    else if (which == 0) end += markers::kCartBlockEnd.size();
    else if (which == 3) end += markers::kFormEnd.size();
    std::string_view dropped = in_.substr(start, end - start);
    // One pass over its tags counts the forms it opens and closes and finds its picture.
    size_t opens = 0, closes = 0, img = npos;
    for (size_t at = dropped.find('<'); at != npos; at = dropped.find('<', at + 1)) {
        if (WordAt(dropped, at, markers::kForm)) ++opens;
        else if (WordAt(dropped, at, markers::kFormEnd)) ++closes;
        else if (img == npos && WordAt(dropped, at, markers::kImg)) img = at;
    }
    if (opens > closes) ++oldClosings_;
    Skip(SkipBlanksAndBreaks(end));
    if (modified) return;
    if (formOpen_) CloseForm();

    std::string picture;
    if (img != npos) {
        picture.assign(dropped.substr(img, TagEnd(dropped, img) - img));
    } else if (Filled(record.pButtonFilename)) {
        picture = "<IMG SRC=\"" + std::string(record.pButtonFilename) + "\"";
        if (Filled(record.pButtonWidth)) picture += " WIDTH=\"" + std::string(record.pButtonWidth) + "\"";
        if (Filled(record.pButtonHeight)) picture += " HEIGHT=\"" + std::string(record.pButtonHeight) + "\"";
        picture += " BORDER=0>";
    }
    Image block = record;
    block.pOrigTag = picture.c_str();
    WriteBlock(block);
}

void PageWalk::WriteBlock(const Image& record) {
    const std::string& indent = Indent();
    if (!OutputOneImage(out_, vars_, record, site_, indent, siteDirectoryReported_)) return;
    formOpen_ = true;
    // The form stays open to the end of the cell; without one ahead it is closed at once.
    size_t which = 0;
    if (cellEnd_.From(in_, pos_, which) == npos || which != 0) CloseForm();
}

void PageWalk::CloseForm() {
    const std::string& indent = Indent();
    size_t kept = out_.size();
    while (kept > 0 && (IsBlank(out_[kept - 1]) || IsLineBreak(out_[kept - 1]))) --kept;
    out_.resize(kept);
    AppendClosingText(out_, indent);
    formOpen_ = false;
}

// The scan's record rules, step for step: cart blocks give a record when they are closed,
// pictures outside blocks and forms give one at once, at most MAX_IMAGES, and a full tag
// store stops the scan.
class RecordLocator {
public:
    explicit RecordLocator(std::string_view page) : in_(page) {}
    std::vector<RecordPlace> Run();

private:
    // Whether `word` begins at the tag at pos_; its third byte is compared first.
    [[gnu::always_inline]] bool At(std::string_view word) const {
        return third_ == ToLowerAscii(word[2]) && StartsWithWord(in_, pos_, word);
    }
    bool Full() const { return places_.size() >= MAX_IMAGES; }
    bool KeepTag(size_t length) {
        if (tagStoreUsed_ + length + 1 > kTagStoreSize) return false;
        tagStoreUsed_ += length + 1;
        return true;
    }
    bool HandleTag();
    bool CartBlockStart();
    bool BlockOrFormEnd(bool formEnd);
    bool Picture();

    std::string_view in_;
    size_t pos_ = 0;
    std::vector<RecordPlace> places_;
    bool inCartBlock_ = false, inForm_ = false, recordOpen_ = false;
    size_t blockPos_ = 0, tagStoreUsed_ = 0;
    char third_ = '\0';  // the tag's third byte in lower case
};

std::vector<RecordPlace> RecordLocator::Run() {
    while (pos_ < in_.size()) {
        pos_ = NextTag(in_, pos_);
        if (pos_ >= in_.size()) break;
        if (!HandleTag()) break;
    }
    return std::move(places_);
}

bool RecordLocator::HandleTag() {
    using namespace markers;
    // The second character picks the few words worth comparing.
    const char second = LowerAt(in_, pos_ + 1);
    if (second != 'q' && second != '/' && second != 'a' && second != 'f' && second != 'i' && second != '!') {
        ++pos_;
        return true;
    }
    third_ = LowerAt(in_, pos_ + 2);
    switch (second) {
        case 'q':
            if (At(kSelectionStart)) { pos_ += kSelectionStart.size(); return true; }
            if (At(kCartBlockStart)) return CartBlockStart();
            break;
        case '/':
            if (At(kSelectionEnd)) { pos_ += kSelectionEnd.size(); return true; }
            if (At(kLinkEnd)) { pos_ += kLinkEnd.size(); return true; }
            if (At(kCartBlockEnd) || At(kFormEnd)) return BlockOrFormEnd(At(kFormEnd));
            break;
        case 'a':
            if (At(kLink)) { pos_ += kLink.size(); return true; }
            break;
        case 'f':
            if (At(kForm)) { pos_ = TagEnd(in_, pos_); inForm_ = true; return true; }
            break;
        case 'i':
            if (At(kInput)) {
                pos_ = ForEachAttribute(in_, pos_ + kInput.size(), [](std::string_view, std::string_view) {});
                return true;
            }
            if (At(kImg)) return Picture();
            break;
        case '!':
            if (At(kSpecialSet)) {
                size_t end = in_.find('>', pos_ + kSpecialSet.size());
                pos_ = end == npos ? in_.size() : end;
                return true;
            }
            break;
        default:
            break;
    }
    ++pos_;
    return true;
}

bool RecordLocator::CartBlockStart() {
    size_t end = MarkerEnd(in_, pos_);
    inCartBlock_ = true;
    size_t start = pos_;
    pos_ = end;
    if (Full()) return true;
    recordOpen_ = false;
    if (!KeepTag(end - start)) return false;
    recordOpen_ = true;
    blockPos_ = start;
    return true;
}

// Like Picture, false once MAX_IMAGES records are kept: the scan adds none after them, so the
// rest of the page cannot change the places.
bool RecordLocator::BlockOrFormEnd(bool formEnd) {
    if (formEnd) inForm_ = false; else inCartBlock_ = false;
    pos_ += formEnd ? markers::kFormEnd.size() : markers::kCartBlockEnd.size();
    if (recordOpen_) {
        recordOpen_ = false;
        if (!Full()) places_.push_back({blockPos_, true});
        return !Full();
    }
    return true;
}

bool RecordLocator::Picture() {
    if (inCartBlock_ || inForm_ || Full()) { pos_ += markers::kImg.size(); return true; }
    size_t end = TagEnd(in_, pos_);
    recordOpen_ = false;
    if (!KeepTag(end - pos_)) return false;
    places_.push_back({pos_, false});
    pos_ = end;
    return !Full();
}

}  // namespace

std::vector<RecordPlace> LocateRecords(std::string_view page) { return RecordLocator(page).Run(); }

std::string CreateShoppingHtmlFile(std::string_view page, Image* images, int nImages,
                                   NameValueList& pageVariables, const WebSite& site) {
    return PageWalk(page, images, nImages, pageVariables, site).Run();
}

namespace {

constexpr const char* kMultipleSelected = "Multiple images selected.";

// A text of the caller's record, else the page's own.
const char* Either(const char* given, const char* scanned) { return Filled(given) ? given : scanned; }

std::string WithoutSelectionMarkers(std::string_view page) {
    std::string out;
    out.reserve(page.size());
    size_t pos = 0;
    while (pos < page.size()) {
        size_t start = FindNoCase(page, markers::kSelectionStart, pos);
        size_t end = FindNoCase(page, markers::kSelectionEnd, pos);
        size_t at = std::min(start, end);
        if (at == npos) break;
        out.append(page.substr(pos, at - pos));
        pos = at + (at == start ? markers::kSelectionStart.size() : markers::kSelectionEnd.size());
    }
    out.append(page.substr(std::min(pos, page.size())));
    return out;
}

}  // namespace

std::optional<std::string> AddShopping(const char* action, const char* page, const char* htmlFilename,
                                       const WebSite& site, const Image& values) {
    if (!page || !htmlFilename) return std::nullopt;
    Buttons().texts.clear();  // corrected attribute texts of an earlier operation
    NameValueList variables;
    Set(variables, "ProductFilename", BaseName(htmlFilename));
    // The clean-up copies the page only when it changes it; otherwise the rest reads the
    // caller's page, so that only the output is added.
    const std::string_view given(page);
    std::string edited;
    bool insideLink = false;
    const std::string_view cleaned =
        CleanUpHtmlCode(given, htmlFilename, insideLink, edited) ? std::string_view(edited) : given;
    WebSite scanned{};
    int selected = -1, count = 0;
    Image* images = GetShoppingImages(variables, cleaned, scanned, selected, count);
    ClearErrorMessages();

    const std::string_view act = View(action);
    if (!action) { ShowError("Action not specified.", kUtilityCaption); return std::string(page); }
    if (!*page) { ShowError("No data submitted.", kUtilityCaption); return std::string(page); }
    if (act != "RemoveShopping" && act != "Checkout" && act != "AddToOrder") return std::string(page);
    if (selected == -1) {
        const char* message =
            act == "RemoveShopping" ? "No image selected. An image must be selected to remove shopping (Remove)."
            : act == "Checkout"     ? "No image selected. An image must be selected to add checkout code to it (Add)."
                                    : "No image selected. An image must be selected to add shopping code to it (Add 2).";
        ShowError(message, kAddModifyCaption);
        return std::string(page);
    }
    if (selected == -2) {
        ShowError(kMultipleSelected, kUtilityCaption);
        if (act == "RemoveShopping") return std::string(page);
        return WithoutSelectionMarkers(page);
    }
    Image& record = images[selected];
    if (act == "RemoveShopping") record.nType = IMAGE_PLAIN;
    else if (act == "Checkout") record.nType = IMAGE_REVIEW_ORDER;
    else SetImageValues(record, values);

    WebSite blocks = site;
    blocks.pProcessingURL = Either(site.pProcessingURL, scanned.pProcessingURL);
    blocks.pSiteDirectory = Either(site.pSiteDirectory, scanned.pSiteDirectory);
    blocks.pMerchantID = Either(site.pMerchantID, scanned.pMerchantID);
    std::string rewritten = CreateShoppingHtmlFile(cleaned, images, count, variables, blocks);

    // Every page operation is refused when a block could not be written (a checkout too: the
    // picture would otherwise stand where a button was, and the caller would hear "Success").
    if (!GetErrorMessages().empty()) {
        platform::ShowMessageBox(0, GetErrorMessages(), kUtilityCaption, MB_OK | MB_ICONEXCLAMATION);
        return std::string(cleaned);
    }
    if (Caller().code == INTERNET_EXPLORER) {
        std::string failure = UpdateHtmlFile(htmlFilename, rewritten);
        if (!failure.empty()) {
            WriteTraceF("engine-page AddShopping, page file not updated: %s.", failure.c_str());
            return "Error|" + failure;
        }
        return std::string("Success");
    }
    return rewritten;
}

}  // namespace qm
