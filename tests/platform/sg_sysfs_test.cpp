/*
 * Builds a fake sysfs and dev tree in a temporary folder and checks that ScanSgSysfs turns it into
 * adapters, per-target device types and sg node paths. It also checks that AspiManager over
 * SgScsiBus reports and reaches the same tree. The fixture's constructor lays out host folders,
 * device folders with a type file and an optional generic subfolder, and one plain file at
 * dev/sg1. The tests then scan with no host list, with a chosen host list and with a missing root,
 * and finally drive commands through the manager.
 */
#include "platform/scsi/sg_scsi_bus.h"
#include "platform/scsi/sg_sysfs.h"

#include "platform/scsi/aspi_manager.h"
#include "platform/scsi/aspi_srb.h"
#include "srb_fill.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A fake /sys and /dev: hosts 0, 2 and 10, with
//   0:0:3:0  processor, sg1           (the sounder)
//   0:0:5:0  disk without an sg node  (sg module not loaded for it)
//   2:0:1:0  type 5, old-style "scsi_generic:sg4" link name
//   2:1:2:0, 2:0:9:0, 10:0:0:1  another channel, target 9, LUN 1: not offered
class FakeSysfs : public ::testing::Test {
protected:
    FakeSysfs() {
        // host10 comes after host2 only when hosts are ordered by number, which the first test
        // checks.
        for (const char* host : {"host0", "host2", "host10"}) fs::create_directories(sys / "class/scsi_host" / host);
        Device("0:0:3:0", "3\n", "scsi_generic/sg1");
        // An empty generic name creates no scsi_generic folder, so 0:0:5:0 has a type file but no
        // sg node, and the scan reports it as kScsiDeviceTypeNone.
        Device("0:0:5:0", "0\n", "");
        // The generic folder here is the single name "scsi_generic:sg4", and the scan must still
        // find sg4 in it.
        Device("2:0:1:0", "5\n", "scsi_generic:sg4");
        Device("2:1:2:0", "3\n", "scsi_generic/sg5");
        Device("2:0:9:0", "3\n", "scsi_generic/sg6");
        Device("10:0:0:1", "3\n", "scsi_generic/sg7");
        // These entries under bus/scsi/devices are not four-part addresses, so the scan has to
        // pass over them.
        fs::create_directories(sys / "bus/scsi/devices/host0");
        fs::create_directories(sys / "bus/scsi/devices/target0:0:3");
        fs::create_directories(dev);
        // Only sg1 exists as a file, yet sg4 is expected as a node path below, so the scan builds
        // node paths from the generic name without checking that the node is there.
        test::WriteFileText((dev / "sg1").string(), "");
    }
    // Creates the device folder and its type file and, when generic is not empty, the generic
    // subfolder that the scan takes the sg node name from.
    void Device(const std::string& address, const std::string& type, const std::string& generic) {
        const fs::path d = sys / "bus/scsi/devices" / address;
        fs::create_directories(d);
        test::WriteFileText((d / "type").string(), type);
        if (!generic.empty()) fs::create_directories(d / generic);
    }

    // tmp is declared before sys and dev, so its path exists when they are initialised.
    test::TempDir tmp;
    fs::path sys = fs::path(tmp.path()) / "sys";
    fs::path dev = fs::path(tmp.path()) / "dev";
};

TEST_F(FakeSysfs, ScanFindsHostsTargetsTypesAndNodes) {
    // An empty host list means every host found under class/scsi_host, in numeric order.
    const SgScan scan = ScanSgSysfs(sys, dev, {});
    ASSERT_TRUE(scan.reachable);
    ASSERT_EQ(scan.adapters.size(), 3u);
    EXPECT_EQ(scan.adapters[0].hostNumber, 0u);
    EXPECT_EQ(scan.adapters[1].hostNumber, 2u);
    EXPECT_EQ(scan.adapters[2].hostNumber, 10u) << "numeric order, not text order";

    const auto& a0 = scan.adapters[0].targets;
    // targets is indexed by target id, so a0[3] is 0:0:3:0.
    EXPECT_EQ(a0[3].deviceType, kScsiDeviceTypeProcessor);
    EXPECT_EQ(a0[3].deviceNode, dev / "sg1");
    EXPECT_EQ(a0[5].deviceType, kScsiDeviceTypeNone);
    const auto& a2 = scan.adapters[1].targets;
    // Type 5 has no named constant and is passed through as read from the type file.
    EXPECT_EQ(a2[1].deviceType, 5);
    EXPECT_EQ(a2[1].deviceNode, dev / "sg4");
    // 2:1:2:0 is on channel 1, so target 2 of host 2 stays empty.
    EXPECT_EQ(a2[2].deviceType, kScsiDeviceTypeNone);
    // Host 10's only device is LUN 1, so every target of that adapter reports none.
    for (const auto& t : scan.adapters[2].targets) EXPECT_EQ(t.deviceType, kScsiDeviceTypeNone);
}

TEST_F(FakeSysfs, HostListChoosesAndOrdersAdapters) {
    // Host 7 has no scsi_host folder and is dropped, and the other two keep the list's order
    // rather than numeric order.
    const std::vector<unsigned> hosts{10, 0, 7};
    const SgScan scan = ScanSgSysfs(sys, dev, hosts);
    ASSERT_EQ(scan.adapters.size(), 2u);
    EXPECT_EQ(scan.adapters[0].hostNumber, 10u);
    EXPECT_EQ(scan.adapters[1].hostNumber, 0u);
    EXPECT_EQ(scan.adapters[1].targets[3].deviceType, kScsiDeviceTypeProcessor);
}

TEST_F(FakeSysfs, NoScsiSubsystemIsUnreachable) {
    EXPECT_FALSE(ScanSgSysfs(fs::path(tmp.path()) / "nothing", dev, {}).reachable);
    SgBusOptions options;
    options.sysfsRoot = fs::path(tmp.path()) / "nothing";
    SgScsiBus bus(options);
    AspiManager manager(bus);
    // Support info carries the status in bits 8 to 15 and the adapter count in the low byte, so an
    // unreachable bus gives SS_FAILED_INIT with zero adapters.
    EXPECT_EQ(manager.GetASPI32SupportInfo(), std::uint32_t{SS_FAILED_INIT} << 8);
}

TEST_F(FakeSysfs, ManagerOverSgBusSeesTheTree) {
    SgBusOptions options;
    options.sysfsRoot = sys;
    options.devRoot = dev;
    SgScsiBus bus(options);
    std::array<std::uint8_t, srb_exec::kSize> exec{};
    std::array<std::uint8_t, 32> data{};
    auto event = std::make_shared<CompletionEvent>();
    AspiManager manager(bus);
    // SS_COMP with three adapters in the low byte, one for each host folder.
    EXPECT_EQ(manager.GetASPI32SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 3u);

    std::array<std::uint8_t, srb_get_dev_type::kSize> gdev{};
    test::FillGetDevTypeSrb(gdev, 0, 3);
    EXPECT_EQ(manager.SendASPI32Command(gdev), SS_COMP);
    EXPECT_EQ(gdev[srb_get_dev_type::SRB_DeviceType], kScsiDeviceTypeProcessor);

    // The fake node is a plain file: SG_IO fails there, and the command ends
    // with a bus error instead of anything worse.
    manager.RegisterBuffer(exec);
    // An INQUIRY (0x12) asking for 32 bytes into the registered data buffer, with completion
    // signalled through the registered event.
    test::FillExecSrb(exec, 0, 3, SRB_EVENT_NOTIFY | SRB_DIR_IN, 32, manager.RegisterBuffer(data),
                      manager.RegisterEvent(event), {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(exec), SS_PENDING);
    ASSERT_EQ(event->Wait(10000), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(exec), SS_ERR);
    EXPECT_EQ(exec[srb_exec::SRB_HaStat], kHostStatusUnexpectedBusFree);

    // A target the tree lists without an sg node is not there.
    test::FillExecSrb(exec, 0, 5, SRB_EVENT_NOTIFY, 0, 0, LoadU32LE(exec.data() + srb_exec::SRB_PostProc),
                      {0, 0, 0, 0, 0, 0});
    // The event handle for this command was read from the previous SRB's post-procedure field as
    // an argument, before FillExecSrb zeroed the block, so the same event signals again.
    ASSERT_EQ(manager.SendASPI32Command(exec), SS_PENDING);
    ASSERT_EQ(event->Wait(10000), kWaitObject0);
    // Target 5 has a type but no node, so the command is answered as if nothing was selected.
    EXPECT_EQ(exec[srb_exec::SRB_HaStat], kHostStatusSelectionTimeout);
}

}  // namespace
}  // namespace velmora
