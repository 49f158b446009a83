// The Buttons folder scan, the user's description file and the HTML for one image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "interface/button_insertion.h"
#include "interface/button_images.h"
#include "interface/page_file.h"

using namespace qm::cartlink;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary tree with a Buttons folder and a user folder. Both paths end in
// "/" because file names are appended to them directly.
class ButtonImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and remove_all clears
        // anything an earlier run left.
        root = fs::temp_directory_path() / ("cartlink-images-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Buttons");
        fs::create_directories(root / "user");
        folders.buttons = (root / "Buttons").string() + "/";
        folders.user = (root / "user").string() + "/";
    }
    void TearDown() override { fs::remove_all(root); }
    // Writes a file into the Buttons folder. The specs files are written the same way, with their
    // text in place of the default.
    void Touch(const std::string& name, const std::string& text = "GIF89a") {
        std::ofstream(root / "Buttons" / name, std::ios::binary) << text;
    }
    std::vector<std::string> Names(const std::vector<ButtonImage>& list) {
        std::vector<std::string> names;
        for (const ButtonImage& s : list) names.push_back(s.name);
        return names;
    }
    fs::path root;
    ImageFolders folders;
};

}  // namespace

TEST_F(ButtonImages, ImageKindsExtensionsAndFlash) {
    for (const char* name : {"buy1.GIF", "movie.SWF", "a.b.gif", "flash.swf", "checkout.jpeg", "readme"}) Touch(name);
    // Specs lines are name|kind|width|height. Both nothing.gif, which has no file, and readme,
    // which has no line, stay out of both lists.
    Touch("set.specs",
          "buy1.GIF|Buy|88|31\r\nmovie.SWF|Buy||\r\na.b.gif|Buy|1|1\r\nflash.swf|Checkout|120|40\r\n"
          "checkout.jpeg|Checkout|\r\nnothing.gif|Buy|1|1\r\n");
    ImageScan scan = GetButtonImages(folders, false);
    ASSERT_TRUE(scan.ok) << scan.message;
    EXPECT_EQ(Names(scan.buy), (std::vector<std::string>{"buy1.GIF", "movie.SWF"}));  // a.b.gif is no image
    EXPECT_EQ(scan.buy[0].width, "88");
    EXPECT_EQ(scan.buy[0].height, "31");
    EXPECT_FALSE(scan.buy[1].flash);  // "SWF" is not "swf"
    // The checkout list is in name order here, not in the order of the specs lines.
    EXPECT_EQ(Names(scan.checkout), (std::vector<std::string>{"checkout.jpeg", "flash.swf"}));
    EXPECT_TRUE(scan.checkout[1].flash);
    // A line that stops after the kind leaves width empty.
    EXPECT_EQ(scan.checkout[0].width, "");
}

TEST_F(ButtonImages, ALaterLineForTheSameImageReplacesTheEarlier) {
    Touch("buy1.gif");
    Touch("buy2.gif");
    Touch("out.gif");
    // The last line marks buy1.gif Unused, which takes it off the buy list and counts it as
    // undescribed.
    Touch("set.specs", "buy1.gif|Buy|10|10\r\nbuy2.gif|Buy|1|1\r\nout.gif|Checkout|2|2\r\nbuy1.gif|Unused||\r\n");
    // With true, the undescribed names are also written, one per CRLF line, to the user folder's
    // list file.
    ImageScan scan = GetButtonImages(folders, true);
    ASSERT_TRUE(scan.ok) << scan.message;
    EXPECT_EQ(Names(scan.buy), (std::vector<std::string>{"buy2.gif"}));
    EXPECT_EQ(scan.undescribed, (std::vector<std::string>{"buy1.gif"}));
    EXPECT_EQ(*ReadWholeFile(folders.user + "Images Without Specs.list"), "buy1.gif\r\n");
    ASSERT_EQ(scan.user.size(), 1u);  // only the unspecified image; the rest came with the images
    EXPECT_EQ(scan.user[0].type, 0);
}

TEST_F(ButtonImages, TheUserFileComesLastAndIsSavedWhole) {
    Touch("a.gif");
    Touch("b.gif");
    // Both images are Unused in the folder's specs, so their kinds can only come from the user
    // file.
    Touch("set.specs", "a.gif|Unused||\r\nb.gif|Unused||\r\n");
    std::vector<UserButtonImage> user(2);
    user[0].name = "a.gif";
    user[0].type = 'B';
    user[0].width = "5";
    user[1].name = "b.gif";
    user[1].type = 'C';
    ASSERT_TRUE(SaveUserButtonImages(user, folders.user + "User.specs"));
    // Type letters B and C are written as Buy and Checkout, and an empty height is kept as an
    // empty field.
    EXPECT_EQ(*ReadWholeFile(folders.user + "User.specs"), "a.gif|Buy|5|\r\nb.gif|Checkout||\r\n");
    ImageScan scan = GetButtonImages(folders, true);
    ASSERT_TRUE(scan.ok) << scan.message;
    ASSERT_EQ(scan.user.size(), 2u);
    EXPECT_EQ(scan.user[0].type, 'B');
    EXPECT_EQ(scan.user[1].type, 'C');
}

TEST_F(ButtonImages, MissingFolderOrKindsGiveTheirMessages) {
    // Empty folders give the "specified" message. An absent folder gives a message that names its
    // path.
    EXPECT_EQ(GetButtonImages({}, false).message, "No buttons in directory specified.");
    ImageFolders none{(root / "absent").string() + "/", folders.user};
    EXPECT_EQ(GetButtonImages(none, false).message, "No buttons in directory " + none.buttons + ".");
    Touch("a.gif");
    // An image without any specs line leaves no buy buttons.
    EXPECT_EQ(GetButtonImages(folders, false).message, "No buy buttons in directory " + folders.buttons + ".");
    // Any file ending in .specs is read. This one names only a buy image, so checkout is the next
    // thing missing.
    Touch("s.specs", "a.gif|Buy|1|1\r\n");
    EXPECT_EQ(GetButtonImages(folders, false).message, "No checkout buttons in directory " + folders.buttons + ".");
}

TEST(ButtonCode, ImagesAndTheFlashBlock) {
    // The leading "/" of the image path is dropped from src. Width and height appear only when
    // both are given, as the second call shows.
    EXPECT_EQ(*CreateButtonCode("buy.gif", "88", "31", "/images/"), "<img src=\"images/buy.gif\" width=88 height=31 border=\"0\">");
    EXPECT_EQ(*CreateButtonCode("buy.gif", "88", "", "/"), "<img src=\"buy.gif\" border=\"0\">");
    // A name without an extension yields no code at all.
    EXPECT_FALSE(CreateButtonCode("noextension", "1", "1", "/"));
    // Only lower-case "swf" makes the Flash block, so "SWF" gets an img tag.
    EXPECT_EQ(CreateButtonCode("m.SWF", "", "", "/")->rfind("<img", 0), 0u);
    std::string flash = *CreateButtonCode("m.swf", "120", "40", "/b/");
    EXPECT_EQ(flash.rfind("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"", 0), 0u);
    EXPECT_NE(flash.find("\r\n  <param name=\"movie\" value=\"b/m.swf\">\r\n  <param name=\"quality\" value=\"high\">\r\n  <embed src=\"b/m.swf\""), std::string::npos);
    EXPECT_NE(flash.find("type=\"application/x-shockwave-flash\" width=120 height=40></embed>\r\n</object>"), std::string::npos);
    EXPECT_EQ(flash.substr(flash.size() - 9), "</object>");
}

TEST(ButtonFolders, ImagePathAndImageFolder) {
    // Adds a slash at each end where one is missing.
    EXPECT_EQ(NormaliseImagePath("images"), "/images/");
    EXPECT_EQ(NormaliseImagePath("/a/b/"), "/a/b/");
    // Joins with one slash, whether or not the site folder ends in one. The image path's trailing
    // slash is dropped unless the path is "/" alone.
    EXPECT_EQ(ImageFolder("/site/", "/images/"), "/site/images");
    EXPECT_EQ(ImageFolder("/site", "/images/"), "/site/images");
    EXPECT_EQ(ImageFolder("/site/", "/"), "/site/");
}
