#pragma once
// The thermal recorder: composes one recorder line per ping (the ping's
// samples across the paper, grid marks, depth-scale labels and the fix
// annotation drawn with the 8 x 16 font) and sends it through the parallel
// port's registers to an EPC 9800, an EPC GSP-1086 or a Raytheon TDU-850.
//
// All buffers are allocated once with the object; building and sending a line
// allocates nothing. The handshake waits at most 3000 ms per byte on a
// monotonic clock, dispatching pending window messages meanwhile (so the
// timer, Cancel and repainting work) and sleeping briefly between status
// reads of a real port.

#include "common/font_8x16.h"
#include "platform/host/host.h"
#include "platform/parport/parallel_port.h"
#include "recorder/monotonic_clock.h"
#include "recorder/recorder_labels.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr int kRecorderTimerId = 3;
inline constexpr int kRecorderTimeoutMs = 3000;
inline constexpr int kRecorderSamples = 1600;
inline constexpr int kRecorderMaxLine = 4096;
inline constexpr int kFixTextBytes = 255;  // plus the terminating 0
inline constexpr int kLabelLines = 56;     // 7 characters x 8 glyph columns
inline constexpr int kFixLines = 19;       // full line, 2 blank lines, 16 text rows

inline constexpr std::string_view kRecorderNotResponding = "Recorder is not responding";
inline constexpr std::string_view kRecorderNoTimer = "no timer";
// The fix text of the test block.
inline constexpr std::string_view kRecorderTestBlockText =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ  abcdefghijklmnopqrstuvwxyz   0123456789  !@#$%^&*:><.;";

// Unit types.
namespace recorder_unit {
inline constexpr int kNone = 0;
inline constexpr int kEpc9800 = 1;
inline constexpr int kGsp1086 = 2;
inline constexpr int kTdu850 = 3;
}  // namespace recorder_unit

// Why the last output failed.
enum class RecorderFailure { None, NotResponding, PortError };

class CRecorder {
public:
    CRecorder(Host& host, MonotonicClock& clock);
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;
    ~CRecorder();

    // The port the recorder is on (null: none). The recorder claims it on the
    // first output and keeps it until ReleasePort() or another SetPort().
    void SetPort(ParallelPort* port);
    void ReleasePort();

    // Settings.
    void SetUnitType(int unitType) { m_UnitType = unitType >= 0 && unitType <= 3 ? unitType : 0; }
    // A port flag other than 0 or 1 becomes 0.
    void SetPortFlag(int portFlag) { m_PortFlag = portFlag == 1 ? 1 : 0; }
    void SetContrast(int contrast) { m_Contrast = contrast < 0 ? 0 : contrast > 6 ? 6 : contrast; }
    void SetDisplayMode(int mode) { m_DisplayMode = mode; }
    void SetGridSize(int gridSize) { m_GridSize = gridSize == 1 ? 1 : 0; }
    void RequestTestBlock() { m_PrintTestBlock = true; }
    bool TestBlockRequested() const { return m_PrintTestBlock; }
    // The test block's labels: "0m" to "10m" (Replotra), or the labels set
    // with SetLabels (Bathyra: the echogram's current scale labels).
    void SetTestBlockUsesCurrentLabels(bool current) { m_TestBlockCurrentLabels = current; }
    int UnitType() const { return m_UnitType; }
    int PortFlag() const { return m_PortFlag; }
    int Contrast() const { return m_Contrast; }
    int DisplayMode() const { return m_DisplayMode; }
    int GridSize() const { return m_GridSize; }
    std::uint16_t DataRegister() const { return m_DataReg; }
    std::uint16_t StatusRegister() const { return m_StatusReg; }
    std::uint16_t ControlRegister() const { return m_ControlReg; }
    int LineLength() const { return m_LineLength; }
    std::uint8_t MaxDot() const { return m_MaxDot; }

    // Texts. The labels are drawn while the label counter is below 56; the
    // fix while a fix annotation is active.
    void SetLabels(const RecorderLabelTexts& labels) { m_Labels = labels; }
    // Start flags for the next line: labels restart at counter 0, a fix starts.
    void SetLabelStart(bool start) { m_LabelStart = start; }
    // Sets the fix text (at most 255 bytes kept) and starts its annotation.
    void StartFix(std::string_view text);
    void SetFixText(std::string_view text);
    void SetLabelCounter(std::uint32_t counter) { m_LabelCounter = counter; }

    // Operations.
    // Returns false when the model's set-up could not be sent.
    bool InitRecorder();
    bool OutputByte(std::uint8_t b);
    bool OutputBytes(std::span<const std::uint8_t> bytes);
    bool SendDataMode(char mode);
    bool SendLineHeader();
    bool SendLine9800();
    bool SendLine1086();
    bool OutputByte850(std::uint8_t b);
    bool SendLine850();
    bool EndLine850();
    void Pause();

    // The ping's samples (1600 each; an empty span reads as zeros) by display
    // mode and selector (0 both, 1 HF only, 2 LF only); sets the layout.
    void BuildSampleLine(std::span<const std::uint8_t> hf, std::span<const std::uint8_t> lf, int selector);
    void BuildLine9800();
    void BuildLine1086();
    void BuildLine850();
    void AddGridMarks(int start, int length);
    void AddGridLabels(int start, int length);
    void AddGridLabelsReversed(int start, int length);
    void AddFixText(int start, int length);
    void AddFixTextReversed(int start, int length);
    void FinishLine(bool mirrored, int maximum);

    // One live ping: build the sample line and send the model's line. False
    // when the output failed (the rest of the line was not sent).
    bool ProcessPing(std::span<const std::uint8_t> hf, std::span<const std::uint8_t> lf, int selector);
    // The line from the sample line as it stands (the test block fills it).
    bool ProcessLine();
    bool PrintTestBlock();

    // Host timer 3 expired.
    void OnTimeoutTimer() { m_TimedOut = true; }

    // State for the tests and the front ends.
    int Layout() const { return m_Layout; }
    std::span<const std::uint8_t> SampleLine() const { return m_SampleLine; }
    std::span<const std::uint8_t> OutputLine() const {
        return std::span<const std::uint8_t>(m_OutputLine.data(), static_cast<std::size_t>(m_LineLength));
    }
    std::span<const std::uint8_t> MarkMask() const {
        return std::span<const std::uint8_t>(m_MarkMask.data(), static_cast<std::size_t>(m_LineLength));
    }
    std::span<std::uint8_t> OutputLineForTest() {
        return std::span<std::uint8_t>(m_OutputLine.data(), static_cast<std::size_t>(m_LineLength));
    }
    std::span<std::uint8_t> MarkMaskForTest() {
        return std::span<std::uint8_t>(m_MarkMask.data(), static_cast<std::size_t>(m_LineLength));
    }
    std::span<std::uint8_t> SampleLineForTest() { return m_SampleLine; }
    std::uint8_t LineCounter() const { return m_LineCounter; }
    std::uint32_t LabelCounter() const { return m_LabelCounter; }
    bool FixActive() const { return m_FixActive; }
    std::uint8_t FixCounter() const { return m_FixCounter; }
    const char* FixText() const { return m_FixText.data(); }
    bool TimedOut() const { return m_TimedOut; }
    RecorderFailure LastFailure() const { return m_LastFailure; }

private:
    bool EnsureClaimed();
    bool PortFailed();
    void Mark(int dot);
    std::uint8_t Dot(std::uint8_t sample) const;
    void ClearLine();
    void DrawLabels(int start, int length, std::uint32_t column);
    void DrawFixRow(int start, int length, int glyphRow);

    Host& m_host;
    MonotonicClock& m_clock;
    ParallelPort* m_pPort = nullptr;

    int m_UnitType = 0;
    int m_PortFlag = 0;
    std::uint16_t m_DataReg = 0x378;
    std::uint16_t m_StatusReg = 0x379;
    std::uint16_t m_ControlReg = 0x37A;
    int m_LineLength = 0;
    std::uint8_t m_MaxDot = 63;
    int m_Contrast = 0;
    int m_DisplayMode = 3;
    int m_GridSize = 0;
    bool m_PrintTestBlock = false;
    bool m_TestBlockRunning = false;
    bool m_TestBlockCurrentLabels = false;

    std::array<std::uint8_t, 2 * kRecorderSamples> m_SampleLine{};
    int m_Layout = 0;
    std::array<std::uint8_t, kRecorderMaxLine> m_OutputLine{};
    std::array<std::uint8_t, kRecorderMaxLine> m_MarkMask{};
    std::uint8_t m_LineCounter = 0;
    std::uint32_t m_LabelCounter = 0;
    bool m_LabelStart = false;
    bool m_FixActive = false;
    std::uint8_t m_FixCounter = 0;
    std::array<char, kFixTextBytes + 1> m_FixText{};
    RecorderLabelTexts m_Labels{};
    bool m_TimedOut = false;
    RecorderFailure m_LastFailure = RecorderFailure::None;
};

}  // namespace velmora
