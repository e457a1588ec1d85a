/*
 * Turns the bytes the PC sends on COM3 into the module's answers. Feed gathers bytes into lines,
 * answers ESC with a prompt, and hands each complete line to the handler for the current mode.
 * Running mode serves queries, set sentences, identification and programming commands. The boot
 * monitor passes a tag file line by line to the sounder, or to the printer's own firmware store,
 * and restarts the firmware on "/GT". Test faults can silence the module or replace its answers,
 * and a power cycle, seen through the sounder's counter, returns the interpreter to running mode.
 */
#include "simulator/com3_interpreter.h"

#include <cctype>
#include <cstdio>

namespace velmora::sim {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// The longest line kept; a longer line is dropped whole when it ends.
constexpr std::size_t kMaxLine = 512;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// With equal sizes the prefix test becomes a full comparison that ignores case.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// The two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
    // For "$pvmr00,7x" at position 8 this gives -1, as it does when fewer than two characters
    // remain.
    if (text.size() < at + 2 || !std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
        return -1;
    }
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

Com3Interpreter::Com3Interpreter(SimulatedSounder& sounder, ProcessorModule module)
    : m_sounder(sounder),
      m_module(module),
      m_sentences(sounder),
      m_printerFirmware(sounder.Config().identity.printerVersion, sounder.Config().identity.printerPartNumber) {}

Com3Settings Com3Interpreter::Settings() {
    // The printer module ignores the sounder's settings; for the main module any nonzero data
    // format means two stop bits.
    if (m_module == ProcessorModule::Printer) return {38400, false};
    return {static_cast<int>(m_sounder.Parameter(Field::Com3Baud)), m_sounder.Parameter(Field::Com3DataFormat) != 0};
}

void Com3Interpreter::Feed(std::uint8_t byte, std::string& out) {
    // Switched off and on since the last byte: the module runs its firmware
    // again, whatever its boot monitor was doing.
    const std::uint64_t cycles = m_sounder.Counters().powerCycles;
    // The first byte only records the count, so nothing is reset then.
    if (!m_powerCycles) m_powerCycles = cycles;
    if (cycles != *m_powerCycles) {
        m_powerCycles = cycles;
        m_mode = Mode::Running;
        m_printerFirmware.PowerCycle();
        m_refusalPending = false;
        m_line.clear();
        m_lineOverlong = false;
    }
    // While silent, bytes are neither answered nor buffered.
    if (m_faults.silent) return;
    if (byte == kEsc) {
        m_line.clear();
        m_lineOverlong = false;
        if (m_faults.prompt) out += *m_faults.prompt;
        else out += m_mode == Mode::Running ? "\r\n>" : "\r\n*";
        return;
    }
    if (byte == '\r' || byte == '\n') {
        // Empty lines are ignored, such as the one between the CR and the LF of a CR LF pair; so
        // is a line that overflowed.
        if (!m_line.empty() && !m_lineOverlong) Line(m_line, out);
        m_line.clear();
        m_lineOverlong = false;
        return;
    }
    if (m_line.size() < kMaxLine) m_line.push_back(static_cast<char>(byte));
    else m_lineOverlong = true;  // an overlong line is dropped whole
}

void Com3Interpreter::Line(std::string_view line, std::string& out) {
    if (m_mode == Mode::Running) RunningLine(line, out);
    else MonitorLine(line, out);
}

void Com3Interpreter::RunningLine(std::string_view line, std::string& out) {
    const bool main = m_module == ProcessorModule::Main;
    // Canned command answers are checked first, so they override even "/ver" and "/GR", and the
    // command itself is not run.
    for (const auto& [command, answer] : m_faults.commands) {
        if (EqualsNoCase(line, command)) {
            out += answer;
            return;
        }
    }
    if (EqualsNoCase(line, "/ver")) return Identify(out);
    if (EqualsNoCase(line, "/GR")) {
        m_mode = Mode::Monitor;
        out += "\r\nBoot monitor\r\n*";
        return;
    }
    // Besides the three commands above, the printer module knows only "/PROG"; every other line is
    // ignored without an answer.
    if (!main) {
        if (EqualsNoCase(line, "/PROG")) ProgramProgress(line, out);
        return;
    }
    // The check on line[1] needs a lowercase 'p', so "$PVMR00,12" falls to the set-sentence
    // branch, where number 00 is ignored; a query must be exactly ten characters.
    if (StartsWithNoCase(line, "$pvmr00,") && line[1] == 'p') {
        const int number = TwoDigits(line, 8);
        if (number >= 0 && line.size() == 10) Query(number, out);
        return;
    }
    if (StartsWithNoCase(line, "$PVMR") && line.size() >= 8 && line[7] == ',') {
        const int number = TwoDigits(line, 5);
        if (number <= 0) return;
        const bool taken = m_sentences.Apply(number, line.substr(8));
        // A refused set sentence gets no answer now; the next query answers the refusal in place
        // of its reply.
        if (!taken) m_refusalPending = true;
        return;
    }
    if (EqualsNoCase(line, "/INVM")) {
        // Both the sounder's NVM and the defaults of the sentence layer are reset.
        m_sounder.InitializeNvm();
        m_sentences.RestoreDefaults();
        out += "Initializing NVM\r\nNVM initialized to default values.\r\n";
        return;
    }
    if (EqualsNoCase(line, "/PRGPS") || EqualsNoCase(line, "/PRGTX") || EqualsNoCase(line, "/VERTX")) {
        ProgramProgress(line, out);
    }
}

void Com3Interpreter::Query(int number, std::string& out) {
    // A pending refusal is answered once, in place of the reply, and then cleared.
    if (m_refusalPending) {
        m_refusalPending = false;
        out += kSounderRefusal;
        out += "\r\n";
        return;
    }
    if (m_faults.echo) {
        char echo[16];
        // %02d keeps the echoed number two digits wide, so 7 becomes "$pvmr00,07".
        std::snprintf(echo, sizeof echo, "$pvmr00,%02d\r\n", number);
        out += echo;
        out += "\r\n\r\n";
    }
    // Canned replies are sent as given, with no CR LF added.
    if (const auto canned = m_faults.replies.find(number); canned != m_faults.replies.end()) {
        out += canned->second;
        return;
    }
    const auto reply = m_sentences.Reply(number);
    // A sentence with no reply is answered with the refusal text.
    out += reply ? *reply : std::string(kSounderRefusal);
    out += "\r\n";
}

void Com3Interpreter::Identify(std::string& out) {
    const bool main = m_module == ProcessorModule::Main;
    const auto& id = m_sounder.Config().identity;
    out += "\r\nVelmora Engineering Limited\r\n";
    if (main) {
        out += "Main Processor Module " + m_sounder.RunningPartNumber() + "\r\n";
        out += "Firmware Version " + m_sounder.RunningVersion() + "\r\n";
        char flags[48];
        // Each capability word is printed as four uppercase hex digits.
        std::snprintf(flags, sizeof flags, "Setup Compilation Flags %04X %04Xh\r\n", m_sounder.Traits().capabilityHigh,
                      m_sounder.Traits().capabilityLow);
        out += flags;
    } else {
        out += "Printer Processor Module " + id.printerPartNumber + "\r\n";
        out += "Firmware Version " + std::string(m_printerFirmware.RunningVersion()) + "\r\n";
        out += "Serial Number " + id.serialNumber + "\r\n";
    }
    out += "Enter command (? for help)\r\n>";
}

void Com3Interpreter::ProgramProgress(std::string_view command, std::string& out) {
    const bool lf = m_sounder.Traits().LfFitted();
    const bool hf = m_sounder.Traits().HfFitted();
    if (EqualsNoCase(command, "/PROG")) {
        m_printerFirmware.ProgramPs();
        out += "Program:\r\nProgramming zeroes, erasing, Programming, done.\r\n";
        return;
    }
    if (EqualsNoCase(command, "/PRGPS")) {
        m_sounder.ProgramPs();
        out += "Program PS\r\nProgramming zeroes, erasing, Programming, done.\r\n";
        return;
    }
    if (EqualsNoCase(command, "/PRGTX")) {
        m_sounder.ProgramTx();
        out += "Program Tx\r\nProgramming zeroes, erasing, ";
        if (lf) out += "programming LF, ";
        if (hf) out += "programming HF, ";
        out += "done.\r\nTransmitter memory programmed.\r\n";
        return;
    }
    // /VERTX: 35 characters, then four per fitted channel.
    out += "Verify Tx\r\nVerifying transmitter memory:      ";
    if (lf) out += "LF, ";
    if (hf) out += "HF, ";
    out += "done.\r\nTransmitter memory verified.\r\n";
}

void Com3Interpreter::MonitorLine(std::string_view line, std::string& out) {
    const bool main = m_module == ProcessorModule::Main;
    // While receiving, every line except "/GT" goes to the firmware store with its CR LF restored,
    // since the line splitter removed it.
    if (m_mode == Mode::Receiving) {
        if (EqualsNoCase(line, "/GT")) {
            if (main) m_sounder.TagEnd();
            else (void)m_printerFirmware.TagEnd();
            StartFirmware(out);
            return;
        }
        std::string chunk(line);
        chunk += "\r\n";
        const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()};
        if (main) m_sounder.TagLine(bytes);
        else (void)m_printerFirmware.TagLine(bytes);
        // The printer module stores its ";END" line and then leaves receiving; the main module
        // keeps receiving until "/GT".
        if (!main && EqualsNoCase(line, ";END")) {
            out += "Download complete.\r\n";
            m_mode = Mode::Monitor;
        }
        return;
    }
    if (EqualsNoCase(line, "/DT")) {
        if (main) m_sounder.TagStart();
        else m_printerFirmware.TagStart();
        m_mode = Mode::Receiving;
        out += main ? "/DT\r\nWaiting for tag file download.\r\n" : "/DT\r\nWaiting for TAG file.\r\n";
        return;
    }
    if (EqualsNoCase(line, "/GT")) {
        // The printer module's file ended at ";END": the firmware it named starts.
        if (!main) (void)m_printerFirmware.TagEnd();
        StartFirmware(out);
    }
}

void Com3Interpreter::StartFirmware(std::string& out) {
    const bool main = m_module == ProcessorModule::Main;
    m_mode = Mode::Running;
    // The mode is switched first, so a silent start still leaves the boot monitor; silence then
    // lasts until the faults are replaced.
    if (m_faults.silentAfterStart) {
        m_faults.silent = true;
        return;
    }
    if (main && m_faults.baudAfterStart) {
        // The new rate is written into the sounder's parameters, so Settings reports it from then
        // on.
        m_sounder.SetParameter(Field::Com3Baud, static_cast<std::uint32_t>(*m_faults.baudAfterStart));
        m_sounder.SetParameter(Field::Com3DataFormat, 0);
    }
    out += "\r\nVelmora Engineering Limited\r\n";
    out += main ? "Main Processor Module\r\n" : "Printer Processor Module\r\n";
    out += "Firmware Version ";
    out += main ? m_sounder.RunningVersion() : std::string(m_printerFirmware.RunningVersion());
    out += "\r\nReady\r\nEnter command (? for help)\r\n>";
}

}  // namespace velmora::sim
