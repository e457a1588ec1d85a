/*
 * Emulates the recorder's end of the parallel-port handshake and decodes the bytes it receives
 * into paper lines. WriteControl watches for a completed strobe and passes the byte last written
 * by WriteData to Accept. Accept logs the byte and hands it to the model's decoder: a state
 * machine for the 9800, a collector closed by an end byte for the 1086, or a plain buffer closed
 * by a line-end pulse for the TDU-850. Each finished line goes through EndLine into m_paper, which
 * PaperImage turns into a greyscale picture.
 */
#include "platform/parport/emulated_recorder.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::uint8_t kStrobeHigh = 0x0D;  // EPC strobe: 0Dh then 0Ch
constexpr std::uint8_t kStrobeLow = 0x0C;
constexpr std::uint8_t kTduStrobe = 0x01;   // TDU-850 data strobe: 01h then 00h
constexpr std::uint8_t kTduLineEnd = 0x08;  // TDU-850 line end: 08h then 00h
constexpr std::uint8_t kLine1086End = 0xF1;
// The length is 'C', then the 11 fixed bytes of kRest, then one mode character: 13 in all.
constexpr int kDataModeLength = 13;

}  // namespace

int ModelLineLength(RecorderModel model) {
    switch (model) {
        case RecorderModel::Epc9800: return 4096;
        case RecorderModel::Gsp1086: return 2048;
        case RecorderModel::Tdu850: return 1728;
    }
    return 0;
}

int ModelMaxDot(RecorderModel model) { return model == RecorderModel::Tdu850 ? 255 : 63; }

EmulatedRecorder::EmulatedRecorder(RecorderModel model) : m_model(model), m_lineLength(ModelLineLength(model)) {
    m_pending.reserve(static_cast<std::size_t>(m_lineLength));
}

bool EmulatedRecorder::Claim() {
    if (m_refuseClaim) {
        m_error = "the emulated port is taken";
        return false;
    }
    m_claimed = true;
    return true;
}

bool EmulatedRecorder::WriteData(std::uint8_t value) {
    if (!m_claimed) return false;
    m_data = value;
    // Each data write restarts the slow-recorder countdown that ReadStatus works off.
    m_busyLeft = m_busyReads;
    return true;
}

std::optional<std::uint8_t> EmulatedRecorder::ReadStatus() {
    if (!m_claimed) return std::nullopt;
    // Reads during the countdown return 00h, with bit 7 clear, meaning busy.
    if (m_busyLeft > 0) {
        --m_busyLeft;
        return std::uint8_t{0x00};
    }
    return Busy() ? std::uint8_t{0x00} : kStatusNotBusy;
}

bool EmulatedRecorder::WriteControl(std::uint8_t value) {
    if (!m_claimed) return false;
    const std::uint8_t previous = m_control;
    m_control = value;
    // On the TDU-850 the strobe and the line end act on falling edges to 00h, with no busy check
    // and no answer budget.
    if (m_model == RecorderModel::Tdu850) {
        if (previous == kTduStrobe && value == 0x00) Accept(m_data);
        // A line end with no data before it (the set-up pulse) feeds no line.
        if (previous == kTduLineEnd && value == 0x00 && !m_pending.empty()) EndLine();
        return true;
    }
    // A busy recorder ignores strobes: the byte is lost, as on the real device.
    if (previous == kStrobeHigh && value == kStrobeLow && !Busy()) {
        // Worked example with StopAnsweringAfter(2): the first strobe leaves the budget at 1 and
        // the second at 0, and both bytes are accepted; the third strobe finds Busy() true and is
        // ignored.
        if (m_answerBudget) --*m_answerBudget;
        Accept(m_data);
    }
    return true;
}

void EmulatedRecorder::Accept(std::uint8_t byte) {
    ++m_bytesAccepted;
    // Only the log is capped; m_bytesAccepted counts every byte.
    if (m_received.size() < kMaxLoggedBytes) m_received.push_back(byte);
    switch (m_model) {
        case RecorderModel::Epc9800: Accept9800(byte); break;
        case RecorderModel::Gsp1086: Accept1086(byte); break;
        case RecorderModel::Tdu850:
            // On the TDU-850, bytes past the line length are counted as stray until the next
            // line-end pulse.
            if (static_cast<int>(m_pending.size()) < m_lineLength) {
                m_pending.push_back(byte);
            } else {
                ++m_strayBytes;
            }
            break;
    }
}

void EmulatedRecorder::Accept9800(std::uint8_t byte) {
    switch (m_state) {
        case State::Idle:
            // Clearing here means bytes left from an earlier state never leak into a new command
            // or line.
            m_pending.clear();
            if (byte == 'C') {
                m_pending.push_back(byte);
                m_state = State::Command;
                // 'C' has already been taken, so 12 bytes remain.
                m_expected = kDataModeLength - 1;
            } else if (byte == 'D') {
                m_state = State::Header;
                m_expected = 2;
            } else {
                ++m_strayBytes;
            }
            return;
        case State::Command:
            m_pending.push_back(byte);
            if (--m_expected == 0) {
                static constexpr char kRest[] = {'\x0A', '\x00', 'D', 'a', 't', 'a', 'M', 'o', 'd', 'e', ':'};
                // m_pending holds 'C', the 11 bytes compared with kRest, and then the mode
                // character that is recorded.
                if (std::equal(std::begin(kRest), std::end(kRest), m_pending.begin() + 1,
                               [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
                    m_dataModes.push_back(static_cast<char>(m_pending.back()));
                } else {
                    // On a mismatch all 13 command bytes count as stray.
                    m_strayBytes += m_pending.size();
                }
                m_pending.clear();
                m_state = State::Idle;
            }
            return;
        case State::Header:
            m_pending.push_back(byte);
            if (--m_expected == 0) {
                // The length is little-endian: for example, bytes 00h 10h give 4096, the 9800's
                // line length.
                const int length = m_pending[0] | (m_pending[1] << 8);
                m_pending.clear();
                if (length != m_lineLength) ++m_badHeaders;
                // A shorter line is padded with white by EndLine, and a length of 0 returns to
                // Idle with no line. In a longer line, the bytes past m_lineLength are decoded
                // afresh from Idle.
                m_expected = std::clamp(length, 0, m_lineLength);
                m_state = m_expected > 0 ? State::Line : State::Idle;
            }
            return;
        case State::Line:
            m_pending.push_back(byte);
            if (--m_expected == 0) {
                EndLine();
                m_state = State::Idle;
            }
            return;
    }
}

void EmulatedRecorder::Accept1086(std::uint8_t byte) {
    if (byte == kLine1086End) {
        // The line came last dot first: put it back in dot order.
        std::reverse(m_pending.begin(), m_pending.end());
        EndLine();
        return;
    }
    if (static_cast<int>(m_pending.size()) < m_lineLength) {
        m_pending.push_back(byte);
    } else {
        ++m_strayBytes;
    }
}

void EmulatedRecorder::EndLine() {
    ++m_linesPrinted;
    // Lines beyond the cap still raise m_linesPrinted but are not stored.
    if (m_paper.size() < kMaxPaperLines) {
        // A short line is padded with zeros, which PaperImage draws as white.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(m_lineLength), 0);
        std::copy_n(m_pending.begin(), std::min(m_pending.size(), row.size()), row.begin());
        m_paper.push_back(std::move(row));
    }
    m_pending.clear();
}

QPoint EmulatedRecorder::PaperPixel(RecorderModel model, int dot, int line, int lines) {
    const int width = ModelLineLength(model);
    switch (model) {
        case RecorderModel::Epc9800: return {width - 1 - dot, line};
        case RecorderModel::Gsp1086: return {width - 1 - dot, lines - 1 - line};
        case RecorderModel::Tdu850: return {dot, line};
    }
    return {dot, line};
}

QImage EmulatedRecorder::PaperImage() const {
    const int lines = static_cast<int>(m_paper.size());
    // The height is at least 1, so a recorder with no lines yet still gives a valid image.
    QImage image(m_lineLength, std::max(1, lines), QImage::Format_Grayscale8);
    image.fill(255);
    const int maxDot = ModelMaxDot(m_model);
    for (int y = 0; y < lines; ++y) {
        const auto& row = m_paper[static_cast<std::size_t>(y)];
        const QPoint first = PaperPixel(m_model, 0, y, lines);
        // The step is -1 for the two mirrored models and +1 for the TDU-850, because a dot's x
        // never depends on the line.
        const int step = PaperPixel(m_model, 1, y, lines).x() - first.x();
        // For the GSP-1086, first.y() counts from the bottom, so the last line lands in image row
        // 0.
        uchar* out = image.scanLine(first.y());
        for (int dot = 0; dot < m_lineLength; ++dot) {
            const int v = std::min<int>(row[static_cast<std::size_t>(dot)], maxDot);
            // Grey runs from 0 as white (255) to maxDot as black (0); for example, a 9800 value of
            // 32 gives 255 - 8160/63 = 255 - 129 = 126.
            out[first.x() + step * dot] = static_cast<uchar>(255 - v * 255 / maxDot);
        }
    }
    return image;
}

bool EmulatedRecorder::SavePaper(const std::string& path) const {
    return PaperImage().save(QString::fromStdString(path), "PNG");
}

}  // namespace velmora
