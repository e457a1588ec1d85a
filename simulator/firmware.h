#pragma once
// The main processor module's firmware as the sounder handles a download over
// SCSI: tag start, tag lines (chunks of at most 255 bytes that may split a text
// line), tag end. The downloaded firmware then runs from RAM: its version is
// what the next identification shows. Program PS makes it permanent; without
// it a power cycle brings back the programmed firmware.
//
// Version convention: a tag file names its firmware version in a comment line
//     ;VERSION 4.30
// (and, optionally, its part number in ";PART Q71-50501"). Keywords are
// matched without regard to letter case; the version is 1 to 4 characters of
// digits with at most one point; the part number at most 9 printable
// characters. Everything else in the file is the firmware's and is not read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora::sim {

struct DownloadSummary {
    std::uint32_t lines = 0;  // complete text lines received
    std::uint32_t bytes = 0;
    bool versionFound = false;
};

class FirmwareStore {
public:
    FirmwareStore(std::string_view version, std::string_view partNumber);

    std::string_view RunningVersion() const { return m_running.version; }
    std::string_view RunningPartNumber() const { return m_running.part; }
    std::string_view ProgrammedVersion() const { return m_programmed.version; }
    bool Downloading() const { return m_downloading; }
    const DownloadSummary& LastDownload() const { return m_summary; }

    void TagStart();
    // False when no download is in progress (the chunk is ignored).
    bool TagLine(std::span<const std::uint8_t> chunk);
    // Ends the download; the firmware it named runs from now on. False when
    // no download was in progress.
    bool TagEnd();
    void ProgramPs();
    // The sounder is switched off and on: the programmed firmware runs again.
    void PowerCycle();

    // A version text the identification can hold: 1..4 characters, digits and
    // at most one point.
    static bool ValidVersion(std::string_view text);

private:
    struct Image {
        std::string version;
        std::string part;
    };
    void EndLine();

    Image m_running;
    Image m_programmed;
    Image m_pending;
    bool m_downloading = false;
    DownloadSummary m_summary;
    std::array<char, 128> m_line{};
    std::size_t m_lineLength = 0;
};

}  // namespace velmora::sim
