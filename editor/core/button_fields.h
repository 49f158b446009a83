// The values of one button as the editor shows them: read from the library's exchange record
// and written back as the 38 arguments of the add operations.
#pragma once

#include <array>
#include <string>

namespace qm::editor {

// One attribute row: a title and its definition "DESC:desc|method|n1|n2|options".
struct AttributeRow {
    std::string title;
    std::string description;
    std::string method;
    std::string number1;
    std::string number2;
    std::string options;
};

// A name and value of the special commands.
struct SpecialCommand {
    std::string name;
    std::string value;
};

inline constexpr int kSpecialCommandPairs = 8;
// The special-commands text is held in a buffer of this many characters.
inline constexpr size_t kSpecialCommandsBufferSize = 1000;
// The number of values of the record that BstrGetHypertextData writes.
inline constexpr int kExchangeValues = 34;

struct ButtonFields {
    std::string processingURL;
    std::string siteDirectory;
    std::string merchantID;   // hosted-cart identifier, or the account of a payment service
    std::string cartName;     // "PayPal", "2Checkout", "NOCHEX" when the record named one
    std::string itemID;
    std::string description;
    std::string taxable;
    std::string price;
    std::array<AttributeRow, 3> attributes;
    std::string shippingAmount;
    std::string shippingMeasure;
    std::string maxQtyDecimals;
    std::string buttonFilename;
    std::array<std::string, 10> furtherValues;
    std::string buyMethod;
    std::string quantityMethod;
    std::string noRepeat;
    std::string defaultQuantity;
    std::string popupWidth;
    std::string popupHeight;
    std::string checkoutTarget;
    std::array<SpecialCommand, kSpecialCommandPairs> specialCommands;
};

// Fills `fields` from an exchange record; answers how many values the record held.
int ParseExchangeRecord(const std::string& record, ButtonFields& fields);
// Splits an attribute definition "DESC:desc|method|n1|n2|options" into the row.
void ParseAttributeDefinition(const std::string& definition, AttributeRow& row);
// The definition of a row; "" for an empty row.
std::string AttributeDefinition(const AttributeRow& row);
// Fills up to eight pairs from a special-commands text; the rest are emptied.
void ParseSpecialCommands(const std::string& text,
                          std::array<SpecialCommand, kSpecialCommandPairs>& pairs);
// "&name=value" for all eight pairs ("&=" for an empty one), cut to the 1000-character buffer.
std::string SpecialCommandsText(const std::array<SpecialCommand, kSpecialCommandPairs>& pairs);

}  // namespace qm::editor
