// The page check (BstrCheckData's engine) and the page conversion (BstrConvertToHypertext's)
// on generated pages of 1 MB, 10 MB and 100 MB with one button per 2 KB (hosted-cart links and
// forms, PayPal links, old cart blocks), beside two references on the same pages: a memchr pass
// for '<' (the floor) and gumbo's full HTML parse.
//
// "check_convert_bench --once check|convert SIZE_MB" runs the operation once and exits, for
// callgrind's instruction counts; "check_convert_bench --gumbo-files FILE..." parses files with
// gumbo in one process, to compare with "quillmart check" over the same files.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <random>
#include <string>

#include "common/caller.h"
#include "engine/model/button_state.h"
#include "engine/page/page_check.h"
#include "engine/read/exchange_record.h"
#include "engine/page/page_convert.h"
#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace {

// The settings string passed to both the check and the conversion; its merchant ID and site
// directory (M42, shop) match the ones written into the generated buttons.
constexpr const char* kSettings = "M42|http://www.quillmart.com/|shop|$|1|Shop|ReviewCheckout|Fixed";
// A folder that does not exist, so the conversion's backup is skipped and no disk is timed.
constexpr const char* kPageFile = "/nonexistent-quillmart-bench/page.html";

// Installed as the message box hook in Prepare and main, so any question the engine asks is
// answered at once and no run waits for a person: IDYES when the style's low four bits select a
// yes/no or yes/no/cancel set, IDOK for every other set. Parent, title and text are ignored.
int AnswerAtOnce(void*, uint32_t, const char*, const char*, uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

// One button whose ID comes from `n`, so every button on a page gets its own ID; `rng() % 4` picks
// a hosted-cart link (0), a hosted-cart form (1), a PayPal link (2) or an old cart block with its
// own start and input tags (3).
std::string Button(std::mt19937& rng, int n, bool payPal) {
    std::string id = "ITEM-" + std::to_string(n);
    unsigned kind = rng() % 4;
    // Without PayPal, kind 2 turns into a link, so about half the buttons are links, a quarter
    // forms and a quarter old blocks.
    if (!payPal && kind == 2) kind = 0;
    switch (kind) {
        case 0:
            return "<A HREF=\"http://www.quillmart.com/cgi-bin/shopping.pl?SiteDirectory=shop&MerchantID=M42"
                   "&BuyMethod=AddAndCheckout&itemID=" + id + "&itemDescription=Blue%20mug&itemTaxable=1"
                   "&itemPrice=9.95&itemQty=1&Generator=FrontPage\"><IMG SRC=\"mug.gif\" WIDTH=80 HEIGHT=60></A>\r\n";
        case 1:
            return "<FORM METHOD=POST ACTION=\"http://www.quillmart.com/cgi-bin/shopping.pl\"\r\n"
                   "   ENCTYPE=\"x-www-form-encoded\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"MerchantID\"          VALUE=\"M42\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"BuyMethod\"           VALUE=\"AddAndCheckout\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"" + id + "\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"itemPrice\"           VALUE=\"4.50\">\r\n"
                   "<INPUT TYPE=IMAGE SRC=\"buy.gif\" WIDTH=80 HEIGHT=20  BORDER=0>\r\n</FORM>\r\n";
        case 2:
            return "<a href=\"https://www.paypal.com/xclick/cmd=_cart&business=sales@shop.example&item_number=" + id +
                   "&item_name=Pen&amount=2.00&add=1\"><img src=\"pp.gif\"></a>\r\n";
        default:
            return "<QuillmartShopCart," + id + ",Ruler>\r\n<FORM METHOD=POST ACTION=\"http://www.quillmart.com/"
                   "cgi-bin/revieworder103.exe\"\r\n   ENCTYPE=\"x-www-form-encoded\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"SiteDirectory\"       VALUE=\"shop\">\r\n"
                   "<INPUT TYPE=HIDDEN NAME=\"itemID\"              VALUE=\"" + id + "\">\r\n"
                   "<INPUT TYPE=IMAGE SRC=\"ruler.gif\" WIDTH=80 HEIGHT=60 BORDER=0>\r\n</QuillmartShopCart>\r\n"
                   "  Ruler\r\n<QuillmartInput>\r\n</FORM>\r\n</QuillmartInput>\r\n";
    }
}

// A shop page of about `size` bytes: paragraphs, tables and links between buttons, one button
// per 2 KB. Without PayPal links the check walks every link (another cart's code would end it
// early with its conversion question).
std::string GeneratePage(size_t size, bool payPal) {
    // A fixed seed, so the same size and PayPal choice always give the same page and runs can be
    // compared.
    std::mt19937 rng(42);
    std::string page = "<html><head><title>Shop</title></head><body>\r\n";
    // The extra 4096 bytes cover the last round's overshoot past `size` and the closing tags, so
    // appending never reallocates.
    page.reserve(size + 4096);
    int n = 0;
    // Each round writes one button and then filler until it is within 200 bytes of 2 KB past the
    // round's start. For example, a round starting at byte 47 sets `next` to 2095 and adds filler
    // until the page reaches at least 1895 bytes. A 1 MB page therefore holds about 512 buttons.
    while (page.size() < size) {
        size_t next = page.size() + 2048;
        page += Button(rng, n++, payPal);
        // The 200-byte margin and the short filler pieces keep each round close to 2 KB. The last
        // piece may still end a little past `next`.
        while (page.size() + 200 < next) {
            switch (rng() % 4) {
                case 0: page += "<p>Hand-made goods from the hills &amp; valleys, shipped within <b>two</b> days.</p>\r\n"; break;
                case 1: page += "<table><tr><td class=\"x\">Size</td><td>12 x 8 cm</td></tr></table>\r\n"; break;
                case 2: page += "<a href=\"about.html\">About</a> | <a href=\"contact.html\">Contact us</a><br>\r\n"; break;
                // The div ID carries the button count, so the filler is not the same line
                // repeated.
                default: page += "<!-- layout --><div id=\"c" + std::to_string(n) + "\"><img src=\"spacer.gif\" alt=\"\"></div>\r\n";
            }
        }
    }
    // The closing tags come after the loop, so the page ends a little past `size`.
    page += "</body></html>\r\n";
    return page;
}

// Generates each (size, PayPal) page once per process and keeps it in a static map for every
// benchmark and repetition. The returned reference stays valid because map entries do not move
// when others are inserted. `megabytes << 20` converts to bytes, so 1 becomes 1 048 576.
const std::string& Page(int megabytes, bool payPal = true) {
    static std::map<std::pair<int, bool>, std::string> pages;
    auto key = std::make_pair(megabytes, payPal);
    auto found = pages.find(key);
    if (found == pages.end()) found = pages.emplace(key, GeneratePage(size_t(megabytes) << 20, payPal)).first;
    return found->second;
}

// Must run before any check or conversion: it hooks the message boxes and resets the caller record
// before naming it.
void Prepare() {
    QmSetMessageBoxHook(&AnswerAtOnce, nullptr);
    qm::ResetCaller();
    qm::Caller().name = "QuillmartEditor";
}

// The string result is returned so the benchmark can keep the call from being optimised away.
std::string RunCheck(const std::string& page) {
    qm::ResetChecks();  // no remembered check: every run reads the page
    return qm::CheckData(page, kPageFile, kSettings, nullptr);
}

// Clears the button, exchange and pattern state before every run, so each conversion starts from
// the same empty state and nothing earlier runs built up is reused.
std::string RunConvert(const std::string& page) {
    qm::ResetButtons();
    // The page variables point into the pattern pool: they go first, then the pool.
    qm::ResetExchanges();
    qm::ResetPatterns();
    return qm::ConvertToHypertext(page, kPageFile, kSettings);
}

void BM_CheckData(benchmark::State& state) {
    Prepare();
    // The check uses the pages without PayPal links (the `false` key in Page's cache), so it walks
    // every link instead of stopping early.
    const std::string& page = Page(static_cast<int>(state.range(0)), false);
    for (auto _ : state) benchmark::DoNotOptimize(RunCheck(page));
    // Bytes processed are the input size times iterations, so the report gives input throughput.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

void BM_ConvertToHypertext(benchmark::State& state) {
    Prepare();
    // The conversion uses the default pages that do have PayPal links.
    const std::string& page = Page(static_cast<int>(state.range(0)));
    size_t out = 0;
    for (auto _ : state) {
        std::string converted = RunConvert(page);
        out = converted.size();
        benchmark::DoNotOptimize(converted.data());
    }
    // Size of the last conversion's output, in units of 2^20 bytes.
    state.counters["output_MB"] = double(out) / double(1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

// The floor: it counts every '<' with memchr and resumes one byte past each hit. Any scanner must
// at least read every byte.
void BM_Memchr(benchmark::State& state) {
    const std::string& page = Page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        size_t count = 0;
        const char* pos = page.data();
        const char* end = pos + page.size();
        // The loop ends when memchr returns null. At the very end the remaining length is zero,
        // which memchr accepts.
        while ((pos = static_cast<const char*>(std::memchr(pos, '<', size_t(end - pos))))) {
            ++count;
            ++pos;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

// Both the parse and freeing its tree are inside the timed loop.
void BM_Gumbo(benchmark::State& state) {
    const std::string& page = Page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

BENCHMARK(BM_Memchr)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckData)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToHypertext)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
// Gumbo is held to one iteration per size, so the 100 MB parse runs only once.
BENCHMARK(BM_Gumbo)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // "--once check|convert SIZE_MB". Any word other than "convert" runs the check, and each mode
    // uses the same PayPal choice as its benchmark. A SIZE_MB that atoi reads as 0 gives a page
    // holding only the head and closing tags.
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        Prepare();
        const bool convert = std::strcmp(argv[2], "convert") == 0;
        const std::string& page = Page(std::atoi(argv[3]), convert);
        std::string result = convert ? RunConvert(page) : RunCheck(page);
        // Prints the sizes and at most the first 80 characters of the result.
        std::printf("%zu bytes in, %zu bytes out: %.80s\n", page.size(), result.size(), result.c_str());
        return 0;
    }
    // Reads each file whole in binary mode, parses it with gumbo and adds up its bytes and the
    // nodes directly under its document node.
    if (argc >= 2 && std::strcmp(argv[1], "--gumbo-files") == 0) {
        size_t bytes = 0, nodes = 0;
        for (int i = 2; i < argc; ++i) {
            std::ifstream file(argv[i], std::ios::binary);
            std::ostringstream content;
            content << file.rdbuf();
            std::string text = content.str();
            GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.data(), text.size());
            nodes += output->document->v.document.children.length;
            gumbo_destroy_output(&kGumboDefaultOptions, output);
            bytes += text.size();
        }
        std::printf("%d files, %zu bytes parsed (%zu top nodes)\n", argc - 2, bytes, nodes);
        return 0;
    }
    // Every other command line goes to Google Benchmark, and unrecognised arguments end the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
