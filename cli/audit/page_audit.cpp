// Auditing one page: reading the file, walking its links, forms, cart blocks and comments,
// each button's findings and the page check.
#include "cli/audit/page_audit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "cli/audit/button_checks.h"
#include "cli/audit/button_reader.h"
#include "cli/audit/page_check.h"
#include "cli/output/page_text.h"
#include "common/tag_finder.h"
#include "engine/read/cart_domains.h"
#include "platform/text.h"

namespace qm::cli::audit {

namespace {

// The line breaks in [from, to): sixteen bytes at a time where the processor has SSE2 (each
// match adds one to a byte counter, summed before it can overflow), else eight at a time (each
// zero byte of the word XOR "\n\n..." gives a 1 in its byte; the multiplication sums them).
size_t CountNewlines(const char* from, const char* to) {
    size_t count = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    while (to - from >= 16) {
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && to - from >= 16; ++round, from += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, newline));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#else
    constexpr uint64_t kSevens = 0x7F7F7F7F7F7F7F7FULL, kNewlines = 0x0A0A0A0A0A0A0A0AULL;
    for (; to - from >= 8; from += 8) {
        uint64_t word;
        std::memcpy(&word, from, 8);
        const uint64_t x = word ^ kNewlines;
        const uint64_t zeros = (~(((x & kSevens) + kSevens) | x | kSevens)) >> 7;
        count += static_cast<size_t>((zeros * 0x0101010101010101ULL) >> 56);
    }
#endif
    for (; from < to; ++from) count += *from == '\n';
    return count;
}

// Turns offsets of the page into lines and columns; offsets must come in rising order.
class LineCounter {
public:
    explicit LineCounter(std::string_view page) : page_(page) {}
    Place At(uint32_t pageIndex, size_t offset) {
        if (offset < counted_) { counted_ = 0; line_ = 1; lineStart_ = 0; }
        const char* from = page_.data() + counted_;
        const size_t newlines = CountNewlines(from, page_.data() + offset);
        if (newlines) {
            line_ += static_cast<uint32_t>(newlines);
            lineStart_ = static_cast<const char*>(memrchr(from, '\n', offset - counted_)) - page_.data() + 1;
        }
        counted_ = offset;
        return {pageIndex, line_, static_cast<uint32_t>(offset - lineStart_ + 1)};
    }

private:
    std::string_view page_;
    size_t counted_ = 0, lineStart_ = 0;
    uint32_t line_ = 1;
};

// One walk over the page's tags of interest.
struct PageWalk {
    std::string_view page;
    const PageInput& input;
    const SiteDefaults& defaults;
    WorkerState& state;
    PageReport& report;
    LineCounter lines;
    std::string folder;
    size_t blockEnd = 0;  // end of the open "<QuillmartShopCart" block (0: none)
    std::vector<std::pair<size_t, size_t>> hidden;  // comments that hold buttons
    bool agrees = true;  // every button is a closed hosted-cart link on the default settings
    bool markers = false;  // selection markers or the end of a page-level block were met

    Place At(size_t offset) { return lines.At(input.index, offset); }
    void Run();
    size_t Comment(size_t at);
    size_t Button(size_t at, bool form);
    size_t OldBlock(size_t at);
};

// A link is read to its "</A>", at most kLinkLimit characters as the page check reads it; a
// form to its "</FORM>".
constexpr size_t kLinkLimit = 2000;

size_t BlockEnd(std::string_view page, size_t at, bool form) {
    if (form) {
        size_t end = FindNoCase(page, "</FORM>", at);
        return end == std::string_view::npos ? page.size() : end + 7;
    }
    size_t end = FindNoCase(page.substr(0, std::min(page.size(), at + kLinkLimit)), "</A>", at);
    return end == std::string_view::npos ? std::min(page.size(), at + kLinkLimit) : end + 4;
}

bool IsLinkStart(std::string_view page, size_t at) {
    return at + 2 < page.size() && (page[at + 1] == 'a' || page[at + 1] == 'A') &&
           (page[at + 2] == ' ' || page[at + 2] == '\r' || page[at + 2] == '\n');
}

void PageWalk::Run() {
    size_t slash = input.relative.rfind('/');
    folder = slash == std::string::npos ? "" : input.relative.substr(0, slash);
    // Links as the page check finds them ("<A" and a blank, CR or LF), forms, comments, blocks
    // and the selection markers.
    static constexpr std::string_view kWords[] = {"!-", "FO", "A ", "A\r", "A\n", "QU", "QM", "/Q"};
    TagFinder tags(page, kWords);
    for (size_t at = tags.Next(0); at < page.size(); at = tags.Next(at)) {
        if (page.compare(at, 4, "<!--") == 0) at = Comment(at);
        else if (StartsWithNoCase(page, at, "<FORM")) at = Button(at, true);
        else if (IsLinkStart(page, at)) at = Button(at, false);
        else if (StartsWithNoCase(page, at, "<QuillmartShopCart")) at = OldBlock(at);
        else {
            // "</Q" also takes a quotation's end tag: the page check is then run, which is only slower.
            if (StartsWithNoCase(page, at, "<QM-SELECTED") || StartsWithNoCase(page, at, "</Q")) markers = true;
            ++at;
        }
    }
}

// Buttons inside a comment are findings of their own and never enter the inventory.
size_t PageWalk::Comment(size_t at) {
    size_t close = page.find("-->", at + 4);
    size_t end = close == std::string_view::npos ? page.size() : close + 3;
    std::string_view comment = page.substr(0, end);
    for (size_t pos = at + 4; pos < end;) {
        size_t open = comment.find('<', pos);
        if (open == std::string_view::npos) break;
        bool form = StartsWithNoCase(comment, open, "<FORM");
        if (!form && !IsLinkStart(comment, open)) { pos = open + 1; continue; }
        size_t blockEnd = std::min(BlockEnd(comment, open, form), end);
        int32_t cart = BlockCart(comment.substr(open, blockEnd - open), form);
        if (cart != UNDEFINED_CART) {
            report.findings.push_back({"commented", std::string(CartDisplayName(cart)) + (form ? " form" : " link") +
                                                        " inside an HTML comment (not on the live page)", {At(open)}});
            if (hidden.empty() || hidden.back().first != at) hidden.push_back({at, end});
        }
        pos = blockEnd;
    }
    return end;
}

size_t PageWalk::OldBlock(size_t at) {
    markers = true;
    size_t close = FindNoCase(page, "</QuillmartShopCart>", at);
    blockEnd = close == std::string_view::npos ? page.size() : close;
    report.findings.push_back({"old-code", "page-level cart block (older button code)", {At(at)}});
    return at + 18;
}

size_t PageWalk::Button(size_t at, bool form) {
    size_t end = BlockEnd(page, at, form);
    std::string_view block = page.substr(at, end - at);
    int32_t cart = BlockCart(block, form);
    if (cart == UNDEFINED_CART) return form ? at + 5 : end;
    const Place place = At(at);
    ReadButton read = form ? ReadForm(block, cart) : ReadLink(block, cart);
    if (agrees) agrees = !form && block.size() >= 4 && EqualsNoCase(block.substr(block.size() - 4), "</A>") &&
                         AgreesWithDefaults(read, cart, defaults);
    const bool inBlock = at < blockEnd;
    report.buttons.push_back({place, form ? (inBlock ? "block" : "form") : "link", std::string(CartDisplayName(cart)),
                              read.account, read.item, read.description, read.price, read.buyMethod});
    if (form && !inBlock)
        report.findings.push_back({"old-code", "cart form; the conversion would rewrite it as link code", {place}});
    for (const std::string& message : read.messages) report.findings.push_back({"reader-message", message, {place}});
    ButtonSite site{block, form, &folder, &input.root, &state.pictures,
                    form && FindNoCase(page, "<SCRIPT") != std::string_view::npos};
    CheckButton(site, read, [&](size_t offset) { return offset ? At(at + offset) : place; }, report.findings);
    return end;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Decodes every text that came from the page into UTF-8; the page's character set is decided
// only when a text holds a byte above 127.
void DecodeTexts(std::string_view page, PageReport& report, size_t firstButton, size_t firstFinding) {
    std::optional<std::string> charset;
    const auto decode = [&](std::string& text) {
        if (IsAscii(text)) return;
        if (!charset) charset = PageCharset(page);
        text = DecodeToUtf8(text, *charset);
    };
    for (size_t i = firstButton; i < report.buttons.size(); ++i) {
        Button& b = report.buttons[i];
        for (std::string* text : {&b.account, &b.item, &b.description, &b.price, &b.buyMethod}) decode(*text);
    }
    for (size_t i = firstFinding; i < report.findings.size(); ++i) decode(report.findings[i].message);
}

bool ReadOpenFile(int fd, size_t size, std::string& text, PageReport& report, const Place& page) {
    text.assign(size, '\0');
    size_t done = 0;
    ssize_t got = 0;
    while (done < text.size() && (got = ::read(fd, text.data() + done, text.size() - done)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) { report.findings.push_back({"unreadable", std::strerror(errno), {page}}); return false; }
        done += static_cast<size_t>(got);
    }
    text.resize(done);
    return true;
}

// Whether a file with a page name holds binary data: control bytes other than blanks make up
// more than 1% of its first 64 KB, and there are a few of them (a tiny page with one stray
// control byte is text).
bool IsBinary(std::string_view text) {
    // Binary data holds NUL bytes; a page without any is text, found with one fast search.
    if (!std::memchr(text.data(), '\0', text.size())) return false;
    const std::string_view head = text.substr(0, 65536);
    size_t control = 0;
    for (unsigned char c : head) control += c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f';
    return control >= 8 && control * 100 > head.size();
}

// Reads the page file into `text`; false with a finding saying why it is not read.
bool ReadPage(const PageInput& input, PageReport& report, std::string& text) {
    const std::string path = input.root + "/" + input.relative;
    const Place page{input.index, 0, 0};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) { report.findings.push_back({"unreadable", std::strerror(errno), {page}}); return false; }
    struct stat info {};
    bool read = false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        report.findings.push_back({"unreadable", "not a regular file", {page}});
    } else if (static_cast<size_t>(info.st_size) > kPageSizeLimit) {
        report.findings.push_back({"too-large", std::to_string(info.st_size >> 20) + " MB; pages above " +
                                                    std::to_string(kPageSizeLimit >> 20) + " MB are not audited", {page}});
    } else {
        read = ReadOpenFile(fd, static_cast<size_t>(info.st_size), text, report, page);
    }
    close(fd);
    if (read && IsBinary(text)) {
        report.findings.push_back({"binary", "control bytes throughout: not a text page", {page}});
        return false;
    }
    return read;
}

// A page with a stray NUL byte is audited up to it, as far as the library and most editors
// see it; the rest is reported.
void CutAtNul(std::string& text, const PageInput& input, PageReport& report) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (!nul) return;
    const size_t at = static_cast<const char*>(nul) - text.data();
    report.findings.push_back({"nul-bytes", "a NUL byte here ends the page for the library; the rest is not audited",
                               {LineCounter(text).At(input.index, at)}});
    text.resize(at);
}

}  // namespace

void AuditPageText(std::string_view page, const PageInput& input, const SiteDefaults& defaults, WorkerState& state,
                   PageReport& report) {
    size_t firstButton = report.buttons.size(), firstFinding = report.findings.size();
    PageWalk walk{page, input, defaults, state, report, LineCounter(page), {}, 0, {}, true, false};
    walk.Run();
    if (walk.hidden.empty()) {
        if (walk.markers || !walk.agrees || !CheckCanOnlyAgree(page, defaults)) CheckPage(page, input, defaults, report);
    } else {
        // The check reads buttons in comments as live ones; it gets the page without them.
        std::string shown(page);
        for (auto [from, to] : walk.hidden)
            for (size_t i = from; i < to; ++i)
                if (shown[i] != '\n' && shown[i] != '\r') shown[i] = ' ';
        CheckPage(shown, input, defaults, report);
    }
    DecodeTexts(page, report, firstButton, firstFinding);
}

PageReport AuditPage(const PageInput& input, const SiteDefaults& defaults, WorkerState& state) {
    PageReport report;
    std::string text;
    if (!ReadPage(input, report, text)) return report;
    CutAtNul(text, input, report);
    AuditPageText(text, input, defaults, state, report);
    return report;
}

}  // namespace qm::cli::audit
