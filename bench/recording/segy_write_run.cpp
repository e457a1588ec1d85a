// Writes N traces of S samples through the SEG-Y writer (one LF line) and
// prints the seconds the writing took (wall and process CPU), for
// segy_vs_segyio.py. The samples are those the script gives segyio:
// sample k of trace t is ((k * 37 + t * 101) % 65536) - 32768.
//
//   segy_write_run FOLDER TRACES SAMPLES

#include "bathyra/recording/line_file_writers.h"
#include "common/record_builder.h"
#include "platform/host/scripted_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace velmora;
    if (argc != 4) {
        std::fprintf(stderr, "usage: segy_write_run FOLDER TRACES SAMPLES\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int traces = std::atoi(argv[2]);
    const std::size_t samples = static_cast<std::size_t>(std::atoi(argv[3]));

    // The blocks as the sounder delivers them, made before the timing.
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::int16_t> values(samples);
    for (int t = 0; t < traces; ++t) {
        for (std::size_t k = 0; k < samples; ++k) {
            values[k] = static_cast<std::int16_t>((static_cast<long>(k) * 37 + t * 101) % 65536 - 32768);
        }
        CarrierRecordFields fields;
        fields.recordNumber = static_cast<std::uint16_t>(t);
        fields.dataRate = 4000.0f;
        fields.samples = values;
        blocks.push_back(MakeCarrierRecord(fields));
    }

    ScriptedHost host;
    CDataSubs data;
    LineFileWriters writers(host, data);
    writers.FileSubs().Settings().folder = folder + "/";
    writers.FileSubs().Settings().segY = true;
    SetLineNumber(writers.FileSubs().Settings(), 1);
    if (!writers.StartLine([] { return true; }, {true, false})) return 1;

    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    for (int t = 0; t < traces; ++t) {
        writers.RecordLfCarrier(CarrierRecordView(blocks[static_cast<std::size_t>(t)]),
                                static_cast<std::uint16_t>(t), 0);
    }
    writers.EndLine();
    const std::clock_t cpu1 = std::clock();
    const auto wall1 = std::chrono::steady_clock::now();
    std::printf("%.6f %.6f\n", std::chrono::duration<double>(wall1 - wall0).count(),
                static_cast<double>(cpu1 - cpu0) / CLOCKS_PER_SEC);
    return host.Messages().empty() ? 0 : 1;
}
