/*
 * Drives a real parallel port through ppdev ioctls on one open descriptor. Claim opens the device,
 * claims it and sets the data lines forward, and the register calls refuse to act until then.
 * Release, which the destructor also runs, undoes both the claim and the open. Every failure goes
 * through Fail, which stores errno's text in LastError.
 */
#include "platform/parport/ppdev_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmora {

std::string ParportDeviceForBase(std::uint16_t base, std::string_view overridePath) {
    if (!overridePath.empty()) return std::string(overridePath);
    // Any base other than 0278h, 0378h included, maps to /dev/parport0.
    return base == 0x278 ? "/dev/parport1" : "/dev/parport0";
}

PpdevPort::PpdevPort(std::string devicePath) : m_path(std::move(devicePath)) {}

PpdevPort::~PpdevPort() { Release(); }

bool PpdevPort::Fail(std::string_view what) {
    // errno is read here first, so Fail must be called straight after the failing call, before
    // anything else can change it.
    m_error = std::string(what) + " on " + m_path + ": " + std::strerror(errno);
    return false;
}

bool PpdevPort::Claim() {
    if (m_claimed) return true;
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        // EACCES earns a hint about group membership on top of the usual message.
        const bool denied = errno == EACCES;
        Fail("cannot open");
        if (denied) m_error += " (is the user in the lp group?)";
        return false;
    }
    if (::ioctl(m_fd, PPCLAIM) != 0) {
        Fail("PPCLAIM");
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // This is set before PPDATADIR so that, if that ioctl fails, Release also sends PPRELEASE.
    m_claimed = true;
    int forward = 0;
    if (::ioctl(m_fd, PPDATADIR, &forward) != 0) {
        Fail("PPDATADIR");
        Release();
        return false;
    }
    return true;
}

void PpdevPort::Release() {
    if (m_fd < 0) return;
    if (m_claimed) ::ioctl(m_fd, PPRELEASE);
    m_claimed = false;
    ::close(m_fd);
    m_fd = -1;
}

bool PpdevPort::WriteData(std::uint8_t value) {
    if (!m_claimed) return false;
    unsigned char v = value;
    // Fail records the error and returns false, so a failed ioctl yields false.
    return ::ioctl(m_fd, PPWDATA, &v) == 0 || Fail("PPWDATA");
}

std::optional<std::uint8_t> PpdevPort::ReadStatus() {
    if (!m_claimed) return std::nullopt;
    unsigned char v = 0;
    if (::ioctl(m_fd, PPRSTATUS, &v) != 0) {
        Fail("PPRSTATUS");
        return std::nullopt;
    }
    return v;
}

bool PpdevPort::WriteControl(std::uint8_t value) {
    if (!m_claimed) return false;
    unsigned char v = value;
    return ::ioctl(m_fd, PPWCONTROL, &v) == 0 || Fail("PPWCONTROL");
}

}  // namespace velmora
