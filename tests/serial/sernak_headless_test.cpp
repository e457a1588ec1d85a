// The headless sernak client against soundersim's COM3, both as programs:
// soundersim --serial-link makes the pty and its symlink, sernak opens the link.

#include "common/unix_socket.h"
#include "sounder_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// Runs soundersim in the background, with its bus socket, control socket and COM3 symlink in a
// per-test temporary directory, and sernak as a separate program against that symlink.
class SernakHeadless : public ::testing::Test {
protected:
    // The control option goes first, so the caller's extras follow it. A failed ASSERT here
    // returns only from this helper, and the test still records the failure.
    void StartSounder(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), "--control=" + Control());
        m_sounder = StartSerialSounder(m_dir.file("bus.sock"), Link(), extra);
        ASSERT_TRUE(m_sounder) << "soundersim or its serial link did not come up";
    }
    std::string Link() const { return m_dir.file("com3"); }
    std::string Control() const { return m_dir.file("control.sock"); }
    // One control command, its one-line answer.
    std::string Command(const std::string& line) {
        UniqueFd fd;
        // The connection is retried for up to 10 s in 20 ms steps, because the control socket may
        // not be listening yet just after soundersim starts.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!fd && std::chrono::steady_clock::now() < end) {
            fd = ConnectUnixSocket(Control());
            if (!fd) std::this_thread::sleep_for(20ms);
        }
        // Failures come back as bracketed texts rather than stopping the test, so the caller's
        // comparison shows what went wrong.
        if (!fd) return "<no control channel>";
        const std::string text = line + "\n";
        if (!WriteAll(fd.get(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) return "<write>";
        std::string reply;
        std::uint8_t c = 0;
        while (ReadExact(fd.get(), {&c, 1}, {}, 5000) == IoStatus::Ok && c != '\n') reply += static_cast<char>(c);
        return reply;
    }
    // sernak always runs headless on the symlink at the given baud, 9600 by default to match COM3.
    // The command arguments follow the port options, and the run is bounded at 30 s.
    ProgramRun Sernak(std::vector<std::string> args, int baud = 9600) {
        std::vector<std::string> argv = {SERNAK_PROGRAM, "--headless", "--port", Link(), "--baud",
                                         std::to_string(baud)};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv, 30s);
    }

    TempDir m_dir;
    std::unique_ptr<BackgroundProgram> m_sounder;
};

TEST_F(SernakHeadless, QueryAndSetThroughTheSymlink) {
    StartSounder();
    ProgramRun r = Sernak({"query", "01"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Units=0\n");
    // The set reply echoes the sentence's fields, and the query after it returns the same lines,
    // which shows the values were kept.
    r = Sernak({"set", "05,0,4"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "AutoPhase=0\nPhase=4\n");
    r = Sernak({"query", "05"});
    EXPECT_EQ(r.out, "AutoPhase=0\nPhase=4\n");
    r = Sernak({"set", "26,NORTH HARBOUR, LINE 7"});  // a text takes the rest, commas too
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "UpperBanner1=NORTH HARBOUR, LINE 7\n");
    r = Sernak({"query", "00"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only substrings are checked for sentence 00, because its reply carries further lines.
    EXPECT_NE(r.out.find("MpmVersion=4.20\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CompilationFlags=0001 4074h\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("LfFrequency=33.0\nHfFrequency=210.0\n"), std::string::npos) << r.out;
}

TEST_F(SernakHeadless, RefusalAndSilenceExitWithOne) {
    StartSounder();
    // A value the sounder refuses gives exit status 1, with the refusal text on stderr.
    ProgramRun r = Sernak({"set", "04,9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unable to modify parameter(s)."), std::string::npos) << r.err;
    r = Sernak({"query", "04"}, 19200);  // COM3 runs at 9600
    // A port at the wrong speed gets no usable reply, and sernak reports this as no reply, also
    // with status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no reply"), std::string::npos) << r.err;
}

TEST_F(SernakHeadless, ComThreeMovesPacedAndTheClientFollows) {
    // With pacing on, the bytes leave at the link's baud rate instead of all at once.
    StartSounder({"--serial-pace"});
    // From 1200 baud, as set at the sounder: the sentence's 160 ms on the wire
    // leave soundersim ample time to take it before the client moves on.
    ASSERT_EQ(Command("set Com3Baud 1200"), "ok Com3Baud 1200");
    // After this set, the next query only gets an answer if the settings passed to sernak match
    // the ones this set moved COM3 to.
    ProgramRun r = Sernak({"set", "19,38400,2,1"}, 1200);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Com3Baud=38400\nCom3Parity=2\nCom3DataFormat=1\n");
    r = RunToEnd({SERNAK_PROGRAM, "--headless", "--port", Link(), "--baud", "38400", "--parity", "even", "--data",
                  "7", "--stop", "2", "query", "98"},
                 30s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Count=4\nName0=0.05 ms\nName1=0.1 ms\nName2=0.2 ms\nName3=0.4 ms\n");
}

TEST_F(SernakHeadless, UsageErrorsExitWithTwo) {
    // Status 2 rather than 1 shows that each case is rejected as a usage error, not by failing to
    // open COM1. The cases cover missing options, sentence misuse, field count and type, and line
    // settings or a verb sernak does not accept.
    const std::vector<std::vector<std::string>> cases = {
        {SERNAK_PROGRAM, "--port", "/dev/null", "query", "01"},                 // no --headless
        {SERNAK_PROGRAM, "--headless", "query", "01"},                          // no port
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "query", "99"},        // no such sentence
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "query", "39"},        // set only
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "set", "97,1"},        // query only
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "set", "04,x"},        // not a number
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "set", "05,1"},        // a field missing
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "set", "04,1,2"},      // a field too many
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "--baud", "57600", "query", "01"},
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "--parity", "mark", "query", "01"},
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "--data", "6", "query", "01"},
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "--stop", "1.5", "query", "01"},
        {SERNAK_PROGRAM, "--headless", "--port", "COM1", "fetch", "01"},
    };
    for (const auto& argv : cases) {
        const ProgramRun r = RunToEnd(argv, 10s);
        // argv.back() names the case in the failure message. For the line-setting cases it is the
        // same "01", so r.err tells them apart.
        EXPECT_EQ(r.status, 2) << argv.back() << ": " << r.err;
        EXPECT_NE(r.err.find("Try 'sernak --help'"), std::string::npos) << r.err;
    }
    // --help succeeds and documents the query form.
    const ProgramRun help = RunToEnd({SERNAK_PROGRAM, "--help"}, 10s);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("query NN"), std::string::npos);
}

TEST_F(SernakHeadless, PortThatCannotBeOpenedExitsWithOne) {
    // No sounder is started: opening a path that does not exist is a runtime failure, status 1,
    // with a message.
    const ProgramRun r = RunToEnd({SERNAK_PROGRAM, "--headless", "--port", m_dir.file("absent"), "query", "01"}, 10s);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

}  // namespace
}  // namespace velmora::test
