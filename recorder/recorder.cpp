/*
 * Drives a parallel-port thermal recorder. Each ping's HF and LF samples become one sample line,
 * and from that one output line of dot intensities is built for the selected unit type, with grid
 * marks, scrolling grid labels and fix text laid over it. The line is then sent byte by byte using
 * that unit's strobe protocol. InitRecorder has to run first, because it sets the line length, the
 * maximum dot and the port registers that building and sending rely on. The line, label and fix
 * counters advance only in FinishLine, so each built line moves the grid pattern, the label column
 * and the fix text on by one step.
 */
#include "recorder/recorder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velmora {

namespace {

constexpr std::uint8_t kControlIdle = 0x0C;
constexpr std::uint8_t kControlStrobe = 0x0D;
constexpr std::uint8_t kControl850Strobe = 0x01;
constexpr std::uint8_t kControl850LineEnd = 0x08;
constexpr std::uint8_t kLine1086End = 0xF1;
constexpr int kPollSleepMs = 1;
constexpr int kBusyReadsBeforeSleep = 64;
constexpr int kTestBlockLines = 256;

// Display modes.
constexpr int kModeHf = 1;
constexpr int kModeLf = 2;
constexpr int kModeOverlayed = 3;
constexpr int kModeStacked = 4;

// An index past the end of the span reads as 0, so a short or empty span gives a blank tail.
std::uint8_t SampleAt(std::span<const std::uint8_t> samples, int i) {
    return static_cast<std::size_t>(i) < samples.size() ? samples[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

CRecorder::CRecorder(Host& host, MonotonicClock& clock) : m_host(host), m_clock(clock) {}

CRecorder::~CRecorder() { ReleasePort(); }

void CRecorder::SetPort(ParallelPort* port) {
    // Setting the same port again keeps its claim, while a different port first releases the old
    // port's claim. The pointer is only held here and is never deleted.
    if (port == m_pPort) return;
    ReleasePort();
    m_pPort = port;
}

void CRecorder::ReleasePort() {
    if (m_pPort && m_pPort->Claimed()) m_pPort->Release();
}

void CRecorder::SetFixText(std::string_view text) {
    // Text longer than kFixTextBytes is cut. The zero fill ends shorter text, and DrawFixRow stops
    // at kFixTextBytes when no zero byte is left.
    m_FixText.fill(0);
    const std::size_t n = std::min<std::size_t>(text.size(), kFixTextBytes);
    std::memcpy(m_FixText.data(), text.data(), n);
}

void CRecorder::StartFix(std::string_view text) {
    SetFixText(text);
    m_FixActive = true;
    // A counter of 0 makes the next built line draw the solid fix bar.
    m_FixCounter = 0;
}

bool CRecorder::EnsureClaimed() {
    // A missing port records PortError without showing a message, whereas a failed claim goes
    // through PortFailed and shows a warning.
    if (!m_pPort) {
        m_LastFailure = RecorderFailure::PortError;
        return false;
    }
    if (m_pPort->Claimed()) return true;
    if (m_pPort->Claim()) return true;
    return PortFailed();
}

bool CRecorder::PortFailed() {
    // Always returns false, so it can end an && chain or follow || as the failing step.
    m_LastFailure = RecorderFailure::PortError;
    const std::string text = "Recorder port failed: " + (m_pPort ? m_pPort->LastError() : std::string("no port"));
    m_host.ShowMessage(text, MessageIcon::Warning);
    return false;
}

// ---------------------------------------------------------------- set-up and output

bool CRecorder::InitRecorder() {
    m_LineCounter = 0;
    // The status and control registers follow the data register: flag 1 gives 0x278, 0x279 and
    // 0x27A, and any other flag gives 0x378, 0x379 and 0x37A.
    m_DataReg = m_PortFlag == 1 ? 0x278 : 0x378;
    m_StatusReg = static_cast<std::uint16_t>(m_DataReg + 1);
    m_ControlReg = static_cast<std::uint16_t>(m_DataReg + 2);
    m_LastFailure = RecorderFailure::None;
    bool ok = true;
    switch (m_UnitType) {
        case recorder_unit::kEpc9800:
            m_LineLength = 4096;
            m_MaxDot = 63;
            // Claim, then the idle control write, then the data-mode command; a failure at any
            // step skips the rest.
            ok = EnsureClaimed() && (m_pPort->WriteControl(kControlIdle) || PortFailed()) && SendDataMode('A');
            break;
        case recorder_unit::kGsp1086:
            m_LineLength = 2048;
            m_MaxDot = 63;
            ok = EnsureClaimed() && (m_pPort->WriteControl(kControlIdle) || PortFailed());
            break;
        case recorder_unit::kTdu850:
            m_LineLength = 1728;
            m_MaxDot = 255;
            ok = EnsureClaimed() && EndLine850();
            break;
        default:
            // An unknown unit type leaves the line length at 0, which makes ProcessLine do
            // nothing, and the test-block flag stays set.
            m_LineLength = 0;
            return true;
    }
    if (ok && m_PrintTestBlock) {
        // The flag is cleared before printing, so a failed test block is not retried by the next
        // InitRecorder.
        m_PrintTestBlock = false;
        ok = PrintTestBlock();
    }
    return ok;
}

bool CRecorder::OutputByte(std::uint8_t b) {
    // Reset for every byte, so it reports only this byte's wait.
    m_TimedOut = false;
    if (!EnsureClaimed()) return false;
    if (!m_pPort->WriteData(b)) return PortFailed();
    std::optional<std::uint8_t> status = m_pPort->ReadStatus();
    if (!status) return PortFailed();
    if ((*status & kStatusNotBusy) == 0) {
        // Busy: wait for it under the 3000 ms timer. A recorder that is ready
        // at once (the usual case) costs no timer.
        const bool timerStarted = m_host.StartTimer(kRecorderTimerId, kRecorderTimeoutMs) != 0;
        // Without a timer the wait is skipped at once. The loop never runs, the status stays busy,
        // and the not-responding message follows the no-timer message.
        if (!timerStarted) {
            m_host.ShowMessage(kRecorderNoTimer, MessageIcon::Warning);
            m_TimedOut = true;
        }
        const std::int64_t started = m_clock.NowMs();
        int reads = 0;
        while (status && (*status & kStatusNotBusy) == 0 && !m_TimedOut) {
            // One pending message per pass. A real recorder is busy for
            // microseconds after a byte: a short burst of status reads first,
            // then 1 ms sleeps, so a stuck recorder never spins.
            m_host.DispatchOnePending();
            // With VirtualClock only these sleeps advance time. After 64 quick reads, each pass
            // adds kPollSleepMs, so the time-out fires after kRecorderTimeoutMs further passes.
            if (++reads > kBusyReadsBeforeSleep) m_clock.SleepMs(kPollSleepMs);
            if (m_clock.NowMs() - started >= kRecorderTimeoutMs) m_TimedOut = true;
            // The status is read after the time check, so a recorder that turns ready on the very
            // last read still counts as ready.
            status = m_pPort->ReadStatus();
        }
        if (timerStarted) m_host.StopTimer(kRecorderTimerId);
        if (!status) return PortFailed();
        if ((*status & kStatusNotBusy) == 0) {
            m_LastFailure = RecorderFailure::NotResponding;
            m_host.ShowMessage(kRecorderNotResponding, MessageIcon::Warning);
            return false;
        }
    }
    // Pulses the strobe and returns to idle; a failure of either write counts as a port failure.
    if (!m_pPort->WriteControl(kControlStrobe) || !m_pPort->WriteControl(kControlIdle)) return PortFailed();
    return true;
}

bool CRecorder::OutputBytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
        if (!OutputByte(b)) return false;
    }
    return true;
}

bool CRecorder::SendDataMode(char mode) {
    // "C%c%cDataMode:%c" with 0Ah, 00h and the mode: 13 bytes, the 00h included.
    const std::array<std::uint8_t, 13> command = {'C', 0x0A, 0x00, 'D', 'a', 't', 'a', 'M', 'o', 'd', 'e', ':',
                                                  static_cast<std::uint8_t>(mode)};
    return OutputBytes(command);
}

bool CRecorder::SendLineHeader() {
    // The line length goes low byte first, so 4096 is sent as 'D', 0x00, 0x10.
    const std::array<std::uint8_t, 3> header = {'D', static_cast<std::uint8_t>(m_LineLength & 0xFF),
                                                static_cast<std::uint8_t>((m_LineLength >> 8) & 0xFF)};
    return OutputBytes(header);
}

bool CRecorder::SendLine9800() { return OutputBytes(OutputLine()); }

bool CRecorder::SendLine1086() {
    // The line is sent last dot first, straight from m_OutputLine, and kLine1086End follows it.
    for (int i = m_LineLength - 1; i >= 0; --i) {
        if (!OutputByte(m_OutputLine[static_cast<std::size_t>(i)])) return false;
    }
    return OutputByte(kLine1086End);
}

bool CRecorder::OutputByte850(std::uint8_t b) {
    if (!EnsureClaimed()) return false;
    // This unit gets no busy wait: the data write, then the strobe, then the control register back
    // to 0.
    if (!m_pPort->WriteData(b) || !m_pPort->WriteControl(kControl850Strobe) || !m_pPort->WriteControl(0x00)) {
        return PortFailed();
    }
    return true;
}

bool CRecorder::SendLine850() {
    for (std::uint8_t b : OutputLine()) {
        if (!OutputByte850(b)) return false;
    }
    return true;
}

bool CRecorder::EndLine850() {
    if (!EnsureClaimed()) return false;
    if (!m_pPort->WriteControl(kControl850LineEnd) || !m_pPort->WriteControl(0x00)) return PortFailed();
    return true;
}

void CRecorder::Pause() { m_host.Pause(1); }

// ---------------------------------------------------------------- building a line

void CRecorder::BuildSampleLine(std::span<const std::uint8_t> hf, std::span<const std::uint8_t> lf, int selector) {
    // Selector 0 uses both channels, 1 keeps HF and blanks LF, and 2 keeps LF and blanks HF. In
    // overlayed mode, selector 0 takes the larger of the two values for each sample.
    auto fill = [&](int offset, std::span<const std::uint8_t> from) {
        for (int i = 0; i < kRecorderSamples; ++i) m_SampleLine[static_cast<std::size_t>(offset + i)] = SampleAt(from, i);
    };
    const std::span<const std::uint8_t> none;
    m_Layout = 0;
    // A selector outside 0..2, or an unknown display mode, leaves layout 0, so ProcessLine sends
    // nothing.
    if (selector < 0 || selector > 2) return;
    switch (m_DisplayMode) {
        case kModeHf:
            fill(0, selector == 2 ? none : hf);
            m_Layout = 1;
            break;
        case kModeLf:
            fill(0, selector == 1 ? none : lf);
            m_Layout = 1;
            break;
        case kModeOverlayed:
            if (selector == 0) {
                for (int i = 0; i < kRecorderSamples; ++i) {
                    m_SampleLine[static_cast<std::size_t>(i)] = std::max(SampleAt(hf, i), SampleAt(lf, i));
                }
            } else {
                fill(0, selector == 1 ? hf : lf);
            }
            m_Layout = 1;
            break;
        case kModeStacked:
            fill(0, selector == 2 ? none : hf);
            fill(kRecorderSamples, selector == 1 ? none : lf);
            m_Layout = 2;
            break;
        default:
            break;
    }
}

std::uint8_t CRecorder::Dot(std::uint8_t sample) const {
    // Other units divide the sample by four before shifting, and every result is clamped to
    // m_MaxDot. With contrast 1, sample 100 gives 50 on kEpc9800 and 200 on kTdu850, while sample
    // 200 gives 100 and 400, which clamp to 63 and 255.
    const int value = m_UnitType == recorder_unit::kTdu850 ? sample << m_Contrast : (sample / 4) << m_Contrast;
    return static_cast<std::uint8_t>(std::min<int>(value, m_MaxDot));
}

void CRecorder::ClearLine() {
    // Only the first m_LineLength entries of each array are cleared.
    std::fill_n(m_OutputLine.begin(), m_LineLength, 0);
    std::fill_n(m_MarkMask.begin(), m_LineLength, 0);
}

void CRecorder::Mark(int dot) {
    // Dots outside the line are ignored, so the grid and text code may mark past either end.
    if (dot >= 0 && dot < m_LineLength) m_MarkMask[static_cast<std::size_t>(dot)] = 1;
}

void CRecorder::BuildLine9800() {
    ClearLine();
    if (m_Layout == 1) {
        for (int i = 0; i < kRecorderSamples; ++i) {
            const std::uint8_t d = Dot(m_SampleLine[static_cast<std::size_t>(i)]);
            // The single layout writes each sample onto two neighbouring dots, so the trace spans
            // twice the sample count from dot 448.
            m_OutputLine[static_cast<std::size_t>(448 + 2 * i)] = d;
            m_OutputLine[static_cast<std::size_t>(449 + 2 * i)] = d;
        }
        AddGridMarks(448, 3200);
        AddGridLabels(448, 3200);
        AddFixText(448, 3200);
    } else {
        for (int i = 0; i < kRecorderSamples; ++i) {
            m_OutputLine[static_cast<std::size_t>(300 + i)] = Dot(m_SampleLine[static_cast<std::size_t>(i)]);
            m_OutputLine[static_cast<std::size_t>(2196 + i)] =
                Dot(m_SampleLine[static_cast<std::size_t>(kRecorderSamples + i)]);
        }
        AddGridMarks(300, 1600);
        AddGridLabels(300, 1600);
        AddGridMarks(2196, 1600);
        AddGridLabels(2196, 1600);
        // The fix text spans both stacked traces, from dot 300 to dot 3796.
        AddFixText(300, 3496);
    }
    FinishLine(false, m_MaxDot);
}

void CRecorder::BuildLine1086() {
    ClearLine();
    if (m_Layout == 1) {
        for (int i = 0; i < kRecorderSamples; ++i) {
            m_OutputLine[static_cast<std::size_t>(224 + i)] = Dot(m_SampleLine[static_cast<std::size_t>(i)]);
        }
        AddGridMarks(224, 1600);
        AddGridLabelsReversed(224, 1600);
        AddFixTextReversed(224, 1600);
    } else {
        // The stacked layout takes every second sample, halving each trace to fit an 800-dot grid.
        for (int k = 0; k < kRecorderSamples / 2; ++k) {
            m_OutputLine[static_cast<std::size_t>(150 + k)] = Dot(m_SampleLine[static_cast<std::size_t>(2 * k)]);
            m_OutputLine[static_cast<std::size_t>(1098 + k)] =
                Dot(m_SampleLine[static_cast<std::size_t>(kRecorderSamples + 2 * k)]);
        }
        AddGridMarks(150, 800);
        AddGridLabelsReversed(150, 800);
        AddGridMarks(1098, 800);
        AddGridLabelsReversed(1098, 800);
        AddFixTextReversed(150, 1748);
    }
    FinishLine(false, m_MaxDot);
}

void CRecorder::BuildLine850() {
    ClearLine();
    if (m_Layout == 1) {
        for (int i = 0; i < kRecorderSamples; ++i) {
            // Samples run downwards from 1663 because FinishLine(true) reads the marks mirrored.
            // With a length of 1728, the mark at 64 lands on dot 1727 - 64 = 1663, which is where
            // the trace starts.
            m_OutputLine[static_cast<std::size_t>(1663 - i)] = Dot(m_SampleLine[static_cast<std::size_t>(i)]);
        }
        AddGridMarks(64, 1600);
        AddGridLabels(64, 1600);
        AddFixText(64, 1600);
    } else {
        for (int k = 0; k < kRecorderSamples / 2; ++k) {
            m_OutputLine[static_cast<std::size_t>(1687 - k)] = Dot(m_SampleLine[static_cast<std::size_t>(2 * k)]);
            m_OutputLine[static_cast<std::size_t>(839 - k)] =
                Dot(m_SampleLine[static_cast<std::size_t>(kRecorderSamples + 2 * k)]);
        }
        // The same mirroring applies here: the grid at 888 lands on 839 and the grid at 40 lands
        // on 1687, the starting dots of the two traces.
        AddGridMarks(888, 800);
        AddGridLabels(888, 800);
        AddGridMarks(40, 800);
        AddGridLabels(40, 800);
        AddFixText(40, 1648);
    }
    FinishLine(true, m_MaxDot);
}

void CRecorder::AddGridMarks(int p, int n) {
    Mark(p - 2);
    Mark(p - 1);
    Mark(p + n);
    Mark(p + n + 1);
    // For n = 1600 the spacing is step 160, half 80 and sub 16. Major ticks appear on every line,
    // half ticks only on dashed lines, and dots every 16 only on dotted lines.
    const int step = n / 10;
    // Bit 3 of the line counter gives runs of eight dashed lines and eight plain ones, and every
    // odd line is dotted.
    const bool dashed = (m_LineCounter & 0x08) != 0;
    const bool dotted = (m_LineCounter & 0x01) != 0;
    // On narrower grids such as 800, the major ticks themselves are dashed and the dots fall every
    // 16.
    if (n < 1600) {
        const int sub = step / 5;
        if (dashed) {
            for (int k = 1; k <= 9; ++k) Mark(p + k * step);
        }
        if (dotted) {
            for (int k = 0; k <= 9; ++k) {
                for (int j = 1; j <= 4; ++j) Mark(p + k * step + j * sub);
            }
        }
    } else {
        const int half = step / 2;
        const int sub = half / 5;
        for (int k = 1; k <= 9; ++k) Mark(p + k * step);
        if (dashed) {
            for (int k = 0; k <= 9; ++k) Mark(p + half + k * step);
        }
        if (dotted) {
            for (int k = 0; k <= 19; ++k) {
                for (int j = 1; j <= 4; ++j) Mark(p + k * half + j * sub);
            }
        }
    }
}

void CRecorder::DrawLabels(int p, int n, std::uint32_t column) {
    // Each line prints one pixel column of every label. Column 10 takes character 1 and bit 0x20
    // of each glyph row, with one dot per row.
    const std::size_t c = column / 8;
    const auto bit = static_cast<std::uint8_t>(0x80u >> (column % 8));
    for (int k = 0; k < kRecorderLabels; ++k) {
        const auto code = static_cast<unsigned char>(m_Labels[static_cast<std::size_t>(k)][c]);
        const auto glyph = FontGlyph(code);
        // The first label sits just inside the grid start, and each of the others sits 16 dots
        // before its major tick.
        const int base = k == 0 ? p + 2 : p + k * (n / 10) - 16;
        for (int r = 0; r < kFontRows; ++r) {
            if (glyph[static_cast<std::size_t>(r)] & bit) Mark(base + r);
        }
    }
}

void CRecorder::AddGridLabels(int p, int n) {
    // A counter that changes only in FinishLine: one column of glyph pixels per line.
    if (m_LabelCounter >= kLabelLines) {
        // After kLabelLines lines the labels stop until m_LabelStart is set, then they restart at
        // column 0.
        if (!m_LabelStart) return;
        m_LabelCounter = 0;
    }
    DrawLabels(p, n, m_LabelCounter);
}

void CRecorder::AddGridLabelsReversed(int p, int n) {
    // While m_LabelStart is set, every call restarts the counter. Columns are taken from the last
    // back to the first.
    if (m_LabelStart) m_LabelCounter = 0;
    if (m_LabelCounter < kLabelLines) DrawLabels(p, n, kLabelLines - 1 - m_LabelCounter);
}

void CRecorder::DrawFixRow(int p, int n, int glyphRow) {
    // From dot p + n - 5 downwards, 8 dots per character; clipped at the lowest dot p.
    int dot = p + n - 5;
    // Stops at the first zero byte or after kFixTextBytes. Each character takes eight dots, with
    // bit 7 at the highest dot.
    for (std::size_t i = 0; i < kFixTextBytes && m_FixText[i] != 0; ++i) {
        const std::uint8_t row = FontGlyph(static_cast<unsigned char>(m_FixText[i]))[static_cast<std::size_t>(glyphRow)];
        for (int b = 7; b >= 0; --b, --dot) {
            if (dot < p) return;
            if (row & (1u << b)) Mark(dot);
        }
    }
}

void CRecorder::AddFixText(int p, int n) {
    if (!m_FixActive) return;
    if (m_FixCounter == 0) {
        for (int d = p; d <= p + n; ++d) Mark(d);
    } else if (m_FixCounter >= 3 && m_FixCounter <= 18) {
        DrawFixRow(p, n, m_FixCounter - 3);
    }
}

void CRecorder::AddFixTextReversed(int p, int n) {
    if (!m_FixActive) return;
    if (m_FixCounter == 0) {
        for (int d = p; d <= p + n; ++d) Mark(d);
    } else if (m_FixCounter >= 3 && m_FixCounter <= 18) {
        // The reversed form takes the glyph rows from 15 down to 0.
        DrawFixRow(p, n, 18 - m_FixCounter);
    }
}

void CRecorder::FinishLine(bool mirrored, int maximum) {
    for (int i = 0; i < m_LineLength; ++i) {
        const std::size_t from = static_cast<std::size_t>(mirrored ? m_LineLength - 1 - i : i);
        if (m_MarkMask[from] == 1) {
            std::uint8_t& dot = m_OutputLine[static_cast<std::size_t>(i)];
            // A marked dot is inverted against the trace. With maximum 63 the threshold is 31, so
            // a dot of 20 becomes 63 and a dot of 40 becomes 0.
            dot = dot < maximum / 2 ? static_cast<std::uint8_t>(maximum) : 0;
        }
    }
    ++m_LineCounter;
    // The label column wraps to 0 after 511.
    if (++m_LabelCounter > 511) m_LabelCounter = 0;
    m_LabelStart = false;
    if (m_FixActive && ++m_FixCounter > 18) m_FixActive = false;
}

// ---------------------------------------------------------------- per ping

bool CRecorder::ProcessLine() {
    if (m_Layout == 0 || m_LineLength == 0) return true;
    // Cleared for every line, so the failure reflects this line only.
    m_LastFailure = RecorderFailure::None;
    switch (m_UnitType) {
        case recorder_unit::kEpc9800:
            BuildLine9800();
            return SendLineHeader() && SendLine9800();
        case recorder_unit::kGsp1086:
            BuildLine1086();
            return SendLine1086();
        case recorder_unit::kTdu850: {
            BuildLine850();
            const bool ok = SendLine850();
            Pause();
            // The end-of-line is sent only if the data went out, and a pause follows each step
            // either way.
            const bool ended = ok && EndLine850();
            Pause();
            return ended;
        }
        default:
            return true;
    }
}

bool CRecorder::ProcessPing(std::span<const std::uint8_t> hf, std::span<const std::uint8_t> lf, int selector) {
    // OutputByte dispatches pending messages while it waits, so a ping can arrive during
    // PrintTestBlock. Such a ping is dropped and reported as success instead of overwriting the
    // test samples.
    if (m_TestBlockRunning) return true;
    BuildSampleLine(hf, lf, selector);
    return ProcessLine();
}

bool CRecorder::PrintTestBlock() {
    WaitScope wait(m_host);
    m_TestBlockRunning = true;
    // The contrast and labels are restored after both passes, but the fix text keeps the
    // test-block text.
    const int savedContrast = m_Contrast;
    const RecorderLabelTexts savedLabels = m_Labels;
    m_Contrast = 0;
    SetFixText(kRecorderTestBlockText);
    if (!m_TestBlockCurrentLabels) {
        for (int k = 0; k < kRecorderLabels; ++k) {
            SetRecorderLabel(m_Labels[static_cast<std::size_t>(k)], std::to_string(k) + "m");
        }
    }
    bool ok = true;
    // Pass 1 prints the single layout and pass 2 the stacked one. The counters restart for each
    // pass, and a failed line ends both passes.
    for (int pass = 1; pass <= 2 && ok; ++pass) {
        m_Layout = pass;
        m_FixActive = false;
        m_FixCounter = 0;
        m_LabelCounter = 0;
        m_LineCounter = 0;
        m_LabelStart = false;
        int b = 0;
        int a = 0;
        for (int i = 0; i < kTestBlockLines && ok; ++i) {
            if (a > 64) {
                b += 33;
                if (b > 255) b = 0;
                a = 0;
            }
            if (i == 128) m_FixActive = true;
            for (int j = 0; j < kRecorderSamples; ++j) {
                // The value rises by one level every six samples across the line and wraps at 256.
                const auto v = static_cast<std::uint8_t>((b + j / 6) & 0xFF);
                m_SampleLine[static_cast<std::size_t>(j)] = v;
                // Pass 2 mirrors the ramp into the second half, so the lower trace runs the other
                // way.
                if (pass == 2) m_SampleLine[static_cast<std::size_t>(2 * kRecorderSamples - 1 - j)] = v;
            }
            ok = ProcessLine();
            for (int k = 0; k < 5; ++k) Pause();
            ++a;
        }
    }
    m_Contrast = savedContrast;
    m_Labels = savedLabels;
    m_TestBlockRunning = false;
    return ok;
}

}  // namespace velmora
