/*
 * Checks AspiManager, which takes ASPI request blocks as raw bytes and runs them against a
 * ScsiBusModel. The informational commands answer at once. Exec and reset requests return
 * SS_PENDING and finish later: the final status is stored in the block and the event it names is
 * set. The block itself must be registered, and its buffer and event fields hold registry handles,
 * not pointers. A thread waiting on an event long enough may run its own request on that thread.
 * The TestScsiBus can hold, delay or ignore stops, which lets tests catch commands mid-run for the
 * abort, busy and shutdown cases.
 */
#include "platform/scsi/aspi_manager.h"

#include "common/byte_order.h"
#include "platform/scsi/aspi_srb.h"
#include "srb_fill.h"
#include "test_scsi_device.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using test::FillAbortSrb;
using test::FillExecSrb;
using test::FillGetDevTypeSrb;
using test::FillHaInquirySrb;
using test::FillResetSrb;
using test::TestScsiBus;

// The fixture puts a processor device at this target on adapter 0 and a type-5 device at target 0
// on adapter 1. Every other address is empty.
constexpr std::uint8_t kSounderTarget = 3;
constexpr std::uint32_t kLongWaitMs = 10000;
// Both flag sets ask for completion through an event. kIn reads data from the device and kOut
// writes data to it.
constexpr std::uint8_t kIn = SRB_EVENT_NOTIFY | SRB_DIR_IN;
constexpr std::uint8_t kOut = SRB_EVENT_NOTIFY | SRB_DIR_OUT;

class AspiManagerTest : public ::testing::Test {
protected:
    // Only the first srb_exec::kSize bytes of execBlock are registered. Every handle that Start
    // names is made here, before any test sends a block.
    AspiManagerTest() {
        bus.AddDevice(0, kSounderTarget, kScsiDeviceTypeProcessor);
        bus.AddDevice(1, 0, 5, "OTHER   ");
        execHandle = manager.RegisterBuffer(std::span(execBlock).first(srb_exec::kSize));
        resetHandle = manager.RegisterBuffer(resetBlock);
        bufferHandle = manager.RegisterBuffer(buffer);
        eventHandle = manager.RegisterEvent(event);
    }

    // Fills the exec block, sends it and expects it to be accepted.
    void Start(std::uint8_t flags, std::uint32_t length, std::initializer_list<std::uint8_t> cdb,
               std::uint8_t target = kSounderTarget, std::uint8_t ha = 0) {
        FillExecSrb(execBlock, ha, target, flags, length, bufferHandle, eventHandle, cdb);
        // An ASSERT in this void helper ends only the helper, and the calling test goes on.
        ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);
    }
    // Waits for the exec block's event and gives its final status.
    std::uint8_t Finish() {
        // Waits up to 10 s. On a timeout the failure is recorded, and the status returned is
        // whatever the block still holds.
        EXPECT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
        return LoadSrbStatus(execBlock);
    }
    std::uint8_t Exec(std::uint8_t flags, std::uint32_t length, std::initializer_list<std::uint8_t> cdb,
                      std::uint8_t target = kSounderTarget) {
        Start(flags, length, cdb, target);
        return Finish();
    }
    std::uint8_t Abort(std::uint32_t toAbort) {
        std::array<std::uint8_t, srb_abort::kSize> block{};
        FillAbortSrb(block, 0, toAbort);
        // The abort block is filled locally and sent without registering it. The status comes back
        // narrowed to one byte.
        return static_cast<std::uint8_t>(manager.SendASPI32Command(block));
    }

    // A second manager with its own event, so that a test can destroy it while a command is still
    // running. A handle field stays 0 if its registration was refused.
    struct OwnManager {
        std::unique_ptr<AspiManager> manager;
        std::shared_ptr<CompletionEvent> event = std::make_shared<CompletionEvent>();
        std::uint32_t block = 0;
        std::uint32_t data = 0;
        std::uint32_t eventId = 0;
    };
    // A manager over `model` whose worker leaves a request that names an
    // event alone for an hour, so that only its waiter runs it; the exec
    // block, the buffer and a fresh event are registered with it.
    OwnManager ManagerLeavingRequestsToWaiters(ScsiBusModel& model) {
        OwnManager m;
        m.manager = std::make_unique<AspiManager>(model, std::chrono::hours(1));
        // The fixture's execBlock and buffer are registered with this manager too. They belong to
        // the fixture, so they outlive the manager held in OwnManager.
        m.block = m.manager->RegisterBuffer(std::span(execBlock).first(srb_exec::kSize));
        m.data = m.manager->RegisterBuffer(buffer);
        m.eventId = m.manager->RegisterEvent(m.event);
        return m;
    }
    // Sends an Inquiry in the exec block; true when it was accepted.
    bool StartInquiry(OwnManager& m) {
        FillExecSrb(execBlock, 0, kSounderTarget, kIn, 32, m.data, m.eventId, {0x12, 0, 0, 0, 32, 0});
        // Checks m.block so that a refused block registration gives false. The block is filled
        // whether or not it is registered.
        return m.block != 0 && m.manager->SendASPI32Command(execBlock) == SS_PENDING;
    }

    // Two adapters, so the support info reports a count of 2.
    TestScsiBus bus{2};
    // Registered memory outlives the manager, which is declared after it.
    // The exec block sits in a larger array whose tail must never be written.
    std::array<std::uint8_t, srb_exec::kSize + 16> execBlock{};
    std::array<std::uint8_t, srb_reset::kSize> resetBlock{};
    std::array<std::uint8_t, 64> buffer{};
    std::shared_ptr<CompletionEvent> event = std::make_shared<CompletionEvent>();
    // The manager is destroyed before the members declared above it, so its destructor still finds
    // the bus, the memory and the event alive.
    AspiManager manager{bus};
    std::uint32_t execHandle = 0;
    std::uint32_t resetHandle = 0;
    std::uint32_t bufferHandle = 0;
    std::uint32_t eventHandle = 0;
};

TEST_F(AspiManagerTest, SupportInfoCarriesStatusAndAdapterCount) {
    // The status is packed in bits 8 to 15 and the adapter count in the low byte. With SS_COMP and
    // two adapters this gives (SS_COMP << 8) | 2.
    EXPECT_EQ(manager.GetASPI32SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 2u);

    TestScsiBus none(0);
    AspiManager empty(none);
    EXPECT_EQ(empty.GetASPI32SupportInfo(), std::uint32_t{SS_COMP} << 8);

    // An unreachable bus gives SS_FAILED_INIT with a count of 0. The count comes back as soon as
    // the bus is reachable again.
    bus.SetReachable(false);
    EXPECT_EQ(manager.GetASPI32SupportInfo(), std::uint32_t{SS_FAILED_INIT} << 8);
    bus.SetReachable(true);
    EXPECT_EQ(manager.GetASPI32SupportInfo() & 0xFF, 2u);
}

TEST_F(AspiManagerTest, DeviceTypePerAdapterAndTarget) {
    ASSERT_EQ(manager.GetASPI32SupportInfo() >> 8, SS_COMP);
    for (std::uint8_t ha = 0; ha < 2; ++ha) {
        for (std::uint8_t t = 0; t < kScsiTargetsPerAdapter; ++t) {
            std::array<std::uint8_t, srb_get_dev_type::kSize> block{};
            FillGetDevTypeSrb(block, ha, t);
            const std::uint32_t status = manager.SendASPI32Command(block);
            std::uint8_t expected = kScsiDeviceTypeNone;
            // Two adapters times eight targets gives 16 requests. Only the two devices added in
            // the constructor report a type; the other 14 answer kScsiDeviceTypeNone with
            // SS_NO_DEVICE.
            if (ha == 0 && t == kSounderTarget) expected = kScsiDeviceTypeProcessor;
            if (ha == 1 && t == 0) expected = 5;
            SCOPED_TRACE(testing::Message() << "adapter " << int{ha} << " target " << int{t});
            EXPECT_EQ(block[10], expected);  // SRB_DeviceType
            EXPECT_EQ(status, expected == kScsiDeviceTypeNone ? SS_NO_DEVICE : SS_COMP);
            // The returned status is also stored in byte 1 of the block.
            EXPECT_EQ(block[1], status);
        }
    }
}

TEST_F(AspiManagerTest, SynchronousRequestsRejectBadAddresses) {
    struct Case {
        const char* what;
        std::uint8_t command, ha, target, lun;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"device type, adapter past the count", SC_GET_DEV_TYPE, 2, 0, 0, SS_INVALID_HA},
        {"device type, target 8", SC_GET_DEV_TYPE, 0, 8, 0, SS_INVALID_SRB},
        {"device type, LUN 1", SC_GET_DEV_TYPE, 0, kSounderTarget, 1, SS_NO_DEVICE},
        {"HA inquiry, adapter past the count", SC_HA_INQUIRY, 7, 0, 0, SS_INVALID_HA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, 60> block{};
        block[0] = c.command;
        block[2] = c.ha;
        block[8] = c.target;
        block[9] = c.lun;
        // Each block is cut to the size its command uses. A bad adapter gives SS_INVALID_HA,
        // target 8 is malformed, and a LUN other than 0 simply has no device.
        EXPECT_EQ(manager.SendASPI32Command(std::span(block).first(SrbSizeFor(c.command))), c.expected);
        EXPECT_EQ(block[1], c.expected);
    }
}

TEST_F(AspiManagerTest, HaInquiryDescribesTheAdapter) {
    std::array<std::uint8_t, srb_ha_inquiry::kSize> block{};
    FillHaInquirySrb(block, 1);
    ASSERT_EQ(manager.SendASPI32Command(block), SS_COMP);
    EXPECT_EQ(block[1], SS_COMP);
    EXPECT_EQ(block[8], 2);   // HA_Count
    EXPECT_EQ(block[9], 7);   // HA_SCSI_ID
    EXPECT_EQ(block[45], 8);  // targets per adapter, HA_Unique byte 3
    // The maximum transfer length is stored little-endian from byte 46.
    EXPECT_EQ(LoadU32LE(block.data() + 46), kScsiMaxTransferLength);
    EXPECT_EQ(LoadU16LE(block.data() + 58), 0);  // HA_Rsvd1
}

TEST_F(AspiManagerTest, ExecStaysPendingUntilTheDeviceFinishes) {
    // Holding the bus keeps the device from finishing, so the pending state can be seen.
    bus.Hold();
    Start(kIn, 32, {0x12, 0, 0, 0, 32, 0});
    ASSERT_TRUE(bus.WaitForStarted(1));
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_PENDING);
    EXPECT_EQ(event->Wait(20), kWaitTimeout);
    // Data reaches the caller's buffer only when the command completes.
    EXPECT_EQ(buffer[8], 0) << "no data before completion";

    bus.Release();
    EXPECT_EQ(Finish(), SS_COMP);
    // Bytes 8 to 15 of the Inquiry answer hold the vendor text that the test device reports.
    EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 16), "Velmora ");
    EXPECT_EQ(buffer[0], kScsiDeviceTypeProcessor);
    // With a transfer length of 32, byte 32 is the first byte left untouched.
    EXPECT_EQ(buffer[32], 0) << "nothing past the transfer length";
    EXPECT_EQ(execBlock[22], kHostStatusOk);
    EXPECT_EQ(execBlock[23], kTargetStatusGood);
    EXPECT_EQ(event->Wait(0), kWaitTimeout) << "the event is auto-reset";
}

TEST_F(AspiManagerTest, CommandsCompleteWhetherTheWorkerIsIdleOrWatching) {
    // Back to back, the worker is still looking for requests once a window;
    // after a pause it sleeps until a request wakes it.
    for (const int pauseMs : {0, 0, 20, 0, 20}) {
        SCOPED_TRACE(pauseMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        buffer.fill(0);
        // Each round sends one Inquiry and expects full data back. Pauses of 0 and 20 ms
        // alternate, so both states of the worker are met.
        EXPECT_EQ(Exec(kIn, 32, {0x12, 0, 0, 0, 32, 0}), SS_COMP);
        EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 16), "Velmora ");
    }
}

// The bus of the fixture, recording the thread each command runs on.
class ThreadRecordingBus final : public ScsiBusModel {
public:
    // Forwards every call to the wrapped bus and records the calling thread and the command's time
    // limit. Both are atomics, because the worker or a waiter writes them while the test thread
    // reads them.
    explicit ThreadRecordingBus(ScsiBusModel& bus) : m_bus(bus) {}
    std::optional<std::uint8_t> AdapterCount() override { return m_bus.AdapterCount(); }
    std::uint8_t DeviceType(std::uint8_t a, std::uint8_t t) override { return m_bus.DeviceType(a, t); }
    ScsiResult Execute(std::uint8_t a, std::uint8_t t, const ScsiCommand& c, std::stop_token stop) override {
        ranOn = std::this_thread::get_id();
        timeLimitMs = c.timeLimitMs;
        return m_bus.Execute(a, t, c, stop);
    }
    ScsiResult ResetDevice(std::uint8_t a, std::uint8_t t, std::stop_token stop) override {
        ranOn = std::this_thread::get_id();
        return m_bus.ResetDevice(a, t, stop);
    }
    std::atomic<std::thread::id> ranOn{};
    std::atomic<std::uint32_t> timeLimitMs{0};

private:
    ScsiBusModel& m_bus;
};

TEST_F(AspiManagerTest, AShortWaitHandsItsCommandToTheWorkerAtOnce) {
    // A wait too short to run its command (under a second) must not leave
    // the request to sit out the help window: the worker runs it now.
    ThreadRecordingBus recording(bus);
    OwnManager helped = ManagerLeavingRequestsToWaiters(recording);
    ASSERT_TRUE(StartInquiry(helped));
    // One millisecond under kRunMinWaitMs is too short for the waiter to run the command. The wait
    // still ends signalled, because the worker ran it even though the hour-long setting was given.
    ASSERT_EQ(helped.event->Wait(CompletionEvent::kRunMinWaitMs - 1), kWaitObject0);
    EXPECT_NE(recording.ranOn.load(), std::this_thread::get_id());
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_COMP);
}

TEST_F(AspiManagerTest, ALongWaitRunsItsCommandOnTheWaitingThread) {
    // The worker would leave the request alone for an hour: only the waiter
    // can have run it.
    ThreadRecordingBus recording(bus);
    OwnManager helped = ManagerLeavingRequestsToWaiters(recording);
    ASSERT_TRUE(StartInquiry(helped));
    // The worker leaves the request alone, so it stays pending until someone waits on it.
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_PENDING);

    // A wait of exactly kRunMinWaitMs is long enough, so the test's own thread runs the Inquiry.
    ASSERT_EQ(helped.event->Wait(CompletionEvent::kRunMinWaitMs), kWaitObject0);
    EXPECT_EQ(recording.ranOn.load(), std::this_thread::get_id());
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_COMP);
    EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 16), "Velmora ");

    // Behind a running request the waiter hands its own to the worker, which
    // keeps the order.
    std::array<std::uint8_t, srb_exec::kSize> polled{};
    const std::uint32_t polledHandle = helped.manager->RegisterBuffer(polled);
    ASSERT_NE(polledHandle, 0u);
    // The hold keeps the polled request running on the worker while the second Inquiry is sent
    // behind it.
    bus.Hold();
    FillExecSrb(polled, 0, kSounderTarget, SRB_DIR_IN, 32, helped.data, 0, {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(helped.manager->SendASPI32Command(polled), SS_PENDING);  // no event: the worker runs it at once
    ASSERT_TRUE(bus.WaitForStarted(2));
    ASSERT_TRUE(StartInquiry(helped));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bus.Release();
    });
    // The waiter cannot run its request ahead of the held one. The releaser frees the bus after 20
    // ms, and both requests complete within this wait.
    EXPECT_EQ(helped.event->Wait(CompletionEvent::kRunMinWaitMs), kWaitObject0);
    releaser.join();
    EXPECT_EQ(LoadSrbStatus(polled), SS_COMP);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_COMP);
}

TEST_F(AspiManagerTest, DestroyingTheManagerStopsACommandAWaiterRuns) {
    // The waiter runs the held command on its own thread; the manager's end
    // stops it and does not return before the waiter has left the manager.
    OwnManager owned = ManagerLeavingRequestsToWaiters(bus);
    // The hold keeps the waiter inside the device call until the manager is destroyed.
    bus.Hold();
    ASSERT_TRUE(StartInquiry(owned));
    std::uint32_t waitResult = kWaitTimeout;
    std::thread waiter([&] { waitResult = owned.event->Wait(CompletionEvent::kRunMinWaitMs); });
    ASSERT_TRUE(bus.WaitForStarted(1));
    owned.manager.reset();
    waiter.join();
    // The destructor ended the block SS_ABORTED and set the event, so the waiter's wait returns
    // signalled rather than timing out.
    EXPECT_EQ(waitResult, kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_ABORTED);
    bus.Release();
}

TEST_F(AspiManagerTest, AWaiterThatGivesUpLeavesItsCommandPendingUntilAborted) {
    // A sounder gone silent: the waiter runs the command itself, and its wait
    // must still end on time, with the block pending as for a command going
    // on, whether the bus gives way to a stop or (as SG_IO) answers late.
    struct Case {
        const char* what;
        bool ignoresStops;
        int stoppedAfter;  // commands the bus ended because they were stopped
    };
    // Two ways a device can fail to answer in time. A held bus ends the command when it is
    // stopped, and stopped() counts 1. A bus that ignores stops answers 500 ms after the wait has
    // ended, and stopped() counts 0.
    for (const Case& c : {Case{"a bus that stops", false, 1}, Case{"a bus that answers late", true, 0}}) {
        SCOPED_TRACE(c.what);
        TestScsiBus slow{1};
        slow.AddDevice(0, kSounderTarget, kScsiDeviceTypeProcessor);
        if (c.ignoresStops) {
            slow.IgnoreStops();
            slow.SetDelay(std::chrono::milliseconds(CompletionEvent::kRunMinWaitMs + 500));
        } else {
            slow.Hold();
        }
        ThreadRecordingBus recording(slow);
        OwnManager helped = ManagerLeavingRequestsToWaiters(recording);
        buffer.fill(0);
        ASSERT_TRUE(StartInquiry(helped));

        const auto start = std::chrono::steady_clock::now();
        // The wait gives up after kRunMinWaitMs even though the waiting thread is running the
        // command itself.
        EXPECT_EQ(helped.event->Wait(CompletionEvent::kRunMinWaitMs), kWaitTimeout);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CompletionEvent::kRunMinWaitMs));
        EXPECT_EQ(recording.ranOn.load(), std::this_thread::get_id());
        // The command reaches the bus with a time limit no longer than the waiter's wait, between
        // 1 and kRunMinWaitMs.
        EXPECT_GT(recording.timeLimitMs.load(), 0u);
        EXPECT_LE(recording.timeLimitMs.load(), CompletionEvent::kRunMinWaitMs);
        EXPECT_EQ(slow.stopped(), c.stoppedAfter);
        EXPECT_EQ(LoadSrbStatus(execBlock), SS_PENDING);
        EXPECT_EQ(buffer[8], 0) << "a late answer is not delivered";
        EXPECT_EQ(helped.event->Wait(0), kWaitTimeout) << "nor signalled";
        // Sending the same block again while it is pending is refused as busy.
        EXPECT_EQ(helped.manager->SendASPI32Command(execBlock), SS_ASPI_IS_BUSY) << "the block is still in flight";

        // The abort ends it at once, as it ends a queued one; the next command runs.
        std::array<std::uint8_t, srb_abort::kSize> abort{};
        FillAbortSrb(abort, 0, helped.block);
        // The abort ends the abandoned command at once: the status becomes SS_ABORTED and the
        // event is set.
        EXPECT_EQ(helped.manager->SendASPI32Command(abort), SS_COMP);
        EXPECT_EQ(LoadSrbStatus(execBlock), SS_ABORTED);
        EXPECT_EQ(helped.event->Wait(0), kWaitObject0);
        slow.Release();
        // Clearing the hold and the delay lets the same block be sent again and complete with
        // data.
        slow.SetDelay(std::chrono::milliseconds(0));
        ASSERT_EQ(helped.manager->SendASPI32Command(execBlock), SS_PENDING);
        EXPECT_EQ(helped.event->Wait(kLongWaitMs), kWaitObject0);
        EXPECT_EQ(LoadSrbStatus(execBlock), SS_COMP);
        EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 16), "Velmora ");
    }
}

TEST_F(AspiManagerTest, DestroyingTheManagerEndsACommandItsWaiterGaveUpOn) {
    // Here the bus is held before the manager is made.
    bus.Hold();
    OwnManager owned = ManagerLeavingRequestsToWaiters(bus);
    ASSERT_TRUE(StartInquiry(owned));
    // The waiter gives up and leaves the block pending with no thread waiting on it.
    ASSERT_EQ(owned.event->Wait(CompletionEvent::kRunMinWaitMs), kWaitTimeout);
    ASSERT_EQ(LoadSrbStatus(execBlock), SS_PENDING);
    owned.manager.reset();
    // Destroying the manager still ends the abandoned block aborted and sets its event.
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_ABORTED);
    EXPECT_EQ(owned.event->Wait(0), kWaitObject0);
    bus.Release();
}

TEST_F(AspiManagerTest, DataOutThenDataInRoundTrip) {
    // The first 11 buffer bytes become 0xA0 through 0xAA.
    for (std::size_t i = 0; i < 11; ++i) buffer[i] = static_cast<std::uint8_t>(0xA0 + i);
    // The CDB writes the 11 bytes at block 10 of the test device. bus.Block reads them back, and
    // opcode 0x09 below reads them in again.
    Start(kOut, 11, {0x0B, 0, 10, 0, 11, 0});
    buffer.fill(0x55);  // the data went out when the command was accepted
    ASSERT_EQ(Finish(), SS_COMP);
    const std::vector<std::uint8_t> stored = bus.Block(0, kSounderTarget, 10);
    ASSERT_EQ(stored.size(), 11u);
    EXPECT_EQ(stored[0], 0xA0);
    // 0xA0 + 10 = 0xAA is the last byte written.
    EXPECT_EQ(stored[10], 0xAA);

    buffer.fill(0);
    ASSERT_EQ(Exec(kIn, 11, {0x09, 0, 10, 0, 11, 0}), SS_COMP);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), buffer.begin()));

    // A zero-length command carries no data and needs no buffer.
    FillExecSrb(execBlock, 0, kSounderTarget, SRB_EVENT_NOTIFY, 0, 0, eventHandle, {0x0B, 0, 9, 0, 0, 0});
    ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);
    EXPECT_EQ(Finish(), SS_COMP);
}

TEST_F(AspiManagerTest, CheckConditionFillsTheSenseAreaWithinTheBlock) {
    // 0xEE marks bytes the manager must not touch, including the 16-byte tail past the registered
    // block.
    execBlock.fill(0xEE);
    // The test device rejects opcode 0x77 with a check condition, and its sense data is copied
    // into the block from byte 64.
    FillExecSrb(execBlock, 0, kSounderTarget, SRB_EVENT_NOTIFY, 0, 0, eventHandle, {0x77, 0, 0, 0, 0, 0});
    ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);
    ASSERT_EQ(Finish(), SS_ERR);
    EXPECT_EQ(execBlock[23], kTargetStatusCheckCondition);
    EXPECT_EQ(execBlock[64], 0x70);
    EXPECT_EQ(execBlock[64 + 2] & 0x0F, test::kSenseIllegalRequest);
    EXPECT_EQ(execBlock[64 + 12], test::kAscInvalidOpcode);
    EXPECT_EQ(execBlock[64 + 14], 0) << "SRB_SenseLen 14 limits the copy";

    // A sense length past the area is cut at the block's end.
    FillExecSrb(execBlock, 0, kSounderTarget, SRB_EVENT_NOTIFY, 0, 0, eventHandle, {0x77, 0, 0, 0, 0, 0});
    // Byte 20 is the sense length. A value of 255 asks for more room than the block has, so the
    // copy stops at srb_exec::kSize and the 0xEE tail stays intact.
    execBlock[20] = 255;
    ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);
    ASSERT_EQ(Finish(), SS_ERR);
    EXPECT_EQ(execBlock[64 + 15], 0);  // sense byte 15 of the device's 18
    for (std::size_t i = srb_exec::kSize; i < execBlock.size(); ++i) EXPECT_EQ(execBlock[i], 0xEE) << i;
}

TEST_F(AspiManagerTest, EmptyTargetEndsWithSelectionTimeout) {
    // Target 5 has no device, so the request runs but ends SS_ERR with a selection timeout and no
    // data.
    ASSERT_EQ(Exec(kIn, 32, {0x12, 0, 0, 0, 32, 0}, 5), SS_ERR);
    EXPECT_EQ(execBlock[22], kHostStatusSelectionTimeout);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(AspiManagerTest, StaleSignalDoesNotEndTheNextWait) {
    // The event is set before the request starts. Sending the request clears that stale signal, so
    // the wait below still times out while the bus is held.
    event->Set();
    bus.Hold();
    Start(kIn, 32, {0x12, 0, 0, 0, 32, 0});
    EXPECT_EQ(event->Wait(20), kWaitTimeout);
    bus.Release();
    EXPECT_EQ(Finish(), SS_COMP);
}

TEST_F(AspiManagerTest, AbortStopsARunningCommand) {
    // A 30 s delay keeps the command running long enough to abort it.
    bus.SetDelay(std::chrono::seconds(30));
    Start(kIn, 32, {0x12, 0, 0, 0, 32, 0});
    ASSERT_TRUE(bus.WaitForStarted(1));
    EXPECT_EQ(Abort(execHandle), SS_COMP);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_ABORTED) << "final by the time the abort returns";
    EXPECT_EQ(Finish(), SS_ABORTED);
    // stopped() counts the commands the bus ended because they were stopped.
    EXPECT_EQ(bus.stopped(), 1);
    EXPECT_EQ(buffer[0], 0) << "an aborted command delivers no data";

    EXPECT_EQ(Abort(execHandle), SS_ABORT_FAIL) << "nothing left to abort";
    // Adding 0x100 to a handle gives a value that was never issued.
    EXPECT_EQ(Abort(bufferHandle + 0x100), SS_INVALID_SRB) << "a stale or forged handle";

    bus.SetDelay(std::chrono::milliseconds(0));
    EXPECT_EQ(Exec(kIn, 32, {0x12, 0, 0, 0, 32, 0}), SS_COMP) << "the block is usable again";
}

// A device that cannot stop finishes its command; the abort gives up waiting
// for it, and the block still ends aborted, without the data.
TEST_F(AspiManagerTest, AbortOfACommandTheDeviceCannotStop) {
    // A bus that ignores stops keeps the command running after the abort. The block stays pending
    // until the device returns, then ends SS_ABORTED with no data.
    bus.IgnoreStops();
    bus.Hold();
    Start(kIn, 32, {0x12, 0, 0, 0, 32, 0});
    ASSERT_TRUE(bus.WaitForStarted(1));
    EXPECT_EQ(Abort(execHandle), SS_COMP);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_PENDING);
    bus.Release();
    EXPECT_EQ(Finish(), SS_ABORTED);
    EXPECT_EQ(bus.stopped(), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(AspiManagerTest, AbortOfAQueuedCommandEndsItAtOnce) {
    bus.Hold();
    // The reset occupies the device, so the exec request that follows waits in the queue.
    FillResetSrb(resetBlock, 0, kSounderTarget, eventHandle);
    ASSERT_EQ(manager.SendASPI32Command(resetBlock), SS_PENDING);
    ASSERT_TRUE(bus.WaitForStarted(1));
    auto second = std::make_shared<CompletionEvent>();
    FillExecSrb(execBlock, 0, kSounderTarget, kIn, 32, bufferHandle, manager.RegisterEvent(second),
                {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);

    // Aborting a queued block ends it at once, and it never reaches the device.
    EXPECT_EQ(Abort(execHandle), SS_COMP);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_ABORTED);
    EXPECT_EQ(second->Wait(0), kWaitObject0);
    bus.Release();
    EXPECT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(resetBlock), SS_COMP);
    EXPECT_EQ(bus.started(), 1) << "the aborted command never reached the device";
}

TEST_F(AspiManagerTest, ResetCompletesAsynchronously) {
    bus.Hold();
    FillResetSrb(resetBlock, 0, kSounderTarget, eventHandle);
    ASSERT_EQ(manager.SendASPI32Command(resetBlock), SS_PENDING);
    EXPECT_EQ(LoadSrbStatus(resetBlock), SS_PENDING);
    bus.Release();
    ASSERT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(resetBlock), SS_COMP);
    EXPECT_EQ(bus.resets(), 1);

    // Target 6 is empty, so the reset ends SS_ERR with a selection timeout.
    FillResetSrb(resetBlock, 0, 6, eventHandle);
    ASSERT_EQ(manager.SendASPI32Command(resetBlock), SS_PENDING);
    ASSERT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(resetBlock), SS_ERR);
    EXPECT_EQ(resetBlock[22], kHostStatusSelectionTimeout);
}

// Each case spoils one field of a good exec block; the manager refuses it at
// once, stores the status in the block, and neither the device nor the event
// hears of it.
TEST_F(AspiManagerTest, MalformedExecBlocksAreRefusedAtOnce) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width;
        std::uint8_t expected;
    };
    // The buffer is registered and then unregistered, to give a stale handle for the cases below.
    const std::uint32_t unregistered = manager.RegisterBuffer(std::span(buffer).first(4));
    manager.Unregister(unregistered);
    const Case cases[] = {
        {"unknown command", 0, 9, 1, SS_INVALID_CMD},
        {"adapter past the count", 2, 2, 1, SS_INVALID_HA},
        {"target 8", 8, 8, 1, SS_INVALID_SRB},
        {"LUN 1", 9, 1, 1, SS_NO_DEVICE},
        {"posting routine asked for", 3, kIn | SRB_POSTING, 1, SS_INVALID_SRB},
        {"both directions", 3, kIn | SRB_DIR_OUT, 1, SS_INVALID_SRB},
        {"data without a direction", 3, SRB_EVENT_NOTIFY, 1, SS_INVALID_SRB},
        {"CDB of 5 bytes", 21, 5, 1, SS_INVALID_SRB},
        {"CDB of 17 bytes", 21, 17, 1, SS_INVALID_SRB},
        {"transfer past the manager's limit", 12, kScsiMaxTransferLength + 1, 4, SS_BUFFER_TO_BIG},
        {"transfer past the registered length", 12, 65, 4, SS_INVALID_SRB},
        {"null buffer handle", 16, 0, 4, SS_INVALID_SRB},
        {"stale buffer handle", 16, unregistered, 4, SS_INVALID_SRB},
        {"forged buffer handle", 16, 0xDEADBEEF, 4, SS_INVALID_SRB},
        {"event handle as buffer", 16, eventHandle, 4, SS_INVALID_SRB},
        {"buffer handle as event", 24, bufferHandle, 4, SS_INVALID_SRB},
        {"null event handle", 24, 0, 4, SS_INVALID_SRB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a good block and spoils one field of 1 or 4 bytes. Offsets 3, 12,
        // 16, 21 and 24 are the flags, the transfer length, the buffer handle, the CDB length and
        // the event handle, as the case names show.
        FillExecSrb(execBlock, 0, kSounderTarget, kIn, 32, bufferHandle, eventHandle, {0x12, 0, 0, 0, 32, 0});
        if (c.width == 1) execBlock[c.offset] = static_cast<std::uint8_t>(c.value);
        if (c.width == 4) StoreU32LE(execBlock.data() + c.offset, c.value);
        EXPECT_EQ(manager.SendASPI32Command(execBlock), c.expected);
        EXPECT_EQ(execBlock[1], c.expected);
    }
    // After all the refusals the event is unset and no command has reached the bus.
    EXPECT_EQ(event->Wait(0), kWaitTimeout);
    EXPECT_EQ(bus.started(), 0);

    std::array<std::uint8_t, srb_exec::kSize> loose{};
    FillExecSrb(loose, 0, kSounderTarget, kIn, 32, bufferHandle, eventHandle, {0x12, 0, 0, 0, 32, 0});
    EXPECT_EQ(manager.SendASPI32Command(loose), SS_INVALID_SRB) << "the block itself is not registered";
    // Forty bytes are shorter than an exec block needs.
    EXPECT_EQ(manager.SendASPI32Command(std::span(loose).first(40)), SS_INVALID_SRB) << "block too short";
    EXPECT_EQ(manager.SendASPI32Command({}), SS_INVALID_SRB);
}

TEST_F(AspiManagerTest, BusyWhenTheBlockIsInFlightOrTheQueueIsFull) {
    bus.Hold();
    Start(kIn, 32, {0x12, 0, 0, 0, 32, 0});
    // The running block sent again is refused as busy and keeps its pending status.
    EXPECT_EQ(manager.SendASPI32Command(execBlock), SS_ASPI_IS_BUSY);
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_PENDING) << "the running block keeps its status";

    // With the held block running, kQueueCapacity - 1 more blocks are accepted and the next one is
    // refused as busy.
    std::vector<std::array<std::uint8_t, srb_exec::kSize>> more(AspiManager::kQueueCapacity);
    std::vector<std::uint32_t> handles;
    for (auto& block : more) {
        handles.push_back(manager.RegisterBuffer(block));
        FillExecSrb(block, 0, kSounderTarget, SRB_EVENT_NOTIFY, 0, 0, eventHandle, {0, 0, 0, 0, 0, 0});
    }
    for (std::size_t i = 0; i + 1 < more.size(); ++i) EXPECT_EQ(manager.SendASPI32Command(more[i]), SS_PENDING);
    EXPECT_EQ(manager.SendASPI32Command(more.back()), SS_ASPI_IS_BUSY);
    bus.Release();
    EXPECT_EQ(Finish(), SS_COMP);
    for (std::uint32_t h : handles) manager.Unregister(h);
}

// Memory handed back with Unregister is never written afterwards, even by a
// command that was running on it (AddressSanitizer watches the freed memory).
TEST_F(AspiManagerTest, UnregisteredMemoryIsLeftAloneByARunningCommand) {
    // The memory is on the heap so that AddressSanitizer sees any write after the reset below.
    auto data = std::make_unique<std::array<std::uint8_t, 32>>();
    auto block = std::make_unique<std::array<std::uint8_t, srb_exec::kSize>>();
    const std::uint32_t dataHandle = manager.RegisterBuffer(*data);
    const std::uint32_t blockHandle = manager.RegisterBuffer(*block);
    bus.Hold();
    FillExecSrb(*block, 0, kSounderTarget, kIn, 32, dataHandle, eventHandle, {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(*block), SS_PENDING);
    ASSERT_TRUE(bus.WaitForStarted(1));
    // Both handles are dropped while the command is held in the device. After the release the
    // manager writes neither data nor status, but it still sets the event.
    manager.Unregister(dataHandle);
    manager.Unregister(blockHandle);
    data.reset();
    block.reset();
    bus.Release();
    EXPECT_EQ(event->Wait(kLongWaitMs), kWaitObject0) << "the event is still signalled";
}

TEST(AspiManagerShutdown, OutstandingCommandsEndAborted) {
    TestScsiBus bus(1);
    bus.AddDevice(0, 0, kScsiDeviceTypeProcessor);
    std::array<std::uint8_t, srb_exec::kSize> running{};
    std::array<std::uint8_t, srb_exec::kSize> queued{};
    auto event = std::make_shared<CompletionEvent>();
    auto queuedEvent = std::make_shared<CompletionEvent>();
    {
        AspiManager manager(bus);
        // Both blocks use length 0 and buffer handle 0, so no data buffer is needed.
        manager.RegisterBuffer(running);
        manager.RegisterBuffer(queued);
        bus.Hold();
        FillExecSrb(running, 0, 0, SRB_EVENT_NOTIFY, 0, 0, manager.RegisterEvent(event), {0, 0, 0, 0, 0, 0});
        FillExecSrb(queued, 0, 0, SRB_EVENT_NOTIFY, 0, 0, manager.RegisterEvent(queuedEvent), {0, 0, 0, 0, 0, 0});
        ASSERT_EQ(manager.SendASPI32Command(running), SS_PENDING);
        ASSERT_EQ(manager.SendASPI32Command(queued), SS_PENDING);
        ASSERT_TRUE(bus.WaitForStarted(1));
    }
    EXPECT_EQ(LoadSrbStatus(running), SS_ABORTED);
    EXPECT_EQ(LoadSrbStatus(queued), SS_ABORTED);
    EXPECT_EQ(event->Wait(0), kWaitObject0);
    EXPECT_EQ(queuedEvent->Wait(0), kWaitObject0);
}

// A caller without an event polls the status byte, as the abort path does.
TEST_F(AspiManagerTest, PollingWithoutAnEvent) {
    // With event handle 0 and no SRB_EVENT_NOTIFY flag the request is still accepted, and its
    // completion shows only in the status byte.
    FillExecSrb(execBlock, 0, kSounderTarget, SRB_DIR_IN, 32, bufferHandle, 0, {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(execBlock), SS_PENDING);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every millisecond for up to 10 s.
    while (LoadSrbStatus(execBlock) == SS_PENDING && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(LoadSrbStatus(execBlock), SS_COMP);
    EXPECT_EQ(buffer[0], kScsiDeviceTypeProcessor);
}

TEST(AspiManagerEvents, AnEventTheRegistryRefusesGetsNoHelper) {
    // The event outlives the manager; had the refused registration lent it
    // the manager as helper, this long wait would call into a dead manager.
    TestScsiBus bus{1};
    auto event = std::make_shared<CompletionEvent>();
    {
        AspiManager manager(bus);
        // kCapacity one-byte buffers fill every slot, so the event registration below is refused
        // with 0.
        std::array<std::uint8_t, AspiHandleRegistry::kCapacity> memory{};
        for (std::size_t i = 0; i < memory.size(); ++i) {
            ASSERT_NE(manager.RegisterBuffer(std::span(memory).subspan(i, 1)), 0u);
        }
        EXPECT_EQ(manager.RegisterEvent(event), 0u);
    }
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event->Set();
    });
    // The wait is long enough to run a request, yet it simply ends when the signaller sets the
    // event after 20 ms.
    EXPECT_EQ(event->Wait(CompletionEvent::kRunMinWaitMs), kWaitObject0);
    signaller.join();
}

}  // namespace
}  // namespace velmora
