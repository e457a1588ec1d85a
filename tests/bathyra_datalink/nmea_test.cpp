// The NMEA depth output: the sentences, which pings get them, the settings
// and the target, and the datagrams the view sends per ping of the simulator.
#include "bathyra/core/nmea_output.h"
#include "bathyra/core/nmea_sentences.h"
#include "bathyra/sim_cycle_fixture.h"
#include "common/profile.h"
#include "common/record_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <clocale>
#include <cmath>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace velmora {
namespace {

// The buffer holds two sentences because each datagram carries an SDDBT and an SDDPT sentence.
std::string Datagram(double depth, double draft, unsigned units) {
    std::array<char, 2 * kMaxNmeaSentence> out{};
    const std::size_t n = FormatNmeaDatagram(out, NmeaReading{depth, draft, units});
    return std::string(out.data(), n);
}

// The depth is given in its unit and each sentence gives it in the others. 12.35 m is 40.5 ft and
// 6.8 fathoms; 123.4 ft is 37.61 m and 20.6 fathoms; 10 fathoms is 60 ft and 18.29 m. The draft in
// SDDPT is converted to metres as well: 1.00 ft becomes 0.30, and 0.50 fathoms becomes 0.91.
TEST(NmeaSentences, DepthInEveryUnitWithItsChecksum) {
    struct Case {
        const char* name;
        float depth;
        double draft;
        unsigned units;
        const char* expected;
    };
    const Case cases[] = {
        {"metres", 12.35f, 0.50, 0, "$SDDBT,40.5,f,12.35,M,6.8,F*3C\r\n$SDDPT,12.35,0.50*67\r\n"},
        {"feet", 123.4f, 1.00, 1, "$SDDBT,123.4,f,37.61,M,20.6,F*35\r\n$SDDPT,37.61,0.30*67\r\n"},
        {"fathoms", 10.0f, 0.50, 2, "$SDDBT,60.0,f,18.29,M,10.0,F*03\r\n$SDDPT,18.29,0.91*6D\r\n"},
        {"any other unit code is fathoms", 10.0f, 0.50, 7, "$SDDBT,60.0,f,18.29,M,10.0,F*03\r\n$SDDPT,18.29,0.91*6D\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Datagram(c.depth, c.draft, c.units), c.expected) << c.name;

    // The decimal point stays a point whatever the program's locale says.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(Datagram(12.35f, 0.5, 0), cases[0].expected) << "German locale";
        std::setlocale(LC_NUMERIC, "C");
    }
    // A sentence that would not fit its buffer is not cut: nothing is written.
    std::array<char, 20> small{};
    // The SDDBT sentence for 12.35 m is longer than 20 characters, so 0 is returned.
    EXPECT_EQ(FormatDbt(small, 12.35, 0), 0u);
    // The checksum covers the text between '$' and '*', and it matches the *67 in the first case.
    EXPECT_EQ(NmeaChecksum("SDDPT,12.35,0.50"), 0x67);
}

// A primary code of 0 picks HF and any nonzero code picks LF. The depth must be positive and
// finite. The deepest depth accepted depends on the unit: 12001 m is refused, 6000 fathoms is kept
// but 7000 refused, and 35000 ft is kept. A nonzero pinger mode gives no reading.
TEST(NmeaOutput, OnlyAPingWithAValidDepthOnItsPrimaryChannelIsSent) {
    struct Case {
        const char* name;
        ChannelLayout channels;
        std::uint8_t primary;
        float hf;
        float lf;
        std::uint8_t pingerMode;
        std::uint8_t units;
        std::optional<double> depth;  // none: no sentence
    };
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const Case cases[] = {
        {"primary HF", ChannelLayout::Both, 0, 20.5f, 30.5f, 0, 0, 20.5},
        {"primary LF", ChannelLayout::Both, 1, 20.5f, 30.5f, 0, 0, 30.5},
        {"primary LF, any nonzero code", ChannelLayout::Both, 9, 20.5f, 30.5f, 0, 0, 30.5},
        {"LF-only record, primary LF", ChannelLayout::LfOnly, 1, 0.0f, 30.5f, 0, 0, 30.5},
        {"primary HF absent from the record", ChannelLayout::LfOnly, 0, 0.0f, 30.5f, 0, 0, std::nullopt},
        {"no bottom found", ChannelLayout::Both, 0, 0.0f, 30.5f, 0, 0, std::nullopt},
        {"negative", ChannelLayout::Both, 0, -1.0f, 30.5f, 0, 0, std::nullopt},
        {"not a number", ChannelLayout::Both, 0, nan, 30.5f, 0, 0, std::nullopt},
        {"infinite", ChannelLayout::Both, 0, inf, 30.5f, 0, 0, std::nullopt},
        {"beyond any sea", ChannelLayout::Both, 0, 12001.0f, 30.5f, 0, 0, std::nullopt},
        {"deep but real, in fathoms", ChannelLayout::Both, 0, 6000.0f, 30.5f, 0, 2, 6000.0},
        {"beyond any sea, in fathoms", ChannelLayout::Both, 0, 7000.0f, 30.5f, 0, 2, std::nullopt},
        {"deep, in feet", ChannelLayout::Both, 0, 35000.0f, 30.5f, 0, 1, 35000.0},
        {"pinger mode", ChannelLayout::Both, 0, 20.5f, 30.5f, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        PingRecordFields fields;
        fields.channels = c.channels;
        fields.header.primaryChannel = c.primary;
        fields.header.pingerMode = c.pingerMode;
        fields.header.units = c.units;
        fields.hf.depth = c.hf;
        // The drafts are in hundredths: 40 is read back as 0.40 and 70 as 0.70.
        fields.hf.draft = 40;
        fields.lf.depth = c.lf;
        fields.lf.draft = 70;
        CDataSubs ping;
        const std::size_t n = BuildPingRecord(fields, ping.PingBuffer());
        ASSERT_GT(n, 0u) << c.name;
        // The announced length is set to the built size so that decoding reads the whole record.
        ping.SetAnnouncedPingLength(static_cast<std::uint16_t>(n));
        ping.DecodePingRecord();
        const std::optional<NmeaReading> reading = PrimaryDepthReading(ping);
        ASSERT_EQ(reading.has_value(), c.depth.has_value()) << c.name;
        if (!reading) continue;
        EXPECT_EQ(reading->depth, *c.depth) << c.name;
        const bool lf = c.primary != 0;
        EXPECT_EQ(reading->draft, lf ? 0.70 : 0.40) << c.name << ": the primary channel's draft";
        EXPECT_EQ(reading->units, c.units) << c.name;
    }
}

TEST(NmeaOutput, TargetsAndSettings) {
    struct Case {
        const char* text;
        std::optional<NmeaTarget> target;
    };
    const Case cases[] = {
        {"127.0.0.1:10110", NmeaTarget{"127.0.0.1", 10110}},
        {"boat-pc.local:2000", NmeaTarget{"boat-pc.local", 2000}},
        {"[::1]:10110", NmeaTarget{"::1", 10110}},
        {"255.255.255.255:1", NmeaTarget{"255.255.255.255", 1}},
        {"127.0.0.1", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {":10110", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:12x", std::nullopt},
        {"::1:10110", std::nullopt},
        {"[::1]10110", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNmeaTarget(c.text), c.target) << c.text;

    test::TempDir dir;
    // The file is never created, so every setting comes from the defaults.
    Profile empty(dir.file("none.ini"));
    const NmeaOutputSettings defaults = ReadNmeaOutputSettings(empty);
    EXPECT_FALSE(defaults.enabled) << "off by default";
    EXPECT_EQ(defaults.target, (NmeaTarget{"127.0.0.1", 10110}));

    Profile profile(dir.file("Bathyra.ini"));
    profile.WriteInt("NMEA Output", "Enabled", 1);
    profile.WriteString("NMEA Output", "Address", "192.168.1.255");
    profile.WriteInt("NMEA Output", "Port", 70000);
    const NmeaOutputSettings read = ReadNmeaOutputSettings(profile);
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.target, (NmeaTarget{"192.168.1.255", 10110})) << "a port out of range reads as the default";
    Profile written(dir.file("written.ini"));
    WriteNmeaOutputSettings(written, read);
    EXPECT_EQ(written.GetString("NMEA Output", "Address"), "192.168.1.255");
    EXPECT_EQ(written.GetInt("NMEA Output", "Port", 0), 10110);
    EXPECT_EQ(written.GetInt("NMEA Output", "Enabled", 0), 1);
}

// A UDP socket on 127.0.0.1 that the test reads the datagrams from.
class UdpListener {
public:
    // The port is left zero, so bind lets the system choose a free loopback port, and getsockname
    // reads back which one it chose.
    UdpListener() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    std::uint16_t port() const { return m_port; }
    // The next datagram within the bound; empty when none came.
    std::string Next(int boundMs = 2000) {
        pollfd p{m_fd.get(), POLLIN, 0};
        if (::poll(&p, 1, boundMs) <= 0) return {};
        char buffer[512];
        const ssize_t n = ::recv(m_fd.get(), buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

private:
    UniqueFd m_fd;
    std::uint16_t m_port = 0;
};

// dataLink is off so that only the NMEA output runs. Each of five pings must produce one datagram
// whose metres field matches the HF depth text; afterwards Sent is 5 and no further datagram
// arrives within 50 ms.
TEST(NmeaOutput, TheViewSendsOneDatagramPerPingOfTheSimulator) {
    UdpListener listener;
    SurveyOutputOptions options;
    options.dataLink = false;
    options.nmeaForRun = NmeaTarget{"127.0.0.1", listener.port()};
    CBathyraView::HandOver handOver;
    handOver.surveyOutputs = &options;
    test::SimCycleFixture rig(test::SimCycleFixture::FastConfig(), sim::BusPlan{}, handOver);
    rig.Create();
    const CNmeaOutput& nmea = rig.View().SurveyOutputs()->Nmea();
    ASSERT_TRUE(nmea.Active());
    for (int ping = 0; ping < 5; ++ping) {
        const std::uint64_t before = rig.View().PingsProcessed();
        for (int tick = 0; tick < 10 && rig.View().PingsProcessed() == before; ++tick) rig.PollTick();
        ASSERT_GT(rig.View().PingsProcessed(), before);
        const std::string datagram = listener.Next();
        ASSERT_FALSE(datagram.empty()) << "ping " << ping;
        // The metres field of SDDBT is the depth as Bathyra shows it (units: metres).
        const std::size_t start = std::string("$SDDBT,").size();
        const std::size_t f = datagram.find(",f,", start);
        ASSERT_NE(f, std::string::npos) << datagram;
        // Takes the field between ",f," and ",M,"; "$SDDBT,40.5,f,12.35,M,..." gives "12.35".
        const std::string metres = datagram.substr(f + 3, datagram.find(",M,") - f - 3);
        std::string shown(rig.View().Sounder().HfDepthText());
        // The leading spaces of the shown depth text are removed before comparing.
        shown.erase(0, shown.find_first_not_of(' '));
        EXPECT_EQ(metres, shown) << datagram;
        EXPECT_NE(datagram.find("\r\n$SDDPT,"), std::string::npos) << datagram;
    }
    EXPECT_EQ(nmea.Sent(), 5u);
    EXPECT_EQ(listener.Next(50), "") << "one datagram per ping";
}

}  // namespace
}  // namespace velmora
