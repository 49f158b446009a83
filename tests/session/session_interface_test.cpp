// Two processes in an editor session: the host (this test, through the installed library) and
// the stand-in editor started by the library from a temporary program folder.
#include <csignal>
#include <fstream>
#include <sys/stat.h>

#include "session/session_fixture.h"
#include "session/swf_fixture.h"
#include "session/swf_movie.h"

namespace qm::test {
namespace {

// Bars inside a paragraph and CRLF line ends check that the text crosses the session files whole.
// The anchor around the IMG is the button the cursor selects.
const std::string kPage =
    "<html><body>\r\n<p>Intro | with bars | here</p>\r\n"
    "<A HREF=\"old.html\"><IMG SRC=\"ball.gif\"></A> Red ball\r\n</body></html>\r\n";

class Session : public SessionFixture {
protected:
    // A session whose stand-in editor waits for WM_QUIT: its handle and the stand-in's process.
    std::pair<int32_t, pid_t> StartWaitingEditor(tButtonEditor& editor) {
        // With "hang" the editor stays open until it is told to quit.
        Env("QM_TEST_EDITOR", "hang");
        int32_t handle = Start(editor);
        std::vector<std::string> log = EditorLog();
        // The first log field is the editor's pid; an empty log gives 0, which the callers reject.
        pid_t process = log.empty() ? 0 : std::stoi(log[0]);
        // Removed so the next EditorLog call waits for a fresh log and does not read this one.
        std::filesystem::remove(dir.File("editor.log"));
        return {handle, process};
    }
};

// The stand-in is the grandchild of a watcher that reaps it, so a signal 0 tells whether it runs.
bool StandInRuns(pid_t process) { return kill(process, 0) == 0; }

// script is the QM_TEST_EDITOR value. lParam is the expected value of the posted command. results
// is QuillmartEditorResults' expected answer, and function is what the editor should log.
struct RoundTrip {
    const char* name;
    int32_t buttonType;
    const char* script;
    int32_t lParam;
    int32_t results;
    const char* function;
};

TEST_F(Session, RoundTripsOfAddModifyCheckoutAndCancel) {
    const RoundTrip cases[] = {
        {"add", 1, "button:<A HREF=\"new.html\"><IMG SRC=\"ball.gif\"></A>", 1, 1, "AddModifyShopping"},
        {"checkout", 2, "button:<A HREF=\"checkout.html\">Checkout</A>", 1, 1, "CheckoutShopping"},
        {"cancel", 1, "cancel", 1, 0, "AddModifyShopping"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no log, so EditorLog waits for this case's editor.
        std::filesystem::remove(dir.File("editor.log"));
        Env("QM_TEST_EDITOR", c.script);
        tButtonEditor editor = Record(kPage, "<IMG");
        editor.nButtonType = c.buttonType;
        auto before = std::chrono::steady_clock::now();
        int32_t handle = Start(editor);
        ASSERT_GE(handle, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900))
            << "the start ends when the editor's window is up, with no fixed pause";
        EXPECT_EQ(editor.pData, kPage.c_str()) << "pData is given back as it was";
        Posted posted = WaitPosted();
        ASSERT_TRUE(posted.arrived);
        EXPECT_EQ(posted.message, static_cast<uint32_t>(WM_COMMAND));
        EXPECT_EQ(posted.wParam, 77);
        EXPECT_EQ(posted.lParam, c.lParam);
        std::vector<std::string> log = EditorLog();
        ASSERT_GE(log.size(), 6u);
        EXPECT_EQ(log[1], c.function);
        EXPECT_EQ(log[2], "UltraEdit");
        EXPECT_EQ(log[3], "shop.html");
        EXPECT_EQ(log[4], kPage) << "the page text arrives whole, bars included";
        EXPECT_EQ(log[5], "<A HREF=\"old.html\"><IMG SRC=\"ball.gif\"></A>");
        auto [answer, text] = Results(handle);
        EXPECT_EQ(answer, c.results);
        if (c.results == 1) {
            std::string expected = kPage;
            size_t start = expected.find("<A HREF=\"old");
            // c.script + 7 skips "button:", so the old anchor, from "<A HREF=\"old" through the
            // first "</A>" (4 characters), is replaced by the anchor the editor returned.
            expected.replace(start, expected.find("</A>") + 4 - start, std::string(c.script + 7));
            EXPECT_EQ(text, expected);
        }
        // The slot is closed: a second look finds nothing.
        boxes.Clear();
        EXPECT_EQ(Results(handle).first, 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Quillmart Editor Results - button " +
                                                          std::to_string(handle) + " is not open."});
    }
}

// In the button data sent to the editor, "&amp;" becomes "&". The run of two spaces, CRLF and a
// space after "Red" becomes one space, while the later lone CRLF stays.
TEST_F(Session, ButtonDataLosesAmpEntitiesAndBlankRuns) {
    std::string page = "<p>x</p><A HREF=\"a.pl?x=1&amp;y=2\">Red  \r\n ball\r\nnow</A>";
    tButtonEditor editor = Record(page, "Red");
    ASSERT_GE(Start(editor), 0);
    ASSERT_TRUE(WaitPosted().arrived);
    std::vector<std::string> log = EditorLog();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[5], "<A HREF=\"a.pl?x=1&y=2\">Red ball\r\nnow</A>");
}

// With BE_FLAG_NO_POPUP and a javascript open link returned, the posted lParam is -1. The response
// file is still written, and Results still answers 1 with that link.
TEST_F(Session, PopUpRefusedWhenTheHostCannotUseIt) {
    Env("QM_TEST_EDITOR", "document:<A HREF=\"javascript:open('x')\">Buy</A>");
    Env("QUILLMART_MSGBOX_ANSWER", "ok");
    tButtonEditor editor = Record(kPage, "<IMG");
    editor.fFlags = BE_FLAG_NO_POPUP;
    int32_t handle = Start(editor);
    ASSERT_GE(handle, 0);
    Posted posted = WaitPosted();
    // Unset once the session has posted, so later sessions in this test get no preset answer.
    unsetenv("QUILLMART_MSGBOX_ANSWER");
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(posted.lParam, -1);
    EXPECT_TRUE(FileExists(dir.File("run/QuillmartUtility.response-" + std::to_string(handle))))
        << "the response is still written";
    EXPECT_EQ(Results(handle), std::make_pair(1, std::string("<A HREF=\"javascript:open('x')\">Buy</A>")));
}

// Four files take handles 0..3, each with an editor that waits. A fifth start on b.html first asks
// whether to close b.html's session; after No it reports that no process is left and returns -1.
// Yes closes session 1, ends its editor and still returns -1. The next start then reuses handle 1.
TEST_F(Session, DuplicateFileQuestionAndTheFifthSession) {
    std::vector<std::string> files = {"/web/a.html", "/web/b.html", "/web/c.html", "/web/d.html"};
    std::vector<tButtonEditor> records;
    for (const std::string& file : files) records.push_back(Record(kPage, "<IMG", file.c_str()));
    std::vector<pid_t> editors;
    for (size_t i = 0; i < files.size(); ++i) {
        auto [handle, process] = StartWaitingEditor(records[i]);
        ASSERT_EQ(handle, static_cast<int32_t>(i));
        ASSERT_GT(process, 0);
        editors.push_back(process);
    }
    tButtonEditor again = Record(kPage, "<IMG", "/web/b.html");
    boxes.Queue({IDNO, IDNO});
    boxes.Clear();
    EXPECT_EQ(Start(again), -1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "A button is already being edited for file /web/b.html. Do you want to close it?",
                                 "Out of processes for Qmeditor"}));
    EXPECT_EQ(boxes.Boxes()[0].caption, "Already editing button");
    // The low four bits of a message box style select its button set.
    EXPECT_EQ(boxes.Boxes()[0].style & 0xF, static_cast<uint32_t>(MB_YESNOCANCEL));
    boxes.Queue({IDYES});
    EXPECT_EQ(Start(again), -1) << "Yes closes the old session; the user starts again";
    EXPECT_EQ(Results(1).first, 0);
    EXPECT_FALSE(StandInRuns(editors[1])) << "its editor has ended: a new one would find it still running";
    boxes.Clear();
    Env("QM_TEST_EDITOR", "close");
    EXPECT_EQ(Start(again), 1) << "the closed slot is taken again";
}

// Cancel returns only after the editor process has gone, so a signal 0 fails right after it.
TEST_F(Session, CancelReturnsOnceTheEditorHasEnded) {
    tButtonEditor editor = Record(kPage, "<IMG");
    auto [handle, stand_in] = StartWaitingEditor(editor);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(StandInRuns(stand_in));
    lib.Get<decltype(QuillmartEditorCancel)>("QuillmartEditorCancel")(handle);
    EXPECT_FALSE(StandInRuns(stand_in)) << "the next editor must not find this one still running";
}

// A killed editor gets exactly one WM_COMMAND with the Start wParam (77) and lParam 0, as a cancel
// would. Results then answers 0, and no second message arrives within 200 ms.
TEST_F(Session, KilledEditorEndsTheSessionAsCancelled) {
    tButtonEditor editor = Record(kPage, "<IMG");
    auto [handle, stand_in] = StartWaitingEditor(editor);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(kill(stand_in, SIGKILL), 0);
    Posted posted = WaitPosted();
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(posted.wParam, 77);
    EXPECT_EQ(posted.lParam, 0);
    EXPECT_EQ(Results(handle).first, 0);
    EXPECT_FALSE(WaitPosted(200).arrived) << "one message only";
}

// First the editor program is removed, then replaced by a text file with exec bits. Each start
// returns -1 with one box: a "Cannot find" prefix first, then a bad-format box.
TEST_F(Session, StartFailuresLeaveNoSessionOpen) {
    tButtonEditor editor = Record(kPage, "<IMG");
    std::filesystem::remove(dir.File("programs/Till Bench/qmeditor"));
    EXPECT_EQ(Start(editor), -1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(boxes.Texts()[0].rfind("Quillmart Editor (Start), Cannot find ", 0), 0u) << boxes.Texts()[0];
    std::ofstream(dir.File("programs/Till Bench/qmeditor")) << "not a program";
    chmod(dir.File("programs/Till Bench/qmeditor").c_str(), 0755);
    boxes.Clear();
    EXPECT_EQ(Start(editor), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Executing QmEditor: Bad format.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Cannot load QmEditor.");
}

// An empty page is refused before any session opens. A cursor past the end still starts a session,
// but the editor gets a request to select a button, and Results answers 0.
TEST_F(Session, BadInputGivesAClearMessageAndNoChange) {
    // A page of 0 bytes.
    std::string empty;
    tButtonEditor editor = Record(empty, "x");
    EXPECT_EQ(Start(editor), -1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"SYSTEM ERROR: No data defined."});
    // A cursor beyond the text: the editor is told that no button is selected.
    tButtonEditor beyond = Record(kPage, "<IMG");
    beyond.dwCursorOffset = static_cast<uint32_t>(kPage.size() + 100);
    Env("QUILLMART_MSGBOX_ANSWER", "ok");
    int32_t handle = Start(beyond);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(WaitPosted().arrived);
    unsetenv("QUILLMART_MSGBOX_ANSWER");
    std::vector<std::string> log = EditorLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "General|Which button do you want to edit?  Select (click on) a shopping button before "
                      "using this function.");
    EXPECT_EQ(Results(handle).first, 0);
}

// While the editor hangs, the test writes a 50 MiB response (50 blocks of 1,048,576 bytes).
// Results refuses it with one "too large" box, answer 0 and no text.
TEST_F(Session, OversizedResponseLeavesThePageUnchanged) {
    Env("QM_TEST_EDITOR", "hang");
    tButtonEditor editor = Record(kPage, "<IMG");
    int32_t handle = Start(editor);
    ASSERT_GE(handle, 0);
    {
        std::ofstream response(dir.File("run/QuillmartUtility.response-" + std::to_string(handle)), std::ios::binary);
        std::string block(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) response << block;
    }
    boxes.Clear();
    auto [answer, text] = Results(handle);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("too large"), std::string::npos);
}

// The run folder is given to another uid before the start. Start returns -1 with one box naming
// the ownership problem.
TEST_F(Session, SessionFolderOfAnotherUserIsRefused) {
    if (getuid() != 0) GTEST_SKIP() << "handing the folder to another user needs root";
    std::filesystem::create_directories(dir.File("run"));
    chmod(dir.File("run").c_str(), 0700);
    ASSERT_EQ(chown(dir.File("run").c_str(), 65534, 65534), 0);
    tButtonEditor editor = Record(kPage, "<IMG");
    EXPECT_EQ(Start(editor), -1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("belongs to another user"), std::string::npos) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Boxes()[0].caption, "Cannot load QmEditor.");
}

// BstrQuillmartEditor returns the updated page and leaves pUpdatedData as it was, and after a
// cancel it returns the original page. QuillmartEditor with a hanging editor that a child process
// kills returns 0 and leaves pUpdatedData null.
TEST_F(Session, ModalSessionWithoutAWindowSystem) {
    Env("QM_TEST_EDITOR", "button:<A HREF=\"modal.html\">M</A>");
    tButtonEditor editor = Record(kPage, "<IMG");
    const char* before = "kept";
    editor.pUpdatedData = before;
    auto bstr = lib.Get<decltype(BstrQuillmartEditor)>("BstrQuillmartEditor");
    std::string text = lib.Take(bstr(&editor));
    EXPECT_NE(text.find("<A HREF=\"modal.html\">M</A> Red ball"), std::string::npos) << text;
    EXPECT_EQ(editor.pUpdatedData, before);
    Env("QM_TEST_EDITOR", "cancel");
    std::filesystem::remove(dir.File("editor.log"));
    EXPECT_EQ(lib.Take(bstr(&editor)), kPage) << "a cancelled session gives the page back";
    Env("QM_TEST_EDITOR", "hang");
    std::filesystem::remove(dir.File("editor.log"));
    editor.pUpdatedData = nullptr;
    pid_t killer = fork();
    if (killer == 0) {
        // Polls up to 5000 times at 2 ms (about 10 s) for the editor's log, then waits 20 ms more
        // before reading it.
        for (int i = 0; i < 5000 && !FileExists(dir.File("editor.log")); ++i) usleep(2000);
        usleep(20000);
        std::string log = ReadWhole(dir.File("editor.log"));
        size_t newline = log.find('\n');
        if (newline != std::string::npos)
            kill(std::stoi(log.substr(newline + 1, std::stoul(log.substr(0, newline)))), SIGKILL);
        // _exit keeps the forked copy of the test process from running destructors or the test
        // framework's exit code.
        _exit(0);
    }
    EXPECT_EQ(lib.Get<decltype(QuillmartEditor)>("QuillmartEditor")(&editor), 0) << "a killed editor cancels";
    EXPECT_EQ(editor.pUpdatedData, nullptr);
    waitpid(killer, nullptr, 0);
}

TEST_F(Session, FlashButtonGetsANewMovieWithTheNewLink) {
    std::filesystem::create_directories(dir.File("site"));
    std::ofstream(dir.File("site/ball.swf"), std::ios::binary) << SwfMovie("http://old/", "_self", false);
    const std::string object = "<OBJECT classid=\"x\"><PARAM NAME=movie VALUE=\"ball.swf\">"
                               "<EMBED src=\"ball.swf\" width=90></EMBED></OBJECT>";
    const std::string page = "<p>Toys</p>" + object + "<p>end</p>";
    const std::string link = "http://www.quillmart.com/cgi-bin/shopping.pl?MerchantID=M1&itemID=RB%201x&BuyMethod=ReviewCheckout";
    Env("QM_TEST_EDITOR", "document:<A HREF=\"" + link + "\" TARGET=\"_blank\">x</A>");
    tButtonEditor editor = Record(page, "<EMBED");
    std::string folder = dir.File("site");
    // The folder where the old movie is read and the new one is written.
    editor.pHtmlFilenamePath = folder.c_str();
    int32_t handle = Start(editor);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(WaitPosted().arrived);
    std::vector<std::string> log = EditorLog();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[4], "<A HREF=\"http://old/\">" + object + "</A>");
    auto [answer, text] = Results(handle);
    EXPECT_EQ(answer, 1);
    std::string expected = page;
    // Searching again from the replaced position cannot loop, because "ball-RB_1x.swf" does not
    // contain "ball.swf".
    for (size_t at = expected.find("ball.swf"); at != std::string::npos; at = expected.find("ball.swf", at))
        expected.replace(at, 8, "ball-RB_1x.swf");
    EXPECT_EQ(text, expected);
    std::string movie = ReadWhole(dir.File("site/ball-RB_1x.swf"));
    EXPECT_TRUE(SwfLengthsConsistent(movie));
    session::SwfProblem problem;
    auto button = session::FindSwfButton(movie, &problem);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->url, link);
    EXPECT_EQ(button->target, "_blank");
}

}  // namespace
}  // namespace qm::test
