// The control dialogs' arithmetic and texts, and the one change a dialog may
// have on its way to the sounder.
#include "bathyra/core/control_dialogs.h"
#include "bathyra/core/control_values.h"
#include "bathyra/core/sounder_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

using V = ControlValue;

// One row: value is stepped by arrow from incoming, with units and caps forming the ArrowContext;
// a nullopt expected means the arrow is refused.
struct StepCase {
    ControlValue value;
    Arrow arrow;
    std::uint32_t incoming;
    std::uint32_t units;
    std::uint16_t caps;
    std::optional<std::uint32_t> expected;
};

TEST(ControlValues, ArrowStepsAndLimits) {
    // Tx Blank counts tenths. Below 100 it steps by 1, and from 100 up by 10 (99→100, 100→110,
    // 110→100, 100→99). The top clamps per unit: 3000 for unit 0, 9843 for 1 and 1640 for 2. So
    // 2995 up gives 3000, not 3005, and 1635 up gives 1640. Phase stops at 7 unless kPhaseTo254
    // raises the limit to 254.
    const std::vector<StepCase> cases = {
        {V::HfGain, Arrow::Up, 10, 0, 0, 11},
        {V::HfGain, Arrow::Up, 255, 0, 0, std::nullopt},
        {V::LfGain, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::HfPower, Arrow::Up, 8, 0, 0, std::nullopt},
        {V::HfPower, Arrow::Down, 1, 0, 0, std::nullopt},
        {V::LfProcessingGain, Arrow::Up, 7, 0, 0, 8},
        {V::HfSensitivity, Arrow::Down, 2, 0, 0, 1},
        {V::HfSensitivity, Arrow::Up, 100, 0, 0, std::nullopt},
        // Tx Blank around 10.0.
        {V::HfTxBlank, Arrow::Up, 99, 0, 0, 100},
        {V::HfTxBlank, Arrow::Up, 100, 0, 0, 110},
        {V::HfTxBlank, Arrow::Down, 110, 0, 0, 100},
        {V::HfTxBlank, Arrow::Down, 100, 0, 0, 99},
        {V::LfTxBlank, Arrow::Down, 0, 0, 0, std::nullopt},
        // ... and its limit per unit.
        {V::HfTxBlank, Arrow::Up, 2995, 0, 0, 3000},
        {V::HfTxBlank, Arrow::Up, 3000, 0, 0, std::nullopt},
        {V::HfTxBlank, Arrow::Up, 9840, 1, 0, 9843},
        {V::HfTxBlank, Arrow::Up, 9843, 1, 0, std::nullopt},
        {V::LfTxBlank, Arrow::Up, 1640, 2, 0, std::nullopt},
        {V::LfTxBlank, Arrow::Up, 1635, 2, 0, 1640},
        {V::Range, Arrow::Up, 8, 0, 0, std::nullopt},
        {V::Range, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::Phase, Arrow::Up, 7, 0, 0, std::nullopt},
        {V::Phase, Arrow::Up, 7, 0, capability::kPhaseTo254, 8},
        {V::Phase, Arrow::Up, 254, 0, capability::kPhaseTo254, std::nullopt},
        {V::Phase, Arrow::Down, 1, 0, 0, std::nullopt},
        // MaxDepth and MinDepth by the limit steps.
        {V::MaxDepth, Arrow::Down, 20, 0, 0, std::nullopt},
        {V::MaxDepth, Arrow::Down, 25, 0, 0, 20},
        {V::MaxDepth, Arrow::Up, 12000, 0, 0, std::nullopt},
        {V::MaxDepth, Arrow::Up, 5000, 0, 0, 6000},
        {V::MaxDepth, Arrow::Up, 11500, 0, 0, 12000},
        {V::MaxDepth, Arrow::Down, 5000, 0, 0, 4500},
        {V::MaxDepth, Arrow::Up, 45, 0, 0, 50},
        {V::MaxDepth, Arrow::Down, 100, 0, 0, 90},
        {V::MinDepth, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::MinDepth, Arrow::Down, 3, 0, 0, 0},
        {V::MinDepth, Arrow::Up, 0, 0, 0, 5},
        // Nothing at 0, and never onto the "no change" value.
        {V::BarCheckDepth, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::BarCheckDepth, Arrow::Up, 0xFE, 0, 0, std::nullopt},
        {V::HfDraft, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::LfDraft, Arrow::Up, 0xFFFE, 0, 0, std::nullopt},
        {V::HfPulse, Arrow::Up, 0xFE, 0, 0, std::nullopt},
        {V::HfPulse, Arrow::Up, 3, 0, 0, 4},
        {V::SoundSpeed, Arrow::Down, 1500, 0, 0, 1499},
        {V::SoundSpeed, Arrow::Down, 0, 0, 0, std::nullopt},
        {V::GateWidth, Arrow::Up, 0xFFFE, 0, 0, std::nullopt},
    };
    // A failure message shows the value as an integer, the direction and the start value, so the
    // failing row can be identified.
    for (const StepCase& c : cases) {
        EXPECT_EQ(ArrowValue(c.value, c.arrow, c.incoming, ArrowContext{c.units, c.caps}), c.expected)
            << static_cast<int>(c.value) << (c.arrow == Arrow::Up ? " up from " : " down from ") << c.incoming;
    }
}

// Tx Blank tenths are right-aligned in five characters (99 → "  9.9"), and draft hundredths are
// shown the same way (150 → " 1.50"). A sensitivity of 1 reads "Off". RangeText knows indexes 0 to
// 8 only. A channel whose frequency text is all blanks is absent. MultiplexerIndex gives 7 for 8
// and nothing for 0 or 9.
TEST(ControlValues, Texts) {
    EXPECT_EQ(PulseText(""), "N/A");
    EXPECT_EQ(PulseText("Chirp 1"), "Chirp 1");
    EXPECT_EQ(TxBlankText(99), "  9.9");
    EXPECT_EQ(TxBlankText(9843), "984.3");
    EXPECT_EQ(SensitivityText(1), "Off");
    EXPECT_EQ(SensitivityText(42), "42");
    EXPECT_EQ(DraftText(150), " 1.50");
    EXPECT_EQ(RangeText(0), "10");
    EXPECT_EQ(RangeText(8), "5000");
    EXPECT_EQ(RangeText(9), "error");
    EXPECT_FALSE(ChannelPresent("     "));
    EXPECT_TRUE(ChannelPresent("210.0"));
    EXPECT_EQ(ChannelStateText(false, true, "12.34"), "N/A");
    EXPECT_EQ(ChannelStateText(true, false, "12.34"), "OFF");
    EXPECT_EQ(ChannelStateText(true, true, "12.34"), "12.34");
    EXPECT_EQ(MultiplexerIndex(0), std::nullopt);
    EXPECT_EQ(MultiplexerIndex(9), std::nullopt);
    EXPECT_EQ(MultiplexerIndex(8), 7);
}

// The last field picks the unit suffix: "m " for 0, "ft" for 1 and "fm" for 2. The rows fit a
// window of 20 whose start is (phase − 1) × 10, so phase 3 gives 20-40. With kPhaseStep08 the
// start becomes 2 × 16 = 32, giving 32-52.
TEST(ControlValues, WindowTextTable) {
    struct Case {
        WindowInputs in;
        const char* text;
    };
    const std::vector<Case> cases = {
        // AutoPhase on: first phase 1, last phase 9 limited to 7.
        {{1, 3, true, 0, 100, 0, 0}, "0-80m "},
        {{1, 1, false, 0, 100, 0, 0}, "0-20m "},
        {{1, 3, false, 0, 100, 0, 1}, "20-40ft"},
        {{1, 3, false, 0, 100, capability::kPhaseStep08, 2}, "32-52fm"},
        {{9, 1, false, 0, 100, 0, 0}, "error1"},
        {{1, 8, false, 0, 100, 0, 0}, "error2"},
        {{1, 8, false, 0, 100, capability::kPhaseTo254, 0}, "70-90m "},
        // AutoPhase with a window larger than MaxDepth: phase 1 only.
        {{3, 0, true, 0, 50, 0, 0}, "0-100m "},
        // First above last: the first follows the last.
        {{1, 0, true, 200, 30, 0, 0}, "10-30m "},
        {{8, 0, true, 5000, 12000, 0, 0}, "invalid"},
        {{8, 7, false, 0, 12000, 0, 0}, "invalid"},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowText(c.in), c.text) << c.text;
}

// m_change is declared after m_sounder and m_sent, so both already exist when it is built; its
// callback records each block sent.
class SounderChangeTest : public testing::Test {
protected:
    void SetUp() override {
        // blocks gives access to the sounder's own buffers; the test below relies on this, since
        // it expects an HfGain of 21 stepped from the 20 written here.
        SounderBlocks blocks = m_sounder.Blocks();
        blocks.incomingA[parms_a::HfGain.offset] = 20;
        blocks.incomingA[parms_a::BarCheckFlag.offset] = 0;
        blocks.incomingB[parms_b::HfMuxCode.offset] = 0x05;
    }
    CSounder m_sounder;
    std::vector<ParameterBlock> m_sent;
    SounderChange m_change{m_sounder, [this](ParameterBlock b) { m_sent.push_back(b); }};
};

// After an accepted change, further arrows and toggles are refused until Refreshed.
// ToggleMultiplexer(true, 1) sets bit 1 of the incoming 0x05, giving 0x07, and sends block B.
TEST_F(SounderChangeTest, OneChangeAtATime) {
    EXPECT_TRUE(m_change.Arrow(V::HfGain, Arrow::Up));
    EXPECT_FALSE(m_change.Arrow(V::HfGain, Arrow::Up));  // before the answer: ignored
    EXPECT_FALSE(m_change.Toggle(parms_a::HfAgc));
    EXPECT_EQ(m_sounder.OutA(parms_a::HfGain), 21u);
    EXPECT_EQ(m_sent, std::vector<ParameterBlock>{ParameterBlock::A});
    m_change.Refreshed();
    EXPECT_TRUE(m_change.ToggleMultiplexer(true, 1));
    EXPECT_EQ(m_sounder.OutB(parms_b::HfMuxCode), 0x07u);
    EXPECT_EQ(m_sent.back(), ParameterBlock::B);
}

// Power at its limit of 8 has no next value, so neither a send nor a pending state may follow.
TEST_F(SounderChangeTest, ANoOpArrowSendsNothingAndLeavesNothingPending) {
    SounderBlocks blocks = m_sounder.Blocks();
    blocks.incomingA[parms_a::HfPower.offset] = 8;
    EXPECT_FALSE(m_change.Arrow(V::HfPower, Arrow::Up));
    EXPECT_FALSE(m_change.Pending());
    EXPECT_TRUE(m_sent.empty());
}

// Sends counted: the toggle on, the forced off while that toggle was pending, and the off after a
// refresh that reported the flag on, giving 3.
TEST_F(SounderChangeTest, ClosingBarCheckSwitchesItOff) {
    EXPECT_FALSE(m_change.BarCheckOffOnClose());  // off and nothing pending: nothing sent
    EXPECT_TRUE(m_change.Toggle(parms_a::BarCheckFlag));
    EXPECT_EQ(m_sounder.OutA(parms_a::BarCheckFlag), 1u);
    // Closed before the answer came back: the pending switch-on is overridden.
    EXPECT_TRUE(m_change.BarCheckOffOnClose());
    EXPECT_EQ(m_sounder.OutA(parms_a::BarCheckFlag), 0u);
    m_change.Refreshed();
    m_sounder.Blocks().incomingA[parms_a::BarCheckFlag.offset] = 1;
    EXPECT_TRUE(m_change.BarCheckOffOnClose());
    EXPECT_EQ(m_sent.size(), 3u);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// ParseDialogRect takes exactly four space-separated decimal integers. Leading zeros and a minus
// sign are accepted, but other characters, a bare "-", a missing or extra number, or a right edge
// left of the left edge give nullopt.
TEST(DialogPlacements, RectTexts) {
    struct Case {
        const char* text;
        std::optional<ScreenRect> rect;
    };
    const Case cases[] = {
        {"0030 0030 0350 0360", ScreenRect{30, 30, 350, 360}},
        {"30 30 350 360", ScreenRect{30, 30, 350, 360}},
        {"-010 0020 0100 0200", ScreenRect{-10, 20, 100, 200}},
        {"0030 0030 0350", std::nullopt},
        {"0030", std::nullopt},
        {"", std::nullopt},
        {"0030 0030 0350 0360 9", std::nullopt},
        {"00a0 0030 0350 0360", std::nullopt},
        {"0350 0030 0030 0360", std::nullopt},  // right left of left
        {"- 0030 0350 0360", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rect = ParseDialogRect(c.text);
        ASSERT_EQ(rect.has_value(), c.rect.has_value()) << c.text;
        if (rect) {
            EXPECT_EQ(rect->left, c.rect->left) << c.text;
            EXPECT_EQ(rect->top, c.rect->top) << c.text;
            EXPECT_EQ(rect->right, c.rect->right) << c.text;
            EXPECT_EQ(rect->bottom, c.rect->bottom) << c.text;
        }
    }
}

}  // namespace
}  // namespace velmora
