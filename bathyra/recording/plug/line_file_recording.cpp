/*
 * Connects the line-file writers to the view's sounder model. The constructor seeds the writers'
 * folder from the view, settings travel to and from the profile, and the Record menu's Start Line
 * and End Line drive the writers. Before a line starts, the serial number and date are copied from
 * the sounder into the writers' file and SEG-Y parts. The date is copied again before each ASCII
 * record. Per-ping hand-overs are dropped unless a line is recording, and carrier blocks are
 * tagged with the record number read from the sounder's ping buffer and the view's current units.
 */
#include "bathyra/recording/plug/line_file_recording.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "bathyra/scsi/identification_block.h"
#include "common/byte_order.h"

namespace velmora {

// The view's folder, as returned by FolderWithSlash, is both kept as m_ViewFolder and copied into
// the writers' settings. Both the dialog and the headless line then start from it.
LineFileRecording::LineFileRecording(Host& host, CBathyraView& view, const FileFaults* faults)
    : m_view(view), m_Writers(host, view.Sounder(), faults), m_ViewFolder(FolderWithSlash(view.LineFileFolder())) {
    m_Writers.FileSubs().Settings().folder = m_ViewFolder;
}

LineFileRecording::~LineFileRecording() = default;

void LineFileRecording::ReadSettings(const Profile& profile) {
    // The line-file choices and the ASCII depth items live in separate profile sections;
    // WriteSettings writes both back the same way.
    ReadLineFileChoices(profile, m_Writers.FileSubs().Settings());
    m_Writers.FileSubs().SetDepthStringItems(ReadDepthFormat(profile));
}

void LineFileRecording::WriteSettings(Profile& profile) const {
    WriteLineFileChoices(profile, m_Writers.FileSubs().Settings());
    WriteDepthFormat(profile, m_Writers.FileSubs().DepthItems());
}

bool LineFileRecording::SegYAvailable() const {
    const CSounder& sounder = m_view.Sounder();
    // SEG-Y needs both the carrier-data capability bit and at least one channel, LF or HF,
    // reporting its carrier as available.
    return (sounder.CapabilityFlagsLow() & capability::kCarrierData) != 0 &&
           (sounder.LfCarrierAvailable() != 0 || sounder.HfCarrierAvailable() != 0);
}

CarrierSupport LineFileRecording::Carriers() const {
    return CarrierSupport{m_view.Flags().m_LfCarrierSupported, m_view.Flags().m_HfCarrierSupported};
}

std::optional<CommandState> LineFileRecording::StateOf(int commandId) const {
    // Start Line is enabled only while no line is recording, and End Line only while one is; the
    // second member is false for both. Other commands get nullopt.
    if (commandId == command_id::kStartLine) return CommandState{!Recording(), false};
    if (commandId == command_id::kEndLine) return CommandState{Recording(), false};
    return std::nullopt;
}

bool LineFileRecording::OnCommand(int commandId, const SetupDialog& dialog) {
    const std::optional<CommandState> state = StateOf(commandId);
    // The enabled check keeps a second Start Line from restarting a running line. The command
    // counts as handled even when StartLine then returns false.
    if (!state || !state->enabled) return false;
    if (commandId == command_id::kStartLine) {
        StartLine(dialog);
    } else {
        EndLine();
    }
    return true;
}

bool LineFileRecording::StartLine(const SetupDialog& dialog) {
    // The serial number and date are taken before the dialog runs, so a new line's files carry the
    // current values. SEG-Y availability is fixed once here and passed to the dialog. An empty
    // dialog makes the lambda yield false.
    TakeSounderFacts();
    const bool segY = SegYAvailable();
    return m_Writers.StartLine(
        [&] { return dialog && dialog(m_Writers.FileSubs().Settings(), m_ViewFolder, segY); }, Carriers());
}

bool LineFileRecording::StartHeadlessLine(const HeadlessLineOptions& options) {
    TakeSounderFacts();
    return velmora::StartHeadlessLine(m_Writers, options, Carriers());
}

void LineFileRecording::EndLine() {
    // Calling this without a recording line does nothing.
    if (m_Writers.LineRecording()) m_Writers.EndLine();
}

void LineFileRecording::TakeSounderFacts() {
    const CSounder& sounder = m_view.Sounder();
    const std::string_view serial = sounder.IdText(ident_field::kSerialNumber);
    m_Writers.LfSegYSubs().SetSerialNumber(serial);
    m_Writers.HfSegYSubs().SetSerialNumber(serial);
    TakeDate();
}

void LineFileRecording::TakeDate() {
    const CSounder& sounder = m_view.Sounder();
    SounderDate date;
    date.julian = sounder.InB(parms_b::JulianDate) != 0;
    date.day = sounder.InB(parms_b::Day);
    date.month = sounder.InB(parms_b::Month);
    date.year = sounder.InB(parms_b::Year);
    m_Writers.FileSubs().SetSounderDate(date);
}

std::uint16_t LineFileRecording::PingRecordNumber() {
    // The carriers come before the ping is decoded: the record number is read
    // from the ping buffer, which already holds this ping's record.
    CSounder& sounder = m_view.Sounder();
    const std::span<std::uint8_t> buffer = sounder.PingBuffer();
    // The record number is the little-endian 16-bit value in bytes 3 and 4. Both the buffer and
    // the announced length must therefore cover 5 bytes; otherwise 0 is used.
    if (buffer.size() < 5 || sounder.AnnouncedPingLength() < 5) return 0;
    return LoadU16LE(buffer.data() + 3);
}

void LineFileRecording::RecordLfCarrier(const CarrierRecordView& block) {
    if (!Recording()) return;
    // The record number is read on each call, from the ping this block arrived with. The view's
    // current units are passed as an int.
    m_Writers.RecordLfCarrier(block, PingRecordNumber(),
                              static_cast<int>(m_view.CurrentUnits()));
}

void LineFileRecording::RecordHfCarrier(const CarrierRecordView& block) {
    if (!Recording()) return;
    m_Writers.RecordHfCarrier(block, PingRecordNumber(),
                              static_cast<int>(m_view.CurrentUnits()));
}

void LineFileRecording::RecordBinaryData(std::span<const std::uint8_t> record) {
    if (Recording()) m_Writers.FileSubs().RecordBinaryData(record);
}

void LineFileRecording::RecordAsciiData() {
    if (!Recording()) return;
    // The date is refreshed before every ASCII record, so changes to the sounder's date settings
    // during a line reach the next record.
    TakeDate();
    m_Writers.FileSubs().RecordAsciiData();
}

}  // namespace velmora
