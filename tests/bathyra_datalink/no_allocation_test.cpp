// A ping handed to the survey outputs (the data link's values and the NMEA
// datagram) allocates nothing once they run.
#include "allocation_counter.h"
#include "bathyra/core/survey_outputs.h"
#include "common/record_builder.h"
#include "platform/host/scripted_host.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SurveyOutputsAllocation, APingAllocatesNothing) {
    test::TempDir dir;
    ScriptedHost host;
    SurveyOutputOptions options;
    options.dataLinkSocket = dir.file("VMR740EXE");
    options.nmeaForRun = NmeaTarget{"127.0.0.1", 9};  // discard port: nobody needs to listen
    CSurveyOutputs outputs(host, options, nullptr);
    ASSERT_TRUE(outputs.DataLink().Registered());
    ASSERT_TRUE(outputs.Nmea().Active());

    PingRecordFields fields;
    fields.hf.depth = 22.5f;
    fields.lf.depth = 23.25f;
    fields.header.heave = -31;
    CDataSubs ping;
    const std::size_t n = BuildPingRecord(fields, ping.PingBuffer());
    ASSERT_GT(n, 0u);
    ping.SetAnnouncedPingLength(static_cast<std::uint16_t>(n));
    ping.DecodePingRecord();
    outputs.OnPing(ping);  // warm-up

    ASSERT_TRUE(test::StartCountingAllocations());
    const long before = test::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        ping.DecodePingRecord();
        outputs.OnPing(ping);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(outputs.Nmea().Skipped(), 0u);
    EXPECT_EQ(outputs.DataLink().Values().heave, -31.0f);
}

}  // namespace
}  // namespace velmora
