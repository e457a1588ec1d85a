// Sounder configuration files as Load Config reads them: the input is the
// file, read from disk into the outgoing parameter blocks, the remote-control
// settings and the ping interval; then a configuration file is written from
// what was loaded, as Save Config does.

#include "bathyra/core/config_files.h"
#include "bathyra/core/remote_control_settings.h"
#include "bathyra/core/sounder.h"
#include "fuzz/fuzz_files.h"
#include "platform/host/scripted_host.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class Interval final : public velmora::PingIntervalOwner {
public:
    std::uint32_t PingInterval() const override { return m_ms; }
    void ApplyPingInterval(std::uint32_t ms) override { m_ms = ms; }

private:
    std::uint32_t m_ms = 100;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::FuzzFolder folder;  // the harness's one folder, for the process's life
    const std::string path = folder.Write("sounder.cfg", std::span<const std::uint8_t>(data, size));

    velmora::ScriptedHost host;
    velmora::CSounder sounder;
    velmora::RemoteControlSettings remote;
    Interval interval;
    velmora::ConfigFiles files(host, sounder, remote, interval);
    files.SetLoadPath(path);
    files.ReadConfigFile();
    // Save Config writes the incoming blocks: let them hold what was loaded.
    const velmora::SounderBlocks blocks = sounder.Blocks();
    std::copy(blocks.outgoingA.begin(), blocks.outgoingA.end(), blocks.incomingA.begin());
    std::copy(blocks.outgoingB.begin(), blocks.outgoingB.end(), blocks.incomingB.begin());
    files.SetSavePath(folder.Path() + "saved.cfg");
    files.WriteConfigFile();
    return 0;
}
