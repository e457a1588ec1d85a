// Records SEG-Y lines for the outside reader check (check_segy_with_segyio.py):
// each scenario goes into OUTDIR/<scenario>/ with a manifest of what was
// given to the writers and which file each trace is expected in. The check
// recomputes every header value from the manifest and reads the files with
// segyio.
//
// Manifest lines:
//   file <name> line <n> reel <r> units <u> rate <hz> samples <s> traces <t>
//   trace <name> <index> seed <k> record <n> delay <samples> rate <hz> time <year> <day> <h> <m> <s>

#include "recording_rig.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace velmora::test {
namespace {

struct ExpectedFile {
    int line = 1;
    int reel = 1;
    int units = 0;
    float rate = 0;
    std::size_t samples = 0;
    int traces = 0;
};

class Scenario {
public:
    Scenario(const std::string& outDir, const std::string& name, int lineNumber)
        : m_dir(outDir + "/" + name), m_rig(lineNumber), m_line(lineNumber) {
        std::filesystem::create_directories(m_dir);
        m_rig.Settings().folder = m_dir + "/";
        m_rig.writers.LfSegYSubs().SetSerialNumber("A7401B");
        m_rig.writers.HfSegYSubs().SetSerialNumber("A7401B");
    }

    RecordingRig& Rig() { return m_rig; }
    bool Start() { return m_rig.Start({.segY = true}); }

    // Gives one block; `expectedFile` is the file its trace should be in (empty: none).
    void Block(bool lf, std::size_t samples, float rate, std::int32_t delay, int units, const std::string& expectedFile,
               int reel) {
        const int seed = m_seed++;
        const auto record = static_cast<std::uint16_t>(100 + seed);
        m_second = (m_second + 1) % 60;
        m_rig.host.SetNow(At(14, 32, m_second));
        m_rig.Carrier(lf, seed, samples, rate, delay, units, record);
        if (expectedFile.empty()) return;
        ExpectedFile& file = m_files[expectedFile];
        file = ExpectedFile{m_line, reel, units, rate, samples, file.traces + 1};
        char text[256];
        std::snprintf(text, sizeof text, "trace %s %d seed %d record %u delay %d rate %.9g time 2001 32 14 32 %d\n",
                      expectedFile.c_str(), file.traces - 1, seed, unsigned{record}, delay, double{rate}, m_second);
        m_traces += text;
    }

    void Finish() {
        m_rig.writers.EndLine();
        std::FILE* manifest = std::fopen((m_dir + "/manifest.txt").c_str(), "w");
        for (const auto& [name, f] : m_files) {
            std::fprintf(manifest, "file %s line %d reel %d units %d rate %.9g samples %zu traces %d\n", name.c_str(),
                         f.line, f.reel, f.units, double{f.rate}, f.samples, f.traces);
        }
        std::fputs(m_traces.c_str(), manifest);
        std::fclose(manifest);
        for (const auto& text : m_rig.Messages()) std::fprintf(stderr, "message: %s\n", text.c_str());
    }

private:
    std::string m_dir;
    RecordingRig m_rig;
    int m_line;
    int m_seed = 0;
    int m_second = 0;
    std::map<std::string, ExpectedFile> m_files;
    std::string m_traces;
};

void WriteAll(const std::string& out) {
    {
        Scenario s(out, "both_channels", 7);
        s.Start();
        for (int i = 0; i < 5; ++i) {
            s.Block(true, 1500, 1000.0f, 250, 0, "L007_001.sgy", 1);
            s.Block(false, 2000, 400000.0f, 4000, 0, "H007_001.sgy", 1);
        }
        s.Finish();
    }
    {
        Scenario s(out, "rate_change", 1);
        s.Start();
        for (int i = 0; i < 3; ++i) s.Block(true, 300, 1000.0f, 10, 0, "L001_001.sgy", 1);
        for (int i = 0; i < 2; ++i) s.Block(true, 300, 2000.0f, 10, 0, "L001_002.sgy", 2);
        s.Finish();
    }
    {
        Scenario s(out, "fathoms_stretch", 1);
        s.Start();
        for (int i = 0; i < 2; ++i) s.Block(true, 200, 8000.0f, 0, 0, "L001_001.sgy", 1);
        for (int i = 0; i < 2; ++i) s.Block(true, 200, 8000.0f, 0, 2, "", 0);
        for (int i = 0; i < 2; ++i) s.Block(true, 200, 8000.0f, 0, 1, "L001_002.sgy", 2);
        s.Finish();
    }
    {
        Scenario s(out, "disk_full", 1);
        s.Rig().faults.Add({"L001_001.sgy", FileErrorCause::None, 3600 + 2 * (240 + 2 * 400) + 100});
        s.Start();
        for (int i = 0; i < 2; ++i) s.Block(true, 400, 1000.0f, 0, 0, "L001_001.sgy", 1);
        for (int i = 0; i < 3; ++i) s.Block(true, 400, 1000.0f, 0, 0, "", 0);
        s.Finish();
    }
}

}  // namespace
}  // namespace velmora::test

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: segy_scenarios OUTDIR\n");
        return 2;
    }
    std::filesystem::remove_all(argv[1]);
    velmora::test::WriteAll(argv[1]);
    return 0;
}
