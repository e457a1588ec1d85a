// Configuration files without a sounder: how a line splits, what each key
// stores (with every quirk earlier files rely on), the written text byte for
// byte, and a written file read back into the outgoing blocks.

#include "bathyra/core/config_line.h"
#include "bathyra/core/config_reader.h"
#include "bathyra/core/config_writer.h"
#include "bathyra/core/sounder.h"
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Fills an incoming block field as an exchange with the sounder would.
void SetIn(std::span<std::uint8_t> block, BlockField field, std::uint32_t value) {
    // Writes a 1- or 2-byte field, the 2-byte one little-endian, with value cut to that width. A
    // field of any other size is left untouched.
    std::uint8_t* p = block.data() + field.offset;
    if (field.size == 1) p[0] = static_cast<std::uint8_t>(value);
    if (field.size == 2) StoreU16LE(p, static_cast<std::uint16_t>(value));
}

// Copies text into the field byte by byte, cutting it at the field size and padding the rest with
// zeros.
void SetInText(std::span<std::uint8_t> block, BlockField field, std::string_view text) {
    std::uint8_t* p = block.data() + field.offset;
    for (std::size_t i = 0; i < field.size; ++i) p[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

// --- Splitting a line ---

struct SplitCase {
    // One raw line with the key and value SplitConfigLine is expected to find in it.
    const char* line;
    const char* key;
    const char* value;
};

TEST(ConfigLineSplit, KeysAndValuesAreFoundAsEarlierFilesExpect) {
    // Traced from the cases: leading blanks and equals signs are skipped, but tabs are not, and a
    // key runs to a blank or =. Exactly one separator character after the key is consumed, then
    // blanks and tabs are skipped, and the value runs to the next blank, tab or CR. So Range = 3
    // gives the value = and Range==3 gives =3.
    const SplitCase cases[] = {
        {"Range=3", "Range", "3"},
        {"Range=3\t\t\t;window size", "Range", "3"},
        {"  ==Range=3", "Range", "3"},
        {"Range = 3", "Range", "="},          // the value found is the equals sign
        {"Range =3", "Range", "=3"},
        {"Range= \t3", "Range", "3"},
        {"Range==3", "Range", "=3"},
        {"Range=\t;comment", "Range", ";comment"},
        {"Range=", "Range", ""},
        {"Range", "Range", ""},
        {"Range=3\r", "Range", "3"},          // CR LF line ends
        {"Range\r", "Range", ""},
        {"Path=/a b/c", "Path", "/a"},       // a text stops at its first blank
        {"\tRange=3", "\tRange", "3"},        // a tab does not end or precede a key
        {"[LF Channel]", "[LF", "Channel]"},
        {"", "", ""},
        {"   ", "", ""},
        {"=\r\n", "", ""},
    };
    for (const SplitCase& c : cases) {
        const ConfigLineParts parts = SplitConfigLine(c.line);
        EXPECT_EQ(parts.key, c.key) << '"' << c.line << '"';
        EXPECT_EQ(parts.value, c.value) << '"' << c.line << '"';
    }
}

TEST(ConfigLineSplit, NumbersAreReadAsADecimalPrefix) {
    // ConfigNumber reads an optional sign and the leading decimal digits. It gives 0 when there
    // are no digits, and an overflowing value stops at INT32_MAX or INT32_MIN.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42},          {"42abc", 42},       {"abc", 0},           {"", 0},
        {"=", 0},            {"-7", -7},          {"+7", 7},            {"007", 7},
        {"2147483647", 2147483647}, {"99999999999999999999", 2147483647}, {"-99999999999999", INT32_MIN},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ConfigNumber(text), expected) << text;
}

// --- What each line stores ---

struct Applied {
    // Holds all that one set of config lines can change: the sounder's outgoing blocks, the
    // remote-control settings, and a ping interval that stays empty unless a PingInterval line
    // sets it.
    CSounder sounder;
    RemoteControlSettings remote;
    std::optional<std::uint32_t> pingInterval;
};

// The destination refers to the sounder and the remote settings in place but keeps its own ping
// interval, which starts empty. That value is copied back after all lines are applied in order.
std::unique_ptr<Applied> Apply(const std::vector<std::string>& lines) {
    auto a = std::make_unique<Applied>();
    ConfigDestination d{a->sounder, a->remote, std::nullopt};
    for (const std::string& line : lines) ApplyConfigLine(line, d);
    a->pingInterval = d.pingInterval;
    return a;
}

using Probe = std::function<std::string(const Applied&)>;
// Probes turn what they read into text, so one table can check numbers, flags and strings alike.
Probe OutA(BlockField f) {
    return [f](const Applied& a) { return std::to_string(a.sounder.OutA(f)); };
}
Probe OutB(BlockField f) {
    return [f](const Applied& a) { return std::to_string(a.sounder.OutB(f)); };
}
// Renders every byte of the preamble field, with a NUL shown as a backslash and a zero, so padding
// and the final terminator show in the expected text. The cases below show the field holds 16
// characters plus a NUL, 17 bytes in all.
const Probe kPreamble = [](const Applied& a) {
    std::string bytes;
    for (std::size_t i = 0; i < parms_b::PreambleString.size; ++i) {
        const std::uint8_t b = a.sounder.OutgoingB()[parms_b::PreambleString.offset + i];
        bytes += b == 0 ? std::string("\\0") : std::string(1, static_cast<char>(b));
    }
    return bytes;
};
const Probe kPath = [](const Applied& a) { return a.remote.path; };
const Probe kRecent = [](const Applied& a) { return std::to_string(a.remote.recentDepths); };
const Probe kBinary = [](const Applied& a) { return std::to_string(a.remote.binary); };
const Probe kAscii = [](const Applied& a) { return std::to_string(a.remote.ascii); };
const Probe kPing = [](const Applied& a) {
    return a.pingInterval ? std::to_string(*a.pingInterval) : std::string("none");
};

struct StoreCase {
    const char* what;
    std::string line;
    Probe probe;
    std::string expected;
};

TEST(ConfigReader, EachKeyStoresItsValueAsEarlierVersionsDid) {
    using namespace parms_a;
    using namespace parms_b;
    // Outgoing fields start at 0xFF, so a line that stores nothing leaves 255. LfGain=300 keeps
    // 300 & 0xFF = 44, and PingInterval=70000 keeps 70000 - 65536 = 4464. Range = 3 stores 0
    // because its value splits as =, which has no digits.
    const StoreCase cases[] = {
        {"on", "LfOnFlag=on", OutA(LfOnFlag), "1"},
        {"on in capitals", "LfOnFlag=ON", OutA(LfOnFlag), "1"},
        {"anything but on is off", "LfOnFlag=yes", OutA(LfOnFlag), "0"},
        {"CR LF line end", "LfOnFlag=on\r\n", OutA(LfOnFlag), "1"},
        {"key in any case", "lfonflag=on", OutA(LfOnFlag), "1"},
        {"written spelling of AutoPhase", "Autophase=on", OutA(AutoPhase), "1"},
        {"blanks around = give 0", "Range = 3", OutA(Range), "0"},
        {"blank before = gives 0", "SoundSpeed =1500", OutA(SoundSpeed), "0"},
        {"blank after = is skipped", "SoundSpeed= 1500", OutA(SoundSpeed), "1500"},
        {"value beginning with ; is ignored", "Range=\t;window size", OutA(Range), "255"},
        {"missing value is ignored", "Range=", OutA(Range), "255"},
        {"rem line is ignored", "rem Range=3", OutA(Range), "255"},
        {"REM line is ignored", "REM=3", OutA(Range), "255"},
        {"tab before a key hides it", "\tRange=3", OutA(Range), "255"},
        {"number prefix", "Units=1ft", OutA(Units), "1"},
        {"no digits give 0", "Units=feet", OutA(Units), "0"},
        {"16-bit field", "MaxDepth=12000", OutA(MaxDepth), "12000"},
        {"gain keeps its low 8 bits", "LfGain=300", OutA(LfGain), "44"},
        {"HF gain likewise", "HfGain=255", OutA(HfGain), "255"},
        {"PingerMode yes is on", "PingerMode=yes", OutA(PingerModeFlag), "1"},
        {"PingerMode off", "PingerMode=off", OutA(PingerModeFlag), "0"},
        {"PingerMode OFF", "PingerMode=OFF", OutA(PingerModeFlag), "0"},
        {"PrimaryChannel hf selects HF", "PrimaryChannel=hf", OutA(PrimaryChannel), "0"},
        {"PrimaryChannel LF", "PrimaryChannel=LF", OutA(PrimaryChannel), "1"},
        {"PrimaryChannel other is LF", "PrimaryChannel=both", OutA(PrimaryChannel), "1"},
        {"parity none", "Com1Parity=none", OutB(Com1Parity), "0"},
        {"parity Odd", "Com2Parity=Odd", OutB(Com2Parity), "1"},
        {"parity space is even", "Com3Parity=space", OutB(Com3Parity), "2"},
        {"baud", "Com4Baud=38400", OutB(Com4Baud), "38400"},
        {"loop-through", "Com2Loopthru=on", OutB(Com2Loopthru), "1"},
        {"data format passed on", "Com1DataFormat=2", OutB(Com1DataFormat), "2"},
        {"sync internal", "SyncModeFlag=Internal", OutB(SyncModeFlag), "0"},
        {"sync other is external", "SyncModeFlag=strobe", OutB(SyncModeFlag), "1"},
        {"format word", "DepthLogFormatLSW=1234", OutB(DepthLogFormatLSW), "1234"},
        {"format word clears FormatWordsFlag", "DepthLogFormatMSW=7", OutB(FormatWordsFlag), "0"},
        {"multiplexer", "HfMuxCode=129", OutB(HfMuxCode), "129"},
        {"preamble stops at a blank", "PreambleString=AB CD", kPreamble, "AB\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0"},
        {"long preamble is cut to 16", "PreambleString=ABCDEFGHIJKLMNOPQRSTUVWXYZ", kPreamble,
         "ABCDEFGHIJKLMNOP\\0"},
        {"path stops at a blank", "Path=/data/my files", kPath, "/data/my"},
        {"path with CR LF", "Path=/data/recent\r\n", kPath, "/data/recent"},
        {"RecentDepths", "RecentDepths=on", kRecent, "1"},
        {"Binary", "Binary=On", kBinary, "1"},
        {"Ascii off", "Ascii=off", kAscii, "0"},
        {"ping interval", "PingInterval=250", kPing, "250"},
        {"ping interval keeps its low 16 bits", "PingInterval=70000", kPing, "4464"},
        {"ping interval not named", "Range=3", kPing, "none"},
        {"unknown key", "Ranges=3", OutA(Range), "255"},
        {"section header", "[Range/Phase]", OutA(Range), "255"},
    };
    for (const StoreCase& c : cases) {
        const auto applied = Apply({c.line});
        EXPECT_EQ(c.probe(*applied), c.expected) << c.what << ": \"" << c.line << '"';
    }
}

TEST(ConfigReader, ALongPreambleNeverReachesTheNextField) {
    // 200 characters are cut to 16 with a NUL at byte 16, and TimeOfDay keeps its all-ones start
    // value.
    const auto a = Apply({"PreambleString=" + std::string(200, 'P')});
    EXPECT_EQ(a->sounder.OutB(parms_b::TimeOfDay), 0xFFFFFFFFu);
    EXPECT_EQ(a->sounder.OutgoingB()[parms_b::PreambleString.offset + 16], 0);
}

TEST(ConfigReader, IgnoredLinesChangeNothingAtAll) {
    // Comments, rem lines, empty or ;-led values, section headers, unknown keys and a lone CR each
    // leave every outgoing byte at 0xFF. The remote settings keep their defaults and no ping
    // interval is set.
    const auto a = Apply({"rem LfOnFlag=on", "LfOnFlag=", "LfOnFlag=;on", "[LF Channel]", "; comment", "",
                          "Unknown=1", "\r"});
    for (std::uint8_t b : a->sounder.OutgoingA()) EXPECT_EQ(b, 0xFF);
    for (std::uint8_t b : a->sounder.OutgoingB()) EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(a->remote, RemoteControlSettings{});
    EXPECT_FALSE(a->pingInterval);
}

TEST(ConfigReader, FieldsNotNamedStayUnchangedForTheSounder) {
    // Only the Range byte may change; every other byte of block A must keep 0xFF.
    const auto a = Apply({"Range=4"});
    for (std::size_t i = 0; i < kParmsASize; ++i) {
        if (i == parms_a::Range.offset) continue;
        EXPECT_EQ(a->sounder.OutgoingA()[i], 0xFF) << "byte " << i;
    }
}

// --- The written file ---

// A sounder whose incoming blocks hold values that tell the fields apart.
void FillIncoming(CSounder& s) {
    // Values are chosen to tell the fields apart and to reach edge cases. HfDraft 65000 and
    // DepthLogFormatLSW 65535 need the full 16 bits, and Com4Parity 3 is written as even.
    const SounderBlocks b = s.Blocks();
    using namespace parms_a;
    using namespace parms_b;
    const std::pair<BlockField, std::uint32_t> a[] = {
        {LfOnFlag, 1},       {LfPower, 6},        {LfAgc, 0},           {LfGain, 128},      {LfProcessingGain, 2},
        {LfSensitivity, 50}, {LfTxBlank, 10},     {LfPulse, 2},         {HfOnFlag, 0},      {HfPower, 4},
        {HfAgc, 3},          {HfGain, 200},       {HfProcessingGain, 3}, {HfSensitivity, 1}, {HfTxBlank, 5},
        {HfPulse, 1},        {Range, 3},          {Phase, 2},           {AutoPhase, 1},     {MinDepth, 0},
        {MaxDepth, 200},     {LfDraft, 50},       {HfDraft, 65000},     {SoundSpeed, 1500}, {TimedEventMarks, 0},
        {EventMarkInterval, 60}, {Units, 0},      {TVG, 1},             {GateWidth, 20},    {PrimaryChannel, 1},
        {PingerModeFlag, 0},
    };
    for (const auto& [field, value] : a) SetIn(b.incomingA, field, value);
    const std::pair<BlockField, std::uint32_t> bb[] = {
        {Com1Device, 2},     {Com1Baud, 4800},    {Com1Parity, 0},      {Com1DataFormat, 0}, {Com1Loopthru, 1},
        {Com2Device, 4},     {Com2Baud, 9600},    {Com2Parity, 1},      {Com2DataFormat, 1}, {Com2Loopthru, 0},
        {Com3Baud, 38400},   {Com3Parity, 2},     {Com3DataFormat, 0},  {Com4Device, 0},     {Com4Baud, 9600},
        {Com4Parity, 3},     {Com4DataFormat, 0}, {Com4Loopthru, 0},    {DepthLogFlag, 1},   {DepthLogFormatLSW, 65535},
        {DepthLogFormatMSW, 7}, {LfMuxCode, 1},   {HfMuxCode, 255},     {SyncModeFlag, 1},
    };
    for (const auto& [field, value] : bb) SetIn(b.incomingB, field, value);
    // Only the six preamble characters are set; SetInText zero-fills the rest of the field.
    SetInText(b.incomingB, PreambleString, "$SDDPT");
}

// Each line from ConfigFileLines carries its own newlines, so plain joining gives the file text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l;
    return all;
}

TEST(ConfigWriter, TheFileIsExactlyTheListedLines) {
    CSounder s;
    FillIncoming(s);
    RemoteControlSettings remote;
    remote.recentDepths = true;
    remote.binary = true;
    remote.path = "/data/recent";
    // The expected text follows FillIncoming. On/off keys show words for zero and nonzero, parity
    // and channel codes show words, and the last line carries the 250 passed as the ping interval.
    // Com Port 3 has no Device or Loopthru line.
    const std::string expected =
        "[File Recording: remote Control Mode only]\n"
        "RecentDepths=on\t;records ASCII depth data files (.dat) at 3 minute intervals\n"
        "Ascii=off\t\t;records ASCII depth data files (.vma)\n"
        "Binary=on\t\t;records binary envelope data files (.vmb)\n"
        "Path=/data/recent\t\t;storage path for recent depth files only; path must already exist\n"
        "\n[MAIN SOUNDER CONTROLS]\n"
        "\n[LF Channel]\n"
        "LfOnFlag=on\t\t;LF Channel transmit on/off\n"
        "LfPower=6\t\t;1 to 8, (only 4 on older systems)\n"
        "LfAgc=off\t\t;AGC on/off toggle\n"
        "LfGain=128\t\t;0 to 255; manual analog rx gain adjustment\n"
        "LfProcessingGain=2\t;0 to 8; applies scaling of 2^n to digitial filter output\n"
        "LfSensitivity=50\t\t; 1 to 100; 1=off\n"
        "LfTxBlank=10\t\t;transmit blanking expressed in 10X working units (ie [dm])\n"
        "LfPulse=2\t\t;system dependant\n"
        "\n[HF Channel]\n"
        "HfOnFlag=off\t\t;HF Channel transmit on/off\n"
        "HfPower=4\t\t;1 to 8, (only 4 on older systems)\n"
        "HfAgc=on\t\t;AGC on/off toggle\n"
        "HfGain=200\t\t;0 to 255; manual analog rx gain adjustment\n"
        "HfProcessingGain=3\t;0 to 8; applies scaling of 2^n to digitial filter output\n"
        "HfSensitivity=1\t\t; 1 to 100; 1=off\n"
        "HfTxBlank=5\t\t;transmit blanking expressed in 10X working units (ie [dm])\n"
        "HfPulse=1\t\t;system dependant\n"
        "\n[Range/Phase]\n"
        "Range=3\t\t\t;window size: 0-10,1=20,2=50,3=100,4=200,5=500,6=1000,7=2000,8=5000\n"
        "Phase=2\t\t\t;depth to top of window = 0.5*R*(phase - 1)\n"
        "Autophase=on\t\t;autophase mode on/off toggle\n"
        "MinDepth=0\t\t;min. depth for autphase search mode\n"
        "MaxDepth=200\t\t;max. depth for autphase search mode\n"
        "\n[Bar Check]\n"
        "LfDraft=50\t\t;positive depth offset expressed in 100X working units (ie. [cm])\n"
        "HfDraft=65000\t\t;positive depth offset expressed in 100X working units (ie. [cm])\n"
        "SoundSpeed=1500\t\t;limits: 1300-1700[m/s]; 4265-5577[ft/s]; 710-929[fm/s]\n"
        "\n[Event Marks]\n"
        "TimedEventMarks=off\t;timebase-generated event marks on/off toggle\n"
        "EventMarkInterval=60\t;timebase-generated event mark interval [s]\n"
        "\n[Miscellaneous]\n"
        "Units=0\t\t\t;working units code: 0=metres, 1=feet, 2=fathoms\n"
        "TVG=1\t\t\t;Time varied gain: 0=none; 1=20logR; 2=40logR; 3=nottom ref'd\n"
        "GateWidth=20\t\t;tracking gate width: 2 to 200\n"
        "PrimaryChannel=LF\t;main channel used for tracking tests & printer overlays\n"
        "PingerMode=off\t\t;for 3.5 & 12 kHz 740B/R systems only\n"
        "\n[SOUNDER SETUP OPTIONS]\n"
        "\n[Com Port 1]\n"
        "Com1Device=2\t\t;see manual for options\n"
        "Com1Baud=4800\t\t;300,600,1200,2400,4800,9600,19200 or 38400\n"
        "Com1Parity=none\t\t;none, odd, or even\n"
        "Com1DataFormat=0\t;0=8data/1stop; 2=7data/2stop\n"
        "Com1Loopthru=on\t;loopthru to Com3 on/off toggle\n"
        "\n[Com Port 2]\n"
        "Com2Device=4\t\t;see manual for options\n"
        "Com2Baud=9600\t\t;300,600,1200,2400,4800,9600,19200 or 38400\n"
        "Com2Parity=odd\t\t;none, odd, or even\n"
        "Com2DataFormat=1\t;0=8data/1stop; 2=7data/2stop\n"
        "Com2Loopthru=off\t;loopthru to Com3 on/off toggle\n"
        "\n[Com Port 3]\n"
        "Com3Baud=38400\t\t;300,600,1200,2400,4800,9600,19200 or 38400\n"
        "Com3Parity=even\t\t;none, odd, or even\n"
        "Com3DataFormat=0\t;0=8data/1stop; 2=7data/2stop\n"
        "\n[Com Port 4]\n"
        "Com4Device=0\t\t;see manual for options\n"
        "Com4Baud=9600\t\t;300,600,1200,2400,4800,9600,19200 or 38400\n"
        "Com4Parity=even\t\t;none, odd, or even\n"
        "Com4DataFormat=0\t;0=8data/1stop; 2=7data/2stop\n"
        "Com4Loopthru=off\t;loopthru to Com3 on/off toggle\n"
        "\n[Depth Logging]\n"
        "DepthLogFlag=1\t\t;see manual for options\n"
        "DepthLogFormatLSW=65535\t;format code word(16 bits)\n"
        "DepthLogFormatMSW=7\t;format code word(16 bits)\n"
        "PreambleString=$SDDPT\t\t;for user configurable string format only\n"
        "\n[Miscellaneous]\n"
        "LfMuxCode=1\t\t;LF multiplexer code (8 bits)\n"
        "HfMuxCode=255\t\t;HF multiplexer code (8 bits)\n"
        "SyncModeFlag=external\t;internal or external (waits for an external strobe signal)\n"
        "\n[BATHYRA PROGRAM OPTIONS]\n"
        "\n[PC Sync]\n"
        "PingInterval=250\t;PC controlled ping rate [ms]\n";
    EXPECT_EQ(Joined(ConfigFileLines(s, remote, 250)), expected);
}

TEST(ConfigWriter, ChoiceFieldsAreWrittenAsTheirWords) {
    CSounder s;
    const SounderBlocks b = s.Blocks();
    // A code of zero selects the HF channel and internal sync, and parity 1 is odd. A default
    // RemoteControlSettings writes RecentDepths=off and an empty Path, and this fresh sounder's
    // preamble is written empty, still followed by its tabs and comment.
    SetIn(b.incomingA, parms_a::PrimaryChannel, 0);
    SetIn(b.incomingB, parms_b::SyncModeFlag, 0);
    SetIn(b.incomingB, parms_b::Com1Parity, 1);
    const std::string all = Joined(ConfigFileLines(s, {}, 50));
    EXPECT_NE(all.find("\nPrimaryChannel=HF\t"), std::string::npos);
    EXPECT_NE(all.find("\nSyncModeFlag=internal\t"), std::string::npos);
    EXPECT_NE(all.find("\nCom1Parity=odd\t"), std::string::npos);
    EXPECT_NE(all.find("\nRecentDepths=off\t"), std::string::npos);
    EXPECT_NE(all.find("\nPath=\t\t;"), std::string::npos);
    EXPECT_NE(all.find("\nPreambleString=\t\t;"), std::string::npos);
}

// Every line written, read back into a fresh model, gives the outgoing blocks
// the incoming values of every field the file names.
TEST(ConfigWriter, AWrittenFileReadsBackToTheSameValues) {
    CSounder written;
    FillIncoming(written);
    RemoteControlSettings remote{true, false, true, "/data/recent"};
    const auto read = Apply(ConfigFileLines(written, remote, 321));
    // For every key stored in block A and every non-text key of block B, the outgoing value must
    // match the incoming one after the reader's own reductions. An on/off key reads back as 0 or
    // 1, and a parity above 2 reads back as 2, as Com4Parity 3 does through the word even.
    for (const ConfigKey& key : ConfigKeys()) {
        if (key.target == ConfigTarget::BlockA) {
            const std::uint32_t in = written.InA(key.field);
            const std::uint32_t expected = key.reading == ConfigReading::On ? (in != 0 ? 1u : 0u) : in;
            EXPECT_EQ(read->sounder.OutA(key.field), expected) << key.name;
        } else if (key.target == ConfigTarget::BlockB && key.reading != ConfigReading::Text) {
            std::uint32_t expected = written.InB(key.field);
            if (key.reading == ConfigReading::On) expected = expected != 0 ? 1 : 0;
            if (key.reading == ConfigReading::Parity && expected > 2) expected = 2;
            EXPECT_EQ(read->sounder.OutB(key.field), expected) << key.name;
        }
    }
    // FormatWordsFlag ends at 0 because reading the format word lines clears it.
    EXPECT_EQ(read->sounder.OutB(parms_b::FormatWordsFlag), 0u);
    // The preamble is read as a C string, which relies on the NUL the reader leaves inside the
    // field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->sounder.OutgoingB().data() +
                                                        parms_b::PreambleString.offset)),
              "$SDDPT");
    EXPECT_EQ(read->remote, remote);
    // The remote settings and the 321 ping interval survive the round trip as well.
    EXPECT_EQ(read->pingInterval, 321u);
}

}  // namespace
}  // namespace velmora
