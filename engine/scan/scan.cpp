// The page scanner: button records, the selected record and the site settings of a page.
//
// A forward pass from '<' to '<'. Cart blocks become records; inputs inside a cart block or a
// form fill the record being read; plain pictures outside blocks and forms become records of
// their own. Record texts are copies owned by the scan state, valid until the next scan.
#include "engine/scan/scan.h"

#include <optional>

#include "common/tag_finder.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/model/markers.h"
#include "engine/model/records.h"
#include "engine/scan/tag_attributes.h"
#include "engine/model/value_sets.h"
#include "engine/scan/character_references.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// Shared by Scans(), ResetScans() and GetShoppingImages; each scan clears it in place, so pointers
// handed out by one scan go stale at the next.
ScanState g_scans;

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kCgiBin = "cgi-bin/";
constexpr std::string_view kActionAttribute = "ACTION";
constexpr const char* kCaption = "Quillmart Utility DLL";
constexpr const char* kOutOfMemory = "Out of memory: the page has too many tags to scan.";
constexpr const char* kNoImageFilename = "No filename identified for IMAGE tag.";

// What one INPUT tag says.
struct InputTag {
    std::string_view name, type, value, source, width, height;
    bool hasSource = false;
};

// Holds the cursor pos_ and flags for where the cursor stands (selection, cart block, form, open
// record); each handler moves pos_ past what it consumed, and Run resumes from there.
class Scanner {
public:
    Scanner(NameValueList& variables, std::string_view page, ScanState& state)
        : vars_(variables), in_(page), st_(state) {}
    void Run();

private:
    bool At(std::string_view word) const { return StartsWithNoCase(in_, pos_, word); }
    size_t MarkerEnd(size_t from) const;
    // Only a full tag store makes a handler return false.
    bool HandleTag();  // false: the scan stops

    void SelectionStart();
    bool CartBlockStart();
    void FormStart();
    void Input();
    bool Picture();
    void SpecialSet();
    void FinishRecord();
    void ApplyInput(const InputTag& input);
    void TakeMerchantID(std::string_view id);

    const char* Keep(std::string_view text);
    const char* KeepTag(std::string_view tag);  // nullptr when the tag store is full
    // The record being filled is always the slot at index nImages, so callers must check
    // RecordsFull() first.
    Image& Current() { return st_.images[static_cast<size_t>(st_.nImages)]; }
    void StartRecord();
    bool RecordsFull() const { return st_.nImages >= MAX_IMAGES; }
    std::string_view FollowingText(size_t from) const;

    NameValueList& vars_;
    std::string_view in_;
    ScanState& st_;
    size_t pos_ = 0;

    bool selectionOpen_ = false;
    bool inCartBlock_ = false;
    bool inForm_ = false;
    bool recordOpen_ = false;      // a cart block's record is being read
    bool recordSelected_ = false;  // the selection touched the record being read
    // Next free pAttribute slot of the record being read; StartRecord sets it back to 0.
    size_t attributeCount_ = 0;
    // Only the first ACTION containing kCgiBin inside a cart block sets the processing URL.
    bool processingURLSet_ = false;
    // Limits the conflicting merchant question to one per scan.
    bool merchantAsked_ = false;
    std::optional<bool> pageUtf8_;  // the page's character set, judged when a value needs it

    // Whether the page is UTF-8: references in its values decode into its own set.
    bool PageUtf8() {
        // Judged on first need, so a page whose values have no "&" is never checked.
        if (!pageUtf8_) pageUtf8_ = PageIsUtf8(in_);
        return *pageUtf8_;
    }
};

void Scanner::Run() {
    // Every path through HandleTag moves pos_ forward (a handler consumes the tag, or the default
    // skips one byte), so the loop always progresses.
    TagFinder tagStarts(in_, markers::kScanTagStarts);
    while ((pos_ = tagStarts.Next(pos_)) < in_.size())
        if (!HandleTag()) break;
}

// A marker's end is its first ">": its text is the toolkit's own, not attributes.
size_t Scanner::MarkerEnd(size_t from) const {
    size_t close = in_.find('>', from);
    // An unclosed marker runs to the end of the text.
    return close == npos ? in_.size() : close + 1;
}

bool Scanner::HandleTag() {
    using namespace markers;
    // Dispatching on the lowered byte after '<' leaves one or two marker tests per tag; a '<' as
    // the last byte yields '\0' and falls to the default.
    char next = pos_ + 1 < in_.size() ? ToLowerAscii(in_[pos_ + 1]) : '\0';
    switch (next) {
        case 'q':
            if (At(kSelectionStart)) { SelectionStart(); return true; }
            if (At(kCartBlockStart)) return CartBlockStart();
            break;
        case '/': {
            if (At(kSelectionEnd)) { selectionOpen_ = false; pos_ += kSelectionEnd.size(); return true; }
            if (At(kCartBlockEnd) || At(kFormEnd)) {
                // Both end markers share this branch; a cart block end clears only inCartBlock_, a
                // form end only inForm_.
                bool formEnd = At(kFormEnd);
                if (formEnd) inForm_ = false; else inCartBlock_ = false;
                // An open cart block record is finished by either end marker, so a form ending
                // inside a cart block also completes that block's record.
                if (recordOpen_) FinishRecord();
                else if (formEnd) StartRecord();  // a foreign form's inputs are forgotten
                pos_ += formEnd ? kFormEnd.size() : kCartBlockEnd.size();
                return true;
            }
            break;
        }
        case 'f':
            if (At(kForm)) { FormStart(); return true; }
            break;
        case 'i':
            if (At(kInput)) { Input(); return true; }
            if (At(kImg)) return Picture();
            break;
        case '!':
            if (At(kSpecialSet)) { SpecialSet(); return true; }
            break;
        default:
            break;
    }
    // Any other '<' is skipped by one byte so the finder looks further on.
    ++pos_;
    return true;
}

void Scanner::SelectionStart() {
    selectionOpen_ = true;
    // A selection opened inside a cart block marks that block's record as selected.
    if (recordOpen_) recordSelected_ = true;
    size_t from = pos_ + markers::kSelectionStart.size();
    // The end marker is searched only within kSelectionTextLimit bytes: with from = 100 the search
    // stops at 611, and a later end marker gives length = size - from, which is then cut to 511.
    size_t end = FindNoCase(in_.substr(0, std::min(in_.size(), from + ScanState::kSelectionTextLimit)),
                            markers::kSelectionEnd, from);
    size_t length = (end == npos ? in_.size() : end) - from;
    st_.selectionText.assign(in_.substr(from, std::min(length, ScanState::kSelectionTextLimit)));
    // The cursor stops just after the start marker, not after the text, so tags inside the
    // selection are still scanned.
    pos_ = from;
}

// "<QuillmartShopCart,ReviewOrder>", "<QuillmartShopCart,ID,text>" or the bare "<QuillmartShopCart>".
bool Scanner::CartBlockStart() {
    size_t end = MarkerEnd(pos_);
    std::string_view tag = in_.substr(pos_, end - pos_);
    std::string_view header = tag.substr(markers::kCartBlockStart.size());
    if (!header.empty() && header.back() == '>') header.remove_suffix(1);
    inCartBlock_ = true;
    pos_ = end;
    // With all records used, the block is still entered so its inputs and end are read, but it
    // gets no record.
    if (RecordsFull()) return true;
    StartRecord();
    Image& record = Current();
    // A full tag store stops the whole scan.
    if (!(record.pOrigTag = KeepTag(tag))) return false;
    if (EqualsNoCase(header, markers::kReviewOrderHeader)) {
        record.nType = IMAGE_REVIEW_ORDER;
    } else if (!header.empty() && header.front() == ',') {
        header.remove_prefix(1);
        size_t comma = header.find(',');
        record.nType = IMAGE_ADD_ITEM;
        record.pID = Keep(header.substr(0, comma));
        // With no second comma the following text is empty.
        record.pFollowingText = comma == npos ? kEmptyText : Keep(header.substr(comma + 1));
        record.pAddToOrderMethod = kBuyReviewCheckout.data();
    }
    recordOpen_ = true;
    // A cart block that starts inside an open selection counts as selected.
    recordSelected_ = selectionOpen_;
    return true;
}

void Scanner::FormStart() {
    size_t end = TagEnd(in_, pos_);  // a ">" inside a quoted value does not end the tag
    if (inCartBlock_ && !processingURLSet_) {
        ForEachAttribute(in_.substr(0, end), pos_ + markers::kForm.size(),
                         [&](std::string_view name, std::string_view value) {
            // Checked again inside the callback so that, within this tag, only the first ACTION
            // holding kCgiBin counts.
            if (processingURLSet_ || !EqualsNoCase(name, kActionAttribute)) return;
            size_t cgi = value.find(kCgiBin);
            if (cgi == npos) return;
            st_.processingURL.assign(value.substr(0, std::min(cgi, ScanState::kWebSiteTextLimit)));
            processingURLSet_ = true;
        });
    } else if (inCartBlock_) {
        WriteTrace("engine-scan GetShoppingImages, FORM inside a cart block after the first one.");
    }
    // Forms outside cart blocks set this too, so their inputs fill the current slot until the form
    // end resets it.
    inForm_ = true;
    pos_ = end;
}

void Scanner::Input() {
    if (!(inCartBlock_ || inForm_) || RecordsFull()) {
        // Nothing will read this input: only its end is needed (a quoted ">" does not end it).
        pos_ = ForEachAttribute(in_, pos_ + markers::kInput.size(), [](std::string_view, std::string_view) {});
        return;
    }
    // Each match overwrites the field, so the last occurrence of a repeated attribute wins.
    InputTag input;
    size_t end = ForEachAttribute(in_, pos_ + markers::kInput.size(),
                                  [&](std::string_view name, std::string_view value) {
        if (EqualsNoCase(name, "NAME")) input.name = value;
        else if (EqualsNoCase(name, "TYPE")) input.type = value;
        else if (EqualsNoCase(name, "VALUE")) input.value = value;
        else if (EqualsNoCase(name, "SRC")) { input.source = value; input.hasSource = true; }
        else if (EqualsNoCase(name, "WIDTH")) input.width = value;
        else if (EqualsNoCase(name, "HEIGHT")) input.height = value;
    });
    pos_ = end;
    ApplyInput(input);
}

void Scanner::ApplyInput(const InputTag& input) {
    Image& record = Current();
    // An IMAGE input supplies the button picture; a missing SRC only warns, and the NAME below is
    // still applied.
    if (EqualsNoCase(input.type, "IMAGE")) {
        if (!input.hasSource) {
            platform::ShowMessageBox(0, kNoImageFilename, kCaption, MB_OK | MB_ICONEXCLAMATION);
        } else {
            record.pButtonFilename = Keep(input.source);
            record.pButtonWidth = Keep(input.width);
            record.pButtonHeight = Keep(input.height);
        }
    }
    // Inputs without a NAME set no record field.
    if (input.name.empty()) return;
    std::string_view name = input.name;
    // The page's set is judged only for a value with a character reference.
    auto value = [&] {
        return input.value.find('&') == std::string_view::npos ? Keep(input.value)
                                                               : Keep(DecodeQuotes(input.value, PageUtf8()));
    };
    if (EqualsNoCase(name, "itemID")) record.pID = value();
    else if (EqualsNoCase(name, "itemDescription")) record.pDescription = value();
    else if (EqualsNoCase(name, "itemTaxable")) record.pTaxable = input.value == "0" ? nullptr : value();
    else if (EqualsNoCase(name, "itemPrice")) record.pPrice = value();
    else if (EqualsNoCase(name, "itemShippingAmount")) record.pShippingAmount = value();
    else if (EqualsNoCase(name, "itemShippingMeasure")) record.pShippingMeasure = value();
    else if (EqualsNoCase(name, "itemMaxQtyDigits")) record.pMaxQtyDigits = value();
    else if (EqualsNoCase(name, "itemQty")) {
        record.pQty = value();
        // A TEXT quantity input is editable; every other type is fixed.
        record.pQuantityMethod = EqualsNoCase(input.type, "TEXT") ? kQuantityEdit.data() : kQuantityFixed.data();
    } else if (StartsWithNoCase(name, 0, "itemAttributeList")) {
        // Attribute lists fill slots in page order; any beyond kAttributeSlots are dropped.
        if (attributeCount_ < kAttributeSlots) record.pAttribute[attributeCount_++] = value();
    } else if (EqualsNoCase(name, "NoResponse")) {
        // A NoResponse of "1" selects kBuyStayPut; any other value selects kBuyReviewCheckout.
        record.pAddToOrderMethod = input.value == "1" ? kBuyStayPut.data() : kBuyReviewCheckout.data();
    } else if (EqualsNoCase(name, "itemExtend1")) {
        if (input.value == "NoRepeat") record.bNoRepeat = 1;
    } else if (EqualsNoCase(name, "SiteDirectory")) {
        // The first SiteDirectory on the page wins.
        if (st_.siteDirectory.empty())
            st_.siteDirectory.assign(input.value.substr(0, ScanState::kWebSiteTextLimit));
    } else if (EqualsNoCase(name, "MerchantID")) {
        TakeMerchantID(input.value.substr(0, ScanState::kWebSiteTextLimit));
    }
}

// The first identifier is kept; a different one replaces "Demo", is ignored when it is "Demo",
// and otherwise the user chooses (asked once per scan).
void Scanner::TakeMerchantID(std::string_view id) {
    std::string& kept = st_.merchantID;
    // An empty ID, or one equal to the kept one with case ignored, changes nothing.
    if (id.empty() || EqualsNoCase(kept, id)) return;
    if (kept.empty() || EqualsNoCase(kept, "Demo")) { kept.assign(id); return; }
    // Example: kept "Shop1" and a new "Shop2" prompt once; a later "Shop3" is then ignored without
    // asking.
    if (EqualsNoCase(id, "Demo") || merchantAsked_) return;
    merchantAsked_ = true;
    std::string question = "You have a button with Merchant ID " + kept +
                           " and another button with Merchant ID " + std::string(id) + ". " +
                           "Do you want to use " + std::string(id) + ". ";
    if (platform::ShowMessageBox(0, question, "Conflicting Merchant ID",
                                 MB_YESNO | MB_ICONQUESTION) == IDYES)
        kept.assign(id);
}

bool Scanner::Picture() {
    // Pictures inside blocks or forms belong to them; only the marker word is skipped, so the
    // finder resumes inside this tag.
    if (inCartBlock_ || inForm_ || RecordsFull()) { pos_ += markers::kImg.size(); return true; }
    // One pass reads the source and finds the tag's end (a quoted ">" does not end it).
    std::optional<std::string_view> source;
    size_t end = ForEachAttribute(in_, pos_ + markers::kImg.size(), [&](std::string_view name, std::string_view value) {
        // A SRC is taken only when shorter than kSourceLimit; among several, the last acceptable
        // one wins.
        if (EqualsNoCase(name, "SRC") && value.size() < ScanState::kSourceLimit) source = value;
    });
    // Resetting the slot wipes values left there by a foreign form's inputs.
    StartRecord();
    Image& record = Current();
    std::string_view tag = in_.substr(pos_, end - pos_);
    if (!(record.pOrigTag = KeepTag(tag))) return false;
    if (source) record.pButtonFilename = Keep(*source);
    // Comes from the page variables, which SpecialSet markers earlier on the page may have set.
    record.pTaxable = Find(vars_, "DefaultTaxable");
    record.pFollowingText = Keep(FollowingText(end));
    recordSelected_ = selectionOpen_;
    pos_ = end;
    // A picture is a complete record at once, so it is finished immediately.
    FinishRecord();
    return true;
}

// "<!!SpecialSet:NAME=VALUE>" sets a page variable.
void Scanner::SpecialSet() {
    // "<!!SpecialSet:DefaultTaxable=1>" sets DefaultTaxable to "1"; the value is copied into a
    // std::string so Set receives a terminated string, and text without "=" sets nothing.
    size_t from = pos_ + markers::kSpecialSet.size();
    size_t end = in_.find('>', from);
    if (end == npos) end = in_.size();
    std::string_view setting = in_.substr(from, end - from);
    size_t equals = setting.find('=');
    if (equals != npos) {
        std::string value(setting.substr(equals + 1));
        Set(vars_, setting.substr(0, equals), value.c_str());
    }
    // The cursor is left on the '>', and the finder moves on from there.
    pos_ = end;
}

void Scanner::StartRecord() {
    // At MAX_IMAGES there is no slot to reset, and the flags are left as they are.
    if (RecordsFull()) return;
    InitImage(Current());
    attributeCount_ = 0;
    recordOpen_ = false;
    recordSelected_ = false;
}

// The record becomes an entry; one in the selection becomes the selected one (two: -2).
void Scanner::FinishRecord() {
    recordOpen_ = false;
    if (RecordsFull()) return;
    // The first selected record stores its index; any further one makes it -2 for good. Example:
    // -1, record 3 selected gives 3, another selected record gives -2.
    if (recordSelected_) st_.nSelected = st_.nSelected == -1 ? st_.nImages : -2;
    recordSelected_ = false;
    ++st_.nImages;
    // The next slot is prepared only while there is room.
    if (!RecordsFull()) StartRecord();
}

const char* Scanner::Keep(std::string_view text) {
    // Empty texts share kEmptyText and use no store space.
    if (text.empty()) return kEmptyText;
    return st_.texts.Keep(text);
}

const char* Scanner::KeepTag(std::string_view tag) {
    // Each tag costs its length plus one: with 64500 used, a 12-byte tag needs 13, giving 64513 >
    // 64512, so it is refused and the scan stops.
    if (st_.tagStoreUsed + tag.size() + 1 > ScanState::kTagStoreSize) {
        st_.outOfMemory = true;
        WriteTrace("engine-scan GetShoppingImages, tag store full.");
        platform::ShowMessageBox(0, kOutOfMemory, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    st_.tagStoreUsed += tag.size() + 1;
    return Keep(tag);
}

// The first words after a picture, for messages and the cart block header: up to 64
// characters before the next tag or line end, without commas (they separate header fields).
std::string_view Scanner::FollowingText(size_t from) const {
    while (from < in_.size() && IsTagBlank(in_[from])) ++from;
    // A selection end right after the picture is skipped, so the text is the words following it.
    if (StartsWithNoCase(in_, from, markers::kSelectionEnd)) {
        from += markers::kSelectionEnd.size();
        while (from < in_.size() && IsTagBlank(in_[from])) ++from;
    }
    size_t end = from;
    // Commas end the text too, as they would split header fields.
    auto ends = [](char c) { return c == '<' || c == '>' || c == ',' || c == '\r' || c == '\n' || c == '\0'; };
    while (end < in_.size() && end - from < 64 && !ends(in_[end])) ++end;
    while (end > from && IsTagBlank(in_[end - 1])) --end;
    return in_.substr(from, end - from);
}

}  // namespace

ScanState& Scans() { return g_scans; }
// Replaces the whole state, dropping every text the last scan kept.
void ResetScans() { g_scans = ScanState{}; }

Image* GetShoppingImages(NameValueList& pageVariables, std::string_view page, WebSite& site,
                         int& nSelected, int& nImages) {
    ScanState& state = g_scans;
    state.images.resize(MAX_IMAGES);
    // The state is reused, so every field is cleared before scanning.
    state.nImages = 0;
    state.nSelected = -1;
    state.tagStoreUsed = 0;
    state.outOfMemory = false;
    state.texts.Clear();
    state.processingURL.clear();
    state.siteDirectory.clear();
    state.merchantID.clear();
    state.selectionText.clear();
    // The Scanner starts no record before the first input, so slot 0 must already be clean for
    // inputs that precede any cart block.
    InitImage(state.images[0]);

    Scanner(pageVariables, page, state).Run();

    // The site's pointers point into the state's strings and stay valid until the next scan or
    // ResetScans.
    site = EmptyWebSite();
    site.pProcessingURL = state.processingURL.c_str();
    site.pSiteDirectory = state.siteDirectory.c_str();
    site.pMerchantID = state.merchantID.c_str();
    nSelected = state.nSelected;
    nImages = state.nImages;
    WriteTraceF("engine-scan GetShoppingImages, nImages %d, nSelected %d.", nImages, nSelected);
    return state.images.data();
}

}  // namespace qm
