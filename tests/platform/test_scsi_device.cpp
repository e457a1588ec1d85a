/*
 * Implements TestScsiBus as a map from (adapter, target) to devices, with every public call taking
 * m_mutex. Execute and ResetDevice first check that the adapter exists and the device is listed,
 * and answer a selection timeout otherwise. Both then go through Pause, which counts the start,
 * waits out the delay and any hold on m_changed, and gives up when stopped. Run then answers by
 * opcode. Release and Pause notify m_changed, which wakes WaitForStarted and held commands alike.
 */
#include "test_scsi_device.h"

#include <algorithm>

namespace velmora::test {

void TestScsiBus::AddDevice(std::uint8_t adapter, std::uint8_t target, std::uint8_t type, std::string vendor) {
    std::lock_guard lock(m_mutex);
    // operator[] creates the device or reuses the one at that address, so adding it again changes
    // its type and vendor but keeps its stored blocks.
    Device& d = m_devices[{adapter, target}];
    d.type = type;
    d.vendor = std::move(vendor);
}

void TestScsiBus::SetReachable(bool reachable) {
    std::lock_guard lock(m_mutex);
    m_reachable = reachable;
}

void TestScsiBus::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_delay = delay;
}

void TestScsiBus::Hold() {
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void TestScsiBus::Release() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    // Waiters are notified after the lock is dropped; a held command waiting in Pause then
    // rechecks m_held.
    m_changed.notify_all();
}

void TestScsiBus::IgnoreStops() {
    std::lock_guard lock(m_mutex);
    m_ignoreStops = true;
}

bool TestScsiBus::WaitForStarted(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // Returns false if the count is not reached before the timeout.
    return m_changed.wait_for(lock, timeout, [&] { return m_started >= count; });
}

int TestScsiBus::started() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

int TestScsiBus::stopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

int TestScsiBus::resets() const {
    std::lock_guard lock(m_mutex);
    return m_resets;
}

std::vector<std::uint8_t> TestScsiBus::Block(std::uint8_t adapter, std::uint8_t target, std::uint8_t type) const {
    std::lock_guard lock(m_mutex);
    const auto d = m_devices.find({adapter, target});
    if (d == m_devices.end()) return {};
    const auto b = d->second.blocks.find(type);
    // Returns a copy, so the caller never holds a reference into the map after the lock is gone.
    return b == d->second.blocks.end() ? std::vector<std::uint8_t>{} : b->second;
}

std::optional<std::uint8_t> TestScsiBus::AdapterCount() {
    std::lock_guard lock(m_mutex);
    if (!m_reachable) return std::nullopt;
    return m_adapters;
}

std::uint8_t TestScsiBus::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    std::lock_guard lock(m_mutex);
    const auto d = m_devices.find({adapter, target});
    // The adapter bound is checked as well, so a device added on adapter 1 of a one-adapter bus
    // reports none.
    return adapter < m_adapters && d != m_devices.end() ? d->second.type : kScsiDeviceTypeNone;
}

bool TestScsiBus::Pause(std::unique_lock<std::mutex>& lock, std::stop_token stop) {
    // Counted before any waiting, so WaitForStarted sees commands that are still held.
    ++m_started;
    m_changed.notify_all();
    // A default stop_token can never be stopped, so both waits below ignore stop requests.
    if (m_ignoreStops) stop = {};
    const auto until = std::chrono::steady_clock::now() + m_delay;
    // The predicate is never true, so only the deadline or a stop request ends this wait; with
    // zero delay it returns at once.
    m_changed.wait_until(lock, stop, until, [] { return false; });
    m_changed.wait(lock, stop, [&] { return !m_held; });
    // Both waits return early on a stop, so this check catches a stop during either one and counts
    // it.
    if (stop.stop_requested()) {
        ++m_stopped;
        return false;
    }
    return true;
}

ScsiResult TestScsiBus::Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                                std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    const auto d = m_devices.find({adapter, target});
    if (adapter >= m_adapters || d == m_devices.end()) return ScsiSelectionTimeout();
    // A stopped command returns an empty ScsiResult and never reaches Run.
    if (!Pause(lock, stop)) return {};
    return Run(d->second, command);
}

ScsiResult TestScsiBus::ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    const auto d = m_devices.find({adapter, target});
    if (adapter >= m_adapters || d == m_devices.end()) return ScsiSelectionTimeout();
    if (!Pause(lock, stop)) return {};
    ++m_resets;
    // A reset wipes everything SendVMR stored on this device.
    d->second.blocks.clear();
    return {};
}

ScsiResult TestScsiBus::Run(Device& device, const ScsiCommand& command) {
    ScsiResult r;
    // Copies the smallest of the answer's size, the allocation length and the caller's buffer. For
    // example, a 36-byte inquiry with cdb[4] = 32 into a 32-byte buffer transfers 32.
    const auto give = [&](const std::vector<std::uint8_t>& bytes, std::size_t allocation) {
        const std::size_t n = std::min({bytes.size(), allocation, command.data.size()});
        std::copy_n(bytes.begin(), n, command.data.begin());
        r.transferred = static_cast<std::uint32_t>(n);
    };
    const std::uint8_t opcode = command.cdb[0];
    switch (opcode) {
    case kOpTestUnitReady:
        break;
    case kOpInquiry: {
        std::vector<std::uint8_t> inquiry(36, ' ');
        inquiry[0] = device.type;
        inquiry[1] = inquiry[2] = inquiry[3] = 0;
        // The additional length is 31, the 36-byte answer less the first five bytes.
        inquiry[4] = 31;
        inquiry[5] = inquiry[6] = inquiry[7] = 0;
        // The vendor fills up to 8 bytes from offset 8; the 12-byte product name then goes at 16,
        // and the rest stays spaces.
        std::copy_n(device.vendor.begin(), std::min<std::size_t>(8, device.vendor.size()), inquiry.begin() + 8);
        const std::string product = "TEST SOUNDER";
        std::copy(product.begin(), product.end(), inquiry.begin() + 16);
        give(inquiry, command.cdb[4]);
        break;
    }
    case kOpRequestSense:
        // Request Sense returns the last check condition's sense and then clears it, so a second
        // request gives empty sense.
        give(std::vector<std::uint8_t>(device.lastSense.sense.begin(), device.lastSense.sense.end()), command.cdb[4]);
        device.lastSense = {};
        break;
    case kOpSendVmr:
        // The whole data buffer replaces any block already stored under the type in cdb[2].
        device.blocks[command.cdb[2]].assign(command.data.begin(), command.data.end());
        r.transferred = static_cast<std::uint32_t>(command.data.size());
        break;
    case kOpReceiveVmr:
        // The allocation length is big-endian in cdb[3] and cdb[4], so 0x00, 0x3E gives 62.
        // operator[] creates an empty block for an unknown type, which then transfers 0 bytes.
        give(device.blocks[command.cdb[2]], (std::size_t{command.cdb[3]} << 8) | command.cdb[4]);
        break;
    default:
        // Any other opcode fails, and the failure is kept for the next Request Sense.
        r = ScsiCheckCondition(kSenseIllegalRequest, kAscInvalidOpcode);
        device.lastSense = r;
        break;
    }
    return r;
}

}  // namespace velmora::test
