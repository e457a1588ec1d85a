/*
 * Owns the writers of a line and the order in which they start and stop. StartLine fills the
 * settings through the dialog callback and checks the folder length. It then starts binary, ASCII
 * and the LF and HF SEG-Y writers in turn, and any failure aborts everything begun. The
 * line-recording flag on CFileSubs is set only after all writers have started, and EndLine clears
 * it before anything is closed.
 */
#include "bathyra/recording/line_file_writers.h"

#include "bathyra/recording/recording_messages.h"

namespace velmora {

LineFileWriters::LineFileWriters(Host& host, const CDataSubs& data, const FileFaults* faults)
    : m_FileSubs(host, data, faults), m_LfSegYSubs(m_FileSubs, kLfSegYLetter), m_HfSegYSubs(m_FileSubs, kHfSegYLetter) {}

LineFileWriters::~LineFileWriters() {
    // Only an open line is ended, so destroying idle writers touches no file.
    if (LineRecording()) EndLine();
}

bool LineFileWriters::StartLine(const std::function<bool()>& runSetupDialog, CarrierSupport carriers) {
    // A second Start Line while recording is refused and leaves the running line as it is.
    if (LineRecording()) return false;
    if (!runSetupDialog || !runSetupDialog()) return false;
    const LineFileSettings& settings = m_FileSubs.Settings();
    const std::string_view folder(settings.folder);
    // The trailing "/" is not counted: "/data/" and "/data" both measure 5 against
    // kLineFileFolderMax.
    const std::size_t folderLength = folder.ends_with('/') ? folder.size() - 1 : folder.size();
    if (folderLength > recording_message::kLineFileFolderMax) {
        m_FileSubs.HostRef().ShowMessage(recording_message::kLineFileFolderTooLong, MessageIcon::Error);
        return false;
    }
    if (settings.binary && !m_FileSubs.StartBinaryRecording()) {
        m_FileSubs.AbortFileRecording();
        return false;
    }
    if (settings.ascii && !m_FileSubs.StartAsciiRecording()) {
        m_FileSubs.AbortFileRecording();
        return false;
    }
    if (settings.segY) {
        if (carriers.lf && !m_LfSegYSubs.StartSegYRecording()) {
            // The SEG-Y writer that failed is aborted along with the files already begun for this
            // line.
            m_LfSegYSubs.AbortSegYRecording();
            m_FileSubs.AbortFileRecording();
            return false;
        }
        if (carriers.hf && !m_HfSegYSubs.StartSegYRecording()) {
            // The LF files started for this line go too: nothing half-made is left.
            m_HfSegYSubs.AbortSegYRecording();
            m_LfSegYSubs.AbortSegYRecording();
            m_FileSubs.AbortFileRecording();
            return false;
        }
    }
    // Set last, so that the logs of a line that failed to start are not kept open as if it were
    // running.
    m_FileSubs.SetLineRecording(true);
    return true;
}

void LineFileWriters::EndLine() {
    // Cleared first because CloseAsciiFile and CloseBinaryFile finish their logs only when no line
    // is recorded, so closing now ends the logs too.
    m_FileSubs.SetLineRecording(false);
    m_LfSegYSubs.CloseSegYFile();
    m_HfSegYSubs.CloseSegYFile();
    m_FileSubs.CloseLineFiles();
}

void LineFileWriters::RecordLfCarrier(const CarrierRecordView& block, std::uint16_t pingRecordNumber,
                                      int workingUnits) {
    // Carrier blocks that arrive outside a line are dropped.
    if (LineRecording()) m_LfSegYSubs.RecordSegYData(block, pingRecordNumber, workingUnits);
}

void LineFileWriters::RecordHfCarrier(const CarrierRecordView& block, std::uint16_t pingRecordNumber,
                                      int workingUnits) {
    if (LineRecording()) m_HfSegYSubs.RecordSegYData(block, pingRecordNumber, workingUnits);
}

}  // namespace velmora
