// The COM port dialogs' seeding, enabling and what OK writes into block B.
#include "bathyra/core/com_port_setup.h"
#include "bathyra/core/dialog_commands.h"
#include "bathyra/core/command_ids.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Stores v little-endian in f.size bytes at f.offset of incoming block B; for example, 57600
// (0xE100) in a two-byte field becomes 0x00, 0xE1. The seeding below reads these bytes back from
// the sounder.
void PutB(CSounder& s, const BlockField& f, std::uint32_t v) {
    auto in = s.Blocks().incomingB;
    for (std::size_t i = 0; i < f.size; ++i) in[f.offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// BaudIndex maps a rate to its button: 300 is button 0, 19200 is button 6 and 38400 is button 7.
// Rates without a button, such as 57600 or 0, also give 7. BaudFromIndex turns an index outside
// 0..7 into 19200.
TEST(ComPortSetup, BaudMapping) {
    EXPECT_EQ(BaudIndex(300), 0);
    EXPECT_EQ(BaudIndex(19200), 6);
    EXPECT_EQ(BaudIndex(38400), 7);
    EXPECT_EQ(BaudIndex(57600), 7);
    EXPECT_EQ(BaudIndex(0), 7);
    EXPECT_EQ(BaudFromIndex(7), 38400u);
    EXPECT_EQ(BaudFromIndex(0), 300u);
    EXPECT_EQ(BaudFromIndex(-1), 19200u);
    EXPECT_EQ(BaudFromIndex(8), 19200u);
}

// Seeding reads incoming block B and WriteComPort fills the outgoing block. A 57600 baud rate is
// seeded as index 7 and written back as 38400, so a rate without a button does not survive the
// round trip.
TEST(ComPortSetup, SeedAndWrite) {
    CSounder s;
    PutB(s, parms_b::Com1Device, 3);
    PutB(s, parms_b::Com1Baud, 57600);
    PutB(s, parms_b::Com1Parity, 7);      // no button: no selection
    PutB(s, parms_b::Com1DataFormat, 1);
    PutB(s, parms_b::Com1Loopthru, 1);
    // The expected choice is device 3, baud index 7, parity -1 (no button for 7), data format 1
    // and loop-through on.
    const ComPortChoice seed = SeedComPort(s, 1);
    EXPECT_EQ(seed, (ComPortChoice{3, 7, -1, 1, true}));
    WriteComPort(s, 1, seed);
    EXPECT_EQ(s.OutB(parms_b::Com1Device), 3u);
    EXPECT_EQ(s.OutB(parms_b::Com1Baud), 38400u);
    EXPECT_EQ(s.OutB(parms_b::Com1Parity), 0xFFu);  // left unchanged in the sounder
    EXPECT_EQ(s.OutB(parms_b::Com1DataFormat), 1u);
    EXPECT_EQ(s.OutB(parms_b::Com1Loopthru), 1u);

    // A baud group left without a selection goes out as 19200; COM3 has no device or loop-through.
    WriteComPort(s, 3, ComPortChoice{-1, -1, 2, 0, true});
    EXPECT_EQ(s.OutB(parms_b::Com3Baud), 19200u);
    EXPECT_EQ(s.OutB(parms_b::Com3Parity), 2u);
    EXPECT_EQ(s.OutB(parms_b::Com2Device), 0xFFu);
    EXPECT_EQ(FieldsOfPort(3).device, std::nullopt);
    EXPECT_EQ(SeedComPort(s, 3).device, -1);
}

// Device 0 disables the port settings. Devices 0 to 10 are always enabled, while 11 to 13 need the
// kTrimbleDevices capability bit. IdsOfPort gives each port's control ids.
TEST(ComPortSetup, EnablingAndIds) {
    EXPECT_FALSE(PortSettingsEnabled(0));
    EXPECT_TRUE(PortSettingsEnabled(11));
    for (int device = 0; device < 14; ++device) {
        EXPECT_EQ(DeviceEnabled(device, 0), device < 11) << device;
        EXPECT_TRUE(DeviceEnabled(device, capability::kTrimbleDevices)) << device;
    }
    EXPECT_EQ(ComDeviceName(13), "Trimble: 4000SSE");
    EXPECT_EQ(IdsOfPort(2).loopthru, 1240);
    EXPECT_EQ(IdsOfPort(4).firstDevice, 1254);
    EXPECT_EQ(IdsOfPort(4).loopthru, 1281);
    EXPECT_EQ(IdsOfPort(3).firstDataFormat, 1252);
}

// With a default context, the sounder commands are disabled and Contrast is enabled. Once the
// sounder is running, has valid parameters and has been found, capability bits decide the rest:
// kNoCom4 disables Com4, kPingerMode and kHfMultiplexer enable their commands, and the LF
// multiplexer stays off without its own bit. kCheckForSounder gets nullopt, so its state is not
// decided here.
TEST(DialogCommands, EnablingFollowsTheSounder) {
    using namespace command_id;
    SounderMenuContext c;
    EXPECT_EQ(DialogCommandState(kControls, c), (CommandState{false, false}));
    EXPECT_EQ(DialogCommandState(kContrast, c), (CommandState{true, false}));
    c.running = c.parametersValid = c.sounderFound = true;
    EXPECT_TRUE(DialogCommandState(kControls, c)->enabled);
    EXPECT_TRUE(DialogCommandState(kCom4, c)->enabled);
    EXPECT_FALSE(DialogCommandState(kPingerMode, c)->enabled);
    EXPECT_FALSE(DialogCommandState(kHfMultiplexer, c)->enabled);
    c.capabilityFlagsLow = capability::kNoCom4 | capability::kPingerMode | capability::kHfMultiplexer;
    EXPECT_FALSE(DialogCommandState(kCom4, c)->enabled);
    EXPECT_TRUE(DialogCommandState(kPingerMode, c)->enabled);
    EXPECT_TRUE(DialogCommandState(kHfMultiplexer, c)->enabled);
    EXPECT_FALSE(DialogCommandState(kLfMultiplexer, c)->enabled);
    EXPECT_EQ(DialogCommandState(kCheckForSounder, c), std::nullopt);
    EXPECT_TRUE(NeedsSounder(kCom3));
    EXPECT_FALSE(NeedsSounder(kContrast));
}

}  // namespace
}  // namespace velmora
