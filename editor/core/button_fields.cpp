// Reading the exchange record into the editor's fields, and the attribute and special-command
// texts in both directions.
#include "editor/core/button_fields.h"

#include <vector>

#include "editor/core/text_procedures.h"

namespace qm::editor {

namespace {

// The places of the 34 values, in record order.
std::vector<std::string*> RecordTargets(ButtonFields& f, std::array<std::string, 6>& attributes) {
    // The order is 7 fields, then 6 attribute texts, 4 fields, furtherValues and 7 more fields,
    // which makes 24 plus the size of furtherValues.
    std::vector<std::string*> targets = {&f.processingURL, &f.siteDirectory, &f.merchantID,
                                         &f.itemID, &f.description, &f.taxable, &f.price};
    // The six texts alternate title and definition for the three attribute rows.
    for (auto& text : attributes) targets.push_back(&text);
    for (auto* text : {&f.shippingAmount, &f.shippingMeasure, &f.maxQtyDecimals,
                       &f.buttonFilename})
        targets.push_back(text);
    for (auto& text : f.furtherValues) targets.push_back(&text);
    for (auto* text : {&f.buyMethod, &f.quantityMethod, &f.noRepeat, &f.defaultQuantity,
                       &f.popupWidth, &f.popupHeight, &f.checkoutTarget})
        targets.push_back(text);
    return targets;
}

}  // namespace

int ParseExchangeRecord(const std::string& record, ButtonFields& fields) {
    std::array<std::string, 6> attributes;
    std::vector<std::string*> targets = RecordTargets(fields, attributes);
    std::string rest = record;
    int count = 0;
    for (std::string* target : targets) {
        // The loop stops when no quote is left, so the remaining targets keep whatever they held
        // before.
        if (rest.find('"') == std::string::npos) break;
        std::string before = rest;
        *target = NextQuotedValue(rest);
        // The value just returned has already been assigned, but it is not counted.
        if (rest == before) break;  // nothing more could be taken
        ++count;
    }
    for (int i = 0; i < 3; ++i) {
        // Each row is cleared before it is filled, even when the record ended early, so empty
        // texts give empty rows.
        fields.attributes[i] = AttributeRow{};
        fields.attributes[i].title = attributes[2 * i];
        ParseAttributeDefinition(attributes[2 * i + 1], fields.attributes[i]);
    }
    if (fields.merchantID.find('|') != std::string::npos) {
        // The part SplitAtBar takes off becomes cartName, and merchantID keeps what remains.
        fields.cartName = SplitAtBar(fields.merchantID);
    }
    return count;
}

void ParseAttributeDefinition(const std::string& definition, AttributeRow& row) {
    std::string rest = definition;
    std::string description = SplitAtBar(rest);
    // "DESC:" is removed only when the description begins with it.
    if (description.rfind("DESC:", 0) == 0) description.erase(0, 5);
    row.description = description;
    // Fields are split at '|' in order, and the options receive the remainder, which may itself
    // contain bars.
    row.method = SplitAtBar(rest);
    row.number1 = SplitAtBar(rest);
    row.number2 = SplitAtBar(rest);
    row.options = rest;
}

std::string AttributeDefinition(const AttributeRow& row) {
    // A title alone is enough to produce "DESC:||||", because the title is checked here but never
    // written.
    if (row.title.empty() && row.description.empty() && row.method.empty() && row.number1.empty() &&
        row.number2.empty() && row.options.empty())
        return {};
    return "DESC:" + row.description + "|" + row.method + "|" + row.number1 + "|" + row.number2 +
           "|" + row.options;
}

void ParseSpecialCommands(const std::string& text,
                          std::array<SpecialCommand, kSpecialCommandPairs>& pairs) {
    std::string rest = text;
    for (auto& pair : pairs) {
        pair = SpecialCommand{};
        // Once the text runs out, the remaining pairs stay empty.
        if (rest.empty()) continue;
        NextSpecialCommand(rest, pair.name, pair.value);
    }
}

std::string SpecialCommandsText(const std::array<SpecialCommand, kSpecialCommandPairs>& pairs) {
    std::string text;
    // Every pair is written, even an empty one, so the pairs ("a","1") and ("","") give "&a=1&=".
    for (const auto& pair : pairs) text += "&" + pair.name + "=" + pair.value;
    // The text is cut to one character less than the buffer size.
    if (text.size() > kSpecialCommandsBufferSize - 1) text.resize(kSpecialCommandsBufferSize - 1);
    return text;
}

}  // namespace qm::editor
