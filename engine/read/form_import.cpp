// Importing foreign cart forms: the tag mapping, the walk over the form's fields and the text
// around them, the mapping of fields onto the record (unmapped visible fields become
// attributes), and learning a mapping from a sample form.
#include "engine/read/form_import.h"

#include <array>
#include <vector>

#include "platform/text.h"
#include "platform/trace.h"
#include "engine/model/button_state.h"
#include "engine/model/markers.h"
#include "engine/model/records.h"
#include "engine/scan/character_references.h"
#include "engine/scan/tag_attributes.h"
#include "engine/model/value_sets.h"
#include "platform/message_box.h"

namespace qm {

namespace {

// The one import state that Imports hands out; ConvertFormData refills its copy, texts, account,
// image and conversion values on each call, and ResetImports replaces it whole.
ImportState g_imports;

// Caption of every message box these walks show.
constexpr const char* kCaption = "Quillmart Utility DLL";
constexpr std::string_view kSelect = "<SELECT";
constexpr std::string_view kSelectEnd = "</SELECT>";
constexpr std::string_view kOption = "<OPTION";
constexpr std::string_view kTextarea = "<TEXTAREA";
constexpr std::string_view kTextareaEnd = "</TEXTAREA>";

// Own keys in table order; the first ten are the ones a sample form can teach.
enum Key {
    // Key order must match kKeyNames entry by entry, since a Key value indexes both that table and
    // the Mapping arrays; kKeyCount, the last entry, is the array size.
    kItemID, kItemDescription, kItemTaxable, kItemPrice, kItemShippingAmount,
    kItemShippingMeasure, kItemMaxQtyDigits, kItemQty, kProductFilename, kItemCurrency,
    kAction, kNonQuillmartCartID, kReviewCheckout, kKeyCount
};
// Learning and its result text cover only kItemID through kItemCurrency, the first ten keys.
constexpr size_t kLearnedKeys = 10;
constexpr std::string_view kKeyNames[kKeyCount] = {
    "itemID", "itemDescription", "itemTaxable", "itemPrice", "itemShippingAmount",
    "itemShippingMeasure", "itemMaxQtyDigits", "itemQty", "ProductFilename", "itemCurrency",
    "Action", "NonQuillmartCartID", "ReviewCheckout"};

struct Mapping {
    std::array<std::string, kKeyCount> importTag;  // foreign field name; empty: not mapped
    std::array<std::string, kKeyCount> tagValue;   // learning: the sample value
    bool own = false;  // the library's own form: its other hidden inputs read as its link pairs
    bool optionTitles = false;  // "itemAttributeN=onN": field osN takes its title from onN
};

// Whether `name` is one of the "|"-separated field names of `tags`.
bool NamesField(std::string_view tags, std::string_view name) {
    // A mapping key left empty names no field. Otherwise the list is checked piece by piece
    // without regard to case: with tags "qty|quantity" the name "QUANTITY" matches at the second
    // piece, after the first bar.
    if (tags.empty()) return false;
    size_t pos = 0;
    while (true) {
        size_t bar = tags.find('|', pos);
        if (EqualsNoCase(tags.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos), name))
            return true;
        if (bar == std::string_view::npos) return false;
        pos = bar + 1;
    }
}

// Exact, case-sensitive lookup in kKeyNames; -1 for a name that is no own key, which callers use
// to skip a pair or to test it as an attribute pair.
int KeyIndex(std::string_view key) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeyNames[i] == key) return i;
    return -1;
}

// Reads "key=value" pairs separated by `separator`; a key also ends at the separator.
template <typename F>
void ForEachMappingPair(std::string_view text, char separator, F&& f) {
    // Example: "a=1&b&c=" with '&' gives (a, 1), (b, empty) and (c, empty); a trailing separator
    // adds no call, an empty text gives none at all, and "a&&b" gives an empty key between the
    // two.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t pairEnd = text.find(separator, pos);
        if (pairEnd == std::string_view::npos) pairEnd = text.size();
        std::string_view pair = text.substr(pos, pairEnd - pos);
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos) f(pair, std::string_view());
        else f(pair.substr(0, equals), pair.substr(equals + 1));
        pos = pairEnd + 1;
    }
}

// The text may be a built-in name, which NamedMapping resolves first. The own form's mapping reads
// each key from the field of that same key name and sets own; any other text is read as
// "key=field" pairs.
Mapping BuildMapping(std::string_view mappingText) {
    Mapping mapping;
    mappingText = NamedMapping(mappingText);
    if (mappingText == kOwnFormMapping) {
        for (int i = 0; i < kKeyCount; ++i) mapping.importTag[i] = kKeyNames[i];
        mapping.own = true;
        return mapping;
    }
    ForEachMappingPair(mappingText, '&', [&](std::string_view key, std::string_view field) {
        int index = KeyIndex(key);
        // Pairs with unknown keys are ignored, except an "itemAttribute..." pair whose field
        // starts with "on" in any case, which turns on option titles for the whole form.
        if (index >= 0) mapping.importTag[index] = field;  // a later pair wins
        else if (key.starts_with("itemAttribute") && StartsWithNoCase(field, 0, "on")) mapping.optionTitles = true;
    });
    return mapping;
}

// Runs of blanks, tabs, CR and LF become one blank.
std::string CollapseBlanks(std::string_view text) {
    // Example: "a \t\r\n b" becomes "a b"; a run at either end stays as one blank, since nothing
    // here trims.
    std::string out;
    out.reserve(text.size());
    bool inRun = false;
    for (char c : text) {
        if (IsTagBlank(c)) {
            if (!inRun) out += ' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

// One form control as read from the text; every value is kept as decoded text, with no check that
// numbers are numbers.
struct Field {
    char type = 'H';  // H hidden, T text, R radio, I image, S submit, D select, A text area
    std::string name, value, source, width, height, alt, rows, columns;
    bool hasSource = false, hasValue = false;
};

// Only the first letter counts, without case: "text" and "textarea" give T, "submit" and "select"
// S, "radio" and "reset" R, "image" I; any other type, such as "checkbox" or "password", and a
// missing TYPE read as hidden.
char InputType(std::string_view type) {
    if (type.empty()) return 'H';
    char c = ToLowerAscii(type[0]);
    switch (c) {
        case 'h': return 'H';
        case 't': return 'T';
        case 'r': return 'R';
        case 'i': return 'I';
        case 's': return 'S';
        default: return 'H';
    }
}

// Reads the attributes of an INPUT tag from `pos` (after the tag word); returns the end.
size_t ReadInput(std::string_view text, size_t pos, Field& field, bool utf8) {
    // Each attribute value has its blank runs collapsed before character references are decoded,
    // so a blank that comes from a reference is kept as decoded. Attributes not listed are
    // ignored, and a repeated one takes its last value.
    return ForEachAttribute(text, pos, [&](std::string_view name, std::string_view raw) {
        std::string value = DecodeQuotes(CollapseBlanks(raw), utf8);
        if (EqualsNoCase(name, "TYPE")) field.type = InputType(value);
        else if (EqualsNoCase(name, "NAME")) field.name = value;
        else if (EqualsNoCase(name, "VALUE")) { field.value = value; field.hasValue = true; }
        else if (EqualsNoCase(name, "SRC")) { field.source = value; field.hasSource = true; }
        else if (EqualsNoCase(name, "WIDTH")) field.width = value;
        else if (EqualsNoCase(name, "HEIGHT")) field.height = value;
        else if (EqualsNoCase(name, "ALT")) field.alt = value;
    });
}

// The events of one walk over a form text.
struct FormEvents {
    virtual ~FormEvents() = default;
    virtual void FormStart(std::string_view /*action*/) {}
    virtual void FormEnd() {}
    virtual void Input(Field&) {}
    virtual void Other(Field&) {}  // a SELECT or TEXTAREA
    // Text gets every character outside the controls, one at a time, including those of unknown
    // tags and of comments.
    virtual void Text(char) {}
};

// Reads from the SELECT tag itself at pos. The value lists each option's submitted value followed
// by "|" and is closed by "||": with an option "S" and one without VALUE showing " Large ", the
// value is "S|Large|||"; a list without options gives "||". A missing end tag lets the list run to
// the end of the text.
size_t ReadSelect(std::string_view text, size_t pos, Field& field, bool utf8) {
    field.type = 'D';
    pos = ForEachAttribute(text, pos + kSelect.size(), [&](std::string_view name, std::string_view value) {
        if (EqualsNoCase(name, "NAME")) field.name = DecodeQuotes(value, utf8);
    });
    size_t end = FindNoCase(text, kSelectEnd, pos);
    size_t stop = end == std::string_view::npos ? text.size() : end;
    // Options are sought only before the end tag, so an option after the list is not counted.
    for (size_t at = FindNoCase(text.substr(0, stop), kOption, pos); at != std::string_view::npos;
         at = FindNoCase(text.substr(0, stop), kOption, at + 1)) {
        if (markers::InsideComment(text, pos, at)) continue;  // a commented-out option is not offered
        bool hasValue = false;
        std::string value;
        size_t after = ForEachAttribute(text.substr(0, stop), at + kOption.size(),
                                        [&](std::string_view name, std::string_view v) {
            if (EqualsNoCase(name, "VALUE")) { value = DecodeQuotes(v, utf8); hasValue = true; }
        });
        if (!hasValue) {
            // An option without VALUE submits its text.
            size_t next = text.find('<', after);
            // The shown text ends at the next tag or at the list end, whichever comes first; blank
            // runs become one blank, and blanks at either end are dropped before decoding.
            if (next == std::string_view::npos || next > stop) next = stop;
            std::string shown = CollapseBlanks(text.substr(after, next - after));
            size_t first = shown.find_first_not_of(' ');
            size_t last = shown.find_last_not_of(' ');
            value = first == std::string::npos ? "" : DecodeQuotes(shown.substr(first, last - first + 1), utf8);
        }
        field.value += value;
        field.value += '|';
    }
    field.value += "||";
    // Returns the position after the end tag, or the text's end when there is none.
    return end == std::string_view::npos ? text.size() : end + kSelectEnd.size();
}

// The value is everything between the opening tag and its end tag, blanks collapsed and then
// decoded; ROWS and COLS stay raw text for AttributeText.
size_t ReadTextarea(std::string_view text, size_t pos, Field& field, bool utf8) {
    field.type = 'A';
    pos = ForEachAttribute(text, pos + kTextarea.size(), [&](std::string_view name, std::string_view value) {
        if (EqualsNoCase(name, "NAME")) field.name = DecodeQuotes(value, utf8);
        else if (EqualsNoCase(name, "ROWS")) field.rows = value;
        else if (EqualsNoCase(name, "COLS")) field.columns = value;
    });
    size_t end = FindNoCase(text, kTextareaEnd, pos);
    size_t stop = end == std::string_view::npos ? text.size() : end;
    field.value = DecodeQuotes(CollapseBlanks(text.substr(pos, stop - pos)), utf8);
    return end == std::string_view::npos ? text.size() : end + kTextareaEnd.size();
}

// `pageUtf8`: the set character references decode into, when the page is known.
void WalkForm(std::string_view text, FormEvents& events, std::optional<bool> pageUtf8 = std::nullopt) {
    // When the page's encoding is not known, the form text itself decides through LooksUtf8.
    const bool utf8 = pageUtf8 ? *pageUtf8 : LooksUtf8(text);
    size_t pos = 0;
    // Tags are tested in the order comment, FORM, INPUT, SELECT, TEXTAREA, end of FORM; any other
    // '<' and every other character reach Text one at a time, so the collected outside text keeps
    // other tags as written.
    while (pos < text.size()) {
        if (text[pos] == '<') {
            if (StartsWithNoCase(text, pos, markers::kCommentStart)) {
                // Commented-out fields are no part of the form: the comment is page text.
                for (size_t end = markers::CommentEnd(text, pos); pos < end; ++pos) events.Text(text[pos]);
                continue;
            }
            if (StartsWithNoCase(text, pos, markers::kForm)) {
                std::string_view action;
                // Only ACTION is read from the FORM tag, and it is handed on undecoded.
                pos = ForEachAttribute(text, pos + markers::kForm.size(),
                                       [&](std::string_view name, std::string_view value) {
                    if (EqualsNoCase(name, "ACTION")) action = value;
                });
                events.FormStart(action);
                continue;
            }
            if (StartsWithNoCase(text, pos, markers::kInput)) {
                Field field;
                pos = ReadInput(text, pos + markers::kInput.size(), field, utf8);
                events.Input(field);
                continue;
            }
            if (StartsWithNoCase(text, pos, kSelect)) {
                Field field;
                pos = ReadSelect(text, pos, field, utf8);
                events.Other(field);
                continue;
            }
            if (StartsWithNoCase(text, pos, kTextarea)) {
                Field field;
                pos = ReadTextarea(text, pos, field, utf8);
                events.Other(field);
                continue;
            }
            if (StartsWithNoCase(text, pos, markers::kFormEnd)) {
                events.FormEnd();
                pos += markers::kFormEnd.size();
                continue;
            }
        }
        events.Text(text[pos]);
        ++pos;
    }
}

// The import walk: collects the fields, the text outside them and the picture values.
class Importer : public FormEvents {
public:
    // The walk fills `state` and `site` directly and counts pictures into the caller's
    // `imageCount`.
    Importer(ImportState& state, const Mapping& mapping, WebSite& site, int& imageCount)
        : st_(state), map_(mapping), site_(site), images_(imageCount) {}

    void FormStart(std::string_view action) override {
        // A second FORM before an end tag only warns; the new ACTION replaces the old one, and
        // fields keep collecting into one list.
        if (open_)
            platform::ShowMessageBox(0, "WARNING:  You have a FORM tag without and ending /FORM tag.",
                                     kCaption, MB_OK);
        open_ = true;
        action_ = DecodeQuotes(action);
    }
    void FormEnd() override { open_ = false; }
    void Text(char c) override { outside_ += c; }
    void Other(Field& field) override { fields_.push_back(std::move(field)); }
    void Input(Field& field) override {
        // An input named by the NonQuillmartCartID mapping sets the account, and the link points
        // at that text in the state; one named by ReviewCheckout turns the button into a
        // review-order button. Both tests run for every input type.
        const std::string& account = map_.importTag[kNonQuillmartCartID];
        const std::string& checkout = map_.importTag[kReviewCheckout];
        if (NamesField(account, field.name)) {
            st_.account = field.value;
            site_.pNonQuillmartCartID = st_.account.c_str();
        } else if (NamesField(checkout, field.name)) {
            st_.image.nType = IMAGE_REVIEW_ORDER;
            st_.image.pAddToOrderMethod = kBuyReviewCheckout.data();
        }
        // Image and submit inputs are kept even without a name, but MapFields skips them; other
        // unnamed inputs are dropped.
        if (field.type == 'I' || field.type == 'S') Picture(field);
        if (!field.name.empty() || field.type == 'I' || field.type == 'S')
            fields_.push_back(std::move(field));
    }

    // Must run after the walk. Without a picture or submit, all outside text is pre-submit text;
    // with one, the text after the last picture becomes post-submit text, while Picture has
    // already set the pre-submit text from what came before the first.
    void Finish() {
        ConversionValues& values = st_.conversion;
        if (sawPicture_) {
            values.postSubmitText = outside_.substr(lastPictureAt_);
        } else {
            values.preSubmitText = outside_;
        }
    }
    const std::vector<Field>& Fields() const { return fields_; }
    const std::string& Action() const { return action_; }

private:
    // Text between two pictures belongs to neither side.
    void Picture(const Field& field) {
        ConversionValues& values = st_.conversion;
        if (!sawPicture_) values.preSubmitText = outside_;
        sawPicture_ = true;
        lastPictureAt_ = outside_.size();
        bool image = field.type == 'I';
        // A picture with no source, or a submit with no value, still marks the split of the
        // outside text but leaves the caption, the picture values and the count as they were.
        if (image ? !field.hasSource : !field.hasValue) {
            platform::ShowMessageBox(0, "No image or value for submit.", kCaption,
                                     MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // A submit only sets the caption; a later submit replaces it.
        if (!image) {
            values.submitCaption = field.value;
            return;
        }
        // Every image is counted, but only the last one's file and size are kept.
        ++images_;
        values.imageFilename = field.source;
        values.imageWidth = field.width;
        values.imageHeight = field.height;
        st_.image.pImageFilename = Keep(field.source);
        st_.image.pImageWidth = Keep(field.width);
        st_.image.pImageHeight = Keep(field.height);
    }
    // Kept copies live in the state's texts, which ConvertFormData clears at its start.
    const char* Keep(const std::string& text) {
        st_.texts.push_back(text);
        return st_.texts.back().c_str();
    }

    ImportState& st_;
    const Mapping& map_;
    WebSite& site_;
    int& images_;
    bool open_ = false, sawPicture_ = false;
    size_t lastPictureAt_ = 0;
    std::string outside_, action_;
    std::vector<Field> fields_;
};

// Does the same as Importer::Keep for use outside the walk; the pointer it returns points into the
// state's text list.
const char* KeepText(ImportState& state, std::string text) {
    state.texts.push_back(std::move(text));
    return state.texts.back().c_str();
}

// Builds "name|DESC:|kind|rows|columns|values": a text input "note" with value "x" gives
// "note|DESC:|TEXTAREA|1|30|x", a radio "size" with value "S" gives "size|DESC:|RADIO|||S||", and
// a drop-down passes on the list ReadSelect built. MapFields sends only T, A, D and R fields here.
std::string AttributeText(const Field& field) {
    std::string text = field.name + "|DESC:|";
    switch (field.type) {
        case 'T': text += "TEXTAREA|1|30|" + field.value; break;
        case 'A': text += "TEXTAREA|" + field.rows + "|" + field.columns + "|" + field.value; break;
        case 'D': text += "DROPDOWN|||" + field.value; break;
        case 'R': text += "RADIO|||" + field.value + "||"; break;
        default: break;
    }
    return text;
}

// Each value is copied into the state's texts before the image points at it. Keys not handled
// here, such as ProductFilename, set nothing.
void ImportValue(ImportState& state, int key, const Field& field) {
    Image& image = state.image;
    std::string value = field.value;
    switch (key) {
        case kItemPrice:
            // "$12.50" becomes "12.50"; only one leading dollar sign is removed.
            if (!value.empty() && value[0] == '$') value.erase(0, 1);
            image.pPrice = KeepText(state, value);
            break;
        case kItemTaxable:
            // "yes" in any case becomes "1"; any other value longer than one character becomes
            // "0", while a one-character or empty value passes as it is, so "Y" stays "Y".
            if (EqualsNoCase(value, "yes")) value = "1";
            if (value.size() > 1) value = "0";
            image.pTaxable = KeepText(state, value);
            break;
        case kItemQty:
            // A visible text box lets the buyer edit the quantity; any other field type fixes it.
            image.pQuantityMethod = field.type == 'T' ? kQuantityEdit.data() : kQuantityFixed.data();
            image.pQty = KeepText(state, value);
            break;
        case kItemID: image.pID = KeepText(state, value); break;
        case kItemDescription: image.pDescription = KeepText(state, value); break;
        case kItemShippingAmount: image.pShippingAmount = KeepText(state, value); break;
        case kItemShippingMeasure: image.pShippingMeasure = KeepText(state, value); break;
        case kItemMaxQtyDigits: image.pMaxQtyDigits = KeepText(state, value); break;
        default: break;
    }
}

// A hidden input of the library's own form that has no key of the mapping: read as the pair
// of the same name in its link. "Password" is a fixed line of every such form.
void MapOwnHiddenField(ImportState& state, WebSite& site, SpecialCommandsBuffer special,
                       const Field& field) {
    if (field.name == "Password") return;
    // Name and value are both copied into the state's texts before ApplyHostedPair receives them.
    const char* name = KeepText(state, field.name);
    ApplyHostedPair(state.image, state.texts, site, special, name, KeepText(state, field.value));
}

// The processing URL of the library's own form: its ACTION before "cgi-bin/".
void MapOwnAction(ImportState& state, WebSite& site, std::string_view action) {
    // With an action "a/b/cgi-bin/c" the URL becomes "a/b/"; an action without "cgi-bin/" leaves
    // the URL as it was.
    constexpr std::string_view kCgiBin = "cgi-bin/";
    size_t cgi = action.find(kCgiBin);
    if (cgi != std::string_view::npos) site.pProcessingURL = KeepText(state, std::string(action.substr(0, cgi)));
}

// The digit of an option field "osN" or an option-title field "onN" (`prefix` "os" or "on"),
// or -1.
int OptionDigit(const std::string& name, std::string_view prefix) {
    // The name must have exactly three characters: "os3" gives 3, and so does "OS3" because the
    // prefix ignores case, but "os10" and "os" give -1.
    if (name.size() != 3 || !StartsWithNoCase(name, 0, prefix) || name[2] < '0' || name[2] > '9') return -1;
    return name[2] - '0';
}

// With option titles, an option field "osN" is named by the value of "onN" when the form has
// one, and a hidden "osN" with a title becomes a one-option list.
// Gives an empty field when `field` takes no title.
Field TitledOption(const Field& field, const std::array<const Field*, 10>& titles) {
    // Example: a hidden "os2" with value "Red" and a title field "on2" with value "Color" becomes
    // a drop-down "Color" whose value "Red|||" holds one option; a visible "os2" keeps its type
    // and value and takes only the new name.
    int digit = OptionDigit(field.name, "os");
    if (digit < 0 || !titles[static_cast<size_t>(digit)]) return Field{};
    Field titled = field;
    titled.name = titles[static_cast<size_t>(digit)]->value;
    if (titled.type == 'H') {
        titled.type = 'D';
        titled.value = field.value + "|||";
    }
    return titled;
}

void MapFields(ImportState& state, const Mapping& mapping, const std::vector<Field>& fields,
               WebSite& site, SpecialCommandsBuffer special) {
    // Title fields are found by digit before any mapping; a title with an empty value is not used,
    // and a later "onN" replaces an earlier one.
    std::array<const Field*, 10> titles{};
    if (mapping.optionTitles)
        for (const Field& field : fields)
            if (int digit = OptionDigit(field.name, "on"); digit >= 0 && !field.value.empty())
                titles[static_cast<size_t>(digit)] = &field;
    // nextSlot counts the filled attribute slots and areaUsed the bytes they take, one extra byte
    // each.
    size_t nextSlot = 0, areaUsed = 0;
    for (const Field& field : fields) {
        if (field.type == 'I' || field.type == 'S') continue;
        int key = -1;
        // The first key in table order whose mapping names the field wins.
        for (int i = 0; i < kKeyCount && key < 0; ++i)
            if (NamesField(mapping.importTag[i], field.name)) key = i;
        // Only a field that no key claims can take a title.
        const Field titled = mapping.optionTitles && key < 0 ? TitledOption(field, titles) : Field{};
        const Field& shown = titled.name.empty() ? field : titled;
        if (key == kItemCurrency) {
            // "&itemCurrency=" is 14 characters; the pair is added only when a buffer is given and
            // the grown text stays strictly below the buffer size.
            if (special.text && special.text->size() + 14 + field.value.size() < special.size)
                *special.text += "&itemCurrency=" + field.value;
        } else if (key == kAction) {
            // Any other Action value leaves the type set before the walk.
            if (field.value == "ReviewOrder") state.image.nType = IMAGE_REVIEW_ORDER;
        } else if (key >= 0) {
            ImportValue(state, key, field);
        } else if (mapping.own && field.type == 'H') {
            // In the own form, unmapped hidden fields become link pairs; in a foreign form they
            // are dropped.
            MapOwnHiddenField(state, site, special, field);
        } else if (shown.type != 'H') {
            // Ten attribute slots and a 1024-byte area: further attributes are dropped.
            std::string text = AttributeText(shown);
            if (nextSlot >= kAttributeSlots || areaUsed + text.size() + 1 > ImportState::kAttributeArea) {
                WriteTraceF("form-import MapFields, attribute dropped %s.", shown.name.c_str());
                continue;
            }
            // Each attribute text costs its length plus one byte of the area. A dropped one is
            // only traced, and later smaller ones can still fit while slots remain.
            areaUsed += text.size() + 1;
            state.image.pAttribute[nextSlot++] = KeepText(state, std::move(text));
        }
    }
}

// The learning walk: sample values find the field names of each form.
class Learner : public FormEvents {
public:
    // The walk changes `mapping` in place: tagValue holds the samples and importTag receives the
    // names found.
    explicit Learner(Mapping& mapping) : map_(mapping) {}
    void FormStart(std::string_view) override {
        // Each FORM starts afresh, so names found in an earlier form do not carry over.
        for (size_t i = 0; i < kLearnedKeys; ++i) map_.importTag[i].clear();
    }
    void Input(Field& field) override {
        if (field.type == 'I' || field.type == 'S' || field.name.empty() || field.value.empty()) return;
        // Only non-empty values of named inputs other than images and submits are tried; SELECT
        // and TEXTAREA fields are not. One field may fill several keys whose samples are equal,
        // and the first matching field keeps a key.
        for (size_t i = 0; i < kLearnedKeys; ++i)
            if (map_.importTag[i].empty() && map_.tagValue[i] == field.value) map_.importTag[i] = field.name;
    }
    void FormEnd() override {
        // Only the first form that closes with itemID found gives a result, and a form without an
        // end tag gives none. Example: with itemID found as "sku" and nothing else, the text is
        // "itemID=sku&itemDescription=&..." with every other learned key empty.
        if (result_ || map_.importTag[kItemID].empty()) return;
        std::string text;
        for (size_t i = 0; i < kLearnedKeys; ++i) {
            if (i) text += '&';
            text += kKeyNames[i];
            text += '=';
            text += map_.importTag[i];
        }
        result_ = std::move(text);
    }
    std::optional<std::string> Result() { return result_; }

private:
    Mapping& map_;
    std::optional<std::string> result_;
};

}  // namespace

// Built-in names match without regard to case; any other text is taken as a mapping text and
// returned unchanged.
std::string_view NamedMapping(std::string_view name) {
    if (EqualsNoCase(name, "PayPal")) return kPayPalTagMapping;
    if (EqualsNoCase(name, "JAC")) return kJacTagMapping;
    if (EqualsNoCase(name, "2Checkout")) return kTwoCheckoutTagMapping;
    if (EqualsNoCase(name, "NOCHEX")) return kNochexTagMapping;
    return name;
}

int32_t FormCart(std::string_view form) {
    // Only the first FORM tag is looked at. RecognizeCart gets the text from that tag's start to
    // just past its ACTION value; without ACTION that step is skipped.
    size_t start = FindNoCase(form, markers::kForm);
    if (start == std::string_view::npos) return UNDEFINED_CART;
    size_t close = start;
    ForEachAttribute(form, start + markers::kForm.size(), [&](std::string_view name, std::string_view value) {
        // The offset comes from the end of the value view, so it points into `form`.
        if (EqualsNoCase(name, "ACTION")) close = static_cast<size_t>(value.data() + value.size() - form.data());
    });
    if (close > start) {
        int32_t cart = RecognizeCart(form.substr(start, close - start), 0, true, false);
        if (cart != UNDEFINED_CART) return cart;
    }
    // A command value: "_cart" or "_xclick" after a quote or "=" and before a quote, blank or ">".
    auto command = [&](std::string_view word) {
        for (size_t at = FindNoCase(form, word); at != std::string_view::npos; at = FindNoCase(form, word, at + 1)) {
            char before = at > 0 ? form[at - 1] : ' ';
            char after = at + word.size() < form.size() ? form[at + word.size()] : '>';
            if ((before == '"' || before == '\'' || before == '=') &&
                (after == '"' || after == '\'' || after == '>' || IsTagBlank(after)))
                return true;
        }
        return false;
    };
    // Fallback: value="_xclick" or cmd=_cart> counts, "_cart_x" does not; together with "business"
    // anywhere in the text, in any case, this gives PayPal.
    const bool payPalCommand = command("_cart") || command("_xclick");
    return payPalCommand && FindNoCase(form, "business") != std::string_view::npos ? PAYPAL_CART : UNDEFINED_CART;
}

// Only these five carts have built-in mappings; any other number, UNDEFINED_CART included, gives
// an empty view.
std::string_view CartMapping(int32_t cart) {
    switch (cart) {
        case HOSTED_CART: return kOwnFormMapping;
        case PAYPAL_CART: return kPayPalTagMapping;
        case TWOCHECKOUT_CART: return kTwoCheckoutTagMapping;
        case NOCHEX_CART: return kNochexTagMapping;
        case JAC_CART: return kJacTagMapping;
        default: return {};
    }
}

int32_t MappingCart(std::string_view mapping, std::string_view form) {
    mapping = NamedMapping(mapping);
    // A mapping equal to a built-in text, after names are resolved, gives that text's cart;
    // otherwise the form's tags decide.
    for (int32_t cart : {PAYPAL_CART, TWOCHECKOUT_CART, NOCHEX_CART, JAC_CART, HOSTED_CART})
        if (mapping == CartMapping(cart)) return cart;
    return FormCart(form);
}

std::string_view ChooseFormMapping(std::string_view form, std::string_view given, std::string_view fallback) {
    // A given mapping always wins; next comes the built-in mapping of the recognized cart, and
    // then the fallback.
    if (!given.empty()) return given;
    std::string_view builtIn = CartMapping(FormCart(form));
    return builtIn.empty() ? fallback : builtIn;
}

ImportState& Imports() { return g_imports; }
void ResetImports() { g_imports = ImportState{}; }
// Clears both the import's conversion values and the writers' copies of caption, width and height.
void ClearConversionValues() {
    g_imports.conversion = ConversionValues{};
    ButtonState& writers = Buttons();
    writers.convertedSubmitCaption.clear();
    writers.convertedWidth.clear();
    writers.convertedHeight.clear();
}

// Only caption, width and height are passed on; the file name and the pre- and post-submit texts
// stay in the import state.
void PassConversionValuesToWriters() {
    ButtonState& writers = Buttons();
    writers.convertedSubmitCaption = g_imports.conversion.submitCaption;
    writers.convertedWidth = g_imports.conversion.imageWidth;
    writers.convertedHeight = g_imports.conversion.imageHeight;
}

Image& ConvertFormData(std::string_view form, int& selection, int& imageCount, WebSite& site,
                       SpecialCommandsBuffer special, std::string_view mappingText,
                       std::optional<bool> pageUtf8) {
    // Order matters: the state and its defaults are reset before the walk so that fields met
    // during it, such as an account or a review-checkout field, can override them.
    ImportState& state = g_imports;
    Mapping mapping = BuildMapping(mappingText);
    // The walk runs over the state's own copy of the form.
    state.copy.assign(form);
    // Clearing texts drops the copies that the previous import's pointers refer to.
    state.texts.clear();
    state.account.clear();
    if (special.text) special.text->clear();
    InitImage(state.image);
    state.image.nType = IMAGE_ADD_ITEM;
    state.image.pAddToOrderMethod = kBuyAddAndCheckout.data();
    site.pNonQuillmartCartID = kEmptyText;
    // selection stays -1 while converting and becomes 0 only once the whole form is mapped.
    selection = -1;
    imageCount = 0;

    Importer importer(state, mapping, site, imageCount);
    WalkForm(state.copy, importer, pageUtf8);
    // Finish runs before mapping because the outside text is complete only now; MapOwnAction needs
    // the ACTION the walk found.
    importer.Finish();
    if (mapping.own) MapOwnAction(state, site, importer.Action());
    MapFields(state, mapping, importer.Fields(), site, special);
    selection = 0;
    // The image returned belongs to the shared state and is valid until the next import or reset.
    return state.image;
}

std::optional<std::string> LearnCustomTags(std::string_view form, const char* sampleValues) {
    // An empty form gives no result and no message; missing sample values show a message.
    if (form.empty()) return std::nullopt;
    if (!sampleValues || !*sampleValues) {
        platform::ShowMessageBox(0, "No item values", kCaption, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    Mapping mapping;
    // Samples are "key=value" pairs separated by "|", such as "itemID=A12|itemPrice=9.95"; unknown
    // keys and keys beyond the first ten are ignored, and a later sample for the same key wins.
    ForEachMappingPair(sampleValues, '|', [&](std::string_view key, std::string_view value) {
        int index = KeyIndex(key);
        if (index >= 0 && static_cast<size_t>(index) < kLearnedKeys) mapping.tagValue[index] = value;
    });
    Learner learner(mapping);
    // The page encoding is not known here, so the walk guesses it from the form text.
    WalkForm(form, learner);
    return learner.Result();
}

}  // namespace qm
