// The pattern-file interpreter: fills a page template with pattern variables.
// Its rules are written down in pattern/PATTERNS.md.
#include "pattern/pattern_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/file_io.h"
#include "platform/trace.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// Opens a reference, which runs to the first '>' after it, as in "<!!Title>".
constexpr std::string_view kReference = "<!!";
constexpr std::string_view kSpecialSet = "SpecialSet:";
// Included files may nest to this depth; a deeper ~include is traced and skipped.
constexpr size_t kMaxIncludeDepth = 8;

// Strips spaces and tabs at the front, and also carriage returns and newlines at the back, so
// command words and condition parts compare without their line ends.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// One "~if" level: whether its text is copied now, and whether a branch was taken already.
struct Branch {
    // Whether the enclosing level was copying when this ~if began; no branch of this level can be
    // active otherwise.
    bool parentActive;
    // Set once any branch of this level was active, so later ~elseif and ~else lines stay off.
    bool taken;
    bool active;
};

// Walks the pattern line by line, keeping a stack of ~if levels and appending copied text to one
// output string that included files share.
class Expander {
public:
    Expander(NameValueList& variables, const PatternLoader& load) : vars_(variables), load_(load) {}

    void Expand(std::string_view pattern, size_t depth) {
        size_t start = 0;
        // Saves the caller's floor so it can be restored when an included file returns.
        const size_t outerFloor = floor_;
        floor_ = branches_.size();  // an included file closes only what it opens
        while (start < pattern.size()) {
            size_t end = pattern.find('\n', start);
            end = end == std::string_view::npos ? pattern.size() : end + 1;
            std::string_view line = pattern.substr(start, end - start);
            // A command line never reaches the output; a text line is copied, with its references
            // expanded, only while the innermost level is active.
            if (!Command(Trim(line), depth) && Active()) ExpandLine(line);
            start = end;
        }
        // Levels the file left open are dropped here, so a missing ~endif in an included file
        // cannot hide text after the ~include that read it.
        branches_.resize(floor_);
        floor_ = outerFloor;
    }

    std::string Take() { return std::move(out_); }

private:
    bool Active() const { return branches_.empty() || branches_.back().active; }
    // True only when the file being expanded opened a level itself, so ~elseif, ~else and ~endif
    // ignore levels opened by an including file.
    bool Open() const { return branches_.size() > floor_; }

    // Handles a command line; false when the line is text.
    bool Command(std::string_view line, size_t depth) {
        if (line.empty() || line.front() != '~') return false;
        // The command word runs to the first space or tab; the rest, trimmed, is the argument.
        std::string_view word = line.substr(0, line.find_first_of(" \t"));
        std::string_view argument = Trim(line.substr(word.size()));
        if (word == "~if") {
            // Under an inactive level the condition is not evaluated, and the new level starts
            // inactive.
            bool active = Active() && Condition(argument);
            // Active() is read before the push, so parentActive holds the enclosing level's state.
            branches_.push_back({Active(), active, active});
        } else if (word == "~elseif") {
            if (!Open()) return true;
            Branch& branch = branches_.back();
            // For ~if A, ~elseif B, ~else with A unset and B set, the ~elseif becomes active and
            // marks the level taken, so the ~else stays inactive.
            branch.active = branch.parentActive && !branch.taken && Condition(argument);
            branch.taken = branch.taken || branch.active;
        } else if (word == "~else") {
            if (!Open()) return true;
            Branch& branch = branches_.back();
            branch.active = branch.parentActive && !branch.taken;
            branch.taken = true;
        } else if (word == "~endif") {
            if (Open()) branches_.pop_back();
        } else if (word == "~include") {
            if (Active()) Include(std::string(argument), depth);
        } else {
            // Other words such as "~note" fall through, and the whole line is expanded as text.
            return false;  // a line that merely starts with "~"
        }
        return true;
    }

    // "NAME" (set and not empty), "!NAME", "NAME=VALUE", "NAME!=VALUE".
    bool Condition(std::string_view argument) {
        bool negate = false;
        // The first '=' splits a comparison, and a '!' right before it makes it "NAME!=VALUE".
        size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            negate = equals > 0 && argument[equals - 1] == '!';
            std::string_view name = Trim(argument.substr(0, negate ? equals - 1 : equals));
            std::string_view expected = Trim(argument.substr(equals + 1));
            const char* value = Find(vars_, name);
            // An unset variable compares as the empty text, so "NAME=" is true when NAME is unset
            // or empty.
            bool same = std::string_view(value ? value : "") == expected;
            return negate ? !same : same;
        }
        if (!argument.empty() && argument.front() == '!') {
            negate = true;
            argument = Trim(argument.substr(1));
        }
        const char* value = Find(vars_, argument);
        // A bare name is true only when its value is present and not empty; "!NAME" inverts that.
        bool set = value && *value;
        return negate ? !set : set;
    }

    void Include(const std::string& name, size_t depth) {
        // The top pattern is depth 0, so included files can nest eight levels below it.
        if (depth + 1 > kMaxIncludeDepth) {
            WriteTraceF("pattern-file ~include %s, too deep.", name.c_str());
            return;
        }
        // With no loader, every ~include is reported as not found.
        std::optional<std::string> text = load_ ? load_(name) : std::nullopt;
        if (!text) {
            WriteTraceF("pattern-file ~include %s, not found.", name.c_str());
            return;
        }
        // The included text shares the branch stack and the output, with its own floor set by
        // Expand.
        Expand(*text, depth + 1);
    }

    void ExpandLine(std::string_view line) {
        size_t pos = 0;
        while (pos < line.size()) {
            size_t ref = line.find(kReference, pos);
            // A "<!!" with no later '>' ends the work on this line; the rest, "<!!" included, is
            // copied as it stands.
            size_t close = ref == std::string_view::npos ? ref : line.find('>', ref);
            if (close == std::string_view::npos) {
                out_.append(line.substr(pos));
                return;
            }
            out_.append(line.substr(pos, ref - pos));
            // Passes both the text between "<!!" and '>' and the whole reference, so a reference
            // that is not valid can be copied unchanged.
            Reference(line.substr(ref + kReference.size(), close - ref - kReference.size()),
                      line.substr(ref, close + 1 - ref));
            pos = close + 1;
        }
    }

    // The inside of "<!!...>": a setting, or a variable's value (empty when unset).
    void Reference(std::string_view inside, std::string_view whole) {
        // SpecialSet writes nothing to the output; a setting without '=' is dropped.
        if (inside.substr(0, kSpecialSet.size()) == kSpecialSet) {
            std::string_view setting = inside.substr(kSpecialSet.size());
            size_t equals = setting.find('=');
            if (equals != std::string_view::npos)
                Set(vars_, setting.substr(0, equals), std::string(setting.substr(equals + 1)).c_str());
            return;
        }
        // Whitespace, '<' or a quote inside means this is not a variable name, so "<!!-- note -->"
        // is copied unchanged.
        if (inside.empty() || inside.find_first_of(" \t\r\n<\"'") != std::string_view::npos) {
            out_.append(whole);  // not a reference: copied as it stands
            return;
        }
        const char* value = Find(vars_, inside);
        // An unset variable expands to nothing.
        if (value) out_.append(value);
    }

    NameValueList& vars_;
    const PatternLoader& load_;
    std::vector<Branch> branches_;
    size_t floor_ = 0;  // levels opened outside the file being expanded
    std::string out_;
};

}  // namespace

std::string ExpandPattern(std::string_view pattern, NameValueList& variables,
                          const PatternLoader& load) {
    Expander expander(variables, load);
    expander.Expand(pattern, 0);
    return expander.Take();
}

PatternOutcome ProcessPatternFile(const std::string& patternPath, const std::string& outputPath,
                                  NameValueList& variables) {
    PatternOutcome outcome;
    std::error_code error;
    // Refuses to write over the pattern when both paths name the same file; existence is checked
    // first because equivalent fails on a missing path.
    if (fs::exists(outputPath, error) && fs::equivalent(patternPath, outputPath, error)) {
        outcome.error = "The output file is the pattern file itself.";
        return outcome;
    }
    std::optional<std::string> pattern = ReadWholeFile(patternPath);
    if (!pattern) {
        outcome.error = "Cannot read the pattern file " + patternPath + ".";
        return outcome;
    }
    // Deletes the old output before expansion; a failure to delete is ignored.
    std::remove(outputPath.c_str());
    const fs::path folder = fs::path(patternPath).parent_path();
    // ~include names resolve against the pattern's folder, not the working directory.
    std::string text = ExpandPattern(*pattern, variables, [&](const std::string& name) {
        return ReadWholeFile((folder / name).string());
    });
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    // Both the write and the flush must succeed; otherwise written stays false, and the file may
    // be left partial.
    if (!(output << text) || !output.flush()) {
        outcome.error = "Cannot write " + outputPath + ".";
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace qm
