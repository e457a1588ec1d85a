#pragma once
// CDataSubs: the data part of the sounder model. It owns the receive buffers for
// the ping record and the two carrier records, with the length the sounder
// announced for each last transfer, and derives from each ping record the values
// the rest of the program reads (DecodePingRecord).
//
// Decoding reads only the bytes the sounder delivered: the announced length,
// bounded by the buffer. A channel block that does not lie wholly inside them is
// treated as absent: its view shows a zero-filled block (depth 0, no samples).

#include "common/carrier_record.h"
#include "common/depth_text.h"
#include "common/ping_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace velmora {

// Records whose length field differs from the length the status block announced.
struct MismatchCounters {
    static constexpr std::string_view kEnvMissedName = "#Env missed";
    static constexpr std::string_view kLfCarrierMissedName = "#LFc missed";
    static constexpr std::string_view kHfCarrierMissedName = "#HFc missed";

    std::uint32_t envMissed = 0;
    std::uint32_t lfCarrierMissed = 0;
    std::uint32_t hfCarrierMissed = 0;
};

class CDataSubs {
public:
    // Allocates the buffers (AssignDataMemory); check IsDataMemoryAssigned().
    CDataSubs();
    CDataSubs(const CDataSubs&) = delete;
    CDataSubs& operator=(const CDataSubs&) = delete;

    // Allocates the three zero-filled buffers once; false when memory could not
    // be had, and the object then holds no buffers (empty spans, decoding does nothing).
    bool AssignDataMemory();
    bool IsDataMemoryAssigned() const { return m_pPingBuffer != nullptr; }

    // Receive buffers, filled by the transfers; empty when no memory was assigned.
    std::span<std::uint8_t> PingBuffer();
    std::span<std::uint8_t> LfCarrierBuffer();
    std::span<std::uint8_t> HfCarrierBuffer();

    // Lengths the status block announced for the last transfers.
    void SetAnnouncedPingLength(std::uint16_t length) { m_PingLength = length; }
    void SetAnnouncedLfCarrierLength(std::uint16_t length) { m_LfCarrierLength = length; }
    void SetAnnouncedHfCarrierLength(std::uint16_t length) { m_HfCarrierLength = length; }
    std::uint16_t AnnouncedPingLength() const { return m_PingLength; }
    std::uint16_t AnnouncedLfCarrierLength() const { return m_LfCarrierLength; }
    std::uint16_t AnnouncedHfCarrierLength() const { return m_HfCarrierLength; }

    // Working units of the incoming parameter block A; the depth texts follow them.
    void SetWorkingUnits(int units) { m_WorkingUnits = units; }
    int WorkingUnits() const { return m_WorkingUnits; }

    // Derives every value below from the record now in the ping buffer.
    void DecodePingRecord();

    // The last decoded record: the announced length of the buffer, bounded by the
    // buffer. This is also the record as it is stored in line files.
    PingRecordView Record() const;
    // The carrier records in their buffers, bounded by the announced lengths.
    CarrierRecordView LfCarrier() const;
    CarrierRecordView HfCarrier() const;

    // Counts a carrier record whose length field differs from its announced
    // length, for a channel whose carrier data the sounder supports.
    // Returns true when the lengths agree.
    bool CheckLfCarrierLength(bool supported);
    bool CheckHfCarrierLength(bool supported);

    const MismatchCounters& Mismatches() const { return m_Mismatches; }

    // The channel blocks; in a one-channel record both are the one block; an
    // absent block is a zero-filled one.
    ChannelBlockView HfBlock() const { return ChannelBlockView(Block1624(m_pHfBlock)); }
    ChannelBlockView LfBlock() const { return ChannelBlockView(Block1624(m_pLfBlock)); }
    // False when the record's blocks do not all lie inside the delivered bytes.
    bool BlocksComplete() const { return m_BlocksComplete; }

    ChannelLayout Layout() const { return m_ChannelLayout; }
    bool HasHf() const { return m_ChannelLayout != ChannelLayout::LfOnly; }
    bool HasLf() const { return m_ChannelLayout != ChannelLayout::HfOnly; }
    std::int32_t NewPing() const { return m_NewPing; }
    std::uint16_t PreviousRecordNumber() const { return m_PreviousRecordNumber; }
    float HfDepth() const { return m_HfDepth; }
    float LfDepth() const { return m_LfDepth; }
    float Heave() const { return m_Heave; }  // hundredths of a working unit
    std::string_view HfDepthText() const { return m_HfDepthText.View(); }
    std::string_view LfDepthText() const { return m_LfDepthText.View(); }
    std::int32_t WindowStart() const { return m_WindowStart; }
    std::int32_t WindowEnd() const { return m_WindowEnd; }
    std::uint8_t PingerMode() const { return m_PingerMode; }
    std::uint8_t EventSource() const { return m_EventSource; }
    std::int32_t HfMultiplexerChannel() const { return m_HfMultiplexerChannel; }
    std::int32_t LfMultiplexerChannel() const { return m_LfMultiplexerChannel; }
    std::int32_t HfEchoStrength() const { return m_HfEchoStrength; }
    std::int32_t LfEchoStrength() const { return m_LfEchoStrength; }
    std::int32_t HfEchoThreshold() const { return m_HfEchoThreshold; }
    std::int32_t LfEchoThreshold() const { return m_LfEchoThreshold; }

private:
    static std::span<const std::uint8_t, kChannelBlockSize> Block1624(const std::uint8_t* block) {
        return std::span<const std::uint8_t, kChannelBlockSize>(block, kChannelBlockSize);
    }
    std::size_t DeliveredPingLength() const;

    std::unique_ptr<std::uint8_t[]> m_pPingBuffer;
    std::unique_ptr<std::uint8_t[]> m_pLfCarrierBuffer;
    std::unique_ptr<std::uint8_t[]> m_pHfCarrierBuffer;

    std::uint16_t m_PingLength = 0;
    std::uint16_t m_LfCarrierLength = 0;
    std::uint16_t m_HfCarrierLength = 0;
    int m_WorkingUnits = 0;
    MismatchCounters m_Mismatches;

    // Stands in for a channel block the record lacks or that was not delivered.
    const std::array<std::uint8_t, kChannelBlockSize> m_AbsentBlock{};

    std::size_t m_DecodedLength = 0;
    const std::uint8_t* m_pHfBlock = m_AbsentBlock.data();
    const std::uint8_t* m_pLfBlock = m_AbsentBlock.data();
    bool m_BlocksComplete = false;
    ChannelLayout m_ChannelLayout = ChannelLayout::Both;
    std::int32_t m_NewPing = 0;
    std::uint16_t m_PreviousRecordNumber = 0;
    float m_HfDepth = 0.0f;
    float m_LfDepth = 0.0f;
    float m_Heave = 0.0f;
    DepthText m_HfDepthText;
    DepthText m_LfDepthText;
    std::int32_t m_WindowStart = 0;
    std::int32_t m_WindowEnd = 10;
    std::uint8_t m_PingerMode = 0;
    std::uint8_t m_EventSource = 0;
    std::int32_t m_HfMultiplexerChannel = 0;
    std::int32_t m_LfMultiplexerChannel = 0;
    std::int32_t m_HfEchoStrength = 0;
    std::int32_t m_LfEchoStrength = 0;
    std::int32_t m_HfEchoThreshold = 0;
    std::int32_t m_LfEchoThreshold = 0;
};

}  // namespace velmora
