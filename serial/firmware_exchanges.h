#pragma once
// The firmware download and programming exchanges over the sounder's COM3,
// shared by Sernak and Flashor: the tag-file download to the main or the
// printer processor module (boot monitor, "/DT", the file in chunks of at most
// 99 bytes, "/GT", the new firmware's prompt, at the old settings or at
// 19200/none/8/1), and the programming commands with their progress texts.
//
// Every wait is bounded. The file is opened and checked before anything is
// sent, so a missing or empty file never leaves the module in its boot
// monitor; a failed write or read stops the download before "/GT". The port
// never stays at settings the caller does not know: a fallback that finds
// nothing restores the old settings, or closes the port when it cannot.

#include "platform/host/host.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/serial_port.h"
#include "serial/sentence_transport.h"
#include "serial/status_lines.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class ProcessorModule { Main, Printer };

inline constexpr char kTagOpenErrorText[] = "Error opening tag file";
inline constexpr char kTagEmptyText[] = "The tag file is empty.";
inline constexpr char kTagReadErrorText[] = "Error reading tag file";
inline constexpr char kTagSentText[] = "Tag file has been sent.";
inline constexpr char kCheckingText[] = "Checking for system functionality.....";
inline constexpr char kTagNotReceivedText[] = "Tag file was not properly received.";
inline constexpr char kMainReadyText[] = "Waiting for tag file download.";
inline constexpr char kPrinterReadyText[] = "Waiting for TAG file.";
inline constexpr char kDownloadCompleteText[] = "Download complete.";
inline constexpr char kCompanyLine[] = "Velmora Engineering Limited";
inline constexpr char kDownloadDialogText[] = "Loading the tag file into the echosounder. Please wait.";

// "Download 5% complete..." for bytes sent of a file's length (integer
// percent in 64 bits; a length of 0 reads 100).
std::string DownloadProgressText(std::uint64_t sent, std::uint64_t length);
int DownloadPercent(std::uint64_t sent, std::uint64_t length);

// Why a download ended.
enum class DownloadStep {
    Done,
    FileRefused,       // missing, unreadable or empty: nothing was sent
    NoMonitor,         // no '*' after "/GR", or no CR LF '*' after ESC
    NotReady,          // the ready text did not follow "/DT"
    WriteFailed,       // a chunk did not all go: no "/GT" was sent
    ReadFailed,        // the file failed while being read: no "/GT" was sent
    Cancelled,         // the Cancel flag stopped the sending: no "/GT" was sent
    NotConfirmed,      // the printer module did not say "Download complete."
    NoAnswer,          // the new firmware answered neither at the old settings nor at 19200
    NotIdentified,     // it answered the prompt but not the identification
};

struct DownloadResult {
    bool ok = false;
    DownloadStep step = DownloadStep::Done;
    std::uint64_t bytesSent = 0;
    // Set when the new firmware answered only at 19200/none/8/1: the link's
    // settings become these.
    std::optional<LineSettings> newSettings;
    // True when the port could not be set back and was closed (link -1).
    bool portClosed = false;
};

struct DownloadControl {
    // Set by a Cancel button; cleared when the sending starts, tested before
    // each chunk.
    std::atomic<bool>* cancel = nullptr;
    // After each chunk: bytes sent, the file's length.
    std::function<void(std::uint64_t sent, std::uint64_t length)> progress;
    // The program's identification query of the running firmware.
    std::function<bool()> identify;
};

class FirmwareExchanges {
public:
    FirmwareExchanges(SentenceTransport& transport, SerialPort& port, StatusLines& status);

    DownloadResult DownloadTagFile(ProcessorModule module, const std::string& path, const DownloadControl& control);

    // The programming exchanges; they report through status lines 1 and 2 and
    // count as done (true) whatever the sounder answered.
    bool InitNvm();
    bool ProgramPs(ProcessorModule module);
    // Reads the fragments the sounder sends for the channels it has.
    bool ProgramTx();
    bool VerifyTx();

    // Bound of each wait for a prompt or a banner (ms); 10 s unless set.
    void SetPromptBoundMs(int ms) { m_promptBoundMs = ms; }
    // The pauses between progress fragments (100 and 500 ms); tests shorten them.
    void SetPauseScale(double scale) { m_pauseScale = scale; }
    // Called after a status line changed (a window repaints, a headless run prints).
    void SetRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }

private:
    bool WriteCommand(std::string_view command);
    // Reads bytes until `wanted` arrives, within the prompt bound; with
    // `stopOnEmpty` the first empty read ends the wait too. False on expiry.
    bool WaitForByte(char wanted, bool stopOnEmpty);
    // Purge, ESC, then CR LF and `prompt`; the first byte within the silence bound.
    bool ProbeFor(char prompt);
    bool ReadLine(std::string& line);
    bool ReadChars(std::size_t n, std::string& out);
    // Fragments of `width` characters while they are one of `fragments`,
    // appended to line 1 with a pause after each; then the rest of the line.
    void ReadFragments(std::size_t width, std::initializer_list<std::string_view> fragments, int pauseMs);
    void Pause(int ms);
    void SetLine(int line, std::string_view text);
    void AppendLine(int line, std::string_view text);
    // The common progress of "/PRGPS", "/PROG" and "/PRGTX": 20 then 9
    // characters; false when a fragment differed (line 2 then has the rest).
    bool ZeroesAndErasing();
    void RestOfLineToLine2();
    DownloadResult RestartMain(DownloadResult result, const DownloadControl& control);
    DownloadResult RestartPrinter(DownloadResult result, const DownloadControl& control);

    SentenceTransport& m_transport;
    SerialPort& m_port;
    StatusLines& m_status;
    std::function<void()> m_repaint;
    int m_promptBoundMs = 10000;
    double m_pauseScale = 1.0;
};

}  // namespace velmora
