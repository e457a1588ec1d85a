// sernak --headless save FILE and load FILE: a setup carried from one
// soundersim to another (reset to defaults), and files that send nothing.

#include "sounder_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// One soundersim with its COM3 link in its own folder.
class Sounder {
public:
    // Each Sounder owns its own folder, socket and link, so two of them can run side by side in
    // one test. A startup failure is recorded with EXPECT, and construction still completes.
    Sounder() {
        m_program = StartSerialSounder(m_dir.file("bus.sock"), Link(), {"--control=" + m_dir.file("control.sock")});
        EXPECT_TRUE(m_program) << "soundersim or its serial link did not come up";
    }
    std::string Link() const { return m_dir.file("com3"); }
    ProgramRun Sernak(std::vector<std::string> args) const {
        // The baud is fixed at 9600, the rate COM3 answers at in the other headless tests, so no
        // search is needed.
        std::vector<std::string> argv = {SERNAK_PROGRAM, "--headless", "--port", Link(), "--baud", "9600"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv, 60s);
    }

private:
    TempDir m_dir;
    std::unique_ptr<BackgroundProgram> m_program;
};

// Four commands change sounder a, and its setup is saved. Sounder b, still at defaults, saves a
// file that differs from a's, then loads a's file and saves again. Byte-equal text shows the load
// restored every key that a save writes.
TEST(SernakSetupCommands, ASavedSetupLoadsIntoAResetSounderEqual) {
    TempDir files;
    Sounder a;
    for (const char* name : {"units-feet", "tvg-bottom-refd", "logging-rate-1-second", "formats-isah-velmora"}) {
        const ProgramRun r = a.Sernak({"command", name});
        ASSERT_EQ(r.status, 0) << name << "\n" << r.err;
    }
    ProgramRun r = a.Sernak({"save", files.file("a.ini")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = ReadFileText(files.file("a.ini"));
    EXPECT_NE(saved.find("Working Units=1\n"), std::string::npos) << saved;

    Sounder b;
    r = b.Sernak({"save", files.file("b-before.ini")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFileText(files.file("b-before.ini")), saved);
    r = b.Sernak({"load", files.file("a.ini")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("status 1: Data read, sending it to the sounder....\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("status 2: Data load process has been completed\n"), std::string::npos) << r.err;
    r = b.Sernak({"save", files.file("b-after.ini")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileText(files.file("b-after.ini")), saved);
}

// A missing file and a file without setup sections both exit 1, before the "Data read" status ever
// appears, so nothing is sent. Saving into an absent folder is a run failure (1), while save
// without a file name is a usage error (2).
TEST(SernakSetupCommands, FilesThatCannotBeUsedFailAndSendNothing) {
    TempDir files;
    WriteFileText(files.file("colours.ini"), "[Colours]\nBack=3\n");
    Sounder s;
    for (const std::string& file : {files.file("missing.ini"), files.file("colours.ini")}) {
        const ProgramRun r = s.Sernak({"load", file});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(r.err.find("Data read"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;  // the message names the file
    }
    EXPECT_EQ(s.Sernak({"save", files.file("no-folder/x.ini")}).status, 1);
    EXPECT_EQ(s.Sernak({"save"}).status, 2);
}

}  // namespace
}  // namespace velmora::test
