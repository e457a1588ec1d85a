/*
 * Checks how parallel port bases map to /dev/parport devices, and that an explicit device wins. A
 * claim on a missing device or on a non-port device fails, and its error names the device or the
 * PPCLAIM ioctl; after a failed claim every register access fails.
 */
#include "platform/parport/ppdev_port.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PpdevPort, BasesMapToParportDevicesUnlessOverridden) {
    EXPECT_EQ(ParportDeviceForBase(0x378), "/dev/parport0");
    EXPECT_EQ(ParportDeviceForBase(0x278), "/dev/parport1");
    EXPECT_EQ(ParportDeviceForBase(0x378, "/dev/parport3"), "/dev/parport3");
}

TEST(PpdevPort, AMissingDeviceFailsTheClaimAndEveryRegisterAccess) {
    PpdevPort port("/nonexistent/parport9");
    EXPECT_FALSE(port.Claim());
    EXPECT_NE(port.LastError().find("/nonexistent/parport9"), std::string::npos);
    EXPECT_FALSE(port.Claimed());
    EXPECT_FALSE(port.WriteData(0x55));
    EXPECT_FALSE(port.WriteControl(0x0C));
    EXPECT_FALSE(port.ReadStatus().has_value());
}

TEST(PpdevPort, ANonPortDeviceFailsTheClaimIoctl) {
    PpdevPort port("/dev/null");
    EXPECT_FALSE(port.Claim());
    EXPECT_NE(port.LastError().find("PPCLAIM"), std::string::npos);
}

}  // namespace
}  // namespace velmora
