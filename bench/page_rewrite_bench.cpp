// The page rewrite (AddShopping "AddToOrder") against two references on the same pages: a
// memchr pass for '<' (the floor) and gumbo's full HTML parse. Pages of 1, 10 and 100 MB hold
// 200, 2000 and 20 000 cart blocks in the page-level format, and one selected picture.
//
// `page_rewrite_bench --once MB` runs one rewrite of a generated page of MB megabytes and
// exits, for callgrind's instruction count.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/write/page_rewrite.h"
#include "engine/model/records.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace {

// A decimal megabyte, so 1 MB over 5000 bytes per block gives the 200 blocks per megabyte.
constexpr size_t kMegabyte = 1000000;
constexpr size_t kBytesPerBlock = 5000;  // 200 blocks per megabyte

// The message box hook installed at the start of main. Questions with a yes/no or yes/no/cancel
// button set get IDYES, all others IDOK, so a rewrite never waits for an answer.
int AnswerAtOnce(void*, uint32_t, const char*, const char*, uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

// One cart block in the page-level format with ID "ITEM-n". Its picture number `n % 50` cycles
// through 50 file names. A commented-out picture comes before the form, and the FORM closes inside
// the input tags after the block's end tag.
std::string Block(size_t n) {
    std::string id = "ITEM-" + std::to_string(n);
    return "    <TD><QuillmartShopCart," + id + ",Blue kite " + std::to_string(n) + ">\r\n"
           "    <!-- <IMG SRC=\"images/kite" + std::to_string(n % 50) + ".gif\" WIDTH=60 HEIGHT=40> -->\r\n"
           "        <FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/revieworder103.exe\"\r\n"
           "           ENCTYPE=\"x-www-form-encoded\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop1\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"M100\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"AffiliateCode\"       VALUE=\"FrontPage\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"" + id + "\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"itemDescription\"     VALUE=\"Blue &quot;delta&quot; kite\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"itemTaxable\"         VALUE=\"1\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"12.50\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"itemQty\"             VALUE=\"1\">\r\n"
           "        <INPUT TYPE=HIDDEN NAME=\"Action\"              VALUE=\"AddAndSwitch\">\r\n"
           "        <INPUT TYPE=IMAGE  SRC=\"images/kite" + std::to_string(n % 50) + ".gif\" WIDTH=60 HEIGHT=40>\r\n"
           "    </QuillmartShopCart>\r\n"
           "    Blue kite\r\n    <QuillmartInput>\r\n    </FORM>\r\n    </QuillmartInput>\r\n    </TD>\r\n";
}

// Text, links and tables around the blocks, up to `size` bytes per block.
void Filler(std::string& page, size_t upTo, size_t n) {
    // Adds whole lines until the page reaches `upTo`, so it can pass it by up to one line. `n`
    // only changes the link's file name.
    while (page.size() < upTo) {
        page += "    <TD><P class=\"text\">Kites &amp; more: <A HREF=\"kites" + std::to_string(n) +
                ".html\">delta kites</A>, box kites and <B>stunt</B> kites for every wind.</P></TD>\r\n";
    }
}

// A page of about `megabytes` MB with 200 blocks per MB and one selected picture after the
// 100th block.
std::string GeneratePage(size_t megabytes) {
    // 1, 10 and 100 MB give 200, 2000 and 20 000 blocks.
    const size_t size = megabytes * kMegabyte;
    const size_t blocks = size / kBytesPerBlock;
    std::string page;
    page.reserve(size + kBytesPerBlock);
    page += "<HTML>\r\n<HEAD><TITLE>Kites</TITLE></HEAD>\r\n<BODY>\r\n<TABLE>\r\n";
    // Each row holds the block and filler up to `(n + 1) * 5000 - 20` bytes, which leaves room for
    // the row's closing tag. Row 0, for example, fills to 4980 bytes, so the rows keep to about
    // 5000 bytes each.
    for (size_t n = 0; n < blocks; ++n) {
        page += "  <TR>\r\n";
        if (n == 100)  // within the 500 records a scan keeps
            page += "    <TD><QM-SELECTED><IMG SRC=\"images/new.gif\" WIDTH=60 HEIGHT=40></QM-SELECTED> New kite</TD>\r\n";
        page += Block(n);
        Filler(page, (n + 1) * kBytesPerBlock - 20, n);
        page += "  </TR>\r\n";
    }
    page += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    return page;
}

// The site record matches the blocks' processing URL, site directory (shop1) and merchant (M100),
// with empty settings and an empty cart ID for other carts.
WebSite Site() {
    WebSite site{};
    site.pProcessingURL = "http://www.quillmart.com/";
    site.pSiteDirectory = "shop1";
    site.pMerchantID = "M100";
    site.pSiteSettings = "";
    site.pNonQuillmartCartID = "";
    return site;
}

// InitImage sets the defaults first, then the new item's ID, description, price and add-to-order
// method are filled in. All of them point to string literals, which stay valid for the whole run.
Image Values() {
    Image values{};
    qm::InitImage(values);
    values.pID = "NEW-1";
    values.pDescription = "New kite";
    values.pPrice = "9.99";
    values.pAddToOrderMethod = "StayPut";
    return values;
}

// One "AddToOrder" rewrite of the whole page. It returns the output size, or 0 when AddShopping
// gives no result.
size_t Rewrite(const std::string& page) {
    std::optional<std::string> out = qm::AddShopping("AddToOrder", page.c_str(), "kites.html", Site(), Values());
    // Pattern state is reset after every rewrite, so each iteration starts from the same state.
    qm::ResetPatterns();
    return out ? out->size() : 0;
}

// The page comes from the pointer given at registration. The last output size is reported as
// out_bytes, and throughput counts input bytes.
void BM_Rewrite(benchmark::State& state, const std::string* page) {
    size_t size = 0;
    for (auto _ : state) benchmark::DoNotOptimize(size = Rewrite(*page));
    state.counters["out_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page->size()));
}

// The floor: it counts every '<' with memchr and resumes one byte past each hit, until no '<' is
// left.
void BM_Memchr(benchmark::State& state, const std::string* page) {
    const char* data = page->data();
    const size_t size = page->size();
    size_t tags = 0;
    for (auto _ : state) {
        tags = 0;
        for (const char* at = data;
             (at = static_cast<const char*>(std::memchr(at, '<', size - static_cast<size_t>(at - data)))); ++at)
            ++tags;
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// Each iteration parses the whole page and frees the tree, both inside the timed loop. Unlike the
// check/convert bench, Google Benchmark chooses the iteration count.
void BM_Gumbo(benchmark::State& state, const std::string* page) {
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page->data(), page->size());
        benchmark::DoNotOptimize(output->root);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page->size()));
}

}  // namespace

// The hook goes in first, so both the --once run and the benchmarks answer questions at once.
int main(int argc, char** argv) {
    QmSetMessageBoxHook(&AnswerAtOnce, nullptr);
    // "--once MB". A size that strtoul reads as 0 gives a page of only the head and closing tags,
    // with no blocks.
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        std::string page = GeneratePage(std::strtoul(argv[2], nullptr, 10));
        std::printf("%zu bytes in, %zu bytes out\n", page.size(), Rewrite(page));
        return 0;
    }
    // Each page is owned by a unique_ptr, so the pointers handed to RegisterBenchmark stay valid
    // as the vector grows. The vector lives until the benchmarks have run.
    std::vector<std::unique_ptr<std::string>> pages;
    for (size_t megabytes : {1, 10, 100}) {
        pages.push_back(std::make_unique<std::string>(GeneratePage(megabytes)));
        const std::string* page = pages.back().get();
        // For example "10MB/2000blocks". `megabytes * 200` agrees with the block count
        // GeneratePage derives.
        std::string label = std::to_string(megabytes) + "MB/" + std::to_string(megabytes * 200) + "blocks";
        benchmark::RegisterBenchmark(("Rewrite/" + label).c_str(), BM_Rewrite, page)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Memchr/" + label).c_str(), BM_Memchr, page)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Gumbo/" + label).c_str(), BM_Gumbo, page)->Unit(benchmark::kMillisecond);
    }
    // Runs after registration, so the filters given on the command line also match the pages
    // registered above. Unrecognised arguments are not reported here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
