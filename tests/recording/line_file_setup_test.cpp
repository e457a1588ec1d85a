/*
 * Tests the line file setup dialog model: how a long folder text is shortened for display, how the
 * parent of a folder is found, how double clicks on a listed entry move the folder, and which
 * choices are enabled. It also checks that Accept writes the choices into the settings only when
 * the line number is valid. A fake folder lister is passed in so that moves need no real folders;
 * one test lists a real temporary folder.
 */
#include "bathyra/recording/line_file_setup.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora {
namespace {

// Texts of 27 or more characters keep the last folder with its slashes behind "...", with the
// front filled up to 26 characters in all; a last folder longer than that is kept whole, and a
// text with no slash is never shortened.
TEST(LineFileSetup, FolderTextIsShortenedFrom27Characters) {
    struct Case {
        std::string folder;
        std::string shown;
    };
    const Case cases[] = {
        {"C:/Data/Surveys/2001/Harbour/", "C:/Data/Survey.../Harbour/"},
        {"/data/surveys/2001/harbor/", "/data/surveys/2001/harbor/"},       // 26: whole
        {"/data/surveys/2001/harbour/", "/data/surveys/.../harbour/"},      // 27: shortened
        {"/a/a-very-long-folder-name-of-many-letters/", ".../a-very-long-folder-name-of-many-letters/"},
        {"no-slash-in-this-long-folder-name", "no-slash-in-this-long-folder-name"},
        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedFolderText(c.folder), c.shown) << c.folder;
}

// The result always ends in a slash, and the parent of the root is the root itself.
TEST(LineFileSetup, ParentKeepsTheTrailingSlashAndStopsAtTheRoot) {
    EXPECT_EQ(ParentFolder("/data/lines/"), "/data/");
    EXPECT_EQ(ParentFolder("/data/"), "/");
    EXPECT_EQ(ParentFolder("/"), "/");
}

// At "/" there is no parent entry, so the subfolder is entry 0 and the drive entry 1; anywhere
// else they are entries 1 and 2.
std::vector<FolderEntry> FakeList(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (folder != "/") entries.push_back({FolderEntry::Kind::Parent, "..", "[..]"});
    entries.push_back({FolderEntry::Kind::Subfolder, "lines", "[lines]"});
    entries.push_back({FolderEntry::Kind::Drive, "/media/usb", "[-/media/usb-]"});
    return entries;
}

TEST(LineFileSetup, DoubleClicksMoveTheFolder) {
    LineFileSettings settings;
    // The folder is given without its trailing slash; the model adds it.
    LineFileSetupModel model(settings, "/data", false, FakeList);
    EXPECT_EQ(model.Folder(), "/data/");
    model.DoubleClick(1);  // [lines]
    EXPECT_EQ(model.Folder(), "/data/lines/");
    model.DoubleClick(0);  // [..]
    EXPECT_EQ(model.Folder(), "/data/");
    model.DoubleClick(0);
    EXPECT_EQ(model.Folder(), "/");
    EXPECT_EQ(model.Entries().front().kind, FolderEntry::Kind::Subfolder);  // no parent at the root
    model.DoubleClick(1);  // the drive
    EXPECT_EQ(model.Folder(), "/media/usb/");
    // An index past the list leaves the folder unchanged.
    model.DoubleClick(99);  // nothing there
    EXPECT_EQ(model.Folder(), "/media/usb/");
}

// Subfolders come sorted ("b" was made first), plain files are not listed among them, and the root
// comes as a drive entry after them; more drives may follow, so only the first four are checked.
TEST(LineFileSetup, RealFoldersAreListedWithParentSubfoldersAndTheRoot) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("b"));
    std::filesystem::create_directory(dir.file("a"));
    test::WriteFileText(dir.file("file.vmb"), "x");
    const auto entries = ListFolderEntries(dir.path() + "/");
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "[..]");
    EXPECT_EQ(entries[1].text, "[a]");
    EXPECT_EQ(entries[2].text, "[b]");
    EXPECT_EQ(entries[3].text, "[-/-]");
}

// Compress is enabled only while binary is chosen, modify-ASCII only while ASCII is chosen, and
// SegY availability follows the third constructor argument, not the settings.
TEST(LineFileSetup, EnablingFollowsTheChoices) {
    LineFileSettings settings;
    settings.binary = true;
    settings.compress = true;
    settings.ascii = true;
    LineFileSetupModel model(settings, "/data/", true, FakeList);
    EXPECT_TRUE(model.CompressEnabled());
    EXPECT_TRUE(model.ModifyAsciiEnabled());
    EXPECT_TRUE(model.SegYEnabled());
    // Modify-ASCII starts unchecked even though ASCII is chosen.
    EXPECT_FALSE(model.modifyAscii);

    model.SetBinary(false);
    EXPECT_FALSE(model.CompressEnabled());
    EXPECT_TRUE(model.compress);  // greyed, still checked
    model.modifyAscii = true;
    model.SetAscii(false);
    EXPECT_FALSE(model.ModifyAsciiEnabled());
    // Turning ASCII off clears modify-ASCII, unlike compress, and turning it back on does not
    // restore it.
    EXPECT_FALSE(model.modifyAscii);
    model.SetAscii(true);
    EXPECT_TRUE(model.ModifyAsciiEnabled());
    EXPECT_FALSE(model.modifyAscii);

    EXPECT_FALSE(LineFileSetupModel(settings, "/", false, FakeList).SegYEnabled());
}

// Accept refuses line numbers outside 1 to 999 and leaves the settings untouched; a valid number
// sets the root name with three digits and the next line number one higher.
TEST(LineFileSetup, OkStoresTheChoicesAndTheNextLineNumber) {
    LineFileSettings settings;
    settings.nextLineNumber = 41;
    LineFileSetupModel model(settings, "/data", true, FakeList);
    EXPECT_EQ(model.lineNumber, 41);
    model.SetBinary(true);
    model.segY = true;
    // Double click on entry 1, "[lines]", moves the folder to /data/lines/.
    model.DoubleClick(1);
    for (int bad : {0, 1000, -5}) {
        model.lineNumber = bad;
        const LineFileSettings before = settings;
        EXPECT_FALSE(model.Accept(settings)) << bad;
        EXPECT_EQ(settings.folder, before.folder);
        EXPECT_FALSE(settings.binary);
    }
    model.lineNumber = 7;
    ASSERT_TRUE(model.Accept(settings));
    EXPECT_TRUE(settings.binary);
    EXPECT_TRUE(settings.segY);
    EXPECT_FALSE(settings.ascii);
    EXPECT_EQ(settings.folder, "/data/lines/");
    EXPECT_EQ(settings.lineRootName, "007");
    EXPECT_EQ(settings.lineNumber, 7);
    EXPECT_EQ(settings.nextLineNumber, 8);
}

}  // namespace
}  // namespace velmora
