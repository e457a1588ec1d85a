/*
 * Owns the ping and carrier receive buffers and turns the ping record into the cached values the
 * getters return. The transfers fill the buffers and announce their lengths through the setters.
 * DecodePingRecord() then bounds the record, counts a length mismatch, points the two channel
 * blocks into the buffer or at the zero block, and copies the fields. Record() and the block views
 * read the buffer itself, so a later transfer changes what they show, while the copied values stay
 * until the next decode.
 */
#include "common/data_subs.h"

#include <algorithm>
#include <new>

namespace velmora {

namespace {

// Value-initialised, so every byte starts at zero; the nothrow form yields null instead of
// throwing when memory runs out, which AssignDataMemory checks.
std::unique_ptr<std::uint8_t[]> ZeroFilled(std::size_t size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]());
}

}  // namespace

CDataSubs::CDataSubs() { AssignDataMemory(); }

// All three allocations land in locals first, so if any one fails none is kept and
// IsDataMemoryAssigned() stays false; a call after success returns at once and keeps the filled
// buffers.
bool CDataSubs::AssignDataMemory() {
    if (IsDataMemoryAssigned()) {
        return true;
    }
    auto ping = ZeroFilled(kPingBufferSize);
    auto lf = ZeroFilled(kCarrierBufferSize);
    auto hf = ZeroFilled(kCarrierBufferSize);
    if (!ping || !lf || !hf) {
        return false;
    }
    m_pPingBuffer = std::move(ping);
    m_pLfCarrierBuffer = std::move(lf);
    m_pHfCarrierBuffer = std::move(hf);
    return true;
}

std::span<std::uint8_t> CDataSubs::PingBuffer() {
    return m_pPingBuffer ? std::span<std::uint8_t>(m_pPingBuffer.get(), kPingBufferSize) : std::span<std::uint8_t>();
}

std::span<std::uint8_t> CDataSubs::LfCarrierBuffer() {
    return m_pLfCarrierBuffer ? std::span<std::uint8_t>(m_pLfCarrierBuffer.get(), kCarrierBufferSize)
                              : std::span<std::uint8_t>();
}

std::span<std::uint8_t> CDataSubs::HfCarrierBuffer() {
    return m_pHfCarrierBuffer ? std::span<std::uint8_t>(m_pHfCarrierBuffer.get(), kCarrierBufferSize)
                              : std::span<std::uint8_t>();
}

// The announced length clipped to the buffer, so an announcement larger than kPingBufferSize still
// reads only buffer bytes; 0 without a buffer.
std::size_t CDataSubs::DeliveredPingLength() const {
    return m_pPingBuffer ? std::min<std::size_t>(m_PingLength, kPingBufferSize) : 0;
}

// Uses the length fixed by the last DecodePingRecord(), not the current announcement, so before
// the first decode the view is empty.
PingRecordView CDataSubs::Record() const {
    return PingRecordView(std::span<const std::uint8_t>(m_pPingBuffer.get(), m_pPingBuffer ? m_DecodedLength : 0));
}

CarrierRecordView CDataSubs::LfCarrier() const {
    const std::size_t length = m_pLfCarrierBuffer ? std::min<std::size_t>(m_LfCarrierLength, kCarrierBufferSize) : 0;
    return CarrierRecordView(std::span<const std::uint8_t>(m_pLfCarrierBuffer.get(), length));
}

CarrierRecordView CDataSubs::HfCarrier() const {
    const std::size_t length = m_pHfCarrierBuffer ? std::min<std::size_t>(m_HfCarrierLength, kCarrierBufferSize) : 0;
    return CarrierRecordView(std::span<const std::uint8_t>(m_pHfCarrierBuffer.get(), length));
}

// Enough bytes to hold the length field are required before it is compared; the counter only rises
// for a supported channel, but the result is returned either way.
bool CDataSubs::CheckLfCarrierLength(bool supported) {
    const bool agree = LfCarrier().Bytes().size() >= carrier_field::kRecordLength + 2 &&
                       LfCarrier().RecordLength() == m_LfCarrierLength;
    if (supported && !agree) {
        ++m_Mismatches.lfCarrierMissed;
    }
    return agree;
}

bool CDataSubs::CheckHfCarrierLength(bool supported) {
    const bool agree = HfCarrier().Bytes().size() >= carrier_field::kRecordLength + 2 &&
                       HfCarrier().RecordLength() == m_HfCarrierLength;
    if (supported && !agree) {
        ++m_Mismatches.hfCarrierMissed;
    }
    return agree;
}

void CDataSubs::DecodePingRecord() {
    if (!m_pPingBuffer) {
        return;
    }
    m_DecodedLength = DeliveredPingLength();
    const PingRecordView record = Record();

    // 1. A record too short to carry its length field counts as a mismatch too.
    if (m_DecodedLength < ping_field::kRecordLength + 2 || record.RecordLength() != m_PingLength) {
        ++m_Mismatches.envMissed;
    }

    // 2-3. Layout and block pointers; blocks not wholly delivered stand in as zeros.
    const PingLayout& layout = record.Layout();
    m_ChannelLayout = layout.channels;
    m_BlocksComplete = record.BlocksFit();
    const auto hf = record.HfBlock();
    const auto lf = record.LfBlock();
    // An absent or partly delivered block points at m_AbsentBlock, so the views below read zeros
    // instead of bytes past the delivery.
    m_pHfBlock = hf ? hf->Bytes().data() : m_AbsentBlock.data();
    m_pLfBlock = lf ? lf->Bytes().data() : m_AbsentBlock.data();
    const ChannelBlockView hfBlock = HfBlock();
    const ChannelBlockView lfBlock = LfBlock();

    // 4. New-ping flag.
    const std::uint16_t recordNumber = record.RecordNumber();
    // Compares with the number seen by the previous decode, so the first record after construction
    // that carries number 0 gives 0.
    m_NewPing = recordNumber == m_PreviousRecordNumber ? 0 : 1;
    m_PreviousRecordNumber = recordNumber;

    // 5. Heave, still in hundredths.
    m_Heave = static_cast<float>(record.Heave());

    // 6. Depths of the channels present.
    m_HfDepth = m_ChannelLayout == ChannelLayout::LfOnly ? 0.0f : hfBlock.Depth();
    // In a one-channel record both views show the same block, so the missing channel's depth is
    // zeroed here rather than repeating the other's; the texts below format it by m_WorkingUnits,
    // which must be set before decoding.
    m_LfDepth = m_ChannelLayout == ChannelLayout::HfOnly ? 0.0f : lfBlock.Depth();

    // 7. Depth texts by the working units of parameter block A.
    m_HfDepthText = FormatDepthText(m_HfDepth, m_WorkingUnits);
    m_LfDepthText = FormatDepthText(m_LfDepth, m_WorkingUnits);

    // 8. Copies; a one-channel record gives both channels the same values.
    m_WindowStart = record.WindowStart();
    m_WindowEnd = record.WindowEnd();
    m_PingerMode = record.PingerMode();
    m_EventSource = record.EventSource();
    m_HfMultiplexerChannel = hfBlock.MultiplexerChannel();
    m_LfMultiplexerChannel = lfBlock.MultiplexerChannel();
    m_HfEchoStrength = hfBlock.EchoStrength();
    m_LfEchoStrength = lfBlock.EchoStrength();
    m_HfEchoThreshold = hfBlock.EchoThreshold();
    m_LfEchoThreshold = lfBlock.EchoThreshold();
}

}  // namespace velmora
