/*
 * Writes one channel's carrier blocks as SEG-Y traces into a numbered series of reel files, and
 * lists each file in a per-line log. StartSegYRecording creates the log and then reel 1.
 * RecordSegYData screens each block and starts a new reel when the units, rate or record length
 * differ from those the current header was written for. WriteTrace puts the file header (for a
 * file's first trace only), the trace header and the byte-swapped samples in one shared buffer and
 * writes them at once. CloseSegYFile advances the reel number and drops a file that has no trace.
 */
#include "bathyra/recording/segy_subs.h"

#include "bathyra/recording/line_file_names.h"
#include "bathyra/recording/recording_messages.h"
#include "bathyra/recording/segy_card_image.h"

namespace velmora {

namespace {

// Traces start right after the file header, and samples start right after the trace header.
constexpr std::size_t kTraceOffset = kSegYFileHeaderSize;
constexpr std::size_t kSamplesOffset = kSegYFileHeaderSize + kSegYTraceHeaderSize;
// Room for the file header plus a trace of up to kMaxCarrierSamples samples of 2 bytes each.
constexpr std::size_t kBufferSize = kSamplesOffset + 2 * kMaxCarrierSamples;

// Working units a SEG-Y file can state: 0 metres and 1 feet.
bool RecordableUnits(int units) { return units == 0 || units == 1; }

}  // namespace

// The buffer is zero-filled once here and reused for every trace.
CSegYSubs::CSegYSubs(const CFileSubs& files, char channelLetter)
    : m_files(files), m_host(files.HostRef()), m_ChannelLetter(channelLetter),
      m_pBuffer(new std::uint8_t[kBufferSize]()) {}

CSegYSubs::~CSegYSubs() {
    if (m_File.IsOpen()) CloseSegYFile();
    m_Log.Finish();
}

void CSegYSubs::ShowCause(const FileError& error) const {
    const std::string_view text = error.text();
    // An error without text adds nothing; the caller's own message follows either way.
    if (!text.empty()) m_host.ShowMessage(text);
}

bool CSegYSubs::StartSegYRecording() {
    // Each recording numbers its reels from 1 again.
    m_ReelNumber = 1;
    // The log comes first; when it cannot be made, no reel file is created.
    return CreateSegYFileLog() && CreateNewSegYFile();
}

bool CSegYSubs::CreateSegYFileLog() {
    const std::string path = m_files.PathOf(SegYLogFileName(m_ChannelLetter, m_files.Settings().lineRootName));
    // An existing log is never overwritten; the line is refused instead.
    if (FileExists(path)) {
        m_host.ShowMessage(recording_message::kSegYLogExists);
        return false;
    }
    // A true result means failure here, as with the FileError that Write returns.
    if (m_Log.Create(path, m_files.Faults())) {
        m_host.ShowMessage(recording_message::kSegYLogOpenFailed);
        return false;
    }
    return true;
}

bool CSegYSubs::CreateNewSegYFile() {
    std::string name = SegYFileName(m_ChannelLetter, m_files.Settings().lineRootName, m_ReelNumber);
    // The log keeps 13 bytes per name, its terminating zero included.
    if (name.size() > kMaxLoggedNameLength) {
        m_host.ShowMessage(recording_message::kSegYTooManyReels);
        return false;
    }
    const std::string path = m_files.PathOf(name);
    if (FileExists(path)) {
        m_host.ShowMessage(recording_message::kSegYReelExists);
        return false;
    }
    if (m_File.Create(path, m_files.Faults())) {
        m_host.ShowMessage(recording_message::kSegYFileOpenFailed);
        return false;
    }
    // Kept for the log entry made with the file's first trace.
    m_FileName = std::move(name);
    // The next trace carries the file header and fixes the units, rate and record length this file
    // is for.
    m_HeaderPending = true;
    m_Traces = 0;
    return true;
}

void CSegYSubs::CloseSegYFile() {
    // The number advances even when an empty file is dropped, so the next file always takes a new
    // number.
    ++m_ReelNumber;
    if (m_File.IsOpen()) {
        // A file without a trace is not a SEG-Y file a reader can open, and it is not in the log.
        if (m_Traces == 0) {
            m_File.Discard();
        } else {
            m_File.Finish();
        }
    }
    // During a line with SEG-Y on, a reel change keeps the log open; the log is finished only once
    // the line or the SEG-Y choice has ended.
    if ((!m_files.LineRecording() || !m_files.Settings().segY) && m_Log.IsOpen()) m_Log.Finish();
}

// Only per-file state is reset; StartSegYRecording sets the reel number again.
void CSegYSubs::AbortSegYRecording() {
    m_File.Discard();
    m_Log.Discard();
    m_HeaderPending = false;
    m_Traces = 0;
}

void CSegYSubs::RecordSegYData(const CarrierRecordView& block, std::uint16_t pingRecordNumber, int workingUnits) {
    if (!m_files.Settings().segY) {
        // Turning SEG-Y off mid-line closes the current file at the next block.
        if (m_File.IsOpen()) CloseSegYFile();
        return;
    }
    // After a failed reel change no file is open, so blocks are dropped here.
    if (!m_File.IsOpen()) return;
    if (!block.IsCarrierData() || !RecordableUnits(workingUnits)) return;

    // A block is recorded only when its samples lie within the bytes received
    // and its rate and delay can be stated in the headers.
    const std::size_t samples = block.AnnouncedSampleCount();
    const std::optional<SegYTiming> timing = CarrierTiming(block.DataRate(), static_cast<std::uint32_t>(block.RecordingDelay()));
    if (!block.Fits() || samples == 0 || !timing) {
        m_host.Trace("SEG-Y: carrier block skipped");
        return;
    }

    // A pending header has no trace behind it yet and is simply written for this block; changes
    // are checked only against a header already written. Example: the rate goes from 10 to 20
    // during reel 3, so reel 3 closes and reel 4 begins.
    if (!m_HeaderPending && (workingUnits != m_Units || block.DataRate() != m_DataRate ||
                             block.RecordLength() != m_RecordLength)) {
        CloseSegYFile();
        if (!CreateNewSegYFile()) {
            // Without a next file the log is finished as well, and later blocks stop at the
            // open-file check.
            m_Log.Finish();
            return;
        }
    }
    WriteTrace(block, *timing, static_cast<std::uint16_t>(samples), pingRecordNumber, workingUnits);
}

bool CSegYSubs::WriteTrace(const CarrierRecordView& block, const SegYTiming& timing, std::uint16_t samples,
                           std::uint16_t pingRecordNumber, int workingUnits) {
    std::uint8_t* buffer = m_pBuffer.get();
    // Read before the write, because m_HeaderPending is cleared only after the write succeeds.
    const bool withHeader = m_HeaderPending;
    if (withHeader) {
        FillCardImage(m_SerialNumber, std::span<std::uint8_t, kSegYCardImageSize>(buffer, kSegYCardImageSize));
        SegYReelValues reel;
        reel.lineNumber = static_cast<std::uint32_t>(m_files.Settings().lineNumber);
        reel.reelNumber = m_ReelNumber;
        reel.intervalUs = timing.intervalUs;
        reel.samplesPerTrace = samples;
        reel.workingUnits = workingUnits;
        FillReelHeader(reel, std::span<std::uint8_t, kSegYReelHeaderSize>(buffer + kSegYCardImageSize,
                                                                          kSegYReelHeaderSize));
        // These are what RecordSegYData compares later blocks against.
        m_Units = workingUnits;
        m_DataRate = block.DataRate();
        m_RecordLength = block.RecordLength();
    }

    SegYTraceValues trace;
    trace.recordNumber = pingRecordNumber;
    trace.timing = timing;
    trace.samples = samples;
    trace.written = m_host.Now();
    FillTraceHeader(trace, std::span<std::uint8_t, kSegYTraceHeaderSize>(buffer + kTraceOffset, kSegYTraceHeaderSize));
    // Little-endian samples to big-endian.
    const std::uint8_t* in = block.SampleBytes().data();
    std::uint8_t* out = buffer + kSamplesOffset;
    for (std::size_t i = 0; i < samples; ++i) {
        // Each pair is swapped: the bytes 0x34 0x12 become 0x12 0x34, the value 0x1234.
        out[2 * i] = in[2 * i + 1];
        out[2 * i + 1] = in[2 * i];
    }

    // Example: 1000 samples with no pending header write kSegYTraceHeaderSize + 2000 bytes from
    // kTraceOffset; with a pending header the file header bytes go first.
    const std::size_t first = withHeader ? 0 : kTraceOffset;
    const std::size_t end = kSamplesOffset + 2 * std::size_t{samples};
    if (const FileError error = m_File.Write(buffer + first, end - first)) {
        ShowCause(error);
        m_host.ShowMessage(recording_message::kSegYDiskFull);
        // Closing keeps the traces already written, or drops a file that has none.
        CloseSegYFile();
        return false;
    }
    m_HeaderPending = false;
    ++m_Traces;
    // A file is logged only once a trace has reached it.
    if (m_Traces == 1) {
        if (const FileError error = m_Log.AppendLogEntry(m_FileName)) {
            ShowCause(error);
            m_host.ShowMessage(recording_message::kLogWriteFailed);
            // Only the log is short: the file with its traces is kept and
            // recording into it goes on.
        }
    }
    return true;
}

}  // namespace velmora
