// Page clean-up + scan against two references on the same pages: a memchr pass for '<' (the
// floor: no scanner can touch fewer bytes) and gumbo's full HTML parse.
//
// Pages: generated ones of 100 KB, 1 MB, 10 MB and 100 MB, and the large pages of
// ../shared/corpus/messy when they are there (QM_SHARED_DIR overrides the folder).
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/page_generator.h"
#include "engine/scan/cleanup.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace {

struct Page {
    std::string name;
    std::string text;
};

int AnswerAtOnce(void*, uint32_t, const char*, const char*, uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

// The timed work: what a caller does with a page the user has just selected in.
void CleanUpAndScan(std::string& page, int& nImages) {
    bool imageInsideLink = false;
    qm::CleanUpHtmlCode(page, {}, imageInsideLink);
    qm::NameValueList variables;
    WebSite site{};
    int nSelected = 0;
    benchmark::DoNotOptimize(qm::GetShoppingImages(variables, page, site, nSelected, nImages));
    qm::ResetPatterns();  // "<!!SpecialSet:" copies would pile up over the iterations
}

// The clean-up changes its page in place, so each iteration starts from a fresh copy made
// while the clock is stopped; assign() reuses the copy's storage, so no allocation is timed.
void BM_CleanupScan(benchmark::State& state, const Page* page) {
    std::string work;
    work.reserve(page->text.size());
    int nImages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work.assign(page->text);
        state.ResumeTiming();
        CleanUpAndScan(work, nImages);
        benchmark::ClobberMemory();
    }
    if (qm::Scans().outOfMemory) state.SkipWithError("the tag store filled: the scan stopped early");
    state.counters["records"] = nImages;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page->text.size()));
}

// The two halves of the timed work on their own, to show where the time goes. The scan alone
// reads the page as the clean-up left it (the generated pages need no change).
void BM_Cleanup(benchmark::State& state, const Page* page) {
    std::string work;
    work.reserve(page->text.size());
    for (auto _ : state) {
        state.PauseTiming();
        work.assign(page->text);
        state.ResumeTiming();
        bool imageInsideLink = false;
        qm::CleanUpHtmlCode(work, {}, imageInsideLink);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page->text.size()));
}

void BM_Scan(benchmark::State& state, const Page* page) {
    std::string work = page->text;
    bool imageInsideLink = false;
    qm::CleanUpHtmlCode(work, {}, imageInsideLink);
    for (auto _ : state) {
        qm::NameValueList variables;
        WebSite site{};
        int nSelected = 0, nImages = 0;
        benchmark::DoNotOptimize(qm::GetShoppingImages(variables, work, site, nSelected, nImages));
        qm::ResetPatterns();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page->text.size()));
}

// The per-iteration copy alone, to show what the clean-up benchmark keeps out of its clock.
void BM_Copy(benchmark::State& state, const Page* page) {
    std::string work;
    work.reserve(page->text.size());
    for (auto _ : state) {
        work.assign(page->text);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page->text.size()));
}

void BM_Memchr(benchmark::State& state, const Page* page) {
    const char* data = page->text.data();
    const size_t size = page->text.size();
    size_t tags = 0;
    for (auto _ : state) {
        tags = 0;
        for (const char* at = data; (at = static_cast<const char*>(
                                         std::memchr(at, '<', size - static_cast<size_t>(at - data))));
             ++at)
            ++tags;
        benchmark::DoNotOptimize(tags);
    }
    state.counters["tags"] = static_cast<double>(tags);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_Gumbo(benchmark::State& state, const Page* page) {
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page->text.data(),
                                                       page->text.size());
        benchmark::DoNotOptimize(output->root);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page->text.size()));
}

std::string SharedDir() {
    if (const char* dir = std::getenv("QM_SHARED_DIR")) return dir;
    return QM_SHARED_DIR;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

std::vector<std::unique_ptr<Page>> Pages() {
    std::vector<std::unique_ptr<Page>> pages;
    struct Size { const char* name; size_t bytes; };
    for (Size size : {Size{"gen-100KB", 100u << 10}, Size{"gen-1MB", 1u << 20},
                      Size{"gen-10MB", 10u << 20}, Size{"gen-100MB", 100u << 20}})
        pages.push_back(std::make_unique<Page>(Page{size.name, qm::bench::GeneratePage(size.bytes)}));
    // The messy corpus pages of more than 250 KB.
    for (const char* file : {"readability-archive-of-our-own.html", "readability-folha.html",
                             "readability-qq.html", "readability-pixnet.html",
                             "readability-msn.html", "readability-breitbart.html",
                             "readability-wikipedia-2.html", "readability-guardian-1.html",
                             "readability-yahoo-2.html"}) {
        auto page = std::make_unique<Page>();
        if (!ReadFile(SharedDir() + "/corpus/messy/" + file, page->text)) {
            std::fprintf(stderr, "page_scan_bench: %s not found, skipped\n", file);
            continue;
        }
        page->name = std::string("messy/") + file;
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    QmSetMessageBoxHook(&AnswerAtOnce, nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::unique_ptr<Page>> pages = Pages();
    for (const auto& page : pages) {
        const Page* p = page.get();
        benchmark::RegisterBenchmark(("CleanupScan/" + p->name).c_str(), BM_CleanupScan, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(("Cleanup/" + p->name).c_str(), BM_Cleanup, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(("Scan/" + p->name).c_str(), BM_Scan, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(("Memchr/" + p->name).c_str(), BM_Memchr, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(("Gumbo/" + p->name).c_str(), BM_Gumbo, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(("Copy/" + p->name).c_str(), BM_Copy, p)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
