// Named text values (page variables, support-page variables) and the pool that keeps them.
#include "pattern/name_value_list.h"

#include <cstring>

#include "platform/trace.h"

namespace qm {

namespace {

// Library-wide state shared by every function below: the pool, the search position that Find and
// GetNextDataBasic pass to each other, and the current list with its enumerator position.
PatternState g_patterns;

const char* Printable(const char* text) { return text ? text : "(null)"; }

// Exact, case-sensitive comparison; a pair without a name never matches, not even an empty name.
bool NameIs(const NameValue& pair, std::string_view name) {
    return pair.name && std::string_view(pair.name) == name;
}

}  // namespace

void StringPool::Reserve(size_t need) {
    // Stays in the current block while the reservation still fits within 16384 bytes: used 16000
    // plus need 384 makes 16384 and fits, while need 385 starts a new block.
    if (!blocks_.empty() && used_ + need < kBlockSize + 1) {
        used_ += need;
        return;
    }
    // A value larger than a block gets a block of its own size rather than overrunning one.
    capacity_ = need > kBlockSize ? need : kBlockSize;
    // Earlier blocks are kept, so pointers handed out by Copy stay valid; the new block starts
    // with this reservation already counted.
    blocks_.push_back(std::make_unique<char[]>(capacity_));
    used_ = need;
    placed_ = 0;
}

const char* StringPool::Copy(std::string_view text) {
    // Copy checks its own placement against the block's capacity, so a copy that was not reserved
    // first still gets room.
    if (blocks_.empty() || placed_ + text.size() + 1 > capacity_) Reserve(text.size() + 1);
    char* copy = blocks_.back().get() + placed_;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    placed_ += text.size() + 1;
    return copy;
}

PatternState& Patterns() { return g_patterns; }
void ResetPatterns() { g_patterns = PatternState{}; }

const char* Find(NameValueList& list, std::string_view name) {
    for (size_t i = 0; i < list.pairs.size(); ++i) {
        if (NameIs(list.pairs[i], name)) {
            // Records the index so GetNextDataBasic can continue from this pair; a miss sets -1,
            // so a later GetNextDataBasic returns null.
            g_patterns.searchPosition = static_cast<long>(i);
            return list.pairs[i].value;
        }
    }
    g_patterns.searchPosition = -1;
    return nullptr;
}

const char* FindOrEmpty(NameValueList& list, std::string_view name) {
    const char* value = Find(list, name);
    return value ? value : "";
}

const char* GetNextDataBasic(NameValueList& list) {
    long& position = g_patterns.searchPosition;
    if (position < 0 || static_cast<size_t>(position) >= list.pairs.size()) {
        position = -1;
        return nullptr;
    }
    // Looks for the next pair with the same name as the pair at the search position. With names
    // A,B,A,A, Find("A") lands on index 0; the following calls give the values at 2, then 3, then
    // null.
    const char* seeking = list.pairs[static_cast<size_t>(position)].name;
    const char* next = nullptr;
    long found = -1;
    for (size_t i = static_cast<size_t>(position) + 1; i < list.pairs.size(); ++i) {
        if (seeking && NameIs(list.pairs[i], seeking)) {
            found = static_cast<long>(i);
            next = list.pairs[i].value;
            break;
        }
    }
    std::string line = std::string("pattern-basic @218, GetNextDataBasic pSeeking ") +
                       Printable(seeking) + ", next " + Printable(next) + ".";
    TraceOutput(line);
    // Becomes -1 when nothing follows, so later calls return null until Find moves the position
    // again.
    position = found;
    return next;
}

void Set(NameValueList& list, std::string_view name, const char* value) {
    StringPool& pool = g_patterns.pool;
    size_t valueLength = value ? std::strlen(value) : 0;
    // The reservation happens before the search, so it is counted even when only an existing
    // pair's value changes or when a null value adds nothing.
    pool.Reserve(name.size() + 2 + (value ? valueLength + 1 : 0));
    for (NameValue& pair : list.pairs) {
        if (!NameIs(pair, name)) continue;
        TraceOutput("pattern-basic @277 pIP->pCmd " + std::string(name) + ".");
        // Only the first matching pair changes, and the old value's bytes stay in the pool; a null
        // value keeps the pair with a null value.
        pair.value = value ? pool.Copy(std::string_view(value, valueLength)) : nullptr;
        return;
    }
    // Clearing a name that is absent adds no pair.
    if (!value) return;
    const char* nameCopy = pool.Copy(name);
    list.pairs.push_back(NameValue{nameCopy, pool.Copy(std::string_view(value, valueLength))});
}

void SetCurrentList(NameValueList* list) {
    g_patterns.currentList = list;
    // Switching lists restarts EnumerateCurrent from the first pair.
    g_patterns.enumeratorPosition = 0;
}

const char* GetCurrent(std::string_view name) {
    return g_patterns.currentList ? Find(*g_patterns.currentList, name) : nullptr;
}

void SetCurrent(std::string_view name, const char* value) {
    if (g_patterns.currentList) Set(*g_patterns.currentList, name, value);
}

const char* GetNextCurrent() {
    return g_patterns.currentList ? GetNextDataBasic(*g_patterns.currentList) : nullptr;
}

const char* EnumerateCurrent(bool restart) {
    NameValueList* list = g_patterns.currentList;
    if (!list) return nullptr;
    size_t& position = g_patterns.enumeratorPosition;
    if (restart) position = 0;
    while (position < list->pairs.size()) {
        const NameValue& pair = list->pairs[position++];
        // Cleared and empty values are skipped; the position stays after the returned pair, so the
        // next call continues from there.
        if (pair.value && *pair.value) return pair.name;
    }
    return nullptr;
}

std::string DocsPath() {
    const char* docs = GetCurrent("DOCS_PATH");
    return docs ? docs : "";
}

// With DOCS_PATH unset this gives "..//".
std::string RelativeDocsFolder() { return "../" + DocsPath() + "/"; }

}  // namespace qm
