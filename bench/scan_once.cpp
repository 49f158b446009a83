// One clean-up + scan of a generated page, for instruction counts (callgrind) and memory.
//
//   scan_once BYTES [--generate-only] [--seed N] [--selection plain|link|cart|form]
// Generates a page of BYTES bytes and, unless --generate-only, cleans it up and scans it once.
// --selection says where the selected picture stands (default plain: the clean-up changes
// nothing; link, cart and form make it edit the page).
// Prints the page size, the records found and the peak heap memory the clean-up and scan used
// beyond the page (counted by this program's operator new and delete).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "bench/page_generator.h"
#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace {

// Live and peak bytes handed out by operator new (usable sizes, as the heap sees them).
struct HeapCount {
    size_t live = 0;
    size_t peak = 0;
};
HeapCount g_heap;

void* Allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_heap.live += malloc_usable_size(p);
    if (g_heap.live > g_heap.peak) g_heap.peak = g_heap.live;
    return p;
}

void Release(void* p) {
    if (!p) return;
    g_heap.live -= malloc_usable_size(p);
    std::free(p);
}

int AnswerAtOnce(void*, uint32_t, const char*, const char*, uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan_once BYTES [--generate-only] [--seed N] "
                             "[--selection plain|link|cart|form]\n");
        return 2;
    }
    size_t bytes = std::strtoull(argv[1], nullptr, 10);
    bool generateOnly = false;
    uint64_t seed = 1;
    using qm::bench::SelectionPlace;
    SelectionPlace selection = SelectionPlace::kPlainPicture;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--generate-only") {
            generateOnly = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--selection" && i + 1 < argc) {
            std::string_view place = argv[++i];
            selection = place == "link" ? SelectionPlace::kPictureInLink
                      : place == "cart" ? SelectionPlace::kPictureInCartBlock
                      : place == "form" ? SelectionPlace::kPictureInForm
                                        : SelectionPlace::kPlainPicture;
        } else {
            std::fprintf(stderr, "scan_once: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    QmSetMessageBoxHook(&AnswerAtOnce, nullptr);
    std::string page = qm::bench::GeneratePage(bytes, seed, selection);
    std::printf("page %zu bytes\n", page.size());
    if (generateOnly) return 0;

    const size_t before = g_heap.live;
    g_heap.peak = before;
    bool imageInsideLink = false;
    qm::CleanUpHtmlCode(page, {}, imageInsideLink);
    qm::NameValueList variables;
    WebSite site{};
    int nSelected = 0, nImages = 0;
    qm::GetShoppingImages(variables, page, site, nSelected, nImages);
    const size_t extra = g_heap.peak - before;
    std::printf("records %d, selected %d, tag store full %s, picture kept in link %s\n", nImages,
                nSelected, qm::Scans().outOfMemory ? "yes" : "no", imageInsideLink ? "yes" : "no");
    std::printf("peak heap beyond the page %zu bytes (%.3f of the page)\n", extra,
                static_cast<double>(extra) / static_cast<double>(page.size()));
    return 0;
}
