/*
 * Implements CDataSetReader over a VmbDataSetReader. OpenDataSet and ScanDataSet must succeed
 * before any read. ReadPingRange then fills the display planes and the shared store, while
 * ReadFilePings fills planes and a store the caller passes in. Both go through Place, which writes
 * one ping into one column. Place reports a damaged ping once per opening, tracked by data-set
 * number in m_reportedDamage. Opening and Close both clear that list.
 */
#include "replotra/core/data_set_reader.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

// The file name is cut to 64 characters and snprintf bounds the whole text to the buffer, so a
// long name only shortens the message.
std::string DamagedPingMessage(int ping, std::string_view file, int entry, VmbPingStatus status) {
    char text[256];
    std::snprintf(text, sizeof text, "Ping %d (file %.*s, entry %d) is damaged: %s. It is shown blank.", ping,
                  static_cast<int>(std::min<std::size_t>(file.size(), 64)), file.data(), entry,
                  VmbPingStatusText(status));
    return text;
}

CDataSetReader::CDataSetReader(Host& host, CPingStore& store, CPingImages& images)
    : m_host(host), m_store(store), m_images(images), m_reporter(host), m_reader(m_reporter) {}

std::optional<std::string> CDataSetReader::ChooseDataSetFile() {
    FileDialogSpec spec;
    spec.caption = "Open";
    spec.initialName = "*.vmb";
    spec.mustExist = true;
    return m_host.ChooseOpenFile(spec);
}

bool CDataSetReader::OpenDataSet(const std::string& path) {
    m_reportedDamage.clear();
    return m_reader.OpenDataSet(path);
}

bool CDataSetReader::ScanDataSet() {
    if (!m_reader.ScanDataSet()) {
        return false;
    }
    // A scan that succeeds but finds no pings is refused with a warning, so later reads can count
    // on at least one ping.
    if (m_reader.TotalPings() <= 0) {
        m_host.ShowMessage(kNoPingsMessage, MessageIcon::Warning);
        return false;
    }
    return true;
}

void CDataSetReader::Close() { m_reportedDamage.clear(); }

void CDataSetReader::ReportDamage(const VmbPing& ping) {
    if (std::find(m_reportedDamage.begin(), m_reportedDamage.end(), ping.dataSetNumber) != m_reportedDamage.end()) {
        return;
    }
    m_reportedDamage.push_back(ping.dataSetNumber);
    const auto files = m_reader.Files();
    // A file index outside the list gives an empty name rather than a read past its end.
    const std::string_view name =
        ping.fileIndex >= 0 && ping.fileIndex < static_cast<int>(files.size()) ? std::string_view(files[static_cast<std::size_t>(ping.fileIndex)].name) : std::string_view();
    m_host.ShowMessage(DamagedPingMessage(ping.dataSetNumber, name, ping.entry, ping.status), MessageIcon::Warning);
}

void CDataSetReader::Place(const VmbPing& ping, int column, PlaneSet& planes, CPingStore& store) {
    // The store keeps the record, selector and status even for a damaged ping; only its plane
    // column is blanked.
    store.SetColumn(column, ping.record, ping.selector, ping.status);
    if (!ping.ok()) {
        planes.ClearColumn(column);
        ReportDamage(ping);
        return;
    }
    const PingRecordView record(ping.record);
    std::optional<ChannelBlockView> hf;
    std::optional<ChannelBlockView> lf;
    // Selector 1 holds only an HF block and 2 only an LF block; any other value holds both, HF
    // first. A missing channel goes to FillColumn as null.
    if (ping.selector == 1) {
        hf = record.Block(0);
    } else if (ping.selector == 2) {
        lf = record.Block(0);
    } else {
        hf = record.Block(0);
        lf = record.Block(1);
    }
    planes.FillColumn(column, hf ? hf->Envelope().data() : nullptr, lf ? lf->Envelope().data() : nullptr);
}

bool CDataSetReader::ReadPingRange(int firstColumn, int count, int firstPing) {
    PlaneSet& planes = m_images.Display();
    // Example: planes and store 1024 wide, firstColumn 1000 and count 50 gives count 24, so the
    // read stops at the last column.
    const int columns = std::min(planes.width, m_store.Columns());
    count = std::min(count, columns - firstColumn);
    if (count <= 0 || firstColumn < 0) {
        return true;
    }
    int placed = 0;
    const bool ok = m_reader.ReadPingRange(firstPing, count, [&](const VmbPing& ping) {
        // The column follows from the ping number: ping firstPing+5 lands in column firstColumn+5.
        // Pings outside the requested columns are dropped.
        const int column = firstColumn + (ping.dataSetNumber - firstPing);
        if (column >= firstColumn && column < firstColumn + count) {
            Place(ping, column, planes, m_store);
            ++placed;
        }
    });
    // Columns of pings that could not be read are cleared; columns past the
    // last ping of the data set are left as they are (the window never shows them).
    const int inRange = std::max(0, std::min(count, m_reader.TotalPings() - firstPing));
    // Example: firstColumn 0, count 10, and 8 pings left from firstPing gives inRange 8. If 7 were
    // placed, only column 7 is cleared, and columns 8 and 9 keep their old content.
    for (int c = firstColumn + placed; c < firstColumn + inRange; ++c) {
        planes.ClearColumn(c);
        m_store.ClearColumn(c);
    }
    return ok;
}

bool CDataSetReader::ReadFilePings(int fileIndex, int count, int firstEntry, int firstColumn, PlaneSet& planes,
                                   CPingStore& store) {
    const int columns = std::min(planes.width, store.Columns());
    count = std::min(count, columns - firstColumn);
    if (count <= 0 || firstColumn < 0) {
        return true;
    }
    int placed = 0;
    // A negative firstEntry starts at the file's first ping. Columns are filled in arrival order,
    // not by ping number.
    const bool ok = m_reader.ReadFilePings(fileIndex, count, std::max(firstEntry, 0), [&](const VmbPing& ping) {
        if (placed < count) {
            Place(ping, firstColumn + placed, planes, store);
            ++placed;
        }
    });
    // Every column up to count that got no ping is cleared, even past the file's last ping.
    for (int c = firstColumn + placed; c < firstColumn + count; ++c) {
        planes.ClearColumn(c);
        store.ClearColumn(c);
    }
    return ok;
}

}  // namespace velmora
