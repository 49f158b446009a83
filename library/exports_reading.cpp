// Exports that read buttons back, import foreign forms and check pages.
#include <cstring>
#include <string>

#include "engine/read/exchange_record.h"
#include "engine/read/form_import.h"
#include "engine/page/page_check.h"
#include "engine/page/page_convert.h"
#include "library/export_guard.h"
#include "quillmart/utility.h"

namespace {

// Turns a null pointer into an empty view, so the readers below never receive null page text.
std::string_view Text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// The caller's special-commands buffer: its size from the leading digits of `sizeText`, its
// contents read into `text` and written back (cut to the size) by Store.
struct CallerBuffer {
    // When the buffer is null or the size comes out as 0, text stays empty and the buffer is never
    // touched. Otherwise at most size−1 bytes are read, so a buffer without a terminator inside
    // its stated size is cut there. For example, size 8 over "ABCDEFGHIJ" reads "ABCDEFG".
    CallerBuffer(char* buffer, const char* sizeText) : buffer_(buffer) {
        size_ = static_cast<size_t>(qm::LeadingNumber(sizeText));
        if (buffer_ && size_ > 0) text = std::string(buffer_, strnlen(buffer_, size_ - 1));
    }
    // An empty SpecialCommandsBuffer tells the reader there is no caller buffer. Otherwise the
    // reader edits text in place, within the limit size_.
    qm::SpecialCommandsBuffer Use() { return buffer_ && size_ > 0 ? qm::SpecialCommandsBuffer{&text, size_} : qm::SpecialCommandsBuffer{}; }
    // Copies back at most size−1 bytes and always terminates: size 4 with text "abcdef" leaves
    // "abc" plus a terminator.
    void Store() const {
        if (!buffer_ || size_ == 0) return;
        size_t length = std::min(text.size(), size_ - 1);
        std::memcpy(buffer_, text.data(), length);
        buffer_[length] = '\0';
    }
    std::string text;

private:
    char* buffer_;
    size_t size_ = 0;
};

}  // namespace

extern "C" QM_EXPORT BSTR BstrGetShoppingData(const char* lpHtmlData, const char* pHtmlFilename) {
    return qm::GuardedBstr("BstrGetShoppingData", [&] {
        return qm::GetShoppingData(Text(lpHtmlData), pHtmlFilename);
    });
}

extern "C" QM_EXPORT BSTR BstrGetHypertextData(const char* lpHtmlData, const char* /*pHtmlFilename*/,
                                               char* pSpecialCommands, const char* pSpecialCommandsSize,
                                               const char* lpAction) {
    return qm::GuardedBstr("BstrGetHypertextData", [&] {
        // The buffer is read here, edited through Use, and written back by Store only after the
        // record is complete. If the reader throws, the caller's buffer keeps its old contents.
        CallerBuffer special(pSpecialCommands, pSpecialCommandsSize);
        // An empty default text is passed on as null rather than as an empty string.
        std::string defaults = qm::DefaultSpecialCommandsText();
        std::string record = qm::GetHypertextRecord(Text(lpHtmlData), special.Use(), lpAction,
                                                    defaults.empty() ? nullptr : defaults.c_str());
        special.Store();
        return record;
    });
}

extern "C" QM_EXPORT BSTR BstrDetermineButtonType(const char* lpHtmlData, const char* /*pUnused*/,
                                                  const char* pCurrentInput) {
    return qm::GuardedBstr("BstrDetermineButtonType", [&] {
        return qm::DetermineButtonType(Text(lpHtmlData), pCurrentInput);
    });
}

extern "C" QM_EXPORT BSTR BstrConvertFormData(const char* lpHtmlData, const char* /*pHtmlFilename*/,
                                              char* pSpecialCommands, const char* pSpecialCommandsSize,
                                              const char* lpAction, const char* pTagMapping) {
    return qm::GuardedBstr("BstrConvertFormData", [&] {
        // Same read–edit–store sequence as BstrGetHypertextData, but without default special
        // commands; the tag mapping goes to ConvertFormRecord as a view.
        CallerBuffer special(pSpecialCommands, pSpecialCommandsSize);
        std::string record = qm::ConvertFormRecord(Text(lpHtmlData), special.Use(), lpAction, Text(pTagMapping));
        special.Store();
        return record;
    });
}

extern "C" QM_EXPORT BSTR BstrLearnCustomTags(const char* lpHtmlData, const char* pItemValues) {
    return qm::GuardedBstr("BstrLearnCustomTags", [&] {
        // When LearnCustomTags yields nothing, the reply is an empty BSTR rather than an error
        // text.
        return qm::LearnCustomTags(Text(lpHtmlData), pItemValues).value_or(std::string());
    });
}

extern "C" QM_EXPORT BSTR BstrCheckData(const char* lpHtmlData, const char* pHtmlFilename,
                                        const char* /*lpAction*/, const char* pSiteSettings,
                                        const char* lpButtonData) {
    return qm::GuardedBstr("BstrCheckData", [&] {
        // lpAction is accepted but not passed on; only the page, file name, site settings and
        // button data reach CheckData.
        return qm::CheckData(Text(lpHtmlData), pHtmlFilename, pSiteSettings, lpButtonData);
    });
}

extern "C" QM_EXPORT BSTR BstrConvertToHypertext(const char* lpHtmlData, const char* pHtmlFilename,
                                                 const char* /*lpAction*/, const char* pSiteSettings) {
    return qm::GuardedBstr("BstrConvertToHypertext", [&] {
        return qm::ConvertToHypertext(Text(lpHtmlData), pHtmlFilename, pSiteSettings);
    });
}

extern "C" QM_EXPORT BSTR BstrCleanUpData(const char* lpHtmlData, const char* pHtmlFilename) {
    return qm::GuardedBstr("BstrCleanUpData", [&] {
        return qm::CleanUpData(Text(lpHtmlData), pHtmlFilename);
    });
}
