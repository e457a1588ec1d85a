// The blocks Bathyra reads from the sounder over SCSI, all from the input:
// identification, status, the incoming parameter blocks A and B, the ping
// record and both carrier records with the lengths the status announced.
// They go where the poll cycle sends them: the status decoded, the
// identification shown and version-checked, the ping decoded in the units of
// block A and drawn into the echogram (display mode and size from the input).

#include "bathyra/core/firmware_version.h"
#include "bathyra/core/identification_rows.h"
#include "bathyra/core/sounder.h"
#include "bathyra/echo/display_settings.h"
#include "bathyra/echo/echo_hand_over.h"
#include "bathyra/echo/echogram_surfaces.h"
#include "bathyra/echo/ping_dib.h"
#include "bathyra/echo/process_echo_data.h"
#include "bathyra/scsi/identification_block.h"
#include "bathyra/scsi/status_block.h"
#include "fuzz/fuzz_input.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using velmora::fuzz::FuzzInput;

template <std::size_t N>
void Take(FuzzInput& in, std::span<std::uint8_t, N> block) {
    const auto bytes = in.Bytes(N);
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    std::copy(bytes.begin(), bytes.end(), block.begin());
}

void Take(FuzzInput& in, std::size_t n, std::span<std::uint8_t> buffer) {
    const auto bytes = in.Bytes(n);
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
}

struct CarrierHandOver final : velmora::EchoHandOver {
    bool lf = false;
    bool hf = false;
    bool LfCarrierSupported() const override { return lf; }
    bool HfCarrierSupported() const override { return hf; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The echogram draws text: fonts need a QGuiApplication (offscreen, no display).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);  // lives for the process, as a program's does
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t mode = in.U8();
    const std::uint8_t shape = in.U8();

    velmora::CSounder sounder;
    sounder.AssignDataMemory();
    const velmora::SounderBlocks blocks = sounder.Blocks();
    Take(in, blocks.identification);
    Take(in, blocks.status);
    Take(in, blocks.incomingA);
    Take(in, blocks.incomingB);
    const velmora::SounderStatus status = velmora::DecodeStatusBlock(sounder.Status());
    sounder.SetAnnouncedPingLength(status.pingLength);
    sounder.SetAnnouncedLfCarrierLength(status.lfCarrierLength);
    sounder.SetAnnouncedHfCarrierLength(status.hfCarrierLength);
    Take(in, status.lfCarrierLength, sounder.LfCarrierBuffer());
    Take(in, status.hfCarrierLength, sounder.HfCarrierBuffer());
    Take(in, in.Remaining(), sounder.PingBuffer());

    std::size_t sum = 0;
    for (const auto& row : velmora::IdentificationRows(sounder)) sum += row.value.size();
    sum += velmora::IsSupportedFirmwareVersion(sounder.IdText(velmora::ident_field::kMpmVersion));

    velmora::DisplaySettings settings;
    settings.mode = mode % 10;
    settings.colour = (shape & 0x10) != 0;
    settings.heaveOverlay = settings.correctedOverlay = settings.uncorrectedOverlay = (shape & 0x20) != 0;
    settings.embeddedGridText = (shape & 0x40) != 0;
    CarrierHandOver handOver;
    handOver.lf = status.lfCarrierReady;
    handOver.hf = status.hfCarrierReady;
    velmora::EchogramSurfaces surfaces;
    velmora::CPingDIB dib(sounder, settings);
    velmora::CProcessEchoData process(sounder, settings, dib, surfaces, handOver);
    process.OnSize(40 + (shape & 0x0F) * 23, 30 + (shape >> 4) * 17);
    if (status.lfCarrierReady) process.ProcessNewLfCarrierData();
    if (status.hfCarrierReady) process.ProcessNewHfCarrierData();
    if (status.pingReady) {
        sounder.DecodePing();
        process.ProcessNewPing();
        process.ProcessNewPing();
    }
    (void)sum;
    return 0;
}
