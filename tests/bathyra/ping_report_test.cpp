/*
 * Checks the text the ping report builds from a decoded ping record and from the identification
 * block. LineFor packs a record into the sounder's ping buffer, announces its length, sets the
 * working units in incoming block A, decodes, and then formats the line. The tests either compare
 * whole lines or search the identification text for labelled lines.
 */
#include "bathyra/app/ping_report.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace velmora {
namespace {

std::string LineFor(const PingRecordFields& fields, unsigned workingUnits = 0) {
    CSounder sounder;
    const std::size_t n = BuildPingRecord(fields, sounder.PingBuffer());
    // The builder returns the number of bytes it wrote, and zero would leave nothing to decode.
    EXPECT_GT(n, 0u);
    // The announced length is set to the built length so that decoding takes exactly the built
    // record.
    sounder.SetAnnouncedPingLength(static_cast<std::uint16_t>(n));
    // The depth texts follow the units of incoming block A.
    SounderBlocks blocks = sounder.Blocks();
    blocks.incomingA[parms_a::Units.offset] = static_cast<std::uint8_t>(workingUnits);
    sounder.DecodePing();
    std::array<char, 160> line{};
    const std::size_t length = FormatPingLine(sounder, line);
    // The returned length must match the terminated text, so a caller can use either one.
    EXPECT_EQ(length, std::string(line.data()).size());
    return line.data();
}

TEST(PingReport, TwoChannelPingWithAnEvent) {
    PingRecordFields f;
    f.header.recordNumber = 17;
    f.header.hour = 12;
    f.header.minute = 34;
    f.header.second = 56;
    f.header.milliseconds = 789;
    f.header.heave = -12;
    f.event.source = 2;
    f.event.number = 4;
    f.event.text = "FIX";
    f.hf.depth = 12.345f;
    f.lf.depth = 13.02f;
    // Heave is kept in hundredths, so -12 prints as -0.12, and 12.345 rounds to 12.35 at two
    // decimals. Event source 2 shows as S followed by its number, and the event text FIX is not
    // printed.
    EXPECT_EQ(LineFor(f), "ping    17 12:34:56.789 HF 12.35 LF 13.02 heave  -0.12 m event S 4");
}

TEST(PingReport, OneChannelPingInFeetWithoutEvent) {
    PingRecordFields f;
    f.header.recordNumber = 65535;
    f.header.units = 1;
    f.header.heave = 250;
    f.channels = ChannelLayout::LfOnly;
    f.lf.depth = 1234.0f;
    // LfOnly leaves HF as a dash. With working units 1, heave 250 prints as 2.50 ft and the LF
    // depth 1234 has no decimals. The record number 65535 fills the five-character field.
    EXPECT_EQ(LineFor(f, 1), "ping 65535 00:00:00.000 HF - LF  1234 heave   2.50 ft event -");
}

TEST(PingReport, LineIsCutToTheBufferAndStaysTerminated) {
    CSounder sounder;
    std::array<char, 10> small{};
    // A ten-byte buffer holds nine characters plus the terminator, and the returned count is what
    // fit.
    EXPECT_EQ(FormatPingLine(sounder, small), 9u);
    EXPECT_EQ(small[9], '\0');
}

TEST(PingReport, IdentificationUsesTheDialogLabels) {
    CSounder sounder;
    SounderBlocks blocks = sounder.Blocks();
    const std::string serial = "SN1234";
    std::copy(serial.begin(), serial.end(), blocks.identification.begin());
    blocks.identification[37] = 0x74;  // capability low 0x4074
    blocks.identification[38] = 0x40;
    blocks.identification[39] = 0x01;  // capability high 0x0001
    blocks.identification[58] = 1;
    const std::string text = FormatIdentification(sounder);
    EXPECT_NE(text.find("Unit Serial #: SN1234\n"), std::string::npos) << text;
    // The compilation flags print the high word before the low word, each as four hex digits.
    EXPECT_NE(text.find("Setup Compilation Flags: 0001 4074h\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LF Carrier Data Available: Yes\nHF Carrier Data Available: No\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
