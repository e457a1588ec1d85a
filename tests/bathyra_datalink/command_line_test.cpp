// --nmea-udp on bathyra's command line.
#include "bathyra/app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Both the separate and the '='-joined forms are accepted, and a bracketed IPv6 host is stored
// without its brackets. Without the option, nmeaUdp is empty. A value lacking ":PORT", or no value
// at all, is an error, and the usage text lists the option.
TEST(NmeaCommandLine, TargetForTheRun) {
    const std::vector<std::string_view> given = {"--headless", "--nmea-udp", "127.0.0.1:10110"};
    const ParsedCommandLine ok = ParseBathyraCommandLine(given);
    ASSERT_EQ(ok.action, CommandLineAction::Run) << ok.error;
    // The parentheses keep the comma inside NmeaTarget{...} from splitting the macro's arguments.
    EXPECT_EQ(ok.options.nmeaUdp, (NmeaTarget{"127.0.0.1", 10110}));
    const std::vector<std::string_view> inline_ = {"--nmea-udp=[::1]:2000"};
    EXPECT_EQ(ParseBathyraCommandLine(inline_).options.nmeaUdp, (NmeaTarget{"::1", 2000})) << "in the window too";
    EXPECT_FALSE(ParseBathyraCommandLine(std::vector<std::string_view>{}).options.nmeaUdp) << "off by default";

    const std::vector<std::string_view> bad = {"--nmea-udp", "127.0.0.1"};
    const ParsedCommandLine error = ParseBathyraCommandLine(bad);
    EXPECT_EQ(error.action, CommandLineAction::Error);
    EXPECT_NE(error.error.find("HOST:PORT"), std::string::npos) << error.error;
    const std::vector<std::string_view> missing = {"--nmea-udp"};
    EXPECT_EQ(ParseBathyraCommandLine(missing).action, CommandLineAction::Error);
    EXPECT_NE(BathyraUsage().find("--nmea-udp HOST:PORT"), std::string::npos);
}

}  // namespace
}  // namespace velmora
