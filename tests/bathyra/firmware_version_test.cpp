/*
 * Checks, over a table of version texts, the number read from the start of each text and whether
 * that text counts as supported, then checks the exact warning shown for old firmware. Each row
 * goes through both FirmwareVersionNumber and IsSupportedFirmwareVersion, so the two must agree on
 * how a text is read.
 */
#include "bathyra/core/firmware_version.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// One row: the text, the number expected from its leading digits, and whether it passes the
// support check.
struct VersionCase {
    std::string text;
    double number;
    bool supported;
};

class FirmwareVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FirmwareVersionTest, ReadsTheLeadingNumber) {
    const VersionCase& c = GetParam();
    EXPECT_DOUBLE_EQ(FirmwareVersionNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(IsSupportedFirmwareVersion(c.text), c.supported) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, FirmwareVersionTest,
                         ::testing::Values(VersionCase{"4.00", 4.0, true},
                                           VersionCase{"4.0", 4.0, true},
                                           VersionCase{"4", 4.0, true},
                                           VersionCase{"4.20", 4.2, true},
                                           VersionCase{"3.99", 3.99, false},
                                           VersionCase{"3.9", 3.9, false},
                                           VersionCase{" 4.1", 4.1, true},
                                           VersionCase{"4.1a", 4.1, true},
                                           VersionCase{"10.0", 10.0, true},
                                           VersionCase{"", 0.0, false},
                                           VersionCase{"V4.1", 0.0, false},
                                           VersionCase{"-4.5", -4.5, false},
                                           VersionCase{".", 0.0, false}));

TEST(FirmwareVersion, WarningNamesTheLowestSupportedVersion) {
    EXPECT_EQ(UnsupportedFirmwareWarning(),
              "Warning: The version of firmware detected in the Echosounder is unsupport by this application.  "
              "Please upgrade the firmware to Q71-50500 V4.00 or higher.");
}

}  // namespace
}  // namespace velmora
