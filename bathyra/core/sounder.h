#pragma once
// CSounder: Bathyra's picture of the attached sounder. Parameter blocks A and B
// each twice (outgoing, written by commands and sent; incoming, read back and
// shown everywhere), the identification block and the status block of the last
// poll; through CDataSubs the ping and carrier buffers and the decoded ping.
//
// Outgoing blocks hold 0xFF in every byte that is not to change.

#include "bathyra/core/parameter_blocks.h"
#include "bathyra/scsi/echo_scsi.h"
#include "bathyra/scsi/identification_block.h"
#include "common/data_subs.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

class CSounder : public CDataSubs {
public:
    // Outgoing blocks all 0xFF; incoming blocks, identification and status cleared.
    CSounder();

    // The blocks the SCSI transfers fill and send.
    SounderBlocks Blocks();

    std::span<const std::uint8_t, kParmsASize> OutgoingA() const { return m_OutA; }
    std::span<const std::uint8_t, kParmsASize> IncomingA() const { return m_InA; }
    std::span<const std::uint8_t, kParmsBSize> OutgoingB() const { return m_OutB; }
    std::span<const std::uint8_t, kParmsBSize> IncomingB() const { return m_InB; }
    std::span<const std::uint8_t, kIdentificationSize> Identification() const { return m_Identification; }
    std::span<const std::uint8_t, kStatusBlockSize> Status() const { return m_Status; }

    // Numeric fields (1, 2 or 4 bytes).
    std::uint32_t InA(const BlockField& field) const { return Load(m_InA, field); }
    std::uint32_t InB(const BlockField& field) const { return Load(m_InB, field); }
    std::uint32_t OutA(const BlockField& field) const { return Load(m_OutA, field); }
    std::uint32_t OutB(const BlockField& field) const { return Load(m_OutB, field); }
    void SetOutA(const BlockField& field, std::uint32_t value) { Store(m_OutA, field, value); }
    void SetOutB(const BlockField& field, std::uint32_t value) { Store(m_OutB, field, value); }
    // Text fields: up to the first 0 inside the field.
    std::string_view InAText(const BlockField& field) const { return Text(m_InA, field.offset, field.size); }
    std::string_view InBText(const BlockField& field) const { return Text(m_InB, field.offset, field.size); }
    // Writes `text` with a terminating 0; a longer text is cut to the field's size less one.
    void SetOutBText(const BlockField& field, std::string_view text);

    // Identification.
    std::string_view IdText(const TextField& field) const {
        return Text(m_Identification, field.offset, field.size);
    }
    std::uint16_t CapabilityFlagsLow() const;
    std::uint16_t CapabilityFlagsHigh() const;
    std::uint16_t PowerOnErrorFlags() const;
    std::uint8_t DsSramErrorFlags() const { return m_Identification[ident_field::kDsSramErrorFlags]; }
    std::uint8_t PsSramErrorFlags() const { return m_Identification[ident_field::kPsSramErrorFlags]; }
    std::uint8_t IdValid() const { return m_Identification[ident_field::kIdValid]; }
    std::uint8_t LfCarrierAvailable() const { return m_Identification[ident_field::kLfCarrierAvailable]; }
    std::uint8_t HfCarrierAvailable() const { return m_Identification[ident_field::kHfCarrierAvailable]; }

    // Decodes the ping record with the depth texts in the units of incoming block A.
    void DecodePing();

private:
    static std::uint32_t Load(std::span<const std::uint8_t> block, const BlockField& field);
    static void Store(std::span<std::uint8_t> block, const BlockField& field, std::uint32_t value);
    static std::string_view Text(std::span<const std::uint8_t> block, std::size_t offset, std::size_t size);

    std::array<std::uint8_t, kParmsASize> m_OutA{};
    std::array<std::uint8_t, kParmsASize> m_InA{};
    std::array<std::uint8_t, kParmsBSize> m_OutB{};
    std::array<std::uint8_t, kParmsBSize> m_InB{};
    std::array<std::uint8_t, kIdentificationSize> m_Identification{};
    std::array<std::uint8_t, kStatusBlockSize> m_Status{};
};

}  // namespace velmora
