// Sign-up and cart switching against the fake hosted-cart web server: request paths and
// query values, "NextServer=" chains, answer texts, and servers that cannot be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "common/caller.h"
#include "net/internet_transfer.h"
#include "net/merchant_signup.h"
#include "quillmart/utility.h"
#include "support/local_server.h"

namespace qm {
namespace {

using test::CannedReply;
using test::FakeWebServer;
using test::ScopedEnv;

// Every expected request target starts with this path and query prefix; the pattern file name and
// the query values follow its trailing "&".
constexpr const char* kBase = "/cgi-bin/patternto.pl?shopcart/qmshops/&";

// Each test starts and ends with cleared caller and network state. The calling program is
// QUILLMART_EDITOR, which is why sign-up targets carry EditProgram=QuillmartEditor unless a test
// sets another code.
class MerchantTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing first keeps an earlier test's caller code, document editor or affiliate out of
        // this test's query strings.
        ResetCaller();
        ResetNet();
        Caller().code = QUILLMART_EDITOR;
    }
    void TearDown() override {
        ResetCaller();
        ResetNet();
    }
    // Points the library at `address` for the rest of the test.
    void UseServer(const std::string& address) {
        // The old ScopedEnv must restore the variable before the new one records its prior value.
        // Otherwise the address restored at the end would be a previous fake server's address, not
        // the value from before the test.
        server_.reset();  // restores the variable before it is set again
        server_ = std::make_unique<ScopedEnv>("QUILLMART_SERVER", address);
    }
    // Each request is rendered as "<port> <target>", where port is the index of the fake server's
    // listening port. For example, "0 /cgi-bin/..." is a request to the first port, the one
    // Address() or Address(0) returns.
    std::vector<std::string> Targets(const FakeWebServer& server) {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests())
            targets.push_back(std::to_string(request.port) + " " + request.target);
        return targets;
    }

    // Two-second connect and transfer limits keep every no-connection case under the four-second
    // bound checked in the last test.
    ScopedEnv connectTimeout_{"QUILLMART_CONNECT_TIMEOUT", "2"};
    ScopedEnv transferTimeout_{"QUILLMART_TRANSFER_TIMEOUT", "2"};
    std::unique_ptr<ScopedEnv> server_;
};

// Only blanks directly after a bar are dropped. "| M100 |" becomes "|M100 |", "|  http" becomes
// "|http", and "| |" becomes "||". The tab in "|\tx" and the blank before a bar stay. The address
// goes into the query unescaped.
TEST_F(MerchantTest, IdentifierQueryAnswersWithoutBlanksAfterBars) {
    FakeWebServer server({{"online-get-ids.pat", "Success| M100 |  http://shop.example/|\tx| |"}});
    UseServer(server.Address());
    EXPECT_EQ(GetQuillmartCartID("merchant@shop.example"), "Success|M100 |http://shop.example/|\tx||");
    EXPECT_EQ(Targets(server), std::vector<std::string>{
        std::string("0 ") + kBase + "online-get-ids.pat&Task=Setup&MerchantEmail=merchant@shop.example"});
}

// Three "NextServer=" replies are followed; pieces after the server name's bar are kept.
TEST_F(MerchantTest, FollowsAChainOfNextServerReplies) {
    FakeWebServer server({{"", "NextServer=127.0.0.1:{port1}", 0},
                          {"", "NextServer=127.0.0.1:{port2}|M1|http://a/|\r\n", 1},
                          {"", "NextServer= 127.0.0.1:{port3} |only-one", 2},
                          {"", "Success|M2|http://b/|", 3}},
                         4);
    UseServer(server.Address(0));
    EXPECT_EQ(GetShoppingCartID("m@shop.example", "QuillmartEditor"), "Success|M1|http://a/|\r\nM2|http://b/|");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].port, i);
        // Every hop sends the same target; only the port changes.
        EXPECT_EQ(requests[i].target, std::string(kBase) + "online-get-ids.pat&Task=Setup&MerchantEmail=m@shop.example");
    }
}

// A chain that never ends stops after ten hops, with the no-connection answers.
TEST_F(MerchantTest, EndlessChainsStopAfterTenHops) {
    // The reply points back to its own port. Eleven requests means the first one plus ten followed
    // hops, and then the call gives up.
    FakeWebServer server({{"", "NextServer=127.0.0.1:{port0}|"}});
    UseServer(server.Address());
    EXPECT_EQ(GetShoppingCartID("m@shop.example", "FrontPage"), "Error|Cannot connect to server|");
    EXPECT_EQ(server.Requests().size(), 11u);
    // A redirect with no trailing bar is followed the same way. Cart information has its own
    // no-connection answer, "Error|Unknown|".
    FakeWebServer infoServer({{"", "NextServer=127.0.0.1:{port0}"}});
    UseServer(infoServer.Address());
    EXPECT_EQ(GetQuillmartCartInfo("M100"), "Error|Unknown|");
    EXPECT_EQ(infoServer.Requests().size(), 11u);
}

// A 5000-character host name is neither rejected nor shortened into something reachable. Both
// calls simply end with their usual no-connection answers.
TEST_F(MerchantTest, ALongNextServerNameIsJustAServerThatCannotBeReached) {
    std::string longName(5000, 'n');
    FakeWebServer server({{"", "NextServer=" + longName + ".example|"}});
    UseServer(server.Address());
    EXPECT_EQ(GetShoppingCartID("m@shop.example", "FrontPage"), "Error|Cannot connect to server|");
    EXPECT_EQ(GetQuillmartCartInfo("M100"), "Error|Unknown|");
}

// Without identifiers the merchant signs up at the last server asked, with the document
// editor's name cut at its "_" and the affiliate code.
TEST_F(MerchantTest, SignsUpAtTheLastServerWhenThereAreNoIdentifiers) {
    // Port 0 redirects to port 1, where the identifier query gets "NoIDs". The sign-up request
    // then also goes to port 1, so three requests are made in all: get-ids on 0, get-ids on 1,
    // signup on 1.
    FakeWebServer server({{"", "NextServer=127.0.0.1:{port1}", 0},
                          {"online-get-ids.pat", "NoIDs", 1},
                          {"online-signup.pat", "Success| NEW1|http://new/|", 1}},
                         2);
    UseServer(server.Address(0));
    // "UltraEdit_10.2" reaches the query as DocEditorName=UltraEdit.
    Net().documentEditor = "UltraEdit_10.2";
    Net().affiliate = "AFF9";
    // The blank in "| NEW1" is dropped here as in the identifier answer.
    EXPECT_EQ(SwitchCart("Quillmart", "m@shop.example", "True", "False"), "Success|NEW1|http://new/|");
    auto targets = Targets(server);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[2], std::string("1 ") + kBase +
                              "online-signup.pat&Task=Setup&MerchantEmail=m@shop.example"
                              "&EditProgram=QuillmartEditor&CartName=Quillmart"
                              "&DocEditorName=UltraEdit&Affiliate=AFF9");
}

// The cases cover null, empty, no "@", no dot after "@", and a dot only before "@". All are
// refused without a request. GetQuillmartCartID's refusal ends with a bar, while SwitchCart's and
// ProgramStart's do not.
TEST_F(MerchantTest, InvalidAddressesAreRefusedBeforeAnyRequest) {
    FakeWebServer server({{"", "Success|M1|"}});
    UseServer(server.Address());
    for (const char* address : {static_cast<const char*>(nullptr), "", "merchant.example",
                                "merchant@example", "merchant.x@example"}) {
        SCOPED_TRACE(address ? address : "(null)");
        EXPECT_EQ(GetQuillmartCartID(address), "Error|Not valid e-mail address|");
        EXPECT_EQ(SwitchCart("PayPal", address, "True", "False"), "Error|Not valid e-mail address");
        EXPECT_EQ(ProgramStart("FrontPage", "/p", "4", "Linux", "Quillmart", address),
                  "Error|Not valid e-mail address");
    }
    EXPECT_TRUE(server.Requests().empty());
    // The shortest accepted form is name, "@", host, a dot, and a suffix.
    EXPECT_TRUE(IsValidEmail("a@b.c"));
}

// Six switches make only two requests. 2Checkout with the first flag "True" signs up, with
// EditProgram taken from the caller code FRONT_PAGE. Quillmart with the second flag "True" asks
// for identifiers. The other cases answer without contacting the server.
TEST_F(MerchantTest, SwitchingCartsRegistersOnlyWhenAsked) {
    FakeWebServer server({{"online-signup.pat", "Success|Registered|"}, {"online-get-ids.pat", "Success|M5|"}});
    UseServer(server.Address());
    Caller().code = FRONT_PAGE;
    struct Case { const char* cart; const char* first; const char* second; const char* answer; };
    const Case cases[] = {
        {"PayPal", "False", "True", "Success|"},  // the second flag counts for the hosted cart only
        {"NOCHEX", nullptr, nullptr, "Success|"},
        {"Quillmart", "False", "False", "Success|"},
        {"Other", "True", "True", "Error|Unknown"},
        {"2Checkout", "True", "False", "Success|Registered|"},
        {"Quillmart", "False", "True", "Success|M5|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwitchCart(c.cart, "m@shop.example", c.first, c.second), c.answer) << c.cart;
    EXPECT_EQ(Targets(server), (std::vector<std::string>{
        std::string("0 ") + kBase + "online-signup.pat&Task=Setup&MerchantEmail=m@shop.example&EditProgram=FrontPage&CartName=2Checkout",
        std::string("0 ") + kBase + "online-get-ids.pat&Task=Setup&MerchantEmail=m@shop.example"}));
    // With no caller code, registering for PayPal cannot name an edit program and is refused
    // before any request. An unknown cart still gets "Error|Unknown". The request count stays at
    // the two from above.
    Caller().code = 0;
    EXPECT_EQ(SwitchCart("PayPal", "m@shop.example", "True", ""), "Error|Edit program not specified|");
    EXPECT_EQ(SwitchCart("Other", "m@shop.example", "True", ""), "Error|Unknown");
    EXPECT_EQ(server.Requests().size(), 2u);
}

// Only the Quillmart and PayPal starts reach the server. A null cart and 2Checkout answer
// "Success" without a request, and an empty program name is refused. The PayPal sign-up uses the
// first argument, InternetExplorer, as EditProgram, not the caller code.
TEST_F(MerchantTest, ProgramStartByCartName) {
    FakeWebServer server({{"online-signup.pat", "Success|PayPal registered|"}, {"online-get-ids.pat", "Success|M5|"}});
    UseServer(server.Address());
    EXPECT_EQ(ProgramStart("FrontPage", "/p", "4", "Linux", nullptr, "m@shop.example"), "Success");
    EXPECT_EQ(ProgramStart("FrontPage", "/p", "4", "Linux", "2Checkout", "m@shop.example"), "Success");
    EXPECT_EQ(ProgramStart("", "/p", "4", "Linux", "Quillmart", "m@shop.example"), "Error|Edit program not specified");
    EXPECT_EQ(ProgramStart("FrontPage", "/p", "4", "Linux", "Quillmart", "m@shop.example"), "Success|M5|");
    EXPECT_EQ(ProgramStart("InternetExplorer", "/p", "4", "Linux", "PayPal", "m@shop.example"),
              "Success|PayPal registered|");
    auto targets = Targets(server);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], std::string("0 ") + kBase + "online-signup.pat&Task=Setup&MerchantEmail=m@shop.example"
                                                      "&EditProgram=InternetExplorer&CartName=PayPal");
}

TEST_F(MerchantTest, CartInformationPassesOnlySuccessAndErrorReplies) {
    // Requests are matched by their ShoppingCartID value. HOP's redirect ends in "\r\n" and is
    // still followed to port 1. An HTML reply that is neither Success nor Error becomes
    // "Error|Unknown|".
    FakeWebServer server({{"ShoppingCartID=HOP", "NextServer=127.0.0.1:{port1}\r\n", 0},
                          {"ShoppingCartID=HOP", "Success|HOP|http://hop/|", 1},
                          {"ShoppingCartID=OK", "Success|OK|http://ok/|dir|"},
                          {"ShoppingCartID=BAD", "Error|No such ID"},
                          {"ShoppingCartID=ODD", "<html>Not found</html>"}},
                         2);
    UseServer(server.Address(0));
    EXPECT_EQ(GetQuillmartCartInfo("OK"), "Success|OK|http://ok/|dir|");
    EXPECT_EQ(GetQuillmartCartInfo("BAD"), "Error|No such ID");
    EXPECT_EQ(GetQuillmartCartInfo("ODD"), "Error|Unknown|");
    EXPECT_EQ(GetQuillmartCartInfo("HOP"), "Success|HOP|http://hop/|");
    EXPECT_EQ(server.Requests()[0].target, std::string(kBase) + "online-get-cart-info.pat&ShoppingCartID=OK");
}

// A server that answers nothing at all: each caller's own text for a missing answer.
TEST_F(MerchantTest, EmptyRepliesGiveTheNotAbleToConnectAnswers) {
    // Each caller wraps the missing-answer text its own way. SwitchCart reports it under
    // "Success|", GetQuillmartCartID under "Error|". ProgramStart gives only "Error|Unknown
    // error". The NOCHEX sign-up gets a shorter text.
    FakeWebServer server({{"online-get-ids.pat", "Nothing"}, {"online-signup.pat", ""}});
    UseServer(server.Address());
    const std::string notAble = "Not able to connect to Quillmart server.  This is required to obtain a Quillmart Shopping Cart ID.|";
    EXPECT_EQ(SwitchCart("Quillmart", "m@shop.example", "True", ""), "Success|" + notAble);
    EXPECT_EQ(GetQuillmartCartID("m@shop.example"), "Error|" + notAble);
    EXPECT_EQ(ProgramStart("FrontPage", "/p", "4", "Linux", "Quillmart", "m@shop.example"), "Error|Unknown error");
    EXPECT_EQ(SwitchCart("NOCHEX", "m@shop.example", "True", ""), "Success|Not able to connect to Quillmart server.|");
}

// Servers that refuse, stall, break off or flood: every operation ends in time with its
// answer for a service that cannot be reached.
TEST_F(MerchantTest, UnreachableServersGiveTheNoConnectionAnswers) {
    // "refused" uses a port with nothing listening. The other modes start a local server that
    // stalls, closes, or sends an oversized reply.
    for (const char* mode : {"refused", "silent", "close", "huge"}) {
        SCOPED_TRACE(mode);
        std::unique_ptr<test::LocalServer> fault;
        std::string address = "127.0.0.1:" + std::to_string(test::ClosedPort());
        if (std::string(mode) != "refused") {
            fault = std::make_unique<test::LocalServer>(std::vector<std::string>{mode});
            address = fault->Address();
        }
        UseServer(address);
        struct Case { std::function<std::string()> call; const char* answer; };
        // Switching to PayPal still reports Success, carrying the connection text, while the
        // hosted-cart calls report errors.
        const Case cases[] = {
            {[] { return GetShoppingCartID("m@shop.example", "FrontPage"); }, "Error|Cannot connect to server|"},
            {[] { return GetQuillmartCartID("m@shop.example"); }, "Error|Cannot connect to server|"},
            {[] { return SwitchCart("Quillmart", "m@shop.example", "True", ""); }, "Error|Cannot connect to server|"},
            {[] { return SwitchCart("PayPal", "m@shop.example", "True", ""); }, "Success|Not able to connect to Quillmart server.|"},
            {[] { return ProgramStart("FrontPage", "/p", "4", "L", "PayPal", "m@shop.example"); }, "Error|Unknown error"},
            {[] { return GetQuillmartCartInfo("M100"); }, "Error|Unknown|"},
        };
        for (const Case& c : cases) {
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(c.call(), c.answer);
            // Each call must end within four seconds, twice either two-second limit the fixture
            // sets.
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
        }
    }
}

}  // namespace
}  // namespace qm
