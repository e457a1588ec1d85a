#pragma once
// An emulated thermal recorder on an emulated parallel port: it plays the
// recorder's side of the handshake (never busy unless told to stop
// answering), decodes the byte stream as the chosen model does and keeps the
// paper, one row per recorder line, which it saves as a PNG (dot value as
// grey: 0 is white paper, the model's maximum black).

#include "platform/parport/parallel_port.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The models by their unit type.
enum class RecorderModel { Epc9800 = 1, Gsp1086 = 2, Tdu850 = 3 };

// Dots per line and the largest dot value of a model.
int ModelLineLength(RecorderModel model);
int ModelMaxDot(RecorderModel model);

class EmulatedRecorder final : public ParallelPort {
public:
    // Lines beyond this many are counted but not kept (the paper stays bounded).
    static constexpr std::size_t kMaxPaperLines = 65536;

    explicit EmulatedRecorder(RecorderModel model);

    bool Claim() override;
    void Release() override { m_claimed = false; }
    bool Claimed() const override { return m_claimed; }
    bool WriteData(std::uint8_t value) override;
    std::optional<std::uint8_t> ReadStatus() override;
    bool WriteControl(std::uint8_t value) override;
    bool NeedsPolling() const override { return false; }
    const std::string& LastError() const override { return m_error; }

    // Faults: after `bytes` more handshaken bytes the recorder stays busy for ever.
    void StopAnsweringAfter(std::uint64_t bytes) { m_answerBudget = bytes; }
    // A slow recorder: after each data byte the next `reads` status reads say busy.
    void SetBusyReads(int reads) { m_busyReads = reads; }
    // The port refuses to be claimed.
    void RefuseClaim(bool refuse) { m_refuseClaim = refuse; }

    RecorderModel Model() const { return m_model; }
    // Every line printed, in order; each has the model's line length.
    const std::vector<std::vector<std::uint8_t>>& Paper() const { return m_paper; }
    std::uint64_t LinesPrinted() const { return m_linesPrinted; }
    // Data-mode commands received ("C", 0Ah, 00h, "DataMode:", mode): their mode characters.
    const std::vector<char>& DataModes() const { return m_dataModes; }
    // Bytes that fitted no command of the model (a protocol fault on the sending side).
    std::uint64_t StrayBytes() const { return m_strayBytes; }
    std::uint64_t BytesAccepted() const { return m_bytesAccepted; }
    // Lines announced with a length other than the model's (9800).
    std::uint64_t BadHeaders() const { return m_badHeaders; }
    // The first bytes accepted, in order (at most kMaxLoggedBytes).
    static constexpr std::size_t kMaxLoggedBytes = 65536;
    const std::vector<std::uint8_t>& Received() const { return m_received; }
    void ClearReceived() { m_received.clear(); }

    // The paper as a picture: width = line length, one row per line, turned
    // so that the text the models draw into their lines reads upright: the
    // 9800's dot 0 is at the right; the GSP-1086's paper is turned half round
    // (dot 0 at the right, the last line at the top); the TDU-850's dot 0 is at
    // the left. Depth then runs from right to left on all three.
    QImage PaperImage() const;
    // Where dot `dot` of line `line` lands in PaperImage() (of `lines` lines).
    static QPoint PaperPixel(RecorderModel model, int dot, int line, int lines);
    bool SavePaper(const std::string& path) const;

private:
    void Accept(std::uint8_t byte);
    void Accept9800(std::uint8_t byte);
    void Accept1086(std::uint8_t byte);
    void EndLine();
    bool Busy() const { return m_answerBudget && *m_answerBudget == 0; }
    int m_busyReads = 0;
    int m_busyLeft = 0;

    RecorderModel m_model;
    int m_lineLength;
    bool m_claimed = false;
    bool m_refuseClaim = false;
    std::string m_error;
    std::optional<std::uint64_t> m_answerBudget;
    std::uint8_t m_data = 0;
    std::uint8_t m_control = 0;

    // Decoder state.
    enum class State { Idle, Command, Header, Line };
    State m_state = State::Idle;
    std::vector<std::uint8_t> m_pending;  // command bytes, or the line being received
    int m_expected = 0;                   // bytes still to come in this state
    std::vector<std::vector<std::uint8_t>> m_paper;
    std::vector<char> m_dataModes;
    std::vector<std::uint8_t> m_received;
    std::uint64_t m_linesPrinted = 0;
    std::uint64_t m_strayBytes = 0;
    std::uint64_t m_bytesAccepted = 0;
    std::uint64_t m_badHeaders = 0;
};

}  // namespace velmora
