#pragma once
// The line-file writers plugged into Bathyra's view: they record from the
// sounder model's buffers, take the working units, the date settings and the
// serial number from it, read their settings from the program's profile, and
// carry out the Record menu's "Start Line" and "End Line". The window and the
// headless front end own one and hand it each ping (through echo processing).

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/sounder_commands.h"
#include "bathyra/recording/headless_line.h"
#include "bathyra/recording/line_file_writers.h"
#include "common/profile.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace velmora {

class LineFileRecording {
public:
    // Runs the Line File Setup dialog on the settings and the view's line-file
    // folder; true when confirmed. `segYAvailable` tells whether SEG-Y can be chosen.
    using SetupDialog = std::function<bool(LineFileSettings& settings, std::string& viewFolder, bool segYAvailable)>;

    // `host` and `view` must outlive this object; `faults` is for tests.
    LineFileRecording(Host& host, CBathyraView& view, const FileFaults* faults = nullptr);
    ~LineFileRecording();
    LineFileRecording(const LineFileRecording&) = delete;
    LineFileRecording& operator=(const LineFileRecording&) = delete;

    // Section "Line Files" (the four choices) and section "Depth Format" (the ASCII items).
    void ReadSettings(const Profile& profile);
    void WriteSettings(Profile& profile) const;

    LineFileWriters& Writers() { return m_Writers; }
    // The view's line-file folder: the program's current folder at start, then the dialog's choice.
    const std::string& ViewFolder() const { return m_ViewFolder; }
    bool Recording() const { return m_Writers.LineRecording(); }
    // Capability bit 0x4000 and LF or HF carrier data available.
    bool SegYAvailable() const;

    // Record menu.
    std::optional<CommandState> StateOf(int commandId) const;
    // "Start Line" (with the dialog) or "End Line"; false for other commands or when disabled.
    bool OnCommand(int commandId, const SetupDialog& dialog);
    bool StartLine(const SetupDialog& dialog);
    // A line from command-line options, once the sounder is found.
    bool StartHeadlessLine(const HeadlessLineOptions& options);
    void EndLine();

    // The per-ping hand-over, after the ping was processed for display.
    // The carrier block as received (bounded by its announced length).
    void RecordLfCarrier(const CarrierRecordView& block);
    void RecordHfCarrier(const CarrierRecordView& block);
    void RecordBinaryData(std::span<const std::uint8_t> record);
    void RecordAsciiData();

private:
    CarrierSupport Carriers() const;
    // The serial number (before a line) and the date settings (also before each ping) from the sounder model.
    void TakeSounderFacts();
    void TakeDate();
    std::uint16_t PingRecordNumber();

    CBathyraView& m_view;
    LineFileWriters m_Writers;
    std::string m_ViewFolder;
};

}  // namespace velmora
