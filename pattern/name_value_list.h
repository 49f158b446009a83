// Named text values (page variables, support-page variables) and the pool that keeps them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One pair; a null value is a variable that was cleared.
struct NameValue {
    const char* name = nullptr;
    const char* value = nullptr;
};

// A list of pairs in order; a list built by other means may hold a name more than once.
struct NameValueList {
    std::vector<NameValue> pairs;
};

// Library-wide copies of names and values, in blocks of 16384 bytes that live as long as the
// library. A set needs the name's length plus 2, plus the value's length plus 1 when given.
class StringPool {
public:
    static constexpr size_t kBlockSize = 16384;

    // Makes room for `need` bytes, starting a new block when the current one would reach
    // 16385 bytes used; then copies are placed with Copy.
    void Reserve(size_t need);
    const char* Copy(std::string_view text);

    size_t BlockCount() const { return blocks_.size(); }
    size_t Used() const { return used_; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t capacity_ = 0;  // of the current block (larger for an oversized set)
    size_t used_ = 0;      // bytes reserved in the current block
    size_t placed_ = 0;    // bytes copied into the current block
};

struct PatternState {
    StringPool pool;
    long searchPosition = -1;             // index of the pair found last
    NameValueList* currentList = nullptr; // the list the wrappers work on
    size_t enumeratorPosition = 0;
};

PatternState& Patterns();
void ResetPatterns();

// The value of the first pair named `name` (exact comparison), or null; moves the search
// position there, or to -1.
const char* Find(NameValueList& list, std::string_view name);
// As Find, but the empty text instead of null.
const char* FindOrEmpty(NameValueList& list, std::string_view name);
// The value of the next pair after the search position with the same name, or null.
const char* GetNextDataBasic(NameValueList& list);
// Sets `name` to a pool copy of `value`; a null value clears an existing pair and adds none.
void Set(NameValueList& list, std::string_view name, const char* value);

// The same operations on the current list; null when none is set.
void SetCurrentList(NameValueList* list);
const char* GetCurrent(std::string_view name);
void SetCurrent(std::string_view name, const char* value);
const char* GetNextCurrent();
// Names of the pairs whose values are present and not empty, one per call; null at the end.
const char* EnumerateCurrent(bool restart);

// "DOCS_PATH" of the current list (empty when absent), and the folder "../%s/" built from it.
std::string DocsPath();
std::string RelativeDocsFolder();

}  // namespace qm
