#pragma once
// CSegYSubs: the SEG-Y files of one channel's carrier data while a line is
// recorded. Two live for the program's run, "L" for LF and "H" for HF. Each
// keeps a log ("L001_sgy.log") and a series of files ("L001_001.sgy",
// "L001_002.sgy", ...): a new file whenever the working units, the sampling
// rate or the block length change. Each carrier block becomes one trace of
// big-endian 2-byte samples. Blocks while the units are fathoms are skipped.
//
// A file is entered in the log with its first trace; a file that never got a
// trace is removed when it is closed, so every file the log lists can be read.
// Buffers are allocated once; recording a block allocates nothing.

#include "bathyra/recording/file_subs.h"
#include "bathyra/recording/line_file.h"
#include "bathyra/recording/segy_headers.h"
#include "common/carrier_record.h"
#include "platform/host/host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr char kLfSegYLetter = 'L';
inline constexpr char kHfSegYLetter = 'H';

class CSegYSubs {
public:
    // `files` gives the folder, the line root name and number, the SEG-Y choice
    // and whether a line is being recorded; it must outlive this writer.
    CSegYSubs(const CFileSubs& files, char channelLetter);
    // A file or log still open is finished.
    ~CSegYSubs();
    CSegYSubs(const CSegYSubs&) = delete;
    CSegYSubs& operator=(const CSegYSubs&) = delete;

    // The sounder's unit serial number, from its identification.
    void SetSerialNumber(std::string_view serialNumber) { m_SerialNumber = serialNumber; }
    char ChannelLetter() const { return m_ChannelLetter; }

    // Reel 1; the log, then the first file.
    bool StartSegYRecording();
    bool CreateNewSegYFile();
    bool CreateSegYFileLog();
    void CloseSegYFile();
    // One carrier block of this channel while a line is recorded: the ping's
    // record number and the sounder's current working units go into the headers.
    void RecordSegYData(const CarrierRecordView& block, std::uint16_t pingRecordNumber, int workingUnits);
    // The line could not start: close and delete the file and the log this writer made for it.
    void AbortSegYRecording();

    // State.
    bool FileOpen() const { return m_File.IsOpen(); }
    bool LogOpen() const { return m_Log.IsOpen(); }
    const std::string& FilePath() const { return m_File.Path(); }
    std::uint32_t ReelNumber() const { return m_ReelNumber; }
    bool HeaderPending() const { return m_HeaderPending; }
    std::uint32_t TracesInFile() const { return m_Traces; }

private:
    void ShowCause(const FileError& error) const;
    // Writes the file header (when pending) and the trace; false after a failure.
    bool WriteTrace(const CarrierRecordView& block, const SegYTiming& timing, std::uint16_t samples,
                    std::uint16_t pingRecordNumber, int workingUnits);

    const CFileSubs& m_files;
    Host& m_host;
    const char m_ChannelLetter;
    std::string m_SerialNumber;

    LineFile m_File;
    LineFile m_Log;
    std::string m_FileName;  // entered in the log with the first trace
    std::uint32_t m_ReelNumber = 1;
    bool m_HeaderPending = false;
    std::uint32_t m_Traces = 0;
    // What the current file's header was written for.
    int m_Units = 0;
    float m_DataRate = 0.0f;
    std::uint16_t m_RecordLength = 0;

    // File header, trace header and samples, one after another, so that a
    // trace (with the file header before the first) goes out in one write.
    std::unique_ptr<std::uint8_t[]> m_pBuffer;
};

}  // namespace velmora
