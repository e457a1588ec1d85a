#pragma once
// A serial device driven through POSIX termios: the one owner of its file
// descriptor. Opened exclusively (TIOCEXCL and an flock, so a second program
// cannot share the sounder's line), run raw with one byte per read and a
// 200 ms read time-out; writes are whole and bounded in time. A device that
// goes away (a USB adapter pulled, the far end of a pseudo-terminal closed)
// is reported once as a lost link and the port closes itself.

#include "platform/serial/line_settings.h"
#include "platform/serial/serial_channel.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

class SerialPort final : public SerialChannel {
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens a device path (see com_port_names.h for COM names). On failure
    // `error` says why and the port stays closed.
    bool Open(const std::string& path, std::string& error);
    // Closes the descriptor once; closing a closed port does nothing. False
    // when the close call failed.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    bool IsPseudoTerminal() const { return m_pseudoTerminal; }

    // Applies the line settings and the raw mode; judged by reading them back
    // (see SettingsKept). False, with the old settings still recorded, when
    // the device did not take them or the rate is not one of the sounder's.
    bool Apply(const LineSettings& settings);
    // A speed change after a sentence that has to leave at the old speed
    // first: waits (bounded) until the output queue is empty and the bytes
    // written have had their wire time, then two character times more,
    // applies, and discards input only.
    bool ChangeSettingsAfterOutput(const LineSettings& settings);
    const LineSettings& Settings() const { return m_settings; }

    ReadResult ReadByte() override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    void PurgeInput() override;
    double CharacterMicros() const override { return CharacterMicroseconds(m_settings); }

    // Read time-out of one ReadByte; 200 ms unless a test shortens it.
    void SetReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }
    // True once the device went away; cleared by the next Open.
    bool LinkLost() const override { return m_linkLost; }
    std::uint64_t BytesRead() const { return m_bytesRead; }
    std::uint64_t BytesWritten() const { return m_bytesWritten; }

private:
    void Lose();
    bool DrainOutput(int boundMs);

    int m_fd = -1;
    std::string m_path;
    bool m_pseudoTerminal = false;
    bool m_linkLost = false;
    int m_readTimeoutMs = 200;
    LineSettings m_settings;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_bytesWritten = 0;
    // When the bytes written so far are off the wire at the line rate: a
    // pseudo-terminal or a USB adapter reports an empty output queue long
    // before that.
    std::int64_t m_wireFreeUs = 0;
};

}  // namespace velmora
