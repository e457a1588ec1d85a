#include "bathyra/core/config_files.h"

#include "bathyra/core/config_reader.h"
#include "bathyra/core/config_writer.h"
#include "bathyra/core/view_messages.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace velmora {

namespace {

constexpr std::size_t kReadChunk = 4096;

FileDialogSpec ConfigDialog(std::string caption, bool load) {
    FileDialogSpec spec;
    spec.caption = std::move(caption);
    spec.defaultExtension = "cfg";
    spec.initialName = "*.cfg";
    spec.filter = "*.cfg";
    spec.mustExist = load;
    spec.overwritePrompt = !load;
    return spec;
}

std::optional<std::filesystem::file_time_type> ModificationTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

}  // namespace

ConfigFiles::ConfigFiles(Host& host, CSounder& sounder, RemoteControlSettings& remote,
                         PingIntervalOwner& pingInterval, const FileFaults* faults)
    : m_host(host), m_sounder(sounder), m_remote(remote), m_pingInterval(pingInterval), m_faults(faults) {}

bool ConfigFiles::ChooseSaveConfigFile() {
    const std::optional<std::string> path = m_host.ChooseSaveFile(ConfigDialog("Save Config", false));
    if (!path || path->empty()) return false;
    m_SavePath = *path;
    return true;
}

bool ConfigFiles::ChooseLoadConfigFile() {
    const std::optional<std::string> path = m_host.ChooseOpenFile(ConfigDialog("Load Config", true));
    if (!path || path->empty()) return false;
    m_LoadPath = *path;
    return true;
}

bool ConfigFiles::ReadConfigFile() {
    BufferedFile file;
    FileOptions options;
    options.faults = m_faults;
    // Only a plain file is read: a folder cannot be, and a pipe or device
    // could block the program for good.
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_LoadPath, error) || file.Open(m_LoadPath, FileMode::ReadOnly, options)) {
        m_host.ShowMessage(kErrorOpening, MessageIcon::Error);
        return false;
    }
    // Taken before reading: a rewrite that ends while we read changes it again
    // and is picked up by the next check.
    const std::optional<std::filesystem::file_time_type> time = ModificationTime(m_LoadPath);
    const bool read = ReadLines(file);
    file.Close();
    ++m_ReadCount;
    if (read) m_ModificationTime = time;
    // What was applied goes to the sounder even after a read error, rather
    // than waiting in the outgoing blocks for some later exchange.
    m_host.PostMessage({view_message::kExchangeA, 0, 0});
    m_host.PostMessage({view_message::kExchangeB, 0, 0});
    return read;
}

bool ConfigFiles::ReadLines(BufferedFile& file) {
    std::array<char, kReadChunk> chunk{};
    m_LineLength = 0;
    bool lineEnded = false;  // the rest of this line is not read: too long, or after a 0 byte
    for (;;) {
        std::size_t got = 0;
        if (const FileError error = file.Read(chunk.data(), chunk.size(), &got)) {
            const std::string_view text = error.text();
            if (!text.empty()) m_host.ShowMessage(text, MessageIcon::Error);
            return false;
        }
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n') {
                ParseConfigLine();
                m_LineLength = 0;
                lineEnded = false;
            } else if (lineEnded) {
                continue;
            } else if (c == '\0' || m_LineLength == kLineBufferSize - 1) {
                lineEnded = true;
            } else {
                m_LineBuffer[m_LineLength++] = c;
            }
        }
    }
    if (m_LineLength > 0) ParseConfigLine();
    m_LineLength = 0;
    return true;
}

void ConfigFiles::ParseConfigLine() {
    ConfigDestination destination{m_sounder, m_remote, std::nullopt};
    ApplyConfigLine(std::string_view(m_LineBuffer.data(), m_LineLength), destination);
    if (destination.pingInterval) m_pingInterval.ApplyPingInterval(*destination.pingInterval);
}

bool ConfigFiles::WriteConfigFile() {
    FileOptions options;
    options.faults = m_faults;
    if (m_SavePath.empty()) {
        m_host.ShowMessage(kErrorOpening, MessageIcon::Error);
        return false;
    }
    // The file is written beside the old one and renamed over it when whole,
    // so a watched file is never read half-written. A folder that takes no
    // new file (read-only, with the file itself writable) is written in place.
    const std::string temporary = m_SavePath + ".tmp";
    bool inPlace = false;
    if (m_ConfigFile.Open(temporary, FileMode::CreateReadWrite, options)) {
        if (m_ConfigFile.Open(m_SavePath, FileMode::CreateReadWrite, options)) {
            m_host.ShowMessage(kErrorOpening, MessageIcon::Error);
            return false;
        }
        inPlace = true;
    }
    for (const std::string& line : ConfigFileLines(m_sounder, m_remote, m_pingInterval.PingInterval())) {
        if (!WriteConfigLine(line)) return false;
    }
    FileError error = m_ConfigFile.Sync();
    const FileError closed = m_ConfigFile.Close();
    if (error.ok()) error = closed;
    if (error.ok() && !inPlace && std::rename(temporary.c_str(), m_SavePath.c_str()) != 0) {
        error = FileError::FromErrno(errno);
    }
    if (error) {
        const std::string_view text = error.text();
        if (!text.empty()) m_host.ShowMessage(text, MessageIcon::Error);
        RemoveFile(inPlace ? m_SavePath : temporary);
        return false;
    }
    return true;
}

bool ConfigFiles::WriteConfigLine(std::string_view line) {
    if (const FileError error = m_ConfigFile.Write(line.data(), line.size())) {
        const std::string_view text = error.text();
        if (!text.empty()) m_host.ShowMessage(text, MessageIcon::Error);
        AbandonWrite();
        return false;
    }
    return true;
}

void ConfigFiles::AbandonWrite() {
    const std::string path = m_ConfigFile.Path();
    m_ConfigFile.Close();
    if (!path.empty()) RemoveFile(path);
}

bool ConfigFiles::CheckConfigFile() {
    const std::optional<std::filesystem::file_time_type> time = ModificationTime(m_LoadPath);
    if (!time) return false;
    if (m_ModificationTime && *time == *m_ModificationTime) return true;
    return ReadConfigFile();
}

}  // namespace velmora
