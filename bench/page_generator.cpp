// Generated test pages of a given size: the mix of markup the page scanner meets on shop sites.
#include "bench/page_generator.h"

#include <array>
#include <string_view>

namespace qm::bench {

namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // Adds a fixed step to the state and mixes the sum with two xor-shift-multiply rounds and a
    // final xor-shift. The same seed gives the same sequence.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a value in [0, n). `n` must not be zero, because the modulo would then be undefined.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    // Both ends are included: Between(8, 30) is 8 + Below(23), which gives 8 to 30.
    size_t Between(size_t low, size_t high) { return low + Below(high - low + 1); }

private:
    uint64_t state_;
};

// The vocabulary for page text and for the final filler that pads the page to its exact size.
constexpr std::array<std::string_view, 24> kWords = {
    "silver", "ring", "with", "garnet", "stone", "and", "the", "hand-made", "chain", "of",
    "sterling", "quality", "gift", "box", "free", "shipping", "on", "orders", "over", "size",
    "colour", "blue", "jewelry", "healing"};

// Appends markup to a string the caller owns and draws every choice from a shared Random. Both are
// held by reference and must outlive the Writer. The output depends on the order of calls as well
// as on the seed.
class Writer {
public:
    Writer(std::string& out, Random& random) : out_(out), random_(random) {}

    // A tag word in lower, upper or capitalised case, as hand-written and generated pages mix them.
    void Word(std::string_view word) {
        // Style 0 keeps the word lower case, 1 upper-cases all of it and 2 only its first letter,
        // so "input" becomes "input", "INPUT" or "Input". Only a to z are shifted.
        size_t style = random_.Below(3);
        for (size_t i = 0; i < word.size(); ++i) {
            char c = word[i];
            bool upper = style == 1 || (style == 2 && i == 0);
            if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            out_.push_back(c);
        }
    }
    // Only the tag name varies in case. The attributes are copied as given.
    void Open(std::string_view name, std::string_view attributes = {}) {
        out_.push_back('<');
        Word(name);
        if (!attributes.empty()) {
            out_.push_back(' ');
            out_.append(attributes);
        }
        out_.push_back('>');
    }
    void Close(std::string_view name) {
        out_.append("</");
        Word(name);
        out_.push_back('>');
    }
    // Words are separated by single spaces, and about one word in 16 is followed by " &amp;".
    void Text(size_t words) {
        for (size_t i = 0; i < words; ++i) {
            if (i) out_.push_back(' ');
            out_.append(kWords[random_.Below(kWords.size())]);
            if (random_.Below(16) == 0) out_.append(" &amp;");
        }
    }
    void Number(size_t n) { out_.append(std::to_string(n)); }
    void Raw(std::string_view text) { out_.append(text); }

    void Paragraph() {
        Open("p");
        Text(random_.Between(8, 30));
        Raw(" ");
        Open("a", "href=\"/catalog/page" + std::to_string(random_.Below(1000)) + ".htm\"");
        Text(2);
        Close("a");
        Raw(", ");
        Open("b");
        Text(3);
        Close("b");
        Raw(" ");
        Text(random_.Between(5, 20));
        Close("p");
        Raw("\r\n");
    }
    void TableRow() {
        Open("tr");
        for (size_t i = random_.Between(2, 5); i > 0; --i) {
            Open("td", "class=cell align=left");
            Text(random_.Between(1, 6));
            Close("td");
        }
        Close("tr");
        Raw("\n");
    }
    // `extra` is appended directly after the height, so it must start with a space.
    void Picture(std::string_view extra = {}) {
        std::string attributes = "src=\"images/item" + std::to_string(random_.Below(5000)) +
                                 ".jpg\" width=" + std::to_string(random_.Between(40, 400)) +
                                 " height=" + std::to_string(random_.Between(40, 300));
        if (!extra.empty()) attributes.append(extra);
        Open("img", attributes);
    }
    void PictureInLink() {
        Open("a", "href=\"item" + std::to_string(random_.Below(5000)) + ".htm\"");
        Picture(" border=0");
        Close("a");
        Raw("\n");
    }
    void PlainPicture() {
        Picture(" alt=\"item\"");
        Raw(" ");
        Text(random_.Between(2, 6));
        Raw("<br>\n");
    }
    void HiddenInput(std::string_view name, std::string_view value) {
        Open("input", "type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
                          std::string(value) + "\"");
        Raw("\n");
    }
    // A form posting to another payment site with 10 to 20 hidden fields. The count `i` is drawn
    // once, in the loop's start.
    void ForeignForm() {
        Open("form", "action=\"https://www.example-pay.com/cgi-bin/webscr\" method=\"post\"");
        Raw("\n");
        for (size_t i = random_.Between(10, 20), n = 0; n < i; ++n)
            HiddenInput("field" + std::to_string(n), "value " + std::to_string(random_.Below(100000)));
        Open("input", "type=\"submit\" value=\"Add to cart\"");
        Close("form");
        Raw("\n");
    }
    // A cart block in the page-level format with a random ID, used both for the block's name and
    // for its itemID input.
    void CartBlock() {
        std::string id = "ID" + std::to_string(random_.Below(100000));
        Raw("<QuillmartShopCart," + id + ",");
        Text(2);
        Raw(">\r\n");
        Open("form", "method=POST action=\"http://www.quillmart.com/cgi-bin/qm/order.cgi\"");
        Raw("\r\n");
        HiddenInput("itemID", id);
        HiddenInput("itemDescription", "Silver ring &quot;Garnet&quot;");
        HiddenInput("itemPrice", std::to_string(random_.Between(1, 999)) + ".95");
        HiddenInput("MerchantID", "M1001");
        HiddenInput("SiteDirectory", "jewelry");
        Open("input", "type=image src=\"buttons/buy.gif\" width=80 height=24 border=0");
        Raw("\r\n");
        Close("form");
        Raw("</QuillmartShopCart>\r\n");
    }
    // Puts a tag inside a comment, so a scanner that does not skip comments would see markup
    // there.
    void Comment() {
        Raw("<!-- ");
        Text(random_.Between(3, 12));
        Raw(" <b>old</b> -->\n");
    }
    // The script holds '<' and a quoted span tag in its code.
    void Script() {
        Open("script", "type=\"text/javascript\"");
        Raw("\nfor (var i = 0; i < items.length; i++) { if (items[i].price < 10) "
            "document.write(\"<span class='cheap'>\" + items[i].name + \"</span>\"); }\n");
        Close("script");
        Raw("\n");
    }
    void SelectedPicture() {
        Raw("<QM-SELECTED>");
        Picture();
        Raw("</QM-SELECTED> Our best ring\r\n");
    }
    // Wraps the selected picture as the enum says. The form case closes its paragraph with a
    // literal upper-case "</P>".
    void Selection(SelectionPlace place) {
        switch (place) {
            case SelectionPlace::kPlainPicture:
                SelectedPicture();
                break;
            case SelectionPlace::kPictureInLink:
                Open("a", "href=\"best-ring.htm\"");
                SelectedPicture();
                Close("a");
                Raw("\n");
                break;
            case SelectionPlace::kPictureInCartBlock:
                Raw("<QuillmartShopCart,ID1,Best ring>\r\n");
                SelectedPicture();
                Open("form", "method=POST action=\"http://www.quillmart.com/cgi-bin/qm/order.cgi\"");
                HiddenInput("itemID", "ID1");
                Close("form");
                Raw("</QuillmartShopCart>\r\n");
                break;
            case SelectionPlace::kPictureInForm:
                Open("form", "action=\"https://www.example-pay.com/cgi-bin/webscr\" method=\"post\"");
                HiddenInput("item", "best ring");
                Open("p");
                SelectedPicture();
                Raw("</P>");
                Close("form");
                Raw("\n");
                break;
        }
    }
    // Out of 100: 35 paragraphs, 20 table rows, 10 linked pictures, 5 plain pictures, 7 foreign
    // forms, 8 cart blocks, 8 comments and 7 scripts.
    void Block() {
        // Weights: text and tables dominate, as on real pages; markup the engine acts on is mixed in.
        size_t pick = random_.Below(100);
        if (pick < 35) Paragraph();
        else if (pick < 55) TableRow();
        else if (pick < 65) PictureInLink();
        else if (pick < 70) PlainPicture();
        else if (pick < 77) ForeignForm();
        else if (pick < 85) CartBlock();
        else if (pick < 93) Comment();
        else Script();
    }

private:
    std::string& out_;
    Random& random_;
};

constexpr std::string_view kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<HTML><Head><title>Jewelry shop</title>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></HEAD>\r\n"
    "<body bgcolor=\"#FFFFFF\">\r\n";
constexpr std::string_view kFoot = "</body></HTML>\r\n";
constexpr size_t kLargestBlock = 2048;  // no block is longer than this

}  // namespace

std::string GeneratePage(size_t size, uint64_t seed, SelectionPlace selection) {
    std::string page;
    // Room for one block past `size`, so filling the page never reallocates.
    page.reserve(size + kLargestBlock);
    Random random(seed);
    Writer writer(page, random);
    page.append(kHead);
    // The footer's start. When `size` cannot hold the head and the footer, it is the end of the
    // head: no blocks or filler are written, and the page is the head, the selection and the
    // footer, so it is longer than `size`.
    const size_t bodyEnd = size > kHead.size() + kFoot.size() ? size - kFoot.size() : page.size();
    bool selected = false;
    // A block is written only while a whole largest block still fits before `bodyEnd`, so no block
    // runs past it.
    while (page.size() + kLargestBlock < bodyEnd) {
        // The selection goes in at the first block boundary past half of `bodyEnd`.
        if (!selected && page.size() >= bodyEnd / 2) {
            writer.Selection(selection);
            selected = true;
        }
        writer.Block();
    }
    // On pages too small for the loop to reach halfway, the selection goes after the last block,
    // or after the head when no block was written.
    if (!selected) writer.Selection(selection);
    // Text fills the page up to its exact size.
    while (page.size() < bodyEnd) {
        std::string_view word = kWords[random.Below(kWords.size())];
        page.append(word.substr(0, bodyEnd - page.size()));
        if (page.size() < bodyEnd) page.push_back(' ');
    }
    // When the body ended at `bodyEnd`, the footer brings the page to exactly `size` bytes.
    page.append(kFoot);
    return page;
}

}  // namespace qm::bench
