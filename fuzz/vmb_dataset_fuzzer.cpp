// A recorded line as a reader meets it: the log and up to two VMB files, all
// from the input, opened, scanned and read ping by ping, then checked by the
// verifier. Input: u16 log length, the log, u32 length of the first file, the
// first file, the second file (the rest). The files are named after the
// log's first two entries when those are usable file names.

#include "common/data_subs.h"
#include "common/message_reporter.h"
#include "common/vmb_dataset.h"
#include "common/vmb_format.h"
#include "common/vmb_verify.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using velmora::fuzz::FuzzFolder;
using velmora::fuzz::FuzzInput;

bool UsableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name != velmora::VmbLogFileName("001");
}

// The name of log entry `entry`, or `fallback` when the log has no usable one.
std::string EntryName(std::span<const std::uint8_t> log, std::size_t entry, const std::string& fallback) {
    const std::size_t at = entry * velmora::kVmbLogEntrySize;
    if (log.size() < at + velmora::kVmbLogEntrySize) return fallback;
    const auto name = velmora::DecodeVmbLogEntry(log.subspan(at).first<velmora::kVmbLogEntrySize>()).name;
    return UsableName(name) ? name : fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;  // the harness's one folder, for the process's life
    folder.Clear();

    FuzzInput in(data, size);
    const auto log = in.Bytes(in.U16());
    const auto first = in.Bytes(in.U32());
    const auto second = in.Rest();

    const std::string root = "001";
    folder.Write(velmora::VmbLogFileName(root), log);
    const std::string firstName = EntryName(log, 0, velmora::VmbFileName(root, '_', 14, 32));
    const std::string firstPath = folder.Write(firstName, first);
    const std::string secondName = EntryName(log, 1, velmora::VmbFileName(root, 'a', 14, 32));
    if (secondName != firstName) folder.Write(secondName, second);

    std::size_t messages = 0;
    velmora::CallbackMessageReporter reporter([&](std::string_view text) { messages += text.size(); });
    velmora::VmbDataSetReader reader(reporter);
    velmora::CDataSubs subs;
    subs.AssignDataMemory();
    if (reader.OpenDataSet(firstPath) && reader.ScanDataSet()) {
        // Every ping, decoded the way Replotra and vmbtool decode them.
        reader.ReadPingRange(0, reader.TotalPings(), [&](const velmora::VmbPing& ping) {
            if (ping.record.empty()) return;
            const auto buffer = subs.PingBuffer();
            const std::size_t n = std::min(ping.record.size(), buffer.size());
            std::memcpy(buffer.data(), ping.record.data(), n);
            subs.SetAnnouncedPingLength(static_cast<std::uint16_t>(n));
            subs.DecodePingRecord();
        });
        for (int f = 0; f < reader.FileCount(); ++f) {
            reader.ReadFilePings(f, 3, 1, [](const velmora::VmbPing&) {});
        }
    }
    const velmora::VmbVerifyReport report = velmora::VerifyVmbDataSet(firstPath);
    for (const auto& problem : report.problems) messages += velmora::FormatVmbProblem(problem).size();
    (void)messages;
    return 0;
}
