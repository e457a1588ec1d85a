// The termios arithmetic of the sounder's link, and the port itself on a
// pseudo-terminal: raw mode, the judge of applied settings, exclusive opens.

#include "platform/serial/com_port_names.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/termios_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace velmora {
namespace {

TEST(TermiosSettings, OnlyTheSoundersRatesHaveASpeed) {
    // Every listed rate must map to a real speed, never B0, and back to the same baud.
    for (const int baud : kSerialBaudRates) {
        const auto speed = SpeedConstant(baud);
        ASSERT_TRUE(speed) << baud;
        EXPECT_NE(*speed, B0);
        EXPECT_EQ(BaudOfSpeed(*speed), baud);
    }
    // 38401 checks that only exact listed rates are accepted.
    for (const int baud : {0, -1, 110, 57600, 115200, 38401}) EXPECT_FALSE(SpeedConstant(baud)) << baud;
    termios t{};
    EXPECT_FALSE(MakeLinkTermios({0, 8, 0, 0}, t));  // never B0: that hangs the line up
}

TEST(TermiosSettings, LinkModeIsRawWithOneByteReads) {
    termios t{};
    // Starts from a cooked, flow-controlled setup so that every flag raw mode must clear is really
    // set beforehand.
    t.c_iflag = ICRNL | IXON | IXOFF | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    t.c_cflag = CRTSCTS | PARENB | CS8;
    // Parity code 1 gives odd parity (PARENB with PARODD).
    ASSERT_TRUE(MakeLinkTermios({4800, 7, 1, 1}, t));
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), PARENB | PARODD);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);  // one and a half stop bits become two
    // With VMIN 0 and VTIME 2 (tenths of a second, per POSIX), a read returns after at most 0.2 s
    // even when no byte came.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 2);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
}

struct KeptCase {
    const char* name;
    // Applied as got = (wanted & ~clear) | set, to stand for what the device reports back.
    tcflag_t clear;  // bits the device dropped
    tcflag_t set;    // bits the device added
    bool pseudoTerminal;
    bool kept;
};

class SettingsKeptJudge : public ::testing::TestWithParam<KeptCase> {};

TEST_P(SettingsKeptJudge, Judge) {
    const KeptCase& c = GetParam();
    termios wanted{};
    ASSERT_TRUE(MakeLinkTermios({9600, 7, 2, 2}, wanted));
    termios got = wanted;
    // For example, the pty case turns 7 data bits with parity into 8 bits without parity; that is
    // accepted only when pseudoTerminal is true.
    got.c_cflag = (got.c_cflag & ~c.clear) | c.set;
    EXPECT_EQ(SettingsKept(wanted, got, c.pseudoTerminal), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SettingsKeptJudge,
    ::testing::Values(
        KeptCase{"AllKept", 0, 0, false, true},
        // What a pty does on every change: 8 data bits, no parity.
        KeptCase{"PtyForcesEightBitsNoParity", CSIZE | PARENB, CS8, true, true},
        KeptCase{"RealPortThatDropsParityFails", PARENB, 0, false, false},
        KeptCase{"RealPortThatKeepsEightBitsFails", CSIZE, CS8, false, false},
        KeptCase{"PtyThatDropsStopBitsFails", CSTOPB, 0, true, false},
        KeptCase{"FlowControlCreptInFails", 0, CRTSCTS, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Speed, local mode, input mode and VTIME differences fail even on a pseudo-terminal.
TEST(TermiosSettings, SpeedAndModeAreJudgedToo) {
    termios wanted{};
    ASSERT_TRUE(MakeLinkTermios({9600, 8, 0, 0}, wanted));
    termios other = wanted;
    cfsetospeed(&other, B19200);
    EXPECT_FALSE(SettingsKept(wanted, other, true));
    other = wanted;
    other.c_lflag |= ECHO;
    EXPECT_FALSE(SettingsKept(wanted, other, true));
    other = wanted;
    other.c_iflag |= ICRNL;
    EXPECT_FALSE(SettingsKept(wanted, other, true));
    other = wanted;
    other.c_cc[VTIME] = 0;
    EXPECT_FALSE(SettingsKept(wanted, other, true));
}

TEST(ComPortNames, MapToTheHostsSerialDevices) {
    struct Case {
        const char* name;
        const char* path;
    };
    // COM1-4 map to ttyS0-3, COM5-10 to ttyUSB0-5 and COM11-15 to ttyACM0-4, in any letter case.
    // Numbers beyond that, zero, a leading zero, a non-number and plain paths are returned
    // unchanged.
    for (const Case c : {Case{"COM1", "/dev/ttyS0"}, Case{"com4", "/dev/ttyS3"}, Case{"COM5", "/dev/ttyUSB0"},
                         Case{"COM10", "/dev/ttyUSB5"}, Case{"COM11", "/dev/ttyACM0"}, Case{"COM15", "/dev/ttyACM4"},
                         Case{"COM16", "COM16"}, Case{"COM0", "COM0"}, Case{"COM01", "COM01"}, Case{"COMX", "COMX"},
                         Case{"/dev/pts/7", "/dev/pts/7"}, Case{"/tmp/sounder-com3", "/tmp/sounder-com3"}}) {
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
    }
    EXPECT_EQ(ComPortNumber("Com12"), 12);
    EXPECT_FALSE(ComPortNumber("COM"));
}

// A pseudo-terminal pair: the master end stands for the far side of the line.
class PtyPair : public ::testing::Test {
protected:
    void SetUp() override {
        // The master is opened, granted and unlocked, so the slave named by ptsname can be opened
        // by the port under test.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        m_slave = ptsname(m_master);
    }
    void TearDown() override {
        // FarEndClosingIsALostLink closes the master itself and sets it to -1, so it is not closed
        // twice.
        if (m_master >= 0) close(m_master);
    }
    int m_master = -1;
    std::string m_slave;
};

TEST_F(PtyPair, PseudoTerminalTakesEverySettingItCanKeep) {
    SerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(m_slave, error)) << error;
    EXPECT_TRUE(port.IsPseudoTerminal());
    for (const LineSettings s : {LineSettings{38400, 7, 2, 2}, LineSettings{300, 8, 1, 0}, LineSettings{9600, 7, 0, 1}}) {
        EXPECT_TRUE(port.Apply(s)) << DescribeLineSettings(s);
        EXPECT_EQ(port.Settings(), s);
        termios t{};
        // Reading the settings from the master shows what the slave really holds.
        ASSERT_EQ(tcgetattr(m_master, &t), 0);  // the master reads the slave's settings
        EXPECT_EQ(BaudOfSpeed(cfgetospeed(&t)), s.baud);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, s.stopCode != 0);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    }
    // 57600 is not a sounder rate, so Apply fails and the last good settings, 9600, remain.
    EXPECT_FALSE(port.Apply({57600, 8, 0, 0}));
    EXPECT_EQ(port.Settings().baud, 9600);  // the failed change is not recorded
}

TEST_F(PtyPair, OpenIsExclusiveAndCloseHappensOnce) {
    SerialPort first;
    SerialPort second;
    std::string error;
    ASSERT_TRUE(first.Open(m_slave, error)) << error;
    if (geteuid() != 0) {  // root may open past TIOCEXCL
        // The first open holds the device exclusively, so a second open fails unless running as
        // root.
        EXPECT_FALSE(second.Open(m_slave, error));
        EXPECT_FALSE(second.IsOpen());
    }
    EXPECT_TRUE(first.Close());
    // A second Close still reports success.
    EXPECT_TRUE(first.Close());
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.Open(m_slave, error)) << error;
}

TEST(SerialPortClosed, ReadsAndWritesFailAtOnce) {
    SerialPort port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadByte().outcome, ReadOutcome::LinkLost);
    const std::uint8_t esc = 0x1B;
    EXPECT_FALSE(port.Write({&esc, 1}));
    EXPECT_FALSE(port.Apply({9600, 8, 0, 0}));
    EXPECT_FALSE(port.ChangeSettingsAfterOutput({9600, 8, 0, 0}));
    // A port that was never opened fails at once, without waiting out any read timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(port.LinkLost());  // never opened, so never lost
    EXPECT_TRUE(port.Close());
}

TEST_F(PtyPair, NotASerialDeviceIsRefused) {
    SerialPort port;
    std::string error;
    // /dev/null opens, but it is refused as not a serial device; a missing path fails to open.
    EXPECT_FALSE(port.Open("/dev/null", error));
    EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;
    EXPECT_FALSE(port.Open("/nonexistent/ttyUSB9", error));
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(PtyPair, BytesBothWaysAndPurge) {
    SerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(m_slave, error)) << error;
    ASSERT_TRUE(port.Apply({9600, 8, 0, 0}));
    // The short timeout lets the Empty result below come quickly.
    port.SetReadTimeoutMs(50);
    ASSERT_EQ(write(m_master, "\r\nAB", 4), 4);
    std::string got;
    for (int i = 0; i < 4; ++i) {
        const ReadResult r = port.ReadByte();
        ASSERT_EQ(r.outcome, ReadOutcome::Byte);
        got.push_back(static_cast<char>(r.byte));
    }
    EXPECT_EQ(got, "\r\nAB");  // raw: no CR to LF, nothing dropped
    EXPECT_EQ(port.ReadByte().outcome, ReadOutcome::Empty);
    ASSERT_EQ(write(m_master, "stale", 5), 5);
    // The pause lets "stale" reach the slave's input queue before the purge.
    usleep(20'000);
    port.PurgeInput();
    EXPECT_EQ(port.ReadByte().outcome, ReadOutcome::Empty);
    const std::uint8_t out[] = {'$', 'p', '\r', '\n'};
    ASSERT_TRUE(port.Write(out));
    char back[8] = {};
    ASSERT_EQ(read(m_master, back, sizeof back), 4);
    EXPECT_EQ(std::string(back, 4), "$p\r\n");  // no LF to CR LF on output
    // The five purged bytes are not counted as read.
    EXPECT_EQ(port.BytesRead(), 4u);
    EXPECT_EQ(port.BytesWritten(), 4u);
}

TEST_F(PtyPair, SpeedChangeWaitsForTheSentenceToLeave) {
    SerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(m_slave, error)) << error;
    ASSERT_TRUE(port.Apply({1200, 8, 0, 0}));
    // At 8 data bits with no parity and one stop bit, a character takes 10 bits: 19 * 10 = 190
    // bits / 1200 baud is about 158 ms, so the check waits at least 150 ms.
    const std::string sentence = "$PVMR19,38400,0,0\r\n";  // 19 characters: 158 ms at 1200 baud
    ASSERT_TRUE(port.Write({reinterpret_cast<const std::uint8_t*>(sentence.data()), sentence.size()}));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(port.ChangeSettingsAfterOutput({38400, 8, 0, 0}));
    const auto waited = std::chrono::steady_clock::now() - start;
    // A pseudo-terminal's queue is empty at once; the wire time is waited all the same.
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_EQ(port.Settings().baud, 38400);
    char back[32] = {};
    EXPECT_EQ(read(m_master, back, sizeof back), static_cast<ssize_t>(sentence.size()));  // nothing cut
}

TEST_F(PtyPair, FarEndClosingIsALostLink) {
    SerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(m_slave, error)) << error;
    ASSERT_TRUE(port.Apply({9600, 8, 0, 0}));
    close(m_master);
    m_master = -1;
    // Closing the master hangs the slave up: the read reports a lost link, and the port closes
    // itself. Later reads and writes fail without reopening it.
    EXPECT_EQ(port.ReadByte().outcome, ReadOutcome::LinkLost);
    EXPECT_TRUE(port.LinkLost());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.ReadByte().outcome, ReadOutcome::LinkLost);
    const std::uint8_t esc = 0x1B;
    EXPECT_FALSE(port.Write({&esc, 1}));
}

}  // namespace
}  // namespace velmora
