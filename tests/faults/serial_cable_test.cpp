// A serial cable pulled in the middle of an exchange: the sounder's COM3 runs
// on a pseudo-terminal in this process and its master is closed after a
// chosen number of bytes from the PC, under a running `sernak --headless`
// scan or save and a running `flashor --headless` download. The program must
// say the link was lost and end, leave any earlier file as it was, and work
// again once the cable is back in (a new pseudo-terminal behind the link;
// after a broken download, once the echosounder was restarted too).

#include "faults/child_process.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

class SerialCable : public ::testing::Test {
protected:
    void SetUp() override {
        sim::PtyCom3Options options;
        options.linkPath = Link();
        m_com3 = std::make_unique<sim::PtyCom3>(m_sounder, options);
        std::string error;
        ASSERT_TRUE(m_com3->Start(error)) << error;
    }
    void TearDown() override { m_com3->Stop(); }

    std::string Link() const { return m_dir.file("com3"); }
    // The cable back in: a new pseudo-terminal at the same link.
    void PlugIn() {
        m_com3->Stop();
        std::string error;
        ASSERT_TRUE(m_com3->Start(error)) << error;
    }
    struct Run {
        std::optional<int> status;
        std::string out;
        std::string err;
    };
    Run Program(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), program);
        const ChildOptions options{m_dir.file("out"), m_dir.file("err"), {}, {}};
        ChildProcess child(args, options);
        Run run;
        run.status = child.Wait(90s);
        run.out = child.Out();
        run.err = child.Err();
        return run;
    }
    Run Sernak(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--port", Link(), "--baud", "9600"});
        return Program(SERNAK_PROGRAM, args);
    }
    Run Flashor(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--port", Link(), "--baud", "9600"});
        return Program(FLASHOR_PROGRAM, args);
    }

    TempDir m_dir;
    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder{sim::SounderConfig{}, m_clock};
    std::unique_ptr<sim::PtyCom3> m_com3;
};

// The link-up and a few queries take some 100 bytes; a whole scan over 500.
constexpr std::uint64_t kMidScan = 250;

TEST_F(SerialCable, PulledMidScanThenTheNextScanReadsEverything) {
    m_com3->PullCableAfter(kMidScan);
    Run r = Sernak({"scan"});
    ASSERT_TRUE(r.status) << "sernak did not end after the cable was pulled\n" << r.err;
    EXPECT_EQ(*r.status, 1) << r.err;
    EXPECT_TRUE(m_com3->CablePulled());
    EXPECT_NE(r.err.find("lost"), std::string::npos) << r.err;

    PlugIn();
    r = Sernak({"scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n42 "), std::string::npos) << r.out;
}

TEST_F(SerialCable, PulledMidSaveLeavesTheEarlierSetupFileAsItWas) {
    const std::string file = m_dir.file("setup.ini");
    Run r = Sernak({"save", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = ReadFileText(file);
    ASSERT_FALSE(saved.empty());

    PlugIn();
    m_com3->PullCableAfter(kMidScan);
    r = Sernak({"save", file});
    ASSERT_TRUE(r.status) << r.err;
    EXPECT_EQ(*r.status, 1) << r.err;
    EXPECT_EQ(ReadFileText(file), saved);

    PlugIn();
    r = Sernak({"load", file});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(SerialCable, PulledMidDownloadThenTheNextDownloadCompletes) {
    // A tag file of some 6 kB: the cable goes halfway through it.
    std::string tag = ";VERSION 4.30\r\n";
    while (tag.size() < 6000) tag += "S1130000285F245F2212226A000424290008237C2A\r\n";
    const std::string path = m_dir.file("new.tag");
    WriteFileText(path, tag);

    m_com3->PullCableAfter(3000);
    Run r = Flashor({"download", path});
    ASSERT_TRUE(r.status) << "flashor did not end after the cable was pulled\n" << r.err;
    EXPECT_EQ(*r.status, 1) << r.err;
    EXPECT_TRUE(m_com3->CablePulled());
    EXPECT_NE(r.err.find("lost"), std::string::npos) << r.err;
    EXPECT_EQ(m_sounder.RunningVersion(), "4.20");

    // The module waits in its boot monitor for the rest of the file; the
    // program cannot link up with it and says to restart the echosounder.
    PlugIn();
    r = Flashor({"version"});
    EXPECT_EQ(r.status, 1) << r.err;
    m_sounder.PowerCycle();
    r = Flashor({"download", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m_sounder.RunningVersion(), "4.30");
    r = Flashor({"version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("4.30"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velmora::test
