/*
 * Creates a uniquely named folder under the temporary directory, writes byte runs into it as named
 * files, empties it on request and deletes it with its contents on destruction. A failed create or
 * write aborts the process.
 */
#include "fuzz/fuzz_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace velmora::fuzz {

FuzzFolder::FuzzFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and mkdtemp overwrites the six X's in place, so
    // `pattern` holds the real folder name afterwards.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_path = pattern + "/";
}

FuzzFolder::~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string FuzzFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const std::string path = m_path + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close so that a failure while flushing also aborts.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

void FuzzFolder::Clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ec)) {
        std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace velmora::fuzz
