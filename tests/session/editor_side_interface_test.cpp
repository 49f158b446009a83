// The editor side's exports on session files written by hand: short and damaged records,
// scopes, closed entries.
#include <fstream>

#include "session/session_fixture.h"

namespace qm::test {
namespace {

// Fixture that plays the editor's side of a session: each test writes the session files directly,
// then calls the library's exports by name through the loaded library.
class EditorSide : public SessionFixture {
protected:
    // Writes a handle file that names the current handle, then a record file whose name ends in
    // that handle; each file's text is followed by a NUL byte. The run folder is made owner-only
    // before either file is written.
    void WriteSession(const std::string& handle, const std::string& record) {
        std::filesystem::create_directories(dir.File("run"));
        std::filesystem::permissions(dir.File("run"), std::filesystem::perms::owner_all);
        std::ofstream(dir.File("run/QuillmartUtility.data"), std::ios::binary) << handle << '\0';
        std::ofstream(dir.File("run/QuillmartUtility.data-" + handle), std::ios::binary) << record << '\0';
    }
    // For getters that take only a handle: the returned BSTR comes back as a std::string through
    // lib.Take.
    std::string Call(const char* name, int32_t handle) { return lib.Take(lib.Get<BSTR(int32_t)>(name)(handle)); }
    std::string Data(int32_t handle, const char* scope) {
        return lib.Take(lib.Get<decltype(BstrGetButtonData)>("BstrGetButtonData")(handle, scope));
    }
    // The handle the library reads from the handle file; with no session files it is 0 (see
    // MissingSessionAndBadHandleFile).
    int32_t Latest() { return lib.Get<decltype(GetLatestButton)>("GetLatestButton")(); }
    int32_t Update(int32_t handle, const char* scope, const char* text) {
        return lib.Get<decltype(UpdateButtonData)>("UpdateButtonData")(handle, scope, text);
    }
    int32_t Close(int32_t handle) { return lib.Get<decltype(CloseButton)>("CloseButton")(handle); }
};

// A record with five fields still answers the getters. Button type 1 gives the add/modify
// function, the editor name is cut at its underscore, and the file name loses its folder. Both
// data scopes come back empty.
TEST_F(EditorSide, RecordWithFewerThanTwelveFields) {
    WriteSession("2", "DATA|C:\\web\\page.html|Dreamweaver_4|aff|1");
    int32_t handle = Latest();
    EXPECT_EQ(handle, 2);
    EXPECT_EQ(Call("BstrGetButtonFunction", handle), "AddModifyShopping");
    EXPECT_EQ(Call("BstrGetEditorName", handle), "Dreamweaver");
    EXPECT_EQ(Call("BstrGetButtonFilename", handle), "page.html");
    EXPECT_EQ(Data(handle, "DOCUMENT"), "");
    EXPECT_EQ(Data(handle, "BUTTON"), "");
    EXPECT_EQ(Update(handle, "BUTTON", "<b>"), 0) << "a page shorter than 6 characters";
}

// Start 5 and end 999999 over a 14-character page: the end is clamped to the page length, so
// BUTTON is offsets 5..14 of "<p>abc|def</p>", that is "c|def</p>". The page is the last field, so
// its own bar stays in it.
TEST_F(EditorSide, OffsetsPastThePageAreClamped) {
    WriteSession("0", "DATA|f.html|Ed|a|1|0|5|999999|0|0|0|<p>abc|def</p>");
    int32_t handle = Latest();
    EXPECT_EQ(Data(handle, "DOCUMENT"), "<p>abc|def</p>");
    EXPECT_EQ(Data(handle, "BUTTON"), "c|def</p>");
    EXPECT_EQ(Update(handle, "BUTTON", "X"), 1);
}

// With no session files the handle is 0 and the function getter reports no editor call. A handle
// file naming 9 gets the same answer even though its record file exists.
TEST_F(EditorSide, MissingSessionAndBadHandleFile) {
    int32_t handle = Latest();
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(Call("BstrGetButtonFunction", handle), "General|Qmeditor was not called from a document editor!");
    WriteSession("9", "DATA|f.html|Ed|a|1|0|0|0|0|0|0|<p>x</p>");
    EXPECT_EQ(Call("BstrGetButtonFunction", Latest()), "General|Qmeditor was not called from a document editor!");
}

// An empty file name and button type 2 give the checkout function and a filename error. Neither a
// bad scope nor a null scope updates anything. Close returns 1, and with no update no response
// file is written. After the close, DOCUMENT reports the entry as closed, and the WHOLE scope and
// the function getter report an unspecified scope. An unknown handle (7) gives a bare ERROR.
TEST_F(EditorSide, ScopesErrorsAndClosedEntries) {
    WriteSession("1", "DATA||Ed|a|2|0|0|4|0|0|0|<p>x</p> rest");
    int32_t handle = Latest();
    EXPECT_EQ(Call("BstrGetButtonFunction", handle), "CheckoutShopping");
    EXPECT_EQ(Call("BstrGetButtonFilename", handle), "ERROR|No filename for button.");
    EXPECT_EQ(Update(handle, "OTHER", "x"), 0);
    EXPECT_EQ(Update(handle, nullptr, "x"), 0);
    // The last box names OTHER, so the null-scope call after it added no box with different text.
    EXPECT_EQ(boxes.Texts().back(), "UpdateButtonData. pScope OTHER is not valid.");
    EXPECT_EQ(Close(handle), 1);
    EXPECT_FALSE(FileExists(dir.File("run/QuillmartUtility.response-1"))) << "no update, no response";
    EXPECT_EQ(Data(handle, "DOCUMENT"), "ERROR|Button data already closed (Get Button Data)");
    EXPECT_EQ(Data(handle, "WHOLE"), "ERROR|Scope not specified!");
    EXPECT_EQ(Call("BstrGetButtonFunction", handle), "General|Scope not specified!");
    EXPECT_EQ(Call("BstrGetEditorName", 7), "ERROR");
}

// The fixture stores a ShoppingCart value. Deleting the whole key tree leaves the library with no
// cart at all. The first lookup then stores a demo cart: a cart name, a default ID, and a Demo
// subkey with a buy method and a site folder. The record's error field of 5 does not change the
// function returned.
TEST_F(EditorSide, FirstStartWithoutACartStoresTheDemoCart) {
    platform::ResetRegistry();
    platform::DeleteTree(platform::RootKey::LocalMachine, "SOFTWARE\\Quillmart");
    platform::ResetRegistry();
    WriteSession("0", "DATA|f.html|Ed|a|1|5|0|0|0|0|0|<p>x</p>");
    int32_t handle = Latest();
    EXPECT_EQ(Call("BstrGetButtonFunction", handle), "AddModifyShopping") << "no cart stored: the error is not read";
    platform::ResetRegistry();
    // Reads one string value from the local-machine store, with a size limit of 2048.
    auto read = [&](const char* key, const char* name) {
        platform::RegValue out;
        platform::QueryValue(platform::RootKey::LocalMachine, key, name, 2048, out);
        return out.text;
    };
    EXPECT_EQ(read("SOFTWARE\\Quillmart\\FrontPageAddin", "ShoppingCart"), "Quillmart");
    EXPECT_EQ(read("SOFTWARE\\Quillmart\\FrontPageAddin", "DefaultSCID"), "Demo");
    EXPECT_EQ(read("SOFTWARE\\Quillmart\\FrontPageAddin\\Demo", "BuyButtonMethod"), "ReviewCheckout");
    EXPECT_EQ(read("SOFTWARE\\Quillmart\\FrontPageAddin\\Demo", "SiteDirectory"), "shopcart/qmshops/");
    platform::ResetRegistry();
}

}  // namespace
}  // namespace qm::test
