#include "bathyra/recording/recording_messages.h"
#include "recording_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmora::test {
namespace {

namespace msg = recording_message;

const Formats kAll{.binary = true, .ascii = true, .segY = true, .compress = true};

TEST(StartLine, ACancelledDialogMakesNothing) {
    RecordingRig rig;
    EXPECT_FALSE(rig.writers.StartLine([] { return false; }, {true, true}));
    EXPECT_FALSE(rig.writers.LineRecording());
    EXPECT_TRUE(rig.FileNames().empty());
    EXPECT_TRUE(rig.Messages().empty());
}

TEST(StartLine, EveryFormatMakesItsLogAndFirstFile) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start(kAll));
    EXPECT_TRUE(rig.writers.LineRecording());
    EXPECT_FALSE(rig.Start(kAll));  // no second line while one is recorded
    const auto record = rig.Ping(1);
    rig.Carrier(true, 0, 64);
    rig.Carrier(false, 1, 64);
    rig.writers.EndLine();
    EXPECT_FALSE(rig.writers.LineRecording());
    EXPECT_EQ(rig.FileNames(), (std::vector<std::string>{"001_1432.vma", "001_1432.vmb", "001_vma.log", "001_vmb.log",
                                                          "H001_001.sgy", "H001_sgy.log", "L001_001.sgy",
                                                          "L001_sgy.log"}));
    for (const auto& name : rig.FileNames()) EXPECT_TRUE(IsReadOnly(rig.Path(name))) << name;
    ExpectDataSet(rig.Path("001_1432.vmb"), {record});
    EXPECT_TRUE(rig.Messages().empty());

    // The same line number cannot be recorded again into the folder.
    EXPECT_FALSE(rig.Start(kAll));
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{std::string(msg::kLineLogExists), std::string(msg::kAborting)}));
}

TEST(StartLine, SegYOnlyForChannelsWithCarrierData) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.segY = true}, {false, true}));
    rig.Carrier(true, 0, 64);
    rig.Carrier(false, 1, 64);
    rig.writers.EndLine();
    EXPECT_EQ(rig.FileNames(), (std::vector<std::string>{"H001_001.sgy", "H001_sgy.log"}));
}

// A format that cannot start aborts the line: nothing made for it is left,
// and what was there before stays as it was.
TEST(StartLine, AFailureToStartLeavesNothingOfTheLine) {
    struct Case {
        const char* name;
        std::string existing;  // a file already in the folder that refuses the line
        std::string refusal;
    };
    const Case cases[] = {
        {"binary log exists", "001_vmb.log", std::string(msg::kLineLogExists)},
        {"ASCII log exists", "001_vma.log", std::string(msg::kLineLogExists)},
        {"LF SEG-Y log exists", "L001_sgy.log", std::string(msg::kSegYLogExists)},
        {"HF SEG-Y log exists after LF started", "H001_sgy.log", std::string(msg::kSegYLogExists)},
        {"HF reel exists after LF started", "H001_001.sgy", std::string(msg::kSegYReelExists)},
    };
    for (const Case& c : cases) {
        RecordingRig rig;
        WriteFileText(rig.Path(c.existing), "earlier line");
        EXPECT_FALSE(rig.Start(kAll)) << c.name;
        EXPECT_FALSE(rig.writers.LineRecording());
        EXPECT_EQ(rig.Messages(), (std::vector<std::string>{c.refusal, std::string(msg::kAborting)})) << c.name;
        EXPECT_EQ(rig.host.Messages().back().icon, MessageIcon::Error);
        EXPECT_EQ(rig.FileNames(), std::vector<std::string>{c.existing}) << c.name;
        EXPECT_EQ(ReadFileText(rig.Path(c.existing)), "earlier line") << c.name;
        // Pings after the failed start record nothing.
        rig.Ping(1);
        rig.Carrier(true, 0, 10);
        EXPECT_EQ(rig.FileNames().size(), 1u) << c.name;
    }
}

TEST(StartLine, AFolderThatCannotTakeFilesIsReported) {
    RecordingRig rig;
    rig.Settings().folder = rig.Path("missing") + "/";
    EXPECT_FALSE(rig.Start({.ascii = true}));
    EXPECT_EQ(rig.Messages(),
              (std::vector<std::string>{std::string(msg::kAsciiLogOpenFailed), std::string(msg::kAborting)}));
}

// A folder below `base` whose path is exactly `length` characters (one name
// may be at most 255 bytes, so it is made of several).
std::string FolderOfLength(std::string base, std::size_t length) {
    while (length - base.size() > 150) base += "/" + std::string(99, 'd');
    base += "/" + std::string(length - base.size() - 1, 'e');
    std::filesystem::create_directories(base);
    return base;
}

// A line's paths are made from at most 256 characters of folder: a longer
// one (a deep current folder) is refused whole, never cut to another folder.
TEST(StartLine, AFolderLongerThan256CharactersIsRefused) {
    struct Case {
        std::size_t length;
        bool starts;
    };
    for (const Case c : {Case{256, true}, Case{257, false}}) {
        RecordingRig rig;
        const std::string folder = FolderOfLength(rig.dir.path(), c.length);
        ASSERT_EQ(folder.size(), c.length);
        rig.Settings().folder = folder + "/";
        EXPECT_EQ(rig.Start({.ascii = true}), c.starts) << c.length;
        if (c.starts) {
            rig.writers.EndLine();
            EXPECT_TRUE(rig.Messages().empty());
        } else {
            EXPECT_EQ(rig.Messages(), std::vector<std::string>{std::string(msg::kLineFileFolderTooLong)});
            EXPECT_FALSE(std::filesystem::exists(folder + "/001_vma.log"));
        }
    }
}

}  // namespace
}  // namespace velmora::test
