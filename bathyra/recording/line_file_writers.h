#pragma once
// Every writer of a survey line, as the view owns them: CFileSubs (VMB and
// VMA files) and the LF and HF SEG-Y writers, with the Record menu's
// Start Line and End Line.
//
// Start Line runs the Line File Setup dialog, then starts each chosen format:
// binary, ASCII, then SEG-Y for each channel whose carrier data the sounder
// supplies, LF first. If any fails to start, the line is aborted and nothing
// made for it is left: files and logs this line created are deleted (a log
// that was already there, which refused the line, is left as it was).

#include "bathyra/recording/file_subs.h"
#include "bathyra/recording/segy_subs.h"

#include <functional>

namespace velmora {

struct CarrierSupport {
    bool lf = false;  // m_LfCarrierSupported
    bool hf = false;  // m_HfCarrierSupported
};

class LineFileWriters {
public:
    LineFileWriters(Host& host, const CDataSubs& data, const FileFaults* faults = nullptr);
    // A line still being recorded is ended as by End Line.
    ~LineFileWriters();
    LineFileWriters(const LineFileWriters&) = delete;
    LineFileWriters& operator=(const LineFileWriters&) = delete;

    CFileSubs& FileSubs() { return m_FileSubs; }
    const CFileSubs& FileSubs() const { return m_FileSubs; }
    CSegYSubs& LfSegYSubs() { return m_LfSegYSubs; }
    CSegYSubs& HfSegYSubs() { return m_HfSegYSubs; }
    bool LineRecording() const { return m_FileSubs.LineRecording(); }

    // "Start Line": `runSetupDialog` runs the Line File Setup dialog on the
    // settings of FileSubs() and returns true when it was confirmed. True when
    // the line is being recorded.
    bool StartLine(const std::function<bool()>& runSetupDialog, CarrierSupport carriers);
    // "End Line".
    void EndLine();

    // A carrier block of the ping, while a line is recorded.
    void RecordLfCarrier(const CarrierRecordView& block, std::uint16_t pingRecordNumber, int workingUnits);
    void RecordHfCarrier(const CarrierRecordView& block, std::uint16_t pingRecordNumber, int workingUnits);

private:
    // Declared first: the SEG-Y writers refer to it and go before it.
    CFileSubs m_FileSubs;
    CSegYSubs m_LfSegYSubs;
    CSegYSubs m_HfSegYSubs;
};

}  // namespace velmora
