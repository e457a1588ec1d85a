// A live ping on the recorder allocates nothing once the recorder runs: every
// buffer is made with the recorder, the handshake of a ready recorder costs no timer.
#include "allocation_counter.h"
#include "recorder_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A ready recorder that keeps nothing: the emulated one keeps its paper, which grows per line.
class SinkPort final : public ParallelPort {
public:
    bool Claim() override { return m_claimed = true; }
    void Release() override { m_claimed = false; }
    bool Claimed() const override { return m_claimed; }
    bool WriteData(std::uint8_t) override { return true; }
    std::optional<std::uint8_t> ReadStatus() override { return kStatusNotBusy; }
    bool WriteControl(std::uint8_t) override { return true; }
    bool NeedsPolling() const override { return false; }
    const std::string& LastError() const override { return m_error; }

private:
    bool m_claimed = false;
    std::string m_error;
};

TEST(RecorderAllocation, APingAllocatesNothing) {
    ASSERT_TRUE(test::StartCountingAllocations());
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086, recorder_unit::kTdu850}) {
        for (int mode : {3, 4}) {
            SinkPort sink;  // outlives the recorder, which releases it
            RecorderRig rig(unit);
            rig.recorder.SetDisplayMode(mode);
            ASSERT_TRUE(rig.recorder.InitRecorder());
            rig.recorder.SetLabels(MakeRecorderLabels(0, 50, 0));
            const std::vector<std::uint8_t> hf = Samples(120);
            const std::vector<std::uint8_t> lf = Samples(60);
            rig.recorder.SetPort(&sink);
            ASSERT_TRUE(rig.recorder.ProcessPing(hf, lf, 0));
            const long before = test::AllocationCount();
            rig.recorder.SetLabelCounter(509);
            rig.recorder.StartFix("EVENT 12 12:00:00.000");
            for (int i = 0; i < 40; ++i) ASSERT_TRUE(rig.recorder.ProcessPing(hf, lf, 0));
            EXPECT_EQ(test::AllocationCount() - before, 0) << unit << "/" << mode;
        }
    }
}

}  // namespace
}  // namespace velmora
