#pragma once
// A folder of this fuzzer process for the harnesses that hand their input to
// a reader as files: made once under $TMPDIR, emptied and removed at exit.

#include <cstdint>
#include <span>
#include <string>

namespace velmora::fuzz {

class FuzzFolder {
public:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // The folder's path, ending in "/".
    const std::string& Path() const { return m_path; }
    // Writes `bytes` as the file `name` in the folder (replacing it); the full path.
    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    // Removes every file in the folder.
    void Clear() const;

private:
    std::string m_path;
};

}  // namespace velmora::fuzz
