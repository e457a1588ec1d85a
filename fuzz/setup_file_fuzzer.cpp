// Sernak setup files as Load reads them: the INI text into the desired setup
// (for a sounder whose flags and channels come from the first input byte and
// word), then every set sentence made from it, as Load sends them. A sentence
// must stay one line whatever the file held.

#include "common/ini_file.h"
#include "fuzz/fuzz_input.h"
#include "sernak/core/setup_file_keys.h"
#include "serial/sentence_catalogue.h"
#include "serial/sounder_setup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::FuzzInput in(data, size);
    const std::uint8_t fitted = in.U8();
    velmora::SetupFileSounder sounder;
    sounder.flagsLow = in.U16();
    sounder.hfFitted = (fitted & 1) != 0;
    sounder.lfFitted = (fitted & 2) != 0;

    velmora::IniFile ini;
    ini.Parse(velmora::fuzz::AsText(in.Rest()));
    if (!velmora::LooksLikeSetupFile(ini)) return 0;
    velmora::SounderSetup desired{};
    velmora::ReadSetupKeys(ini, sounder, desired);

    for (const auto& spec : velmora::SetupSentences()) {
        const std::string sentence = velmora::FormatSetSentence(spec, desired);
        const std::size_t end = sentence.find_first_of("\r\n");
        if (end != std::string::npos && end + 2 != sentence.size()) {
            std::fprintf(stderr, "set sentence %d is not one line: %s\n", spec.number, sentence.c_str());
            std::abort();
        }
    }
    velmora::IniFile written;
    velmora::WriteSetupKeys(desired, sounder, written);
    (void)written.Serialize();
    return 0;
}
