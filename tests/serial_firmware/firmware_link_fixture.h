#pragma once
// A simulated sounder's COM3 on a pty with the PC's port open at its settings,
// the firmware exchanges on the PC's transport, and tag files written to a
// temporary directory.

#include "serial/firmware_exchanges.h"
#include "tests/serial/sim_link_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {

class FirmwareLink {
public:
    explicit FirmwareLink(sim::ProcessorModule module = sim::ProcessorModule::Main,
                          sim::SounderModel model = sim::SounderModel::HfAndLf)
        : m_link(Config(model), module),
          m_exchanges(m_link.Pc().Transport(), m_link.Port(), m_link.Status()) {
        const LineSettings settings =
            module == sim::ProcessorModule::Printer ? LineSettings{38400, 8, 0, 0} : LineSettings{9600, 8, 0, 0};
        EXPECT_TRUE(m_link.Port().Apply(settings));
        m_link.Pc().Transport().SetSilenceBoundMs(1000);
        m_exchanges.SetPromptBoundMs(1500);
        m_exchanges.SetPauseScale(0.02);
        m_dir = std::filesystem::temp_directory_path() /
                ("velmora_fw_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
    }
    ~FirmwareLink() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    static sim::SounderConfig Config(sim::SounderModel model) {
        sim::SounderConfig config = DefaultSerialSounder();
        config.traits.model = model;
        return config;
    }

    std::string WriteTag(const std::string& name, const std::string& bytes) {
        const auto path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path.string();
    }
    std::string Missing() const { return (m_dir / "missing.tag").string(); }

    // A download whose identification is the sentence-00 query (main module)
    // or a plain success (printer), recording every progress call.
    DownloadResult Download(ProcessorModule module, const std::string& path) {
        DownloadControl control;
        control.cancel = &m_cancel;
        control.progress = [this](std::uint64_t sent, std::uint64_t length) {
            m_sent.push_back(sent);
            m_texts.push_back(DownloadProgressText(sent, length));
            if (m_cancelAfter > 0 && m_sent.size() == m_cancelAfter) m_cancel = true;
        };
        control.identify = [this, module] { return module == ProcessorModule::Printer || m_link.Pc().GetPvmr00(); };
        return m_exchanges.DownloadTagFile(module, path, control);
    }

    SimLink& Link() { return m_link; }
    FirmwareExchanges& Exchanges() { return m_exchanges; }
    StatusLines& Status() { return m_link.Status(); }
    std::vector<std::uint64_t> m_sent;
    std::vector<std::string> m_texts;
    std::size_t m_cancelAfter = 0;
    std::atomic<bool> m_cancel{false};

private:
    SimLink m_link;
    FirmwareExchanges m_exchanges;
    std::filesystem::path m_dir;
};

// A tag file for the main module naming its version, `lines` lines of
// `width` characters each (CR LF included).
inline std::string MainTag(const std::string& version, int lines = 4, int width = 40) {
    std::string text = ";VERSION " + version + "\r\n";
    for (int i = 0; i < lines; ++i) text += std::string(static_cast<std::size_t>(width - 2), 'A' + static_cast<char>(i % 26)) + "\r\n";
    return text;
}

}  // namespace velmora::test
