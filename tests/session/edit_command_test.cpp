// quillmart edit as a user runs it: a real session with the stand-in editor, the page printed
// or rewritten in place with its backup, and bad places refused.
#include <sys/wait.h>

#include "session/session_fixture.h"

namespace qm::test {
namespace {

using EditCommand = SessionFixture;

// Runs the tool; its exit code and standard output.
std::pair<int, std::string> Tool(const std::string& arguments) {
    std::string command = std::string(QM_TOOL) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, pipe)) > 0) out.append(block, got);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

const std::string kPage = "<html>\n<body>\n<p><A HREF=\"old.html\">Buy</A></p>\n</body></html>\n";

TEST_F(EditCommand, LineAndColumnPickTheButton) {
    std::string page = dir.Write("page.html", kPage);
    Env("QM_TEST_EDITOR", "button:<A HREF=\"new.html\">Buy now</A>");
    std::string expected = "<html>\n<body>\n<p><A HREF=\"new.html\">Buy now</A></p>\n</body></html>\n";
    EXPECT_EQ(Tool("edit '" + page + "' --line 3 --column 22"), std::make_pair(0, expected));
    EXPECT_EQ(ReadWhole(page), kPage) << "without --in-place nothing on disk changes";
    EXPECT_EQ(Tool("edit '" + page + "' --offset 30 --in-place").first, 0);
    EXPECT_EQ(ReadWhole(page), expected);
    EXPECT_EQ(ReadWhole(dir.File("~page.qmbk0")), kPage);
}

TEST_F(EditCommand, CancelAndBadPlacesLeaveThePage) {
    std::string page = dir.Write("page.html", kPage);
    Env("QM_TEST_EDITOR", "cancel");
    EXPECT_EQ(Tool("edit '" + page + "' --line 3 --column 22 --in-place").first, 1);
    EXPECT_EQ(Tool("edit '" + page + "' --line 9 --column 1").first, 2);
    EXPECT_EQ(Tool("edit '" + page + "' --line 1 --column 99").first, 2);
    EXPECT_EQ(Tool("edit '" + page + "' --offset 999").first, 2);
    EXPECT_EQ(Tool("edit '" + page + "'").first, 2);
    EXPECT_EQ(ReadWhole(page), kPage);
}

}  // namespace
}  // namespace qm::test
