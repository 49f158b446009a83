// The records a worker sends over its pipe.
#include "cli/audit/wire.h"

#include <array>
#include <charconv>

namespace qm::cli::audit {

namespace {

// The unit separator, which Field strips from texts so that it only ever splits fields.
constexpr char kSeparator = '\x1f';

// The separator goes before each field. Line breaks and separators become blanks, so a record
// stays on one line with a fixed field count.
void Field(std::string& out, std::string_view text) {
    out += kSeparator;
    for (char c : text) out += c == '\n' || c == '\r' || c == kSeparator ? ' ' : c;
}

void Number(std::string& out, uint32_t number) {
    out += kSeparator;
    out += std::to_string(number);
}

void PlaceFields(std::string& out, const Place& place) {
    Number(out, place.page);
    Number(out, place.line);
    Number(out, place.column);
}

// Splits a line into at most kMaxFields fields; returns how many it has (more: kMaxFields + 1).
constexpr size_t kMaxFields = 11;
// Position line.size() counts as a separator, so the last field is kept. A "B" record has 1 tag +
// 3 place + 7 texts = 11 fields. One field more returns 12, which no record kind accepts. An empty
// line gives one empty field.
size_t Split(std::string_view line, std::array<std::string_view, kMaxFields>& fields) {
    size_t count = 0, start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != kSeparator) continue;
        if (count == kMaxFields) return kMaxFields + 1;
        fields[count++] = line.substr(start, i - start);
        start = i + 1;
    }
    return count;
}

uint32_t ToNumber(std::string_view text) {
    uint32_t number = 0;
    // On a parse error `number` stays 0, and trailing text is ignored: "12x" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Place ToPlace(const std::array<std::string_view, kMaxFields>& fields, size_t first) {
    return {ToNumber(fields[first]), ToNumber(fields[first + 1]), ToNumber(fields[first + 2])};
}

}  // namespace

void EncodePage(uint32_t page, const PageReport& report, std::string& out) {
    for (const Button& b : report.buttons) {
        out += 'B';
        PlaceFields(out, b.place);
        for (const std::string* text : {&b.kind, &b.service, &b.account, &b.item, &b.description, &b.price, &b.buyMethod})
            Field(out, *text);
        out += '\n';
    }
    for (const Finding& f : report.findings) {
        out += 'F';
        PlaceFields(out, f.places.empty() ? Place{page, 0, 0} : f.places[0]);
        Field(out, f.kind);
        Field(out, f.message);
        out += '\n';
    }
    out += 'D';
    Number(out, page);
    out += '\n';
}

int64_t DecodeLine(std::string_view line, Audit& audit) {
    std::array<std::string_view, kMaxFields> fields;
    const size_t count = Split(line, fields);
    // fields[0] always exists, because Split returns at least one field.
    if (fields[0] == "D" && count == 2) return ToNumber(fields[1]);
    if (fields[0] == "B" && count == 11) {
        audit.buttons.push_back({ToPlace(fields, 1), std::string(fields[4]), std::string(fields[5]), std::string(fields[6]),
                                 std::string(fields[7]), std::string(fields[8]), std::string(fields[9]),
                                 std::string(fields[10])});
    } else if (fields[0] == "F" && count == 6) {
        audit.findings.push_back({std::string(fields[4]), std::string(fields[5]), {ToPlace(fields, 1)}});
    }
    // Unknown tags and wrong field counts are dropped without a trace.
    return -1;
}

}  // namespace qm::cli::audit
