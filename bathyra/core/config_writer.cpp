/*
 * Builds the lines of a configuration file from the sounder's incoming blocks, the remote-control
 * settings and a ping interval. Lines appends to the vector that ConfigFileLines returns, joining
 * a key, "=", a value and a comment that carries the line's own newline. WriteChannel and
 * WritePort write the key sets shared by the two channels and by Com ports 1, 2 and 4, building
 * each key from a prefix. Each key written is found by the reader's table lookup.
 */
#include "bathyra/core/config_writer.h"

#include "bathyra/core/sounder.h"

#include <string_view>

namespace velmora {

namespace {

// Lines holds a reference, so it must not outlive the vector it fills. Line puts no blanks around
// "=": Number("LfPower", 4, "\t\t;...\n") gives "LfPower=4\t\t;...\n".
class Lines {
public:
    explicit Lines(std::vector<std::string>& out) : m_out(out) {}

    void Text(std::string_view text) { m_out.emplace_back(text); }
    void Line(std::string_view key, std::string_view value, std::string_view comment) {
        std::string line;
        line.reserve(key.size() + 1 + value.size() + comment.size());
        line.append(key).append("=").append(value).append(comment);
        m_out.push_back(std::move(line));
    }
    // The value is written unsigned; when the file is read back, ConfigNumber holds anything above
    // 2147483647 at that number.
    void Number(std::string_view key, std::uint32_t value, std::string_view comment) {
        Line(key, std::to_string(value), comment);
    }
    // Any nonzero value is written "on", and the reader's On reading gives 1 for it, so a field
    // holding 5 reads back as 1.
    void OnOff(std::string_view key, std::uint32_t value, std::string_view comment) {
        Line(key, value != 0 ? "on" : "off", comment);
    }

private:
    std::vector<std::string>& m_out;
};

// Every value other than 0 and 1 is written "even", which the reader's Parity reading returns as
// 2, so 7 reads back as 2.
std::string_view ParityWord(std::uint32_t parity) {
    if (parity == 0) return "none";
    if (parity == 1) return "odd";
    return "even";
}

// There is one BlockField for each key suffix that WriteChannel writes, so the LF and HF lines
// differ only in prefix, fields and the on/off comment.
struct ChannelFields {
    std::string_view prefix;  // "Lf" or "Hf"
    std::string_view onComment;
    BlockField on, power, agc, gain, processingGain, sensitivity, txBlank, pulse;
};

// Each key is the prefix joined to a fixed suffix: "Lf" + "Gain" gives "LfGain", which is a name
// in the reader's table.
void WriteChannel(Lines& w, const CSounder& s, const ChannelFields& c) {
    const std::string p(c.prefix);
    w.OnOff(p + "OnFlag", s.InA(c.on), c.onComment);
    w.Number(p + "Power", s.InA(c.power), "\t\t;1 to 8, (only 4 on older systems)\n");
    w.OnOff(p + "Agc", s.InA(c.agc), "\t\t;AGC on/off toggle\n");
    w.Number(p + "Gain", s.InA(c.gain), "\t\t;0 to 255; manual analog rx gain adjustment\n");
    w.Number(p + "ProcessingGain", s.InA(c.processingGain),
             "\t;0 to 8; applies scaling of 2^n to digitial filter output\n");
    w.Number(p + "Sensitivity", s.InA(c.sensitivity), "\t\t; 1 to 100; 1=off\n");
    w.Number(p + "TxBlank", s.InA(c.txBlank), "\t\t;transmit blanking expressed in 10X working units (ie [dm])\n");
    w.Number(p + "Pulse", s.InA(c.pulse), "\t\t;system dependant\n");
}

constexpr std::string_view kBaudComment = "\t\t;300,600,1200,2400,4800,9600,19200 or 38400\n";
constexpr std::string_view kParityComment = "\t\t;none, odd, or even\n";
constexpr std::string_view kDataFormatComment = "\t;0=8data/1stop; 2=7data/2stop\n";

struct PortFields {
    std::string_view prefix;  // "Com1"
    BlockField device, baud, parity, dataFormat, loopthru;
};

// Each port gets five lines. Com3 has no Device or Loopthru fields, so ConfigFileLines writes its
// three lines itself.
void WritePort(Lines& w, const CSounder& s, const PortFields& port) {
    const std::string p(port.prefix);
    w.Number(p + "Device", s.InB(port.device), "\t\t;see manual for options\n");
    w.Number(p + "Baud", s.InB(port.baud), kBaudComment);
    w.Line(p + "Parity", ParityWord(s.InB(port.parity)), kParityComment);
    w.Number(p + "DataFormat", s.InB(port.dataFormat), kDataFormatComment);
    w.OnOff(p + "Loopthru", s.InB(port.loopthru), "\t;loopthru to Com3 on/off toggle\n");
}

}  // namespace

std::vector<std::string> ConfigFileLines(const CSounder& s, const RemoteControlSettings& remote,
                                         std::uint32_t pingInterval) {
    std::vector<std::string> out;
    out.reserve(80);
    Lines w(out);
    using namespace parms_a;
    using namespace parms_b;

    // Each Text element carries its own newlines, so "\n[LF Channel]\n" is one element holding a
    // blank line and a header.
    w.Text("[File Recording: remote Control Mode only]\n");
    w.OnOff("RecentDepths", remote.recentDepths ? 1 : 0,
            "\t;records ASCII depth data files (.dat) at 3 minute intervals\n");
    w.OnOff("Ascii", remote.ascii ? 1 : 0, "\t\t;records ASCII depth data files (.vma)\n");
    w.OnOff("Binary", remote.binary ? 1 : 0, "\t\t;records binary envelope data files (.vmb)\n");
    // The path is written as it stands. The reader stops at its first blank or tab and cuts it to
    // kRecentDepthsPathMax, so a path with a space reads back shortened.
    w.Line("Path", remote.path, "\t\t;storage path for recent depth files only; path must already exist\n");

    w.Text("\n[MAIN SOUNDER CONTROLS]\n");
    w.Text("\n[LF Channel]\n");
    WriteChannel(w, s,
                 {"Lf", "\t\t;LF Channel transmit on/off\n", LfOnFlag, LfPower, LfAgc, LfGain, LfProcessingGain,
                  LfSensitivity, LfTxBlank, LfPulse});
    w.Text("\n[HF Channel]\n");
    WriteChannel(w, s,
                 {"Hf", "\t\t;HF Channel transmit on/off\n", HfOnFlag, HfPower, HfAgc, HfGain, HfProcessingGain,
                  HfSensitivity, HfTxBlank, HfPulse});

    w.Text("\n[Range/Phase]\n");
    w.Number("Range", s.InA(Range),
             "\t\t\t;window size: 0-10,1=20,2=50,3=100,4=200,5=500,6=1000,7=2000,8=5000\n");
    w.Number("Phase", s.InA(Phase), "\t\t\t;depth to top of window = 0.5*R*(phase - 1)\n");
    // "Autophase" differs in case from the reader's "AutoPhase", but the lookup ignores case, so
    // the line still reads back.
    w.OnOff("Autophase", s.InA(AutoPhase), "\t\t;autophase mode on/off toggle\n");
    w.Number("MinDepth", s.InA(MinDepth), "\t\t;min. depth for autphase search mode\n");
    w.Number("MaxDepth", s.InA(MaxDepth), "\t\t;max. depth for autphase search mode\n");

    w.Text("\n[Bar Check]\n");
    constexpr std::string_view kDraftComment = "\t\t;positive depth offset expressed in 100X working units (ie. [cm])\n";
    w.Number("LfDraft", s.InA(LfDraft), kDraftComment);
    w.Number("HfDraft", s.InA(HfDraft), kDraftComment);
    w.Number("SoundSpeed", s.InA(SoundSpeed), "\t\t;limits: 1300-1700[m/s]; 4265-5577[ft/s]; 710-929[fm/s]\n");

    w.Text("\n[Event Marks]\n");
    w.OnOff("TimedEventMarks", s.InA(TimedEventMarks), "\t;timebase-generated event marks on/off toggle\n");
    w.Number("EventMarkInterval", s.InA(EventMarkInterval), "\t;timebase-generated event mark interval [s]\n");

    w.Text("\n[Miscellaneous]\n");
    w.Number("Units", s.InA(Units), "\t\t\t;working units code: 0=metres, 1=feet, 2=fathoms\n");
    w.Number("TVG", s.InA(TVG), "\t\t\t;Time varied gain: 0=none; 1=20logR; 2=40logR; 3=nottom ref'd\n");
    w.Number("GateWidth", s.InA(GateWidth), "\t\t;tracking gate width: 2 to 200\n");
    // A 0 is written "HF" and any other value "LF". The reader's HfIsZero gives 0 only for "HF",
    // so 3 reads back as 1.
    w.Line("PrimaryChannel", s.InA(PrimaryChannel) == 0 ? "HF" : "LF",
           "\t;main channel used for tracking tests & printer overlays\n");
    // Written "on" or "off"; the reader's OffIsZero gives 0 only for "off", so both values
    // round-trip.
    w.OnOff("PingerMode", s.InA(PingerModeFlag), "\t\t;for 3.5 & 12 kHz 740B/R systems only\n");

    w.Text("\n[SOUNDER SETUP OPTIONS]\n");
    w.Text("\n[Com Port 1]\n");
    WritePort(w, s, {"Com1", Com1Device, Com1Baud, Com1Parity, Com1DataFormat, Com1Loopthru});
    w.Text("\n[Com Port 2]\n");
    WritePort(w, s, {"Com2", Com2Device, Com2Baud, Com2Parity, Com2DataFormat, Com2Loopthru});
    w.Text("\n[Com Port 3]\n");
    w.Number("Com3Baud", s.InB(Com3Baud), kBaudComment);
    w.Line("Com3Parity", ParityWord(s.InB(Com3Parity)), kParityComment);
    w.Number("Com3DataFormat", s.InB(Com3DataFormat), kDataFormatComment);
    w.Text("\n[Com Port 4]\n");
    WritePort(w, s, {"Com4", Com4Device, Com4Baud, Com4Parity, Com4DataFormat, Com4Loopthru});

    w.Text("\n[Depth Logging]\n");
    w.Number("DepthLogFlag", s.InB(DepthLogFlag), "\t\t;see manual for options\n");
    w.Number("DepthLogFormatLSW", s.InB(DepthLogFormatLSW), "\t;format code word(16 bits)\n");
    w.Number("DepthLogFormatMSW", s.InB(DepthLogFormatMSW), "\t;format code word(16 bits)\n");
    // The text comes from the incoming block B. The reader takes it only up to its first blank or
    // tab, so a preamble with a space reads back cut.
    w.Line("PreambleString", s.InBText(PreambleString), "\t\t;for user configurable string format only\n");

    // This is the same header text as the earlier section. The reader treats headers as unknown
    // keys, so the repeat changes nothing.
    w.Text("\n[Miscellaneous]\n");
    w.Number("LfMuxCode", s.InB(LfMuxCode), "\t\t;LF multiplexer code (8 bits)\n");
    w.Number("HfMuxCode", s.InB(HfMuxCode), "\t\t;HF multiplexer code (8 bits)\n");
    // A 0 gives "internal" and anything else "external"; the reader's InternalIsZero maps these
    // back to 0 and 1.
    w.Line("SyncModeFlag", s.InB(SyncModeFlag) == 0 ? "internal" : "external",
           "\t;internal or external (waits for an external strobe signal)\n");

    w.Text("\n[BATHYRA PROGRAM OPTIONS]\n");
    w.Text("\n[PC Sync]\n");
    // The interval comes from the argument, not from a block. The reader keeps only its low 16
    // bits, so 70000 comes back as 4464.
    w.Number("PingInterval", pingInterval, "\t;PC controlled ping rate [ms]\n");
    return out;
}

}  // namespace velmora
