// The records a worker sends over its pipe.
#include "cli/audit/wire.h"

#include <charconv>
#include <vector>

namespace qm::cli::audit {

namespace {

constexpr char kSeparator = '\x1f';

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

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t end = line.find(kSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

uint32_t ToNumber(std::string_view text) {
    uint32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Place ToPlace(const std::vector<std::string_view>& fields, size_t first) {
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
    std::vector<std::string_view> fields = Split(line);
    if (fields[0] == "D" && fields.size() == 2) return ToNumber(fields[1]);
    if (fields[0] == "B" && fields.size() == 11) {
        audit.buttons.push_back({ToPlace(fields, 1), std::string(fields[4]), std::string(fields[5]), std::string(fields[6]),
                                 std::string(fields[7]), std::string(fields[8]), std::string(fields[9]),
                                 std::string(fields[10])});
    } else if (fields[0] == "F" && fields.size() == 6) {
        audit.findings.push_back({std::string(fields[4]), std::string(fields[5]), {ToPlace(fields, 1)}});
    }
    return -1;
}

}  // namespace qm::cli::audit
