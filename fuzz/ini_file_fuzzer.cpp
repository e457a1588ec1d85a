// INI text as the programs' settings files and setup files hold it: parsed,
// every section and key looked up, written out again. Writing what was read
// and reading it back must give the same sections, keys and values.

#include "common/ini_file.h"
#include "common/profile.h"
#include "fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmora::fuzz::AsText({data, size});
    velmora::IniFile ini;
    ini.Parse(text);
    std::size_t sum = 0;
    for (const auto& section : ini.SectionNames()) {
        for (const auto& key : ini.KeyNames(section)) {
            sum += ini.GetString(section, key, "", 80).size();
            sum += static_cast<unsigned>(ini.GetInt(section, key, 7));
            sum += static_cast<unsigned>(velmora::ParseRectText(ini.GetString(section, key, "")).right);
        }
    }
    ini.WriteString("Fuzz", "Key", "value");
    ini.WriteInt("Fuzz", "Number", -12);

    // What was read must read back the same once written: the same sections,
    // keys and values (comment lines may lose a stray CR at their end).
    velmora::IniFile again;
    again.Parse(ini.Serialize());
    const auto sections = ini.SectionNames();
    bool same = sections == again.SectionNames();
    for (std::size_t i = 0; same && i < sections.size(); ++i) {
        const auto keys = ini.KeyNames(sections[i]);
        same = keys == again.KeyNames(sections[i]);
        for (std::size_t k = 0; same && k < keys.size(); ++k) {
            same = ini.Find(sections[i], keys[k]) == again.Find(sections[i], keys[k]);
        }
    }
    if (!same) {
        const std::string once = ini.Serialize();
        std::fprintf(stderr, "INI text reads differently once written:\n%s\n", once.c_str());
        std::abort();
    }
    (void)sum;
    return 0;
}
