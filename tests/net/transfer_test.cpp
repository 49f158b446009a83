// The transfer layer against local servers: request shapes, FTP uploads, refused uploads and
// servers that stall, break off, flood or refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "net/internet_transfer.h"
#include "support/local_server.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using test::CannedReply;
using test::FakeWebServer;
using test::LocalServer;
using test::ScopedEnv;

constexpr const char* kUser = "ftp-qmshops-support";
constexpr const char* kPassword = "helpdsk";

// Fixture shared by the HTTP and FTP tests. The two ScopedEnv members are built before each test
// body runs, so every transfer sees a 2-second connect limit and a 3-second transfer limit.
// TearDown calls ResetNet after each test so that what it clears does not carry into the next one.
class TransferTest : public ::testing::Test {
protected:
    void TearDown() override { ResetNet(); }
    // Short time-outs so that every fault ends quickly.
    ScopedEnv connectTimeout_{"QUILLMART_CONNECT_TIMEOUT", "2"};
    ScopedEnv transferTimeout_{"QUILLMART_TRANSFER_TIMEOUT", "3"};
};

// One fake server answers all three requests, so the recorded requests show each call's exact
// shape.
TEST_F(TransferTest, HttpSendsGetWithTheAgentAndTheBodyAsData) {
    // Each entry pairs a request target with its canned reply. "empty.pat" answers with zero
    // bytes, and the entry with the empty name is what answers the other targets, as the check on
    // plain shows.
    FakeWebServer server({{"empty.pat", ""}, {"", "Success|M100|"}});
    // The space in the query must reach the server as %20, while '?', '&' and '=' pass through
    // unchanged, as the target check on requests[0] shows.
    auto plain = HttpDataToFromWeb(server.Address(), "cgi-bin/patternto.pl?a&b=c d", "");
    // A non-empty third argument is sent as the body of a GET request, not as a POST.
    auto withBody = HttpDataToFromWeb(server.Address(), "cgi-bin/x.pl?q", "name=value&x=1");
    auto empty = HttpDataToFromWeb(server.Address(), "empty.pat", "");
    ASSERT_TRUE(plain && withBody && empty);
    EXPECT_EQ(*plain, "Success|M100|");
    EXPECT_EQ(*empty, "");  // a reply of 0 bytes is an empty text, not a failure
    // Requests are recorded in the order they arrive, so index 0 is plain and index 1 is withBody.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/cgi-bin/patternto.pl?a&b=c%20d");
    EXPECT_EQ(requests[0].agent, "MyApp");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "name=value&x=1");
}

// With empty variables the limits fall back to 30 s for connecting and 120 s for transferring. A
// set value counts in seconds and is multiplied by 1000.
TEST_F(TransferTest, TimeOutsComeFromTheEnvironmentInSeconds) {
    {
        // These inner ScopedEnv objects override the fixture's values for this block only and give
        // them back when it ends.
        ScopedEnv connect("QUILLMART_CONNECT_TIMEOUT", "");
        ScopedEnv transfer("QUILLMART_TRANSFER_TIMEOUT", "");
        TransferLimits limits = CurrentTransferLimits();
        EXPECT_EQ(limits.connectMilliseconds, 30000);
        EXPECT_EQ(limits.transferMilliseconds, 120000);
    }
    // Fractions are accepted ("0.5" gives 500 ms), but zero, negative and non-numeric values all
    // fall back to the 30000 ms default.
    struct Case { const char* value; long expected; } cases[] = {
        {"5", 5000}, {"0.5", 500}, {"0", 30000}, {"-3", 30000}, {"soon", 30000}};
    for (const Case& c : cases) {
        ScopedEnv connect("QUILLMART_CONNECT_TIMEOUT", c.value);
        EXPECT_EQ(CurrentTransferLimits().connectMilliseconds, c.expected) << c.value;
    }
}

// Each faulty server ends the request within the transfer time-out with no answer.
TEST_F(TransferTest, HttpFaultsEndInTimeWithoutAnswer) {
    // "refused" starts no server, so the request goes to a port from test::ClosedPort. The other
    // modes are passed to LocalServer as its only argument.
    for (const char* mode : {"silent", "close", "huge", "refused"}) {
        std::unique_ptr<LocalServer> server;
        // The closed-port address is the default; it is replaced only when a server was started.
        std::string address = "127.0.0.1:" + std::to_string(test::ClosedPort());
        if (std::string(mode) != "refused") {
            server = std::make_unique<LocalServer>(std::vector<std::string>{mode});
            address = server->Address();
        }
        auto start = std::chrono::steady_clock::now();
        auto reply = HttpDataToFromWeb(address, "cgi-bin/patternto.pl?x", "");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(reply.has_value()) << mode;
        // The 5-second bound is only reachable because the fixture's short limits apply; with the
        // 120-second default, a server that stalls would fail this check.
        EXPECT_LT(seconds, 5.0) << mode;
    }
}

// root_ is the folder the local FTP server serves, so Remote turns an uploaded name into its path
// on disk. local_ holds the source files for PutFileToWeb.
class FtpTest : public TransferTest {
protected:
    std::string Remote(const std::string& name) const { return root_.File(name); }
    test::TempDir root_;
    test::TempDir local_;
};

TEST_F(FtpTest, UploadsFilesAndTextsInBinary) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    test::ScriptedMessageBoxes boxes;
    // FtpConnect gives a nonzero handle on success and 0 on failure, and every upload call takes
    // that handle.
    FtpHandle connection = FtpConnect(ftp.Address(), kUser, kPassword);
    ASSERT_NE(connection, 0u);
    // The explicit length of 17 keeps the embedded NUL, which a C string would cut off. The CR LF,
    // the lone LF and the 0xFF byte show that nothing is translated in transit.
    std::string binary("line\r\nnext\n\x00\xff end", 17);
    std::string local = local_.Write("page.html.bak", binary);
    // The upload calls return 1 on success and 0 on failure.
    EXPECT_EQ(PutFileToWeb(local.c_str(), "M100-page.html.bak", connection), 1);
    EXPECT_EQ(PutDataToWeb("text\r\nwith CR LF", "M100 info.txt", connection), 1);
    // An empty text still creates the remote file, as the FileExists check below shows.
    EXPECT_EQ(PutDataToWeb("", "empty.txt", connection), 1);
    EXPECT_EQ(FtpConnectClose(connection), 1);
    EXPECT_EQ(test::ReadWhole(Remote("M100-page.html.bak")), binary);
    EXPECT_EQ(test::ReadWhole(Remote("M100 info.txt")), "text\r\nwith CR LF");
    EXPECT_TRUE(test::FileExists(Remote("empty.txt")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FtpTest, MissingArgumentsAnswerZeroWithoutMessage) {
    test::ScriptedMessageBoxes boxes;
    // Null or empty arguments give 0 and show no box. By contrast, a real upload that fails with
    // handle 0 does show a box, as WithoutConnectionEveryTransferFails shows.
    EXPECT_EQ(PutFileToWeb(nullptr, "remote", 0), 0);
    EXPECT_EQ(PutFileToWeb("local", "", 0), 0);
    EXPECT_EQ(PutDataToWeb(nullptr, "remote", 0), 0);
    EXPECT_EQ(PutDataToWeb("text", nullptr, 0), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Closing handle 0 still reports success.
    EXPECT_EQ(FtpConnectClose(0), 1);
}

// A server that refuses every file: one message per file, and the next upload is still tried.
TEST_F(FtpTest, RefusedUploadsShowOneMessagePerFileAndGoOn) {
    LocalServer ftp({"ftp", "--root", root_.Path(), "--read-only"});
    test::ScriptedMessageBoxes boxes;
    FtpHandle connection = FtpConnect(ftp.Address(), kUser, kPassword);
    ASSERT_NE(connection, 0u);
    std::string first = local_.Write("a.txt", "A"), second = local_.Write("b.txt", "B");
    EXPECT_EQ(PutFileToWeb(first.c_str(), "M-a.txt", connection), 0);
    // A failed text upload adds no box, so only the two file uploads appear in the list below.
    EXPECT_EQ(PutDataToWeb("text", "M-info.txt", connection), 0);  // not shown
    EXPECT_EQ(PutFileToWeb(second.c_str(), "M-b.txt", connection), 0);
    FtpConnectClose(connection);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Failed to upload " + first + " to M-a.txt.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "QuillmartUtility.dll");
    // The failure boxes carry owner 0, meaning no parent window.
    EXPECT_EQ(boxes.Boxes()[0].owner, 0u);
    EXPECT_EQ(boxes.Boxes()[1].text, "Failed to upload " + second + " to M-b.txt.");
    EXPECT_FALSE(test::FileExists(Remote("M-a.txt")));
}

TEST_F(FtpTest, WithoutConnectionEveryTransferFails) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    test::ScriptedMessageBoxes boxes;
    // A wrong password gives handle 0, and the transfers below run with that 0.
    EXPECT_EQ(FtpConnect(ftp.Address(), kUser, "wrong"), 0u);
    std::string local = local_.Write("a.txt", "A");
    EXPECT_EQ(PutFileToWeb(local.c_str(), "M-a.txt", 0), 0);
    EXPECT_EQ(PutDataToWeb("text", "M-info.txt", 0), 0);
    // Both uploads fail, but only the file upload shows a box.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Failed to upload " + local + " to M-a.txt."});
}

// Only one connection is open: a second connect closes the first, whose handle is then dead.
TEST_F(FtpTest, ASecondConnectReplacesTheFirst) {
    LocalServer ftp({"ftp", "--root", root_.Path()});
    FtpHandle first = FtpConnect(ftp.Address(), kUser, kPassword);
    FtpHandle second = FtpConnect(ftp.Address(), kUser, kPassword);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // The first handle has gone stale, so its upload fails and "one.txt" is never created.
    EXPECT_EQ(PutDataToWeb("one", "one.txt", first), 0);  // closed by the second connect
    EXPECT_EQ(PutDataToWeb("two", "two.txt", second), 1);
    // Closing a stale handle has no effect on the open connection, so the next upload on second
    // still succeeds.
    FtpConnectClose(first);  // stale: leaves the open connection alone
    EXPECT_EQ(PutDataToWeb("two", "three.txt", second), 1);
    FtpConnectClose(second);
    // After its own close, the second handle is dead too.
    EXPECT_EQ(PutDataToWeb("two", "four.txt", second), 0);
    EXPECT_FALSE(test::FileExists(Remote("one.txt")));
}

TEST_F(FtpTest, ConnectFaultsEndInTimeWithoutConnection) {
    // Only "silent" and "refused" are tried. Both must give handle 0 within 5 seconds, which the
    // fixture's 2-second connect limit allows.
    for (const char* mode : {"silent", "refused"}) {
        std::unique_ptr<LocalServer> server;
        std::string address = "127.0.0.1:" + std::to_string(test::ClosedPort());
        if (std::string(mode) != "refused") {
            server = std::make_unique<LocalServer>(std::vector<std::string>{mode});
            address = server->Address();
        }
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(FtpConnect(address, kUser, kPassword), 0u) << mode;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0) << mode;
    }
}

}  // namespace
}  // namespace qm
