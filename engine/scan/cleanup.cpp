// Normalising the user's selection so that the selected picture stands by itself.
//
// One forward pass from '<' to '<' over the unchanged input; edits go to the output of a
// PageRewriter, and every remembered place (selection, cart block, form, link) is an output
// offset. Moves are rotations of the output, so the text keeps its length. Searches ahead use
// cached input positions, which never go stale because the input is not changed.
#include "engine/scan/cleanup.h"

#include <optional>

#include "common/tag_finder.h"
#include "common/caller.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "engine/scan/ie_rebuild.h"
#include "engine/model/markers.h"
#include "engine/scan/page_edit.h"
#include "engine/scan/tag_attributes.h"
#include "platform/message_box.h"
#include "quillmart/utility.h"

namespace qm {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kImageWord = "IMAGE";
constexpr std::string_view kWebbot = "WEBBOT";
constexpr std::string_view kFileUrl = "file://";
constexpr std::string_view kParagraphEnd = "</P>";
constexpr const char* kLinkQuestion =
    "The image you selected is inside a LINK.  You cannot make a button inside a LINK. "
    "Do you want to remove the LINK?";
constexpr const char* kCaption = "Quillmart Utility DLL";

// The next occurrence of a word at or after a position, remembered so that repeated searches
// over the same stretch cost nothing.
class NextFinder {
public:
    NextFinder(std::string_view word, bool ignoreCase) : word_(word), ignoreCase_(ignoreCase) {}
    size_t From(std::string_view text, size_t from) {
        if (searched_ && from >= searchedFrom_ && (found_ == npos || found_ >= from)) return found_;
        searched_ = true;
        searchedFrom_ = from;
        found_ = ignoreCase_ ? FindNoCase(text, word_, from) : text.find(word_, from);
        return found_;
    }

private:
    std::string_view word_;
    bool ignoreCase_;
    bool searched_ = false;
    size_t searchedFrom_ = 0;
    size_t found_ = npos;
};

class Cleaner {
public:
    Cleaner(std::string_view page, std::string_view pageFile, bool allowRebuild,
            bool& imageInsideLink)
        : in_(page), pageFile_(pageFile), allowRebuild_(allowRebuild),
          imageInsideLink_(imageInsideLink), out_(page) {}

    // Runs the pass. Returns the rebuilt page when the browser case asked for one.
    std::optional<std::string> Run();
    bool Changed() const { return out_.Changed(); }
    std::string Finish() { return out_.Finish(); }

private:
    using Place = std::optional<size_t>;  // an output offset, or none
    enum class Tag { kOther, kSelectionStart, kSelectionEnd, kCartBlockStart, kCartBlockEnd,
                     kForm, kFormEnd, kLink, kLinkEnd, kImg, kComment };

    bool At(std::string_view word) const { return StartsWithNoCase(in_, pos_, word); }
    char LowerAt(size_t at) const { return at < in_.size() ? ToLowerAscii(in_[at]) : '\0'; }
    Tag Classify(size_t at) const;
    // Whether the text before the tag at `next` needs ScanText: a word that does not start with '<'.
    bool TextPending(size_t next) {
        return (cartBlock_ && !imageWord_ && ImageWordBefore(next)) || pos_ < pictureTagEnd_;
    }
    bool ImageWordBefore(size_t end) {
        size_t hit = imageWordAt_.From(in_, pos_);
        return hit != npos && hit + kImageWord.size() <= end;
    }
    void Keep(size_t length) { pos_ += length; out_.CopyTo(pos_); }
    void Drop(size_t length) { pos_ += length; out_.SkipTo(pos_); }
    void ScanText(size_t end);
    bool HandleTag(Tag tag);  // false: the browser case asks for a rebuild

    void SelectionStart();
    bool SelectionEnd();
    void FormStart();
    void LinkEnd();
    void Picture();
    void AskAboutLink();
    bool MoveOutOfCartBlock(size_t tagEnd);
    bool MoveOutOfForm(size_t tagEnd);
    void CutFileUrl(size_t at);

    size_t TagEnd(size_t from) const;
    size_t SkipLineBreaks(size_t from) const;
    void EmitPicture(size_t tagEnd);
    void MoveTail(size_t to, size_t length);
    void ErasedFromPlaces(size_t from, size_t length);

    std::string_view in_;
    std::string_view pageFile_;
    bool allowRebuild_;
    bool& imageInsideLink_;
    PageRewriter out_;
    size_t pos_ = 0;

    Place selection_, cartBlock_, form_, link_;
    bool imageWord_ = false;       // "IMAGE" seen in the open cart block
    bool dropNextLinkEnd_ = false; // the link's opening tag was removed
    size_t pictureTagEnd_ = 0;     // "file://" is cut inside [.., pictureTagEnd_)
    std::optional<std::string> rebuilt_;

    TagFinder tagStarts_{in_, markers::kCleanupTagStarts};
    NextFinder imageWordAt_{kImageWord, true};
    NextFinder formEnd_{markers::kFormEnd, true};
    NextFinder webbot_{kWebbot, false};
    NextFinder selectionEnd_{markers::kSelectionEnd, true};
};

std::optional<std::string> Cleaner::Run() {
    while (pos_ < in_.size()) {
        size_t next = tagStarts_.Next(pos_);
        bool hit = next < in_.size();
        Tag tag = hit ? Classify(next) : Tag::kOther;
        if (hit && tag == Tag::kOther && !TextPending(next)) {
            // An ordinary tag with nothing to do before it is stepped over; the output catches
            // up at the next tag that is handled (or in Finish).
            pos_ = next + 1;
            continue;
        }
        ScanText(next);
        if (pos_ >= in_.size()) break;
        if (!HandleTag(tag)) return std::move(rebuilt_);
    }
    return std::nullopt;
}

// Which marker starts at the '<' at `at`: the letters after it leave at most two candidates.
Cleaner::Tag Cleaner::Classify(size_t at) const {
    using namespace markers;
    auto At = [&](std::string_view word) { return StartsWithNoCase(in_, at, word); };
    switch (LowerAt(at + 1)) {
        case 'q':
            return At(kSelectionStart) ? Tag::kSelectionStart
                 : At(kCartBlockStart) ? Tag::kCartBlockStart : Tag::kOther;
        case '/':
            switch (LowerAt(at + 2)) {
                case 'q':
                    return At(kSelectionEnd) ? Tag::kSelectionEnd
                         : At(kCartBlockEnd) ? Tag::kCartBlockEnd : Tag::kOther;
                case 'f': return At(kFormEnd) ? Tag::kFormEnd : Tag::kOther;
                case 'a': return At(kLinkEnd) ? Tag::kLinkEnd : Tag::kOther;
                default: return Tag::kOther;
            }
        case 'f': return At(kForm) ? Tag::kForm : Tag::kOther;
        case 'a': return At(kLink) ? Tag::kLink : Tag::kOther;
        case 'i': return At(kImg) ? Tag::kImg : Tag::kOther;
        case '!': return At(kCommentStart) ? Tag::kComment : Tag::kOther;
        default: return Tag::kOther;
    }
}

// The words that do not start with '<': "IMAGE" in a cart block, "file://" in a picture tag.
void Cleaner::ScanText(size_t end) {
    if (cartBlock_ && !imageWord_ && ImageWordBefore(end)) imageWord_ = true;
    while (pos_ < pictureTagEnd_) {
        const std::string_view window = in_.substr(0, end < pictureTagEnd_ ? end : pictureTagEnd_);
        // Most picture tags hold no ':' at all, and every "file://" does.
        if (FindByte(window, ':', pos_) == window.size()) break;
        size_t url = FindNoCase(window, kFileUrl, pos_);
        if (url == npos) break;
        CutFileUrl(url);
    }
    out_.CopyTo(end);
    pos_ = end;
}

bool Cleaner::HandleTag(Tag tag) {
    using namespace markers;
    switch (tag) {
        case Tag::kSelectionStart:
            SelectionStart();
            break;
        case Tag::kSelectionEnd:
            return SelectionEnd();
        case Tag::kCartBlockStart:
            cartBlock_ = out_.OutputSize();
            imageWord_ = false;
            Keep(kCartBlockStart.size());
            break;
        case Tag::kCartBlockEnd:
            cartBlock_.reset();
            Keep(kCartBlockEnd.size());
            break;
        case Tag::kForm:
            FormStart();
            break;
        case Tag::kFormEnd:
            form_.reset();
            Keep(kFormEnd.size());
            break;
        case Tag::kLink:
            link_ = out_.OutputSize();
            dropNextLinkEnd_ = false;  // another link came first: its end is its own
            Keep(kLink.size());
            break;
        case Tag::kLinkEnd:
            LinkEnd();
            break;
        case Tag::kImg:
            Picture();
            break;
        case Tag::kComment: {
            size_t end = in_.find(kCommentEnd, pos_ + kCommentStart.size());
            Keep((end == npos ? in_.size() : end + kCommentEnd.size()) - pos_);
            break;
        }
        case Tag::kOther:
            Keep(1);
            break;
    }
    return true;
}

void Cleaner::SelectionStart() {
    const size_t length = markers::kSelectionStart.size();
    if (selection_) {
        // A second start marker: the earlier selection is dropped, this one is kept.
        out_.EraseOutput(*selection_, length);
        ErasedFromPlaces(*selection_, length);
        WriteTrace("engine-cleanup CleanUpHtmlCode, second <QM-SELECTED>, first one removed.");
    }
    selection_ = out_.OutputSize();
    Keep(length);
}

bool Cleaner::SelectionEnd() {
    const size_t length = markers::kSelectionEnd.size();
    if (selection_) {
        selection_.reset();
        Keep(length);
        return true;
    }
    if (allowRebuild_ && Caller().code == INTERNET_EXPLORER) {
        rebuilt_ = RebuildSelectionFromFile(in_, pos_, pageFile_);
        if (rebuilt_) return false;
        Keep(length);  // an unreadable page file leaves the text as it is
        return true;
    }
    WriteTrace("engine-cleanup CleanUpHtmlCode, </QM-SELECTED> without start removed.");
    Drop(length);
    return true;
}

void Cleaner::FormStart() {
    form_ = out_.OutputSize();
    if (cartBlock_) {
        size_t end = formEnd_.From(in_, pos_);
        size_t webbot = webbot_.From(in_, pos_);
        if (end != npos && webbot != npos && webbot < end) {
            // A FrontPage WEBBOT form inside a cart block goes, whole, in front of the block.
            size_t formEnd = end + markers::kFormEnd.size();
            size_t start = out_.OutputSize();
            Keep(formEnd - pos_);
            MoveTail(*cartBlock_, out_.OutputSize() - start);
            form_.reset();
            WriteTrace("engine-cleanup CleanUpHtmlCode, WEBBOT form moved in front of the cart block.");
            return;
        }
    }
    Keep(markers::kForm.size());
}

void Cleaner::LinkEnd() {
    link_.reset();
    if (dropNextLinkEnd_) {
        dropNextLinkEnd_ = false;
        Drop(markers::kLinkEnd.size());
        return;
    }
    Keep(markers::kLinkEnd.size());
}

void Cleaner::Picture() {
    size_t tagEnd = TagEnd(pos_);
    if (link_ && selection_) AskAboutLink();
    if (cartBlock_ && !imageWord_ && MoveOutOfCartBlock(tagEnd)) return;
    if (!(cartBlock_ && !imageWord_) && form_ && selection_ && MoveOutOfForm(tagEnd)) return;
    pictureTagEnd_ = tagEnd;
    Keep(markers::kImg.size());
}

void Cleaner::AskAboutLink() {
    int answer = platform::ShowMessageBox(0, kLinkQuestion, kCaption, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) {
        imageInsideLink_ = true;
        return;
    }
    // Remove the link's opening tag (up to its ">") and, later, its "</A>".
    std::string_view emitted = out_.Output();
    size_t start = *link_;
    size_t length = qm::TagEnd(emitted, start) - start;
    out_.EraseOutput(start, length);
    link_.reset();
    ErasedFromPlaces(start, length);
    dropNextLinkEnd_ = true;
    WriteTrace("engine-cleanup CleanUpHtmlCode, LINK around the selected image removed.");
}

// Moves the selected range (or the picture tag) with its line breaks in front of the block.
bool Cleaner::MoveOutOfCartBlock(size_t tagEnd) {
    size_t moveFrom = out_.OutputSize();
    size_t rangeEnd = SkipLineBreaks(tagEnd);
    if (selection_ && *selection_ >= *cartBlock_) {
        size_t end = selectionEnd_.From(in_, pos_);
        if (end != npos) {
            moveFrom = *selection_;
            rangeEnd = SkipLineBreaks(end + markers::kSelectionEnd.size());
            selection_.reset();
        }
    }
    EmitPicture(tagEnd);
    Keep(rangeEnd - pos_);
    MoveTail(*cartBlock_, out_.OutputSize() - moveFrom);
    WriteTrace("engine-cleanup CleanUpHtmlCode, image moved in front of the cart block.");
    return true;
}

// Moves the selection (widened to its paragraph) in front of the foreign form.
bool Cleaner::MoveOutOfForm(size_t tagEnd) {
    if (*selection_ < *form_) return false;
    size_t end = selectionEnd_.From(in_, pos_);
    if (end == npos) return false;
    size_t rangeEnd = SkipLineBreaks(end + markers::kSelectionEnd.size());
    size_t moveFrom = *selection_;
    if (StartsWithNoCase(in_, rangeEnd, kParagraphEnd)) {
        std::string_view between = out_.Output().substr(*form_, *selection_ - *form_);
        for (size_t p = between.size(); p-- > 0;) {
            if (StartsWithNoCase(between, p, "<p") && p + 2 < between.size() &&
                (between[p + 2] == '>' || between[p + 2] == ' ')) {
                moveFrom = *form_ + p;
                rangeEnd += kParagraphEnd.size();
                break;
            }
        }
    }
    selection_.reset();
    EmitPicture(tagEnd);
    Keep(rangeEnd - pos_);
    MoveTail(*form_, out_.OutputSize() - moveFrom);
    WriteTrace("engine-cleanup CleanUpHtmlCode, selected image moved in front of the FORM.");
    return true;
}

// Deletes "file://" and the folders after it, up to the last separator of the value.
void Cleaner::CutFileUrl(size_t at) {
    // A quoted value ends at its quote (a folder name may hold blanks); a bare one at a blank.
    char quote = at > 0 ? in_[at - 1] : '\0';
    const char* stops = quote == '"' ? "\">\r\n" : quote == '\'' ? "'>\r\n" : " \"'>\r\n";
    size_t valueEnd = in_.find_first_of(stops, at);
    if (valueEnd == npos) valueEnd = in_.size();
    size_t lastSeparator = in_.substr(0, valueEnd).find_last_of("/\\");
    out_.CopyTo(at);
    out_.SkipTo(lastSeparator + 1);
    pos_ = lastSeparator + 1;
}

// The end of the tag at `from`, where a ">" inside a quoted value does not count.
size_t Cleaner::TagEnd(size_t from) const { return qm::TagEnd(in_, from); }

size_t Cleaner::SkipLineBreaks(size_t from) const {
    while (from < in_.size() && (in_[from] == '\r' || in_[from] == '\n')) ++from;
    return from;
}

// Emits the picture tag, cutting a local "file://" path in it.
void Cleaner::EmitPicture(size_t tagEnd) {
    pictureTagEnd_ = tagEnd;
    ScanText(tagEnd);
}

void Cleaner::MoveTail(size_t to, size_t length) {
    out_.MoveTailTo(to, length);
    // Places at or after `to` and before the moved text shift right by its length.
    size_t movedFrom = out_.OutputSize() - length;
    for (Place* place : {&selection_, &cartBlock_, &form_, &link_}) {
        if (!*place || **place < to) continue;
        if (**place < movedFrom)
            **place += length;
        else
            **place = **place - movedFrom + to;  // it travelled with the moved text
    }
}

// Output [from, from + length) was erased: later places move back by its length, and places
// inside it (a tag within an unclosed link tag) go to where it was.
void Cleaner::ErasedFromPlaces(size_t from, size_t length) {
    for (Place* place : {&selection_, &cartBlock_, &form_, &link_})
        if (*place && **place > from) **place = **place >= from + length ? **place - length : from;
}

}  // namespace

bool CleanUpHtmlCode(std::string_view page, std::string_view pageFile, bool& imageInsideLink,
                     std::string& cleaned) {
    imageInsideLink = false;
    std::optional<std::string> rebuilt;
    {
        Cleaner cleaner(page, pageFile, /*allowRebuild=*/true, imageInsideLink);
        rebuilt = cleaner.Run();
        if (!rebuilt) {
            if (!cleaner.Changed()) return false;
            cleaned = cleaner.Finish();
            return true;
        }
    }
    // The browser's page is replaced by the file's body with the selection marked anew.
    WriteTrace("engine-cleanup CleanUpHtmlCode, page rebuilt from the page file.");
    Cleaner again(*rebuilt, pageFile, /*allowRebuild=*/false, imageInsideLink);
    again.Run();
    cleaned = again.Changed() ? again.Finish() : std::move(*rebuilt);
    return true;
}

void CleanUpHtmlCode(std::string& page, std::string_view pageFile, bool& imageInsideLink) {
    std::string cleaned;
    if (CleanUpHtmlCode(page, pageFile, imageInsideLink, cleaned)) page = std::move(cleaned);
}

}  // namespace qm
