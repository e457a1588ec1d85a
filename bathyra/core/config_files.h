#pragma once
// Saving and loading sounder configuration files: the load and save paths,
// the file choosers, reading a file into the outgoing blocks (then exchanging
// both blocks), writing one from the incoming blocks, and the check of the
// remote-control mode that re-reads the load file when it changed.
//
// These are the configuration operations of the program's file writer; they
// live in the control core because they work on the sounder model, the
// remote-control settings and the view's ping interval.

#include "bathyra/core/remote_control_settings.h"
#include "common/buffered_file.h"
#include "platform/host/host.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class CSounder;

// The PC ping interval a configuration file carries ("PingInterval").
class PingIntervalOwner {
public:
    virtual ~PingIntervalOwner() = default;
    virtual std::uint32_t PingInterval() const = 0;
    // Takes the new interval and restarts the ping timer with it.
    virtual void ApplyPingInterval(std::uint32_t ms) = 0;
};

class ConfigFiles {
public:
    static constexpr std::string_view kErrorOpening = "Error opening configuration file!";
    // A line is read into a buffer of this size: at most 255 characters count.
    static constexpr std::size_t kLineBufferSize = 256;

    // `faults` (tests only) makes chosen files fail.
    ConfigFiles(Host& host, CSounder& sounder, RemoteControlSettings& remote, PingIntervalOwner& pingInterval,
                const FileFaults* faults = nullptr);
    ConfigFiles(const ConfigFiles&) = delete;
    ConfigFiles& operator=(const ConfigFiles&) = delete;

    // File choosers ("*.cfg"); true when a file was chosen, which becomes the save or load path.
    bool ChooseSaveConfigFile();
    bool ChooseLoadConfigFile();
    // Reads the file at the load path into the outgoing blocks, the remote-control
    // settings and the ping interval, then posts the exchanges of blocks A and B.
    bool ReadConfigFile();
    // Writes the file at the save path. The file is written whole under a
    // temporary name and then put in place, so a failure leaves any earlier
    // file of that name as it was.
    bool WriteConfigFile();
    // One line into the file being written; a failure shows its file-error text.
    bool WriteConfigLine(std::string_view line);
    // Applies the line in the line buffer.
    void ParseConfigLine();
    // Re-reads the load file when its modification time differs from the one
    // remembered at the last successful read. False when the file's status
    // cannot be read (or the re-read failed).
    bool CheckConfigFile();

    const std::string& LoadPath() const { return m_LoadPath; }
    const std::string& SavePath() const { return m_SavePath; }
    void SetLoadPath(std::string path) { m_LoadPath = std::move(path); }
    void SetSavePath(std::string path) { m_SavePath = std::move(path); }
    // The modification time of the file last read; none before the first read.
    const std::optional<std::filesystem::file_time_type>& LoadedModificationTime() const { return m_ModificationTime; }
    // How many files were read (tests of the check count re-reads with it).
    std::uint64_t ReadCount() const { return m_ReadCount; }

private:
    bool ReadLines(BufferedFile& file);
    void AbandonWrite();

    Host& m_host;
    CSounder& m_sounder;
    RemoteControlSettings& m_remote;
    PingIntervalOwner& m_pingInterval;
    const FileFaults* m_faults;

    std::string m_LoadPath;
    std::string m_SavePath;
    BufferedFile m_ConfigFile;  // the file being written, under its temporary name
    std::array<char, kLineBufferSize> m_LineBuffer{};
    std::size_t m_LineLength = 0;
    std::optional<std::filesystem::file_time_type> m_ModificationTime;
    std::uint64_t m_ReadCount = 0;
};

}  // namespace velmora
