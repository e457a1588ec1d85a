// Bathyra recording a line while something fails: the sounder goes silent
// (soundersim's slow fault, longer than the answer wait) and answers again,
// the disk fills (a file-size limit on the process), the thermal recorder
// stops answering. Each time the program says so, goes on pinging, ends in
// order, and leaves line files that its own reader (vmbtool verify) and an
// outside one (segyio) read whole.

#include "common/unix_socket.h"
#include "faults/child_process.h"
#include "faults/line_checks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

class BathyraFaults : public ::testing::Test {
protected:
    std::string Folder() const { return m_dir.file("lines"); }
    ChildOptions Options(const std::string& name) const {
        ChildOptions options{m_dir.file(name + ".out"), m_dir.file(name + ".err"), {}, {}};
        // Settings go to the test's folder, never to the user's.
        options.environment = {"XDG_CONFIG_HOME=" + m_dir.file("config"), "QT_QPA_PLATFORM=offscreen"};
        return options;
    }
    std::vector<std::string> Bathyra(std::vector<std::string> args) const {
        args.insert(args.begin(), BATHYRA_PROGRAM);
        args.insert(args.begin() + 1, "--headless");
        return args;
    }
    // Every file of the folder read back by our reader and by segyio.
    void ExpectLinesReadable(int* segyFiles = nullptr) {
        const CheckResult vmb = VerifyVmbLines(Folder(), m_dir.path());
        EXPECT_TRUE(vmb.ok) << vmb.report;
        std::vector<int> traces;
        const CheckResult segy = ReadSegyFiles(Folder(), m_dir.path(), &traces);
        EXPECT_TRUE(segy.ok) << segy.report;
        for (const int t : traces) EXPECT_GT(t, 0) << segy.report;
        if (segyFiles) *segyFiles = static_cast<int>(traces.size());
        const CheckResult vma = CheckVmaFiles(Folder());
        EXPECT_TRUE(vma.ok) << vma.report;
    }

    TempDir m_dir;
};

// soundersim's control channel: one line out, one line back.
std::string Control(int fd, const std::string& line) {
    const std::string out = line + "\n";
    if (!WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(out.data()), out.size()})) return "<write failed>";
    std::string reply;
    std::uint8_t c = 0;
    while (ReadExact(fd, {&c, 1}, {}, 10000) == IoStatus::Ok && c != '\n') reply += static_cast<char>(c);
    return reply;
}

// The pings the PC has read so far, from the sounder's counters.
long PingsRead(int fd) {
    const std::string status = Control(fd, "status");
    const auto at = status.find(" read ");
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

bool WaitForPingsRead(int fd, long count, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (PingsRead(fd) >= count) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST_F(BathyraFaults, SounderGoesSilentMidLineAndAnswersAgain) {
    const std::string bus = m_dir.file("bus.sock");
    const std::string control = m_dir.file("control.sock");
    ChildProcess sounder({SOUNDERSIM_PROGRAM, "--socket=" + bus, "--control=" + control, "--fast",
                          "--start-time=10:00:00", "--start-date=2024-05-01"},
                         Options("soundersim"));
    UniqueFd fd;
    for (int i = 0; i < 500 && !fd; ++i) {
        fd = ConnectUnixSocket(control);
        if (!fd) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(fd) << sounder.Err();

    ChildProcess bathyra(Bathyra({"--scsi", "sim:" + bus, "--fast", "--pings", "1000000", "--line", "1", "--folder",
                                  Folder(), "--formats", "vmb,vma,sgy"}),
                         Options("bathyra"));
    ASSERT_TRUE(WaitForPingsRead(fd.get(), 200, 120s)) << ReadFileText(m_dir.file("bathyra.err"));

    // Every command now takes longer than Bathyra waits for an answer.
    ASSERT_EQ(Control(fd.get(), "fault slow 15000").rfind("ok", 0), 0u);
    const long before = PingsRead(fd.get());
    EXPECT_TRUE(WaitForText(m_dir.file("bathyra.err"), "The echosounder does not answer.", 120s))
        << ReadFileText(m_dir.file("bathyra.err"));
    ASSERT_EQ(Control(fd.get(), "fault slow 0").rfind("ok", 0), 0u);
    // It answers again: the same run goes on recording.
    EXPECT_TRUE(WaitForPingsRead(fd.get(), before + 200, 120s)) << ReadFileText(m_dir.file("bathyra.err"));

    bathyra.Signal(SIGTERM);
    const auto status = bathyra.Wait(120s);
    ASSERT_TRUE(status) << "bathyra did not end after SIGTERM\n" << bathyra.Err();
    EXPECT_EQ(*status, 0) << bathyra.Err();
    const std::string err = bathyra.Err();
    const auto first = err.find("The echosounder does not answer.");
    EXPECT_EQ(err.find("The echosounder does not answer.", first + 1), std::string::npos) << "shown more than once\n" << err;
    ExpectLinesReadable();
    EXPECT_EQ(Control(fd.get(), "quit"), "ok bye");
    EXPECT_EQ(sounder.Wait(30s), 0);
}

TEST_F(BathyraFaults, DiskFillsMidLineThenTheNextLineRecords) {
    // No file may grow past 1 MB: the SEG-Y files fill first, then the VMB file.
    ChildOptions options = Options("full");
    options.fileSizeLimit = 1 << 20;
    ChildProcess full(Bathyra({"--simulate", "--fast", "--pings", "600", "--line", "1", "--folder", Folder(),
                               "--formats", "vmb,vma,sgy"}),
                      options);
    const auto status = full.Wait(300s);
    ASSERT_TRUE(status) << full.Err();
    EXPECT_EQ(*status, 0) << full.Err();
    const std::string err = full.Err();
    EXPECT_NE(err.find("Disk is full!\n Terminating binary file recording!"), std::string::npos) << err;
    EXPECT_NE(err.find("Disk is full!\nTerminating SegY file recording!"), std::string::npos) << err;
    int lines = 0;
    ASSERT_TRUE(CheckVmaFiles(Folder(), &lines).ok);
    EXPECT_EQ(lines, 600);  // the small VMA file never reached the limit
    ExpectLinesReadable();

    // Room again: the next line records whole, and the first is untouched.
    ChildProcess next(Bathyra({"--simulate", "--fast", "--pings", "100", "--line", "2", "--folder", Folder(),
                               "--formats", "vmb,vma,sgy"}),
                      Options("next"));
    ASSERT_EQ(next.Wait(300s), 0) << next.Err();
    ASSERT_TRUE(CheckVmaFiles(Folder(), &lines).ok);
    EXPECT_EQ(lines, 700);
    ExpectLinesReadable();
    EXPECT_EQ(FilesEndingIn(Folder(), "_vmb.log"), (std::vector<std::string>{"001_vmb.log", "002_vmb.log"}));
}

TEST_F(BathyraFaults, RecorderStopsAnsweringMidLine) {
    const std::string paper = m_dir.file("paper.png");
    ChildProcess run(Bathyra({"--simulate", "--fast", "--pings", "300", "--recorder", "emulated:" + paper + ",stall=60000",
                              "--line", "1", "--folder", Folder(), "--formats", "vmb,sgy"}),
                     Options("recorder"));
    const auto status = run.Wait(300s);
    ASSERT_TRUE(status) << run.Err();
    EXPECT_EQ(*status, 0) << run.Err();
    const std::string err = run.Err();
    const auto first = err.find("Recorder is not responding");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("Recorder is not responding", first + 1), std::string::npos) << "shown more than once\n" << err;
    EXPECT_NE(err.find("recorder: "), std::string::npos) << err;
    // The paper printed so far is kept: a PNG with some rows.
    const std::string png = ReadFileText(paper);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    ExpectLinesReadable();
}

}  // namespace
}  // namespace velmora::test
