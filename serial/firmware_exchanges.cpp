#include "serial/firmware_exchanges.h"

#include "common/tag_file.h"

#include <chrono>
#include <thread>

namespace velmora {

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr char kEsc = 0x1B;
constexpr LineSettings kFallbackSettings{19200, 8, 0, 0};
// Bytes of the file a download keeps queued ahead of the line.
constexpr std::uint64_t kQueuedAhead = 1024;

}  // namespace

// Returns 100 for an empty file or once everything is sent; otherwise the truncated percent. For
// example, 512 of 2048 bytes gives 51200 / 2048 = 25.
int DownloadPercent(std::uint64_t sent, std::uint64_t length) {
    if (length == 0 || sent >= length) return 100;
    // sent * 100 in 128 bits: exact for any 64-bit length.
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<int>(static_cast<Wide>(sent) * 100 / length);
}

std::string DownloadProgressText(std::uint64_t sent, std::uint64_t length) {
    return "Download " + std::to_string(DownloadPercent(sent, length)) + "% complete...";
}

FirmwareExchanges::FirmwareExchanges(SentenceTransport& transport, SerialPort& port, StatusLines& status)
    : m_transport(transport), m_port(port), m_status(status) {}

void FirmwareExchanges::SetLine(int line, std::string_view text) {
    m_status.Set(line, text);
    if (m_repaint) m_repaint();
}

void FirmwareExchanges::AppendLine(int line, std::string_view text) {
    m_status.Append(line, text);
    if (m_repaint) m_repaint();
}

// Scales the pause by m_pauseScale: 500 ms at a scale of 0.01 sleeps 5 ms, and a result that
// truncates to 0 skips the sleep.
void FirmwareExchanges::Pause(int ms) {
    const auto scaled = static_cast<int>(ms * m_pauseScale);
    if (scaled > 0) std::this_thread::sleep_for(std::chrono::milliseconds(scaled));
}

// The transport is purged before every command, so what is read next follows this command.
bool FirmwareExchanges::WriteCommand(std::string_view command) {
    m_transport.Purge();
    return m_transport.WriteOrReport(command);
}

// Reads one byte at a time until the wanted byte arrives, the link is lost or the deadline passes;
// other bytes are dropped. Without stopOnEmpty, an empty read just polls again, so the wait can
// last the whole m_promptBoundMs.
bool FirmwareExchanges::WaitForByte(char wanted, bool stopOnEmpty) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_promptBoundMs);
    for (;;) {
        const ReadResult r = m_transport.Channel().ReadByte();
        if (r.outcome == ReadOutcome::LinkLost) return false;
        if (r.outcome == ReadOutcome::Byte && r.byte == static_cast<std::uint8_t>(wanted)) return true;
        if (r.outcome == ReadOutcome::Empty && stopOnEmpty) return false;
        if (Clock::now() >= deadline) return false;
    }
}

// Expects exactly CR, LF and then the prompt after a single ESC; a wrong byte at any position
// fails the probe. The first byte is taken with NextByte and the next two with ReadOneByte.
bool FirmwareExchanges::ProbeFor(char prompt) {
    m_transport.Purge();
    if (!m_transport.Write(std::string_view(&kEsc, 1))) return false;
    std::uint8_t byte = 0;
    if (!m_transport.NextByte(byte) || byte != kCr) return false;
    if (!m_transport.ReadOneByte(byte) || byte != kLf) return false;
    return m_transport.ReadOneByte(byte) && byte == static_cast<std::uint8_t>(prompt);
}

// line always gets the transport's current reply, even when the read failed.
bool FirmwareExchanges::ReadLine(std::string& line) {
    const bool ok = m_transport.ReadReplyLine();
    line.assign(m_transport.Reply());
    return ok;
}

bool FirmwareExchanges::ReadChars(std::size_t n, std::string& out) {
    const bool ok = m_transport.ReadReplyChars(n);
    out.assign(m_transport.Reply());
    return ok;
}

namespace {

// A fixed-width fragment as shown: up to a CR that ended the sounder's line.
std::string_view Shown(std::string_view text) { return text.substr(0, text.find('\r')); }

// True when the fragment already holds the CR that ended the sounder's line, so no rest of line is
// left to read.
bool EndsLine(std::string_view text) { return text.find('\r') != std::string_view::npos; }

}  // namespace

DownloadResult FirmwareExchanges::DownloadTagFile(ProcessorModule module, const std::string& path,
                                                  const DownloadControl& control) {
    DownloadResult result;
    Host& host = m_transport.HostInterface();
    const bool main = module == ProcessorModule::Main;

    // The file first: a missing or empty file must not leave the module in
    // its boot monitor.
    TagFileReader file;
    if (!file.Open(path).ok()) {
        host.ShowMessage(kTagOpenErrorText, MessageIcon::Error);
        result.step = DownloadStep::FileRefused;
        return result;
    }
    if (file.Size() == 0) {
        host.ShowMessage(kTagEmptyText, MessageIcon::Error);
        result.step = DownloadStep::FileRefused;
        return result;
    }

    // Each stage sets the step it would fail at before it starts, so an early return reports where
    // the exchange stopped.
    result.step = DownloadStep::NoMonitor;
    if (!WriteCommand("/GR\r\n")) return result;
    // The printer module's wait also ends at the first empty read; the ESC
    // probe then tells whether its monitor runs.
    if (!WaitForByte('*', !main) && main) return result;
    // A main module without '*' has already returned; for the printer module, this probe decides
    // either way.
    if (!ProbeFor('*')) return result;

    result.step = DownloadStep::NotReady;
    if (!WriteCommand("/DT\r\n")) return result;
    std::string line;
    // Two lines are read, and only the second is checked for the ready text.
    if (!ReadLine(line) || !ReadLine(line)) return result;
    if (line.find(main ? kMainReadyText : kPrinterReadyText) == std::string::npos) return result;

    // The flag is cleared only here, so a Cancel set before sending starts is ignored.
    if (control.cancel) control.cancel->store(false);
    const std::uint64_t length = file.Size();
    const auto sendStart = std::chrono::steady_clock::now();
    // wireTime turns a byte count into line time at CharacterMicros per byte; for example, 1000
    // bytes at 520.8 µs take about 521 ms.
    const double charMicros = m_transport.Channel().CharacterMicros();
    const auto wireTime = [charMicros](std::uint64_t bytes) {
        return std::chrono::microseconds(static_cast<std::int64_t>(static_cast<double>(bytes) * charMicros));
    };
    for (auto chunk = file.NextChunk(); !chunk.empty(); chunk = file.NextChunk()) {
        // Keep no more than kQueuedAhead bytes ahead of the line: the progress
        // then follows what the sounder has taken, and Cancel acts at once.
        if (result.bytesSent > kQueuedAhead) std::this_thread::sleep_until(sendStart + wireTime(result.bytesSent - kQueuedAhead));
        (void)host.DispatchOnePending();
        if (control.cancel && control.cancel->load()) {
            result.step = DownloadStep::Cancelled;
            return result;
        }
        // A failed chunk ends the download before "/GT"; the error box is skipped when the link
        // itself was lost.
        if (!m_transport.Channel().Write(chunk)) {
            if (!m_transport.LinkLost()) host.ShowMessage(kWriteFailureText, MessageIcon::Error);
            result.step = DownloadStep::WriteFailed;
            return result;
        }
        result.bytesSent += chunk.size();
        if (control.progress) control.progress(result.bytesSent, length);
    }
    // A read error, or a count short of the size, fails the download; for example, a 5000-byte
    // file that yields only 4096 bytes is refused here.
    if (!file.Error().ok() || result.bytesSent != length) {
        host.ShowMessage(kTagReadErrorText, MessageIcon::Error);
        result.step = DownloadStep::ReadFailed;
        return result;
    }
    file.Close();
    // A write returns once the bytes are queued; the sounder sees them only at
    // the line rate. The waits for its answers start when they are off the wire.
    std::this_thread::sleep_until(sendStart + wireTime(result.bytesSent));

    // Only the printer module confirms the download with a line of its own; the main module goes
    // straight to the restart.
    if (!main) {
        if (!ReadLine(line) || line != kDownloadCompleteText) {
            SetLine(1, kTagNotReceivedText);
            result.step = DownloadStep::NotConfirmed;
            return result;
        }
    }
    SetLine(1, kTagSentText);
    SetLine(2, kCheckingText);
    return main ? RestartMain(result, control) : RestartPrinter(result, control);
}

DownloadResult FirmwareExchanges::RestartMain(DownloadResult result, const DownloadControl& control) {
    result.step = DownloadStep::NoAnswer;
    // A failed write ends the restart only when the link is gone; otherwise the prompt is still
    // looked for.
    if (!WriteCommand("/GT\r\n") && m_transport.LinkLost()) return result;
    // A '>' that never comes at these settings is no failure yet: the new
    // firmware may run at its own defaults.
    (void)WaitForByte('>', false);
    // Runs the caller's identification, or counts as identified when none is given, and maps the
    // answer to Done or NotIdentified.
    const auto identified = [&](DownloadResult r) {
        r.ok = control.identify ? control.identify() : true;
        r.step = r.ok ? DownloadStep::Done : DownloadStep::NotIdentified;
        return r;
    };
    if (ProbeFor('>')) return identified(result);
    if (m_transport.LinkLost()) return result;

    // The current settings are saved so that, if nothing answers at the fallback settings, they
    // can be put back.
    const LineSettings old = m_port.Settings();
    Pause(100);
    // If the fallback cannot be applied, the port is closed and reported as closed rather than
    // left at unknown settings.
    if (!m_port.Apply(kFallbackSettings)) {
        m_port.Close();
        result.portClosed = true;
        return result;
    }
    if (ProbeFor('>')) {
        result.newSettings = kFallbackSettings;
        return identified(result);
    }
    // Nothing answered at either setting: the step stays NoAnswer, the old settings are restored,
    // and the port is closed if that fails.
    if (!m_port.Apply(old)) {
        m_port.Close();
        result.portClosed = true;
    }
    return result;
}

DownloadResult FirmwareExchanges::RestartPrinter(DownloadResult result, const DownloadControl& control) {
    result.step = DownloadStep::NoAnswer;
    if (!WriteCommand("/GT\r\n") && m_transport.LinkLost()) return result;
    std::string line;
    // The banner within a bounded number of lines, each read bounded.
    bool banner = false;
    // The banner must appear within 16 lines; a failed read ends the restart as NoAnswer.
    for (int i = 0; i < 16 && !banner; ++i) {
        if (!ReadLine(line)) return result;
        banner = line == kCompanyLine;
    }
    if (!banner) return result;
    // The four lines after the banner are read and dropped before the prompt is sought.
    for (int i = 0; i < 4; ++i) {
        if (!ReadLine(line)) return result;
    }
    m_transport.Purge();
    if (!m_transport.Write(std::string_view(&kEsc, 1))) return result;
    // Unlike ProbeFor, this accepts a '>' anywhere within the bounded wait, and the first empty
    // read ends it.
    if (!WaitForByte('>', true)) return result;
    result.ok = control.identify ? control.identify() : true;
    result.step = result.ok ? DownloadStep::Done : DownloadStep::NotIdentified;
    return result;
}

bool FirmwareExchanges::InitNvm() {
    WriteCommand("/INVM\r\n");
    std::string line;
    if (ReadLine(line)) ReadLine(line);
    SetLine(1, line);
    return true;
}

void FirmwareExchanges::RestOfLineToLine2() {
    std::string line;
    ReadLine(line);
    SetLine(2, line);
}

bool FirmwareExchanges::ZeroesAndErasing() {
    std::string text;
    ReadChars(20, text);
    SetLine(1, Shown(text));
    if (text != "Programming zeroes, ") {
        if (!EndsLine(text)) RestOfLineToLine2();
        return false;
    }
    ReadChars(9, text);
    AppendLine(1, Shown(text));
    if (text != "erasing, ") {
        if (!EndsLine(text)) RestOfLineToLine2();
        return false;
    }
    return true;
}

bool FirmwareExchanges::ProgramPs(ProcessorModule module) {
    std::string text;
    if (module == ProcessorModule::Main) {
        WriteCommand("/PRGPS\r\n");
        ReadLine(text);
        ReadChars(1, text);  // the LF after the echo line
    } else {
        WriteCommand("/PROG\r\n");
        ReadChars(10, text);  // "Program:" CR LF
    }
    if (!ZeroesAndErasing()) return true;
    ReadChars(13, text);
    AppendLine(1, Shown(text));
    if (text != "Programming, ") {
        if (!EndsLine(text)) RestOfLineToLine2();
        return true;
    }
    ReadLine(text);
    AppendLine(1, text);
    return true;
}

void FirmwareExchanges::ReadFragments(std::size_t width, std::initializer_list<std::string_view> fragments,
                                      int pauseMs) {
    for (;;) {
        std::string piece;
        std::uint8_t byte = 0;
        bool ended = false;
        while (piece.size() < width) {
            if (!m_transport.NextByte(byte)) return;
            if (byte == kCr) {
                ended = true;
                break;
            }
            piece.push_back(static_cast<char>(byte));
        }
        bool fragment = false;
        for (std::string_view f : fragments) fragment = fragment || (!ended && piece == f);
        AppendLine(1, piece);
        if (fragment) {
            Pause(pauseMs);
            continue;
        }
        if (ended) return;
        // Not a fragment: the rest of the line up to its CR.
        for (;;) {
            if (!m_transport.NextByte(byte) || byte == kCr) return;
            const char c = static_cast<char>(byte);
            AppendLine(1, std::string_view(&c, 1));
        }
    }
}

bool FirmwareExchanges::ProgramTx() {
    std::string text;
    WriteCommand("/PRGTX\r\n");
    ReadLine(text);
    ReadChars(1, text);
    if (!ZeroesAndErasing()) return true;
    Pause(100);
    ReadFragments(16, {"programming LF, ", "programming HF, "}, 500);
    RestOfLineToLine2();
    return true;
}

bool FirmwareExchanges::VerifyTx() {
    std::string text;
    WriteCommand("/VERTX\r\n");
    ReadLine(text);
    ReadChars(1, text);
    ReadChars(35, text);
    SetLine(1, Shown(text));
    ReadFragments(4, {"LF, ", "HF, "}, 500);
    RestOfLineToLine2();
    return true;
}

}  // namespace velmora
