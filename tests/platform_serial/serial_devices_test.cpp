// The host's real serial devices from a sysfs tree.

#include "platform/serial/serial_devices.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Builds a fake sysfs class entry: a folder with an optional device subfolder and an optional type
// file.
void Entry(const test::TempDir& dir, const std::string& name, bool device, const char* type = nullptr) {
    const fs::path entry = fs::path(dir.path()) / name;
    fs::create_directories(entry);
    if (device) fs::create_directories(entry / "device");
    if (type) test::WriteFileText((entry / "type").string(), type);
}

TEST(SerialDevices, RealDevicesOnlyInPortOrder) {
    test::TempDir dir;
    Entry(dir, "ttyS0", true, "4\n");
    Entry(dir, "ttyS1", true, "0\n");   // no UART behind the port
    Entry(dir, "ttyS10", true, "4\n");
    Entry(dir, "ttyS2", true, "4\n");
    Entry(dir, "ttyUSB1", true);
    Entry(dir, "ttyUSB0", true);
    Entry(dir, "ttyACM0", true);
    Entry(dir, "ttyAMA0", true);
    Entry(dir, "tty1", false);          // a virtual console
    Entry(dir, "console", true);
    // Out of the list: tty1, which has no device folder; ttyS1, whose type is 0; and console. The
    // rest are sorted by family (S, USB, ACM, AMA) and then by number, so ttyS2 comes before
    // ttyS10.
    const std::vector<std::string> expected = {"/dev/ttyS0",   "/dev/ttyS2",   "/dev/ttyS10", "/dev/ttyUSB0",
                                               "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyAMA0"};
    EXPECT_EQ(ListSerialDevices(dir.path(), "/dev"), expected);
}

TEST(SerialDevices, NoSysfsMeansNoDevices) {
    test::TempDir dir;
    // A missing sysfs folder and an empty one both yield no devices.
    EXPECT_TRUE(ListSerialDevices(dir.file("absent")).empty());
    EXPECT_TRUE(ListSerialDevices(dir.path()).empty());
}

}  // namespace
}  // namespace velmora
