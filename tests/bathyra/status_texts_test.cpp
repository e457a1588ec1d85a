/*
 * Checks that each status-text lookup gives the fixed message for a code and its fallback text for
 * codes it has no entry for. Each case carries a label for its table, the lookup function, the
 * code and the expected text. One parameterised test runs every case, and the label and code are
 * printed on a failure so the failing case can be found among the others.
 */
#include "bathyra/scsi/status_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velmora {
namespace {

struct TextCase {
    const char* table;
    // A std::function lets the cases name different lookup functions that share the
    // uint32-to-string_view signature.
    std::function<std::string_view(std::uint32_t)> text;
    std::uint32_t code;
    std::string expected;
};

class StatusTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StatusTextTest, GivesTheFixedText) {
    const TextCase& c = GetParam();
    // The returned string_view is compared by content with the expected std::string.
    EXPECT_EQ(c.text(c.code), c.expected) << c.table << " code " << c.code;
}

// Each table gets known codes followed by codes it has no entry for. The fallback texts differ per
// table: "Invalid ASPI status code." for aspi, "No ... codes match!" for host and target,
// "unknown" or "Reserved" for sense keys, "unknown code" for asc. For example, aspi 0x101 lies
// beyond one byte and still gets the invalid text, while sense key 15 gets "Reserved" and 11 and
// 13 get "unknown".
INSTANTIATE_TEST_SUITE_P(
    Tables, StatusTextTest,
    ::testing::Values(
        TextCase{"aspi", AspiStatusText, 0x00, "ASPIStatus: SCSI/ASPI request is in progress."},
        TextCase{"aspi", AspiStatusText, 0x04, "ASPIStatus: SCSI command has completed with an error."},
        TextCase{"aspi", AspiStatusText, 0x82, "ASPIStatus: SCSI device not installed."},
        TextCase{"aspi", AspiStatusText, 0xE0, "ASPIStatus: SCSI Request Block (SRB) has incorrect parameters."},
        TextCase{"aspi", AspiStatusText, 0xE4, "ASPIStatus: ASPI for Windows failed initialization."},
        TextCase{"aspi", AspiStatusText, 0xE6, "ASPIStatus: Transfer too large for ASPI to handle."},
        TextCase{"aspi", AspiStatusText, 0x05, "ASPIStatus: Invalid ASPI status code."},
        TextCase{"aspi", AspiStatusText, 0x101, "ASPIStatus: Invalid ASPI status code."},
        TextCase{"host", HostAdapterStatusText, 0x00, "Host Adapter Status: Host adapter did not detect an error"},
        TextCase{"host", HostAdapterStatusText, 0x11, "Host Adapter Status: Selection timeout"},
        TextCase{"host", HostAdapterStatusText, 0x14, "Host Adapter Status: Target bus phase sequence failure"},
        TextCase{"host", HostAdapterStatusText, 0x0B, "Host Adapter Status: No host adapter status codes match!"},
        TextCase{"target", TargetStatusText, 0x02, "Target Status: Check status - sense data is in SenseArea"},
        TextCase{"target", TargetStatusText, 0x28, "Target Status: Queue full"},
        // Only the low 8 bits of the code count.
        TextCase{"target", TargetStatusText, 0x308, "Target Status: Specified Target/Lun is busy"},
        TextCase{"target", TargetStatusText, 0x01, "Target Status: No target status codes match!"},
        TextCase{"sense", SenseKeyText, 0, "Sense Key: No Sense"},
        TextCase{"sense", SenseKeyText, 5, "Sense Key: Illegal Request"},
        TextCase{"sense", SenseKeyText, 10, "Sense Key: Copy Abort"},
        TextCase{"sense", SenseKeyText, 11, "Sense Key: unknown"},
        TextCase{"sense", SenseKeyText, 13, "Sense Key: unknown"},
        TextCase{"sense", SenseKeyText, 15, "Sense Key: Reserved"},
        TextCase{"asc", AdditionalSenseCodeText, 0x00, "Additional Sense Code: No additional sense information"},
        TextCase{"asc", AdditionalSenseCodeText, 0x80, "Additional Sense Code: Output fifo overflow"},
        TextCase{"asc", AdditionalSenseCodeText, 0x81, "Additional Sense Code: Send data dma abort"},
        TextCase{"asc", AdditionalSenseCodeText, 0x20, "Additional Sense Code: unknown code"}));

}  // namespace
}  // namespace velmora
