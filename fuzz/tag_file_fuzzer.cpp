// Tag files on their way into the sounder: the input is the file, read in
// the download's chunks (every byte must come out once, in order), taken by
// the simulated sounder's firmware store as a SCSI download does, and fed to
// the boot monitor of both processor modules over COM3 as a serial download
// does.

#include "common/tag_file.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/sounder_reset.h"
#include "simulator/com3_interpreter.h"
#include "simulator/firmware.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_config.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

void Feed(velmora::sim::Com3Interpreter& com3, std::string_view bytes, std::string& out) {
    for (const char c : bytes) com3.Feed(static_cast<std::uint8_t>(c), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::FuzzFolder folder;  // the harness's one folder, for the process's life
    const std::string path = folder.Write("firmware.tag", std::span<const std::uint8_t>(data, size));

    velmora::TagFileReader reader;
    if (reader.Open(path)) std::abort();
    velmora::sim::FirmwareStore store("4.20", "Q71-50501");
    store.TagStart();
    std::string file;
    for (auto chunk = reader.NextChunk(); !chunk.empty(); chunk = reader.NextChunk()) {
        if (chunk.size() > velmora::kTagChunkMax) std::abort();
        store.TagLine(chunk);
        file.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    }
    store.TagEnd();
    if (reader.Error() || file.size() != size || std::memcmp(file.data(), data, size) != 0) {
        std::fprintf(stderr, "the chunks do not give back the file (%zu of %zu bytes)\n", file.size(), size);
        std::abort();
    }
    (void)store.RunningVersion();

    static velmora::sim::ManualSimClock clock;  // one sounder for the process (see sounder_reset.h)
    static velmora::sim::SimulatedSounder sounder(velmora::sim::SounderConfig{}, clock);
    velmora::fuzz::ResetSounder(sounder);
    std::string out;
    for (const auto module : {velmora::sim::ProcessorModule::Main, velmora::sim::ProcessorModule::Printer}) {
        velmora::sim::Com3Interpreter com3(sounder, module);
        Feed(com3, "/GR\r\n\x1b/DT\r\n", out);
        Feed(com3, file, out);
        Feed(com3, "\r\n/GT\r\n\x1b/ver\r\n", out);
        out.clear();
    }
    return 0;
}
