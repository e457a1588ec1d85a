#pragma once
// CDataSetReader: Replotra's reading of a recorded line. It opens the data set
// through the common VMB data-set reader (the line's log, every file checked
// and indexed, the Huffman expander) and puts the pings it reads into a plane
// set and a CPingStore: column c of the planes and of the store is one ping.
//
// A ping whose stored record cannot be sound is placed as a blank column (its
// items kept as far as they could be read) and reported once per opening with
// the reason, so the rest of the line still replays.

#include "common/message_reporter.h"
#include "common/vmb_dataset.h"
#include "platform/host/host.h"
#include "replotra/core/ping_images.h"
#include "replotra/core/ping_store.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Shown when a data set holds no ping at all.
inline constexpr std::string_view kNoPingsMessage = "The data set holds no pings; there is nothing to show.";
// "Ping %d (file %s, entry %d) is damaged: %s. It is shown blank."
std::string DamagedPingMessage(int ping, std::string_view file, int entry, VmbPingStatus status);

class CDataSetReader {
public:
    CDataSetReader(Host& host, CPingStore& store, CPingImages& images);

    // Lets the user pick a file ("*.vmb", an existing file); none on Cancel.
    std::optional<std::string> ChooseDataSetFile();
    // Opens the data set of the file at `path`.
    bool OpenDataSet(const std::string& path);
    // Checks every file and counts the pings; a data set without pings is refused.
    bool ScanDataSet();
    // Reads `count` pings from data-set ping `firstPing` on into the display
    // planes and the store, from buffer column `firstColumn` on.
    bool ReadPingRange(int firstColumn, int count, int firstPing);
    // Reads up to `count` pings of one file from its ping `firstEntry` on into
    // `planes` and `store` from column `firstColumn` on (the print and recorder
    // jobs pass their own set and store).
    bool ReadFilePings(int fileIndex, int count, int firstEntry, int firstColumn, PlaneSet& planes, CPingStore& store);
    bool ReportFileException(const FileError& error) { return m_reader.ReportFileException(error); }

    void Close();
    bool IsOpen() const { return m_reader.IsOpen() && m_reader.IsScanned(); }
    const VmbDataSetReader& Reader() const { return m_reader; }
    VmbDataSetReader& Reader() { return m_reader; }
    int TotalPings() const { return m_reader.TotalPings(); }
    int FirstPingOfSelectedFile() const { return m_reader.FirstPingOfSelectedFile(); }

private:
    class HostReporter final : public MessageReporter {
    public:
        explicit HostReporter(Host& host) : m_host(host) {}
        void ReportMessage(std::string_view text) override { m_host.ShowMessage(text, MessageIcon::Warning); }

    private:
        Host& m_host;
    };

    void Place(const VmbPing& ping, int column, PlaneSet& planes, CPingStore& store);
    void ReportDamage(const VmbPing& ping);

    Host& m_host;
    CPingStore& m_store;
    CPingImages& m_images;
    HostReporter m_reporter;
    VmbDataSetReader m_reader;
    // Damaged pings already reported since the data set was opened.
    std::vector<int> m_reportedDamage;
};

}  // namespace velmora
