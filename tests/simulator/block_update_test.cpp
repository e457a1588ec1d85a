/*
 * Tests ApplyOutgoingBlock, which merges the byte image of an outgoing parameter block (A or B)
 * into the stored ParameterBlocks under the sounder's traits. It returns a BlockUpdate that
 * records changed and refused fields and the one-shot commands. Outgoing builds such an image in
 * which every byte is 0xFF, which stands for no change, and then writes only the fields a test
 * picks. The fixture keeps one set of blocks and traits, and each Apply changes those blocks in
 * place, so later calls in a test see what earlier calls stored. Front-panel setters
 * (ApplyFieldValue, ApplyFieldText) and FindField are checked against the same rules.
 */
#include "simulator/block_update.h"

#include "common/byte_order.h"
#include "simulator/parameter_defaults.h"
#include "simulator/working_units.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmora::sim {
namespace {

// HfAndLf with low capability word 0x4074 and high word 0x0001. The low word has 0x0020 but
// neither 0x2000 nor 0x8000, and the LimitsFollow test shows that with these bits Phase 8 and
// PingerModeFlag 1 are refused, as the out-of-range list expects.
constexpr SounderTraits kFull{SounderModel::HfAndLf, 0x4074, 0x0001};

// An outgoing block: 0xFF everywhere but the fields a test writes.
struct Outgoing {
    // Each field reads back as its no-change value, so an image nobody writes to changes nothing.
    explicit Outgoing(Block b) : block(b), bytes(BlockSize(b), 0xFF) {}
    // Writes v little-endian at the field's offset, truncated to its width. Fields of any other
    // width (text) are not written here, so tests fill bytes by hand. Returns *this so calls
    // chain.
    Outgoing& Put(Field f, std::uint32_t v) {
        const FieldInfo& info = InfoOf(f);
        if (info.width == 1) bytes[info.offset] = static_cast<std::uint8_t>(v);
        if (info.width == 2) StoreU16LE(&bytes[info.offset], static_cast<std::uint16_t>(v));
        if (info.width == 4) StoreU32LE(&bytes[info.offset], v);
        return *this;
    }
    Block block;
    std::vector<std::uint8_t> bytes;
};

// Apply passes the fixture's blocks by reference, so each call updates them for the calls that
// follow.
class BlockUpdateTest : public ::testing::Test {
protected:
    BlockUpdate Apply(const Outgoing& out) { return ApplyOutgoingBlock(out.block, out.bytes, blocks, traits); }

    SounderTraits traits = kFull;
    // Built for kFull. Tests that change traits must rebuild blocks too, or the defaults would
    // belong to another sounder.
    ParameterBlocks blocks = DefaultParameterBlocks(kFull);
};

// Both blocks are covered: an untouched image gives no changes, no refusals, no fix mark and no
// slew.
TEST_F(BlockUpdateTest, AllNoChangeBytesLeaveBothBlocksAlone) {
    const ParameterBlocks before = blocks;
    for (const Block b : {Block::A, Block::B}) {
        const BlockUpdate u = Apply(Outgoing(b));
        EXPECT_FALSE(u.changed.any());
        EXPECT_FALSE(u.refused.any());
        EXPECT_FALSE(u.commands.fixMark);
        EXPECT_EQ(u.commands.slewSteps, 0);
    }
    EXPECT_EQ(blocks, before);
}

TEST_F(BlockUpdateTest, TwoFieldsInOneBlockBothChange) {
    // Several fields in one image are all taken, in block A and in block B.
    Apply(Outgoing(Block::A).Put(Field::HfGain, 200).Put(Field::Range, 5));
    EXPECT_EQ(blocks.Get(Field::HfGain), 200u);
    EXPECT_EQ(blocks.Get(Field::Range), 5u);

    Apply(Outgoing(Block::B).Put(Field::Com1Baud, 19200).Put(Field::SyncModeFlag, 1));
    EXPECT_EQ(blocks.Get(Field::Com1Baud), 19200u);
    EXPECT_EQ(blocks.Get(Field::SyncModeFlag), 1u);
}

// Skipping depends on width: LfGain holds 0x00FF, which is not its 16-bit no-change value 0xFFFF,
// so it is stored as 255. HfTxBlank given 0xFF is likewise stored.
TEST_F(BlockUpdateTest, OnlyTheNoChangeValueOfTheFieldsWidthIsSkipped) {
    // 0x00FF in a 16-bit field is a value, not "unchanged".
    Apply(Outgoing(Block::A).Put(Field::LfGain, 0x00FF).Put(Field::HfTxBlank, 0xFF));
    EXPECT_EQ(blocks.Get(Field::LfGain), 255u);
    EXPECT_EQ(blocks.Get(Field::HfTxBlank), 255u);
}

TEST_F(BlockUpdateTest, OutOfRangeValuesAreRefusedAndTheOldValueKept) {
    struct Case {
        Field field;
        std::uint32_t bad;
    };
    // Each value lies just outside the field's range or is not allowed on kFull. Com3Baud is 16
    // bits wide, so 115200 is sent truncated to 0xC200 (49664).
    const Case cases[] = {
        {Field::HfPower, 0},          {Field::LfPower, 9},          {Field::HfGain, 256},
        {Field::LfProcessingGain, 9}, {Field::HfSensitivity, 0},    {Field::LfSensitivity, 101},
        {Field::HfTxBlank, 3001},     {Field::HfPulse, 4},          {Field::LfPulse, 5},
        {Field::Units, 3},            {Field::Range, 9},            {Field::Phase, 0},
        {Field::Phase, 8},            {Field::MaxDepth, 19},        {Field::MaxDepth, 12001},
        {Field::MinDepth, 12001},     {Field::BarCheckDepth, 101},  {Field::HfDraft, 10001},
        {Field::SoundSpeed, 1299},    {Field::SoundSpeed, 1701},    {Field::EventNumber, 0},
        {Field::EventMarkInterval, 1}, {Field::EventMarkInterval, 3601}, {Field::PingerModeFlag, 1},
        {Field::TVG, 4},              {Field::GateWidth, 1},        {Field::GateWidth, 201},
        {Field::Com1Device, 11},      {Field::Com2Baud, 4801},      {Field::Com3Baud, 115200 & 0xFFFF},
        {Field::Com4Parity, 3},       {Field::Com1DataFormat, 3},   {Field::DepthLogFlag, 14},
        {Field::TimeOfDay, 86'400'000}, {Field::Year, 1995},        {Field::Month, 13},
        {Field::Day, 0},              {Field::HfMuxCode, 0},        {Field::LfMuxCode, 256},
        {Field::SyncModeFlag, 2},
    };
    // Each case writes only its own field, into the block that InfoOf gives, and the value stored
    // before must survive.
    for (const Case& c : cases) {
        SCOPED_TRACE(InfoOf(c.field).name);
        const std::uint32_t before = blocks.Get(c.field);
        const BlockUpdate u = Apply(Outgoing(InfoOf(c.field).block).Put(c.field, c.bad));
        EXPECT_TRUE(u.Refused(c.field));
        EXPECT_FALSE(u.Changed(c.field));
        EXPECT_EQ(blocks.Get(c.field), before);
    }
}

// The same value is accepted or refused depending on the capability bits in the low and high
// words.
TEST_F(BlockUpdateTest, LimitsFollowTheSoundersCapabilities) {
    struct Case {
        const char* what;
        std::uint16_t low, high;
        Field field;
        std::uint32_t value;
        bool accepted;
    };
    const Case cases[] = {
        {"phase 254 with 0x2000", 0x2000, 0, Field::Phase, 254, true},
        {"phase 8 without 0x2000", 0, 0, Field::Phase, 8, false},
        {"pinger mode with 0x8000", 0x8000, 0, Field::PingerModeFlag, 1, true},
        {"pinger mode without 0x8000", 0, 0, Field::PingerModeFlag, 1, false},
        {"HF multiplexer code with 0x0020", 0x0020, 0, Field::HfMuxCode, 0x81, true},
        {"HF multiplexer code without 0x0020", 0x0040, 0, Field::HfMuxCode, 2, false},
        {"COM4 without 0x0001", 0, 0, Field::Com4Baud, 4800, true},
        {"COM4 on a sounder without COM4", 0x0001, 0, Field::Com4Baud, 4800, false},
        {"Trimble device with high 0x0008", 0, 0x0008, Field::Com1Device, 13, true},
        {"Trimble device without it", 0, 0, Field::Com1Device, 11, false},
        {"serial-to-BCD log with high 0x0001", 0, 0x0001, Field::DepthLogFlag, 13, true},
        {"serial-to-BCD log without it", 0, 0, Field::DepthLogFlag, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Traits and blocks are rebuilt on every case, so no case inherits the sounder or values
        // of the case before it.
        traits = {SounderModel::HfAndLf, c.low, c.high};
        blocks = DefaultParameterBlocks(traits);
        const BlockUpdate u = Apply(Outgoing(InfoOf(c.field).block).Put(c.field, c.value));
        // Accepted means not refused. The stored value is only compared when the case expects
        // acceptance.
        EXPECT_EQ(!u.Refused(c.field), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(blocks.Get(c.field), c.value);
        }
    }
}

// On an HfOnly sounder the LF channel defaults to off with an empty pulse name. Switching it on is
// refused, but HfOnFlag 0 in the same image is still taken, so one refusal does not drop the rest
// of the block.
TEST_F(BlockUpdateTest, AChannelThatIsNotFittedCannotBeSwitchedOn) {
    traits.model = SounderModel::HfOnly;
    blocks = DefaultParameterBlocks(traits);
    EXPECT_EQ(blocks.Get(Field::LfOnFlag), 0u);
    EXPECT_EQ(blocks.Text(Field::LfPulseName), "");
    const BlockUpdate u = Apply(Outgoing(Block::A).Put(Field::LfOnFlag, 1).Put(Field::HfOnFlag, 0));
    EXPECT_TRUE(u.Refused(Field::LfOnFlag));
    EXPECT_EQ(blocks.Get(Field::LfOnFlag), 0u);
    EXPECT_EQ(blocks.Get(Field::HfOnFlag), 0u);
}

// Any nonzero flag value is stored as 1: 7 becomes 1.
TEST_F(BlockUpdateTest, FlagsAreStoredAsZeroOrOne) {
    Apply(Outgoing(Block::A).Put(Field::HfAgc, 0).Put(Field::BarCheckFlag, 7));
    EXPECT_EQ(blocks.Get(Field::HfAgc), 0u);
    EXPECT_EQ(blocks.Get(Field::BarCheckFlag), 1u);
}

// FixMarkRequest acts on 0 and PingerSlewUp on 1. They show up in u.commands, while the stored
// fields read back as 0xFF and 0, so the same command is not repeated by a later unchanged block.
TEST_F(BlockUpdateTest, CommandFieldsActOnceAndReadBackNeutral) {
    BlockUpdate u = Apply(Outgoing(Block::A).Put(Field::FixMarkRequest, 0).Put(Field::PingerSlewUp, 1));
    EXPECT_TRUE(u.commands.fixMark);
    EXPECT_EQ(u.commands.slewSteps, 1);
    EXPECT_EQ(blocks.Get(Field::FixMarkRequest), 0xFFu);
    EXPECT_EQ(blocks.Get(Field::PingerSlewUp), 0u);

    // Commands are per call: the fix mark from the first Apply is gone, and slewing down gives -1.
    u = Apply(Outgoing(Block::A).Put(Field::PingerSlewDown, 1));
    EXPECT_FALSE(u.commands.fixMark);
    EXPECT_EQ(u.commands.slewSteps, -1);

    // Values other than the command's own do nothing.
    u = Apply(Outgoing(Block::A).Put(Field::FixMarkRequest, 1).Put(Field::PingerSlewUp, 0));
    EXPECT_FALSE(u.commands.fixMark);
    EXPECT_EQ(u.commands.slewSteps, 0);
}

// The name is taken from kHfPulseTypes at the HfPulse index, here 3. The 'X' bytes written into
// the name field are ignored.
TEST_F(BlockUpdateTest, PulseNameFollowsThePulseAndIgnoresWrites) {
    Outgoing out(Block::A);
    out.Put(Field::HfPulse, 3);
    const FieldInfo& name = InfoOf(Field::HfPulseName);
    for (std::size_t i = 0; i < name.width; ++i) out.bytes[name.offset + i] = 'X';
    Apply(out);
    EXPECT_EQ(blocks.Text(Field::HfPulseName), kHfPulseTypes[3].name);
}

// Lengths are rounded to the nearest unit: 1500 / 0.3048 = 4921.3 gives 4921 and 200 / 0.3048 =
// 656.2 gives 656. Going back, 4921 * 0.3048 = 1499.9 rounds to 1500.
TEST_F(BlockUpdateTest, UnitsChangeConvertsLengthsAndIsTakenBeforeTheRestOfTheBlock) {
    // 1500 m/s, 0.50 m draft, 200 m search limit, 1.0 m blanking in feet.
    Apply(Outgoing(Block::A).Put(Field::Units, kFeet));
    EXPECT_EQ(blocks.Get(Field::Units), 1u);
    EXPECT_EQ(blocks.Get(Field::SoundSpeed), 4921u);
    EXPECT_EQ(blocks.Get(Field::HfDraft), 164u);
    EXPECT_EQ(blocks.Get(Field::MaxDepth), 656u);
    EXPECT_EQ(blocks.Get(Field::LfTxBlank), 33u);
    // And back: rounding keeps the metric values.
    Apply(Outgoing(Block::A).Put(Field::Units, kMetres));
    EXPECT_EQ(blocks.Get(Field::SoundSpeed), 1500u);
    EXPECT_EQ(blocks.Get(Field::HfDraft), 50u);
    EXPECT_EQ(blocks.Get(Field::MaxDepth), 200u);

    // A sound speed sent with the units is checked in the new units.
    const BlockUpdate u = Apply(Outgoing(Block::A).Put(Field::Units, kFathoms).Put(Field::SoundSpeed, 800));
    EXPECT_FALSE(u.Refused(Field::SoundSpeed));
    EXPECT_EQ(blocks.Get(Field::SoundSpeed), 800u);
}

// 12000 is MaxDepth's top metric value. In feet it would be 39370, so it is kept at the limit.
// HfTxBlank's 3000 converts to 9842.5, which rounds to 9843.
TEST_F(BlockUpdateTest, ConvertedLengthsStayWithinTheNewUnitsLimits) {
    Apply(Outgoing(Block::A).Put(Field::MaxDepth, 12000).Put(Field::HfTxBlank, 3000));
    Apply(Outgoing(Block::A).Put(Field::Units, kFeet));
    EXPECT_EQ(blocks.Get(Field::MaxDepth), 12000u);  // 39370 ft kept at the limit
    EXPECT_EQ(blocks.Get(Field::HfTxBlank), 9843u);
}

// Year, month and day are checked together against the stored values. A day sent alone is checked
// against the stored year and month.
TEST_F(BlockUpdateTest, DateIsTakenOnlyAsAWholeValidDate) {
    Apply(Outgoing(Block::B).Put(Field::Year, 2001).Put(Field::Month, 2).Put(Field::Day, 28));
    EXPECT_EQ(blocks.Get(Field::Month), 2u);
    // With 2001 and 2 stored, day 29 is refused and day 28 kept. Sending year 2000 with day 29
    // makes it valid.
    BlockUpdate u = Apply(Outgoing(Block::B).Put(Field::Day, 29));  // 2001 is not a leap year
    EXPECT_TRUE(u.Refused(Field::Day));
    EXPECT_EQ(blocks.Get(Field::Day), 28u);
    u = Apply(Outgoing(Block::B).Put(Field::Year, 2000).Put(Field::Day, 29));
    EXPECT_FALSE(u.refused.any());
    EXPECT_EQ(blocks.Get(Field::Day), 29u);
    // April 31st: nothing of the date changes.
    u = Apply(Outgoing(Block::B).Put(Field::Month, 4).Put(Field::Day, 31));
    EXPECT_TRUE(u.Refused(Field::Month));
    EXPECT_EQ(blocks.Get(Field::Month), 2u);
}

// The format words are refused unless FormatWordsFlag 0 comes in the same image. Afterwards the
// flag reads back as 0xFF.
TEST_F(BlockUpdateTest, FormatWordsNeedTheFormatWordsFlag) {
    BlockUpdate u = Apply(Outgoing(Block::B).Put(Field::DepthLogFormatLSW, 0x1234));
    EXPECT_TRUE(u.Refused(Field::DepthLogFormatLSW));
    EXPECT_EQ(blocks.Get(Field::DepthLogFormatLSW), 0u);
    u = Apply(Outgoing(Block::B)
                  .Put(Field::DepthLogFormatLSW, 0x1234)
                  .Put(Field::DepthLogFormatMSW, 0x0008)
                  .Put(Field::FormatWordsFlag, 0)
                  .Put(Field::DepthLogFlag, 1));
    EXPECT_FALSE(u.refused.any());
    EXPECT_EQ(blocks.Get(Field::DepthLogFormatLSW), 0x1234u);
    EXPECT_EQ(blocks.Get(Field::DepthLogFormatMSW), 0x0008u);
    EXPECT_EQ(blocks.Get(Field::FormatWordsFlag), 0xFFu);
}

// The preamble keeps 16 characters. A 17th byte in place of a terminator is cut off, and the byte
// after the 16 characters is stored as 0.
TEST_F(BlockUpdateTest, PreambleIsCutAtItsFieldAndMustBePrintable) {
    Outgoing out(Block::B);
    const FieldInfo& f = InfoOf(Field::PreambleString);
    const std::string seventeen = "ABCDEFGHIJKLMNOPQ";  // no terminating 0 inside the field
    std::copy(seventeen.begin(), seventeen.end(), out.bytes.begin() + f.offset);
    Apply(out);
    EXPECT_EQ(blocks.Text(Field::PreambleString), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(blocks.Bytes(Block::B)[f.offset + 16], 0);

    // A control byte (0x07) makes the whole preamble refused, and the earlier text stays.
    Outgoing control(Block::B);
    control.bytes[f.offset] = 'A';
    control.bytes[f.offset + 1] = 0x07;
    control.bytes[f.offset + 2] = 0;
    EXPECT_TRUE(Apply(control).Refused(Field::PreambleString));
    EXPECT_EQ(blocks.Text(Field::PreambleString), "ABCDEFGHIJKLMNOP");
}

// Codes 2 and 1 are both stored as 1 for the seven-data-bits format.
TEST_F(BlockUpdateTest, SevenDataBitsFormatIsOneWhicheverCodeNamesIt) {
    Apply(Outgoing(Block::B).Put(Field::Com1DataFormat, 2).Put(Field::Com2DataFormat, 1));
    EXPECT_EQ(blocks.Get(Field::Com1DataFormat), 1u);
    EXPECT_EQ(blocks.Get(Field::Com2DataFormat), 1u);
}

// One BlockUpdate u collects the results of every call. A read-only field gives ReadOnly rather
// than Refused. The 17-character text is refused, so "$XYZ" stays.
TEST_F(BlockUpdateTest, FrontPanelChangesFollowTheSameRules) {
    BlockUpdate u;
    EXPECT_EQ(ApplyFieldValue(Field::Range, 9, blocks, traits, u), SetOutcome::Refused);
    EXPECT_EQ(ApplyFieldValue(Field::Range, 4, blocks, traits, u), SetOutcome::Accepted);
    EXPECT_TRUE(u.Changed(Field::Range));
    EXPECT_EQ(ApplyFieldValue(Field::HfPulseName, 1, blocks, traits, u), SetOutcome::ReadOnly);
    EXPECT_EQ(ApplyFieldText(Field::PreambleString, "$XYZ", blocks, u), SetOutcome::Accepted);
    EXPECT_EQ(ApplyFieldText(Field::PreambleString, "seventeen chars!!", blocks, u), SetOutcome::Refused);
    EXPECT_EQ(blocks.Text(Field::PreambleString), "$XYZ");
}

// Lookup ignores case. "PingerMode" finds PingerModeFlag, and an unknown name gives an empty
// result.
TEST(FieldTableTest, NamesAreFoundWhateverTheirCase) {
    EXPECT_EQ(FindField("Autophase"), Field::AutoPhase);
    EXPECT_EQ(FindField("units"), Field::Units);
    EXPECT_EQ(FindField("PingerMode"), Field::PingerModeFlag);
    EXPECT_FALSE(FindField("Nonsense"));
}

}  // namespace
}  // namespace velmora::sim
