#pragma once
// The command interpreter behind the sounder's COM3, byte in, bytes out, with
// no time and no device of its own (pty_com3.h runs it on a pseudo-terminal).
//
// Main processor module, running firmware: ESC answers CR LF '>'; a query
// "$pvmr00,NN" answers its reply line, or the refusal text when the set
// sentence before it was refused or the sentence does not exist; a set
// sentence "$PVMRNN,..." is taken in silently; "/ver" gives the
// identification dialogue; "/GR" enters the boot monitor; "/INVM", "/PRGPS",
// "/PRGTX", "/VERTX" answer their progress texts. Boot monitor: ESC answers
// CR LF '*'; "/DT" receives a tag file line by line until "/GT", which starts
// the firmware it named. The printer processor module speaks only ESC, "/ver",
// "/GR", "/DT" (ended by the file's ";END" line, answered "Download
// complete."), "/GT" and "/PROG"; its firmware follows the tag file's
// ";VERSION" line as the main module's does.

#include "simulator/firmware.h"
#include "simulator/serial_sentences.h"
#include "simulator/simulated_sounder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::sim {

inline constexpr char kSounderRefusal[] = "Unable to modify parameter(s).";

enum class ProcessorModule : std::uint8_t { Main, Printer };

// The line settings COM3 runs at, as far as a pseudo-terminal can carry them.
struct Com3Settings {
    int baud = 9600;
    bool twoStopBits = false;  // data format 1: seven data bits, two stop bits
    bool operator==(const Com3Settings&) const = default;
};

// Faults and canned answers for tests of the PC side.
struct SerialFaults {
    bool silent = false;          // nothing is answered
    bool echo = false;            // each query line is echoed, followed by blank lines, before the reply
    std::optional<std::string> prompt;    // bytes answered to ESC instead of the prompt
    std::map<int, std::string> replies;   // bytes answered to a query instead of its reply line
    // Firmware started by "/GT": it answers nothing at all from then on, or
    // it runs COM3 at this rate, 8 data bits, one stop bit (its defaults).
    bool silentAfterStart = false;
    // Bytes answered to a running firmware's command line ("/PRGPS", any
    // letter case) instead of its own answer; the command does nothing.
    std::map<std::string, std::string> commands;
    std::optional<int> baudAfterStart;
};

class Com3Interpreter {
public:
    Com3Interpreter(SimulatedSounder& sounder, ProcessorModule module);

    // Takes one byte from the PC; what the sounder answers is appended to `out`.
    void Feed(std::uint8_t byte, std::string& out);
    // The settings COM3 answers at now (the printer module: 38400, one stop bit).
    Com3Settings Settings();

    SerialSentences& Sentences() { return m_sentences; }
    void SetFaults(SerialFaults faults) { m_faults = std::move(faults); }
    const SerialFaults& Faults() const { return m_faults; }
    bool InBootMonitor() const { return m_mode != Mode::Running; }
    std::string PrinterVersion() const { return std::string(m_printerFirmware.RunningVersion()); }

private:
    enum class Mode : std::uint8_t { Running, Monitor, Receiving };

    void Line(std::string_view line, std::string& out);
    void RunningLine(std::string_view line, std::string& out);
    void MonitorLine(std::string_view line, std::string& out);
    void Query(int number, std::string& out);
    void Identify(std::string& out);
    void ProgramProgress(std::string_view command, std::string& out);
    void StartFirmware(std::string& out);

    SimulatedSounder& m_sounder;
    ProcessorModule m_module;
    SerialSentences m_sentences;
    // The printer module's own firmware (the main module's is the sounder's).
    FirmwareStore m_printerFirmware;
    SerialFaults m_faults;
    Mode m_mode = Mode::Running;
    bool m_refusalPending = false;
    std::string m_line;
    bool m_lineOverlong = false;
    std::optional<std::uint64_t> m_powerCycles;  // the sounder's count at the last byte
};

}  // namespace velmora::sim
