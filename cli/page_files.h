// Shared parts of the page commands: reading and replacing page files, exchange records as
// JSON, finding the buttons of a page, and the progress bar for many files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

// Writes `text` into `path` through a new file beside it renamed into place. False on failure.
bool ReplaceFile(const std::string& path, std::string_view text);

// The values of an exchange record ("a","b",...).
std::vector<std::string> RecordValues(std::string_view record);
// An exchange record as a JSON object with named values (32 or 34 values; an error record
// gives {"error": token}; other texts become {"message": text}).
std::string RecordJson(std::string_view record);

// The candidate buttons of a page: every "<A " link (to its "</A>", at most 2000 characters)
// and every "<FORM" (to its "</FORM>"), in page order.
struct PageBlock {
    size_t offset;
    std::string_view text;
    bool form;
};
std::vector<PageBlock> PageBlocks(std::string_view page);

// "file: N/M" progress on standard error, drawn only on a terminal and for more than a few files.
class Progress {
public:
    explicit Progress(size_t total);
    ~Progress();
    void Step(const std::string& file);

private:
    size_t total_, done_ = 0;
    bool show_;
};

}  // namespace qm::cli
