// soundersim as a process: reached over its socket through the SCSI manager's
// socket backend, steered through its control channel.

#include "aspi_client.h"
#include "common/byte_order.h"
#include "common/scsi_wire.h"
#include "common/unix_socket.h"
#include "platform/scsi/aspi_srb.h"
#include "platform/scsi/scsi_backend.h"
#include "simulator/block_layout.h"
#include "simulator/field_table.h"
#include "support/scsi_wire_round_trip.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// environ is handed to posix_spawn, so the program runs with this test's own environment.
extern char** environ;

namespace velmora::sim {
namespace {

using namespace std::chrono_literals;
using test::AspiClient;
using test::AspiOutcome;
using test::Frame;
using test::RoundTrip;

// The build tells where it put the program.
std::string ProgramPath() { return SOUNDERSIM_PROGRAM; }

// Runs the program with its output in files; the exit status of a program
// that has ended, or nullopt.
class Process {
public:
    // Spawns the program with stdin from /dev/null, and stdout and stderr truncated into outPath
    // and errPath. If the spawn fails, m_pid stays -1 and the error number is kept for SpawnError,
    // so callers check Started() first.
    Process(std::vector<std::string> args, const std::string& outPath, const std::string& errPath) {
        // argv[0] is the full program path, and posix_spawn also uses it as the file to run, so no
        // PATH search takes place.
        args.insert(args.begin(), ProgramPath());
        std::vector<char*> argv;
        // These pointers point into the strings held by `args`, which stays unchanged and alive
        // until posix_spawn has copied the argument list.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns its error number instead of setting errno, which is why the value is
        // stored.
        m_spawnError = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        if (m_spawnError != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A child that is still running is killed and reaped here, so no test leaves a stray process
    // or zombie behind. A child whose status Wait already collected is left alone.
    ~Process() {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    int SpawnError() const { return m_spawnError; }
    // Polls with WNOHANG every 20 ms until the child ends or `limit` passes. Once a status is seen
    // it is kept, so later calls return it at once. A child ended by a signal reports 128 plus the
    // signal number; for example, SIGKILL (9) gives 137.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_status && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return m_status;
    }
    // Never a pid of -1: kill() would signal every process.
    void Signal(int sig) {
        if (m_pid > 0) ::kill(m_pid, sig);
    }

private:
    pid_t m_pid = -1;
    int m_spawnError = 0;
    std::optional<int> m_status;
};

// Retries every 20 ms, because the socket only accepts connections once the program has bound it.
// An empty UniqueFd after `limit` means the program never came up.
UniqueFd ConnectWithin(const std::string& path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (UniqueFd fd = ConnectUnixSocket(path)) return fd;
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

// Sends one control line and collects the reply up to its newline, reading byte by byte with a
// 5000 ms limit on each read. A failed read ends the reply early, so a hung or dead program gives
// a short or empty string instead of blocking the test.
std::string Command(int fd, const std::string& line) {
    if (!WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}) ||
        !WriteAll(fd, {reinterpret_cast<const std::uint8_t*>("\n"), 1})) {
        return "<write failed>";
    }
    std::string reply;
    std::uint8_t c = 0;
    while (ReadExact(fd, {&c, 1}, {}, 5000) == IoStatus::Ok && c != '\n') reply += static_cast<char>(c);
    return reply;
}

// Each test calls Start, which spawns the program on sockets inside a fresh TempDir, connects the
// control channel, and then builds the socket backend and an ASPI client on it. TearDown asks the
// program to quit and expects exit status 0.
class SoundersimTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        // --fast and a fixed --start-time are passed on every start, and --log-commands writes
        // each command to a file that tests read back afterwards.
        std::vector<std::string> args = {"--socket=" + bus, "--control=" + control, "--fast", "--start-time=12:00:00",
                                         "--log-commands", "--log-file=" + dir.file("log")};
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<Process>(args, dir.file("out"), dir.file("err"));
        ASSERT_TRUE(process->Started());
        // The control channel is connected before the backend is opened, so the program is known
        // to be listening by then. On failure, its stderr becomes the assertion message.
        controlFd = ConnectWithin(control, 10s);
        ASSERT_TRUE(controlFd) << test::ReadFileText(dir.file("err"));
        std::string error;
        const auto choice = ChooseScsiBackend(false, ("socket:" + bus).c_str(), error);
        ASSERT_TRUE(choice) << error;
        socketBus = OpenScsiBackend(*choice, [] { return nullptr; });
        client = std::make_unique<AspiClient>(*socketBus);
    }
    void TearDown() override {
        // Tests that never called Start have no process to stop, and the SoundersimProgramTest
        // cases do not use this fixture.
        if (!process) return;
        client.reset();
        if (controlFd) {
            EXPECT_EQ(Command(controlFd.get(), "quit"), "ok bye");
        }
        EXPECT_EQ(process->Wait(10s), 0) << test::ReadFileText(dir.file("err"));
    }
    std::string Control(const std::string& line) { return Command(controlFd.get(), line); }

    test::TempDir dir;
    std::string bus = dir.file("bus.sock");
    std::string control = dir.file("control.sock");
    std::unique_ptr<Process> process;
    UniqueFd controlFd;
    std::unique_ptr<ScsiBusModel> socketBus;
    std::unique_ptr<AspiClient> client;
};

TEST_F(SoundersimTest, ControlChannelChangeShowsInTheNextBlockARead) {
    Start();
    // SupportInfo carries the status from bit 8 up and the adapter count in the low byte, so
    // (SS_COMP << 8) | 1 means one adapter.
    ASSERT_EQ(client->SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 1u);
    ASSERT_EQ(client->DeviceType(0, 4), 3);
    const AspiOutcome inquiry = client->Inquiry(0, 4);
    ASSERT_EQ(inquiry.status, SS_COMP);
    EXPECT_EQ(test::InquiryVendor(inquiry), "Velmora ");

    // Per the log line checked at the end, type 10 is parameters A; Range reads 2 before any
    // change is made.
    AspiOutcome a = client->Receive(0, 4, 10, kBlockASize);
    ASSERT_EQ(a.status, SS_COMP);
    EXPECT_EQ(a.data[InfoOf(Field::Range).offset], 2);

    EXPECT_EQ(Control("set Range 3"), "ok Range 3");
    // The status block read after the control change flags that block A changed; only then is the
    // new Range of 3 read back.
    const AspiOutcome status = client->Receive(0, 4, 2, kStatusBlockSize);
    ASSERT_EQ(status.status, SS_COMP);
    EXPECT_EQ(status.data[status_field::kBlockAChanged], 1);
    a = client->Receive(0, 4, 10, kBlockASize);
    EXPECT_EQ(a.data[InfoOf(Field::Range).offset], 3);

    // A ping through the socket, with the event injected at the control channel.
    EXPECT_EQ(Control("event 2 \"over the wreck\""), "ok event 2");
    (void)client->Receive(0, 4, 1, 6625);  // takes the ping made at the last status read
    // This status read announces the ping that carries the injected event, and the ping must be
    // received with exactly the length it reports.
    const AspiOutcome next = client->Receive(0, 4, 2, kStatusBlockSize);
    const std::uint16_t length = LoadU16LE(&next.data[status_field::kPingLength]);
    const AspiOutcome ping = client->Receive(0, 4, 1, length);
    ASSERT_EQ(ping.status, SS_COMP);
    // Offset 50 holds the event number given to the control command, and the event text starts at
    // offset 54. EXPECT_STREQ relies on that text being NUL-terminated inside the buffer.
    EXPECT_EQ(ping.data[50], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&ping.data[54]), "over the wreck");

    // The command log went to the log file.
    const std::string logText = test::ReadFileText(dir.file("log"));
    EXPECT_NE(logText.find("ReceiveVMR type 10 (parameters A)"), std::string::npos) << logText;
}

TEST_F(SoundersimTest, MalformedFramesAndUnknownBlockTypesDoNotUpsetIt) {
    Start();
    UniqueFd raw = ConnectWithin(bus, 5s);
    ASSERT_TRUE(raw);
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {0x7E},                                  // unknown message code
        {0x03, 0, 4},                            // execute cut short
        {0x03, 0, 4, 1, 3, 0x09, 0, 2},          // CDB length 3
        {0x03, 0, 4, 1, 6, 0x09, 0, 2, 0, 11, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // transfer too large
        {0x01, 0},                               // extra byte
    };
    // All payloads share one raw connection, so each reply starting with 0xFF also shows the
    // connection survived the previous bad frame.
    for (const auto& payload : garbage) {
        const auto reply = RoundTrip(raw.get(), Frame(payload));
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)[0], 0xFF);
    }
    // Targets beyond 7 are empty.
    const auto beyond = RoundTrip(raw.get(), Frame({0x02, 0, 9}));
    ASSERT_TRUE(beyond);
    // The reply echoes message code 0x02 with its top bit set, followed by 0xFF for a target with
    // nothing on it.
    EXPECT_EQ(*beyond, (std::vector<std::uint8_t>{0x82, 0xFF}));
    // A zero length closes the connection, which is then no use.
    (void)RoundTrip(raw.get(), {0, 0, 0, 0});
    raw.reset();

    // The ordinary client still works after the raw connection is gone. Unknown block types get
    // CHECK CONDITION with sense key 5, not a dropped connection, and the unit stays ready.
    client->SupportInfo();
    for (const std::uint8_t type : {0, 13, 17, 99, 255}) {
        const AspiOutcome o = client->Receive(0, 4, type, 16);
        EXPECT_EQ(o.targetStatus, kTargetStatusCheckCondition) << int{type};
        EXPECT_EQ(o.SenseKey(), 5);
    }
    EXPECT_EQ(client->TestUnitReady(0, 4).status, SS_COMP);
    // rfind(prefix, 0) == 0 is a starts-with test, used because the rest of the status line
    // varies.
    EXPECT_EQ(Control("status").rfind("ok pings", 0), 0u);
}

TEST_F(SoundersimTest, ClientThatDisconnectsMidCommandLeavesItReady) {
    Start();
    // With the slow fault set, the raw client below writes a full execute frame and closes after
    // 50 ms, so that it is gone before the reply is sent.
    EXPECT_EQ(Control("fault slow 300").rfind("ok", 0), 0u);
    {
        UniqueFd raw = ConnectWithin(bus, 5s);
        ASSERT_TRUE(raw);
        // Laid out like the garbage frames above: message 0x03, adapter 0, target 4, a byte of 1,
        // a CDB length of 6, and six CDB bytes. A 32-bit little-endian transfer length of 11 is
        // then stored at offset 11.
        std::vector<std::uint8_t> execute = {0x03, 0, 4, 1, 6, 0x09, 0, 2, 0, 11, 0};
        execute.resize(execute.size() + 4);
        StoreU32LE(&execute[11], 11);
        ASSERT_TRUE(WriteAll(raw.get(), Frame(execute)));
        std::this_thread::sleep_for(50ms);
    }  // gone before the reply
    // The fault is cleared before the ordinary client reconnects, so its commands are answered at
    // normal speed.
    EXPECT_EQ(Control("fault slow 0").rfind("ok", 0), 0u);
    client->SupportInfo();
    EXPECT_EQ(client->TestUnitReady(0, 4).status, SS_COMP);
    const AspiOutcome status = client->Receive(0, 4, 2, kStatusBlockSize);
    EXPECT_EQ(status.status, SS_COMP);
}

TEST_F(SoundersimTest, DroppedConnectionFailsOneCommandAndTheNextConnects) {
    Start({"--drop-after=3"});
    ASSERT_EQ(client->SupportInfo() >> 8, SS_COMP);  // bus info and the device-type scan: several requests
    // Count on from a fresh connection: the third request is dropped.
    const AspiOutcome first = client->TestUnitReady(0, 4);
    const AspiOutcome second = client->TestUnitReady(0, 4);
    const AspiOutcome third = client->TestUnitReady(0, 4);
    // Which of the three calls is dropped depends on how many requests SupportInfo used on the
    // current connection. Only the total of exactly one is fixed.
    const int dropped = (first.hostStatus == kHostStatusUnexpectedBusFree) +
                        (second.hostStatus == kHostStatusUnexpectedBusFree) +
                        (third.hostStatus == kHostStatusUnexpectedBusFree);
    EXPECT_EQ(dropped, 1);
    // drop-after 0 turns the fault off, so the reconnecting client's next command succeeds.
    EXPECT_EQ(Control("fault drop-after 0").rfind("ok", 0), 0u);
    EXPECT_EQ(client->TestUnitReady(0, 4).status, SS_COMP);
    EXPECT_NE(test::ReadFileText(dir.file("log")).find("connection dropped after 3 requests"), std::string::npos);
}

TEST_F(SoundersimTest, EmptyBusAndOtherDevices) {
    // --no-sounder leaves 0:4 empty (type 0xFF), --adapters=2 raises the count in SupportInfo, and
    // each --device gives adapter:target:type, with an optional vendor.
    Start({"--no-sounder", "--adapters=2", "--device=1:3:3:VelmoraX", "--device=0:0:0"});
    ASSERT_EQ(client->SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 2u);
    EXPECT_EQ(client->DeviceType(0, 4), 0xFF);
    EXPECT_EQ(client->DeviceType(0, 0), 0);
    EXPECT_EQ(client->DeviceType(1, 3), 3);
    EXPECT_EQ(test::InquiryVendor(client->Inquiry(1, 3)), "VelmoraX");
}

TEST(SoundersimProgramTest, HelpVersionAndBadOptions) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output;  // expected in stdout (or stderr for errors)
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: soundersim"},
        {{"--version"}, 0, "soundersim "},
        {{"--adapters=99"}, 2, "invalid value '99' for --adapters"},
        {{"--nonsense"}, 2, "unknown option '--nonsense'"},
        {{"--socket=" + dir.file("s"), "--sounder=3:0"}, 2, "the sounder cannot sit at 3:0"},
        {{"--socket=/nonexistent-folder/s.sock"}, 1, "/nonexistent-folder/s.sock"},
    };
    // Help and version exit 0 with their text on stdout. Bad options exit 2, and a socket path
    // that cannot be bound exits 1; in both failure cases the text is on stderr.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Process p(c.args, dir.file("out"), dir.file("err"));
        ASSERT_TRUE(p.Started()) << std::strerror(p.SpawnError()) << " " << ProgramPath();
        EXPECT_EQ(p.Wait(10s), c.status);
        const std::string text = test::ReadFileText(dir.file(c.status == 0 ? "out" : "err"));
        EXPECT_NE(text.find(c.output), std::string::npos) << text;
    }
}

TEST(SoundersimProgramTest, EndsCleanlyOnTerminationSignal) {
    test::TempDir dir;
    Process p({"--socket=" + dir.file("bus.sock")}, dir.file("out"), dir.file("err"));
    // A successful connection shows the program is running before SIGTERM is sent. The temporary
    // descriptor is closed at the end of this statement.
    ASSERT_TRUE(ConnectWithin(dir.file("bus.sock"), 10s));
    p.Signal(SIGTERM);
    EXPECT_EQ(p.Wait(10s), 0);
    // After a clean exit, nothing accepts on the socket path any more.
    EXPECT_FALSE(ConnectUnixSocket(dir.file("bus.sock")));
}

}  // namespace
}  // namespace velmora::sim
