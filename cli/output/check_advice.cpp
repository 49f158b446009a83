// The answer of the page check in words: what is out of order and the command that fixes it.
#include "cli/output/check_advice.h"

namespace qm::cli {

namespace {

// A word safe in a shell command line as it is, else in single quotes.
std::string Quoted(const std::string& word) {
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=@,+") ==
        std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The question's statement without the question: up to ". Use default", without the
// trailing message number.
std::string Statement(const std::string& answer) {
    size_t bar = answer.find('|');
    std::string text = bar == std::string::npos ? answer : answer.substr(bar + 1);
    size_t question = text.find(". Use default");
    if (question != std::string::npos) return text.substr(0, question + 1);
    question = text.find('?');
    return question == std::string::npos ? text : text.substr(0, question + 1);
}

}  // namespace

CheckAdvice ExplainCheck(const std::string& answer, const std::string& page, const std::string& settings) {
    const std::string convert = "quillmart convert --settings " + Quoted(settings) + " " + Quoted(page) + " --in-place";
    if (answer == "Success" || answer.starts_with("MerchantID=")) return {true, "", ""};
    if (answer == "CLEANUP")
        return {false, "its cart block markers are broken", "quillmart cleanup " + Quoted(page) + " --in-place"};
    if (answer.starts_with("CONVERT_1|"))
        return {false, "its buttons use the old button code", convert};
    if (answer.starts_with("CONVERT_CART|"))
        return {false, "its buttons are for another cart than the settings name: " + Statement(answer), convert};
    if (answer.starts_with("CONVERT_ID|") || answer.starts_with("CONVERT_METHOD|"))
        return {false, "a button differs from the settings: " + Statement(answer), convert};
    return {false, "the check answered: " + answer, convert};
}

}  // namespace qm::cli
