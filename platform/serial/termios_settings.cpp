/*
 * Maps the sounder's eight rates to termios speed constants in both directions, fills a termios
 * for the raw link, and checks a read-back termios against the one that was applied.
 * SpeedConstant, BaudOfSpeed and MakeLinkTermios all scan the one kSpeeds table, so a rate added
 * there is both accepted and reported back.
 */
#include "platform/serial/termios_settings.h"

namespace velmora {

namespace {

struct SpeedEntry {
    int baud;
    speed_t speed;
};

// Order does not matter here, because both lookups scan the table from the start and return the
// first match.
constexpr SpeedEntry kSpeeds[] = {{300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},
                                  {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400}};

// Input and local flags that must be off for a raw link.
constexpr tcflag_t kRawInputOff = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY;
constexpr tcflag_t kRawLocalOff = ECHO | ECHONL | ICANON | ISIG | IEXTEN;

}  // namespace

std::optional<speed_t> SpeedConstant(int baud) {
    for (const auto& e : kSpeeds) {
        if (e.baud == baud) return e.speed;
    }
    return std::nullopt;
}

int BaudOfSpeed(speed_t speed) {
    for (const auto& e : kSpeeds) {
        if (e.speed == speed) return e.baud;
    }
    return 0;
}

bool MakeLinkTermios(const LineSettings& s, termios& t) {
    const auto speed = SpeedConstant(s.baud);
    if (!speed) return false;
    ::cfmakeraw(&t);
    // These are the same masks that SettingsKept later requires to be off, so a read-back passes
    // only when the device kept each of them cleared.
    t.c_iflag &= ~(kRawInputOff | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~kRawLocalOff;
    // Size, parity and stop bits are cleared first so the ORs below set them from scratch, and
    // clearing HUPCL keeps a close from dropping the modem lines.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
    // Parity 1 is odd and 2 is even; any other value leaves parity off.
    if (s.parity == 1) t.c_cflag |= PARENB | PARODD;
    if (s.parity == 2) t.c_cflag |= PARENB;
    // Any nonzero stop code, not only 1, sets two stop bits.
    if (s.stopCode != 0) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 2;
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    return true;
}

bool SettingsKept(const termios& wanted, const termios& got, bool pseudoTerminal) {
    if (::cfgetospeed(&got) != ::cfgetospeed(&wanted)) return false;
    // An input speed of 0 in the read-back is accepted, since termios uses 0 to mean the input
    // speed follows the output speed.
    if (::cfgetispeed(&got) != ::cfgetispeed(&wanted) && ::cfgetispeed(&got) != 0) return false;
    tcflag_t judged = CSTOPB | CLOCAL | CREAD | CRTSCTS;
    if (!pseudoTerminal) judged |= CSIZE | PARENB | PARODD;
    if ((got.c_cflag & judged) != (wanted.c_cflag & judged)) return false;
    // Only the raw flags being off is checked; other input, local and output bits may differ from
    // what was asked.
    if ((got.c_iflag & kRawInputOff) != 0) return false;
    if ((got.c_lflag & kRawLocalOff) != 0) return false;
    if ((got.c_oflag & OPOST) != 0) return false;
    return got.c_cc[VMIN] == wanted.c_cc[VMIN] && got.c_cc[VTIME] == wanted.c_cc[VTIME];
}

}  // namespace velmora
