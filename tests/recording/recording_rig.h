#pragma once
// A line recorded into a temporary folder with the real writers, the real
// decoded ping (CDataSubs) and the scripted host, whose clock the test sets.
// Pings and carrier blocks come from the record builder. Recorded VMB data
// sets are read back through the data-set reader and checked with
// `vmbtool verify`.

#include "bathyra/recording/line_file_writers.h"
#include "common/message_reporter.h"
#include "common/record_builder.h"
#include "common/vmb_dataset.h"
#include "platform/host/scripted_host.h"
#include "support/temp_dir.h"
#include "tools/vmbtool/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::test {

inline LocalDateTime At(int hour, int minute, int second = 0) {
    LocalDateTime t;
    t.year = 2001;
    t.month = 2;
    t.day = 1;
    t.dayOfYear = 32;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// A ping with a distinct record number, depths, heave and envelope.
inline PingRecordFields RigPing(std::uint16_t recordNumber, ChannelLayout layout = ChannelLayout::Both) {
    PingRecordFields f;
    f.header.recordNumber = recordNumber;
    f.header.hour = 14;
    f.header.minute = 32;
    f.header.second = static_cast<std::uint8_t>(recordNumber % 60);
    f.header.milliseconds = static_cast<std::uint16_t>(recordNumber * 7 % 1000);
    f.header.windowEnd = 50;
    f.header.heave = static_cast<std::int16_t>(recordNumber % 300 - 150);
    f.channels = layout;
    f.hf.depth = 10.0f + recordNumber * 0.25f;
    f.lf.depth = 11.0f + recordNumber * 0.25f;
    if (recordNumber % 17 == 3) {
        f.event.source = static_cast<std::uint8_t>(1 + recordNumber % 6);
        f.event.number = recordNumber;
        f.event.text = "EVENT";
    }
    return f;
}

// Samples of trace `trace`: a formula the segyio check repeats.
inline std::int16_t RigSample(int trace, std::size_t i) {
    return static_cast<std::int16_t>((static_cast<int>(i) * 37 + trace * 101) % 65536 - 32768);
}

struct Formats {
    bool binary = false;
    bool ascii = false;
    bool segY = false;
    bool compress = false;
};

class RecordingRig {
public:
    explicit RecordingRig(int lineNumber = 1) {
        host.SetNow(At(14, 32));
        Settings().folder = dir.path() + "/";
        SetLineNumber(Settings(), lineNumber);
        writers.LfSegYSubs().SetSerialNumber("740123");
        writers.HfSegYSubs().SetSerialNumber("740123");
    }

    LineFileSettings& Settings() { return writers.FileSubs().Settings(); }
    CFileSubs& Files() { return writers.FileSubs(); }

    // Start Line with the dialog confirmed for these formats.
    bool Start(const Formats& formats, CarrierSupport carriers = {true, true}) {
        return writers.StartLine(
            [&] {
                Settings().binary = formats.binary;
                Settings().ascii = formats.ascii;
                Settings().segY = formats.segY;
                Settings().compress = formats.compress;
                return true;
            },
            carriers);
    }

    // One ping through the per-ping calls; returns the record as stored.
    std::vector<std::uint8_t> Ping(const PingRecordFields& fields) {
        const std::size_t n = BuildPingRecord(fields, data.PingBuffer());
        EXPECT_NE(n, 0u);
        data.SetAnnouncedPingLength(static_cast<std::uint16_t>(n));
        data.DecodePingRecord();
        const std::span<const std::uint8_t> record = data.Record().Bytes();
        if (writers.LineRecording()) {
            Files().RecordBinaryData(record);
            Files().RecordAsciiData();
        }
        return std::vector<std::uint8_t>(record.begin(), record.end());
    }
    std::vector<std::uint8_t> Ping(std::uint16_t recordNumber) { return Ping(RigPing(recordNumber)); }

    // A carrier block for one channel; `trace` chooses its samples.
    void Carrier(bool lf, int trace, std::size_t samples, float rate = 1000.0f, std::int32_t delay = 250,
                 int units = 0, std::uint16_t recordNumber = 0) {
        std::vector<std::int16_t> values(samples);
        for (std::size_t i = 0; i < samples; ++i) values[i] = RigSample(trace, i);
        CarrierRecordFields fields;
        fields.channelIdentifier = lf ? 0x80 : 0;
        fields.recordNumber = recordNumber;
        fields.dataRate = rate;
        fields.recordingDelay = delay;
        fields.samples = values;
        const std::span<std::uint8_t> buffer = lf ? data.LfCarrierBuffer() : data.HfCarrierBuffer();
        const std::size_t n = BuildCarrierRecord(fields, buffer);
        ASSERT_NE(n, 0u);
        if (lf) {
            data.SetAnnouncedLfCarrierLength(static_cast<std::uint16_t>(n));
            writers.RecordLfCarrier(data.LfCarrier(), recordNumber, units);
        } else {
            data.SetAnnouncedHfCarrierLength(static_cast<std::uint16_t>(n));
            writers.RecordHfCarrier(data.HfCarrier(), recordNumber, units);
        }
    }

    std::string Path(const std::string& name) const { return dir.file(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    std::uintmax_t Size(const std::string& name) const { return std::filesystem::file_size(Path(name)); }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Messages() const { return host.MessageTexts(); }

    TempDir dir;
    ScriptedHost host;
    CDataSubs data;
    FileFaults faults;
    LineFileWriters writers{host, data, &faults};
};

// Every write bit cleared, as a finished line file has.
inline bool IsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The names a log lists, in order.
inline std::vector<std::string> LogNames(const std::string& path) {
    const std::string bytes = ReadFileText(path);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + kVmbLogEntrySize <= bytes.size(); at += kVmbLogEntrySize) {
        names.push_back(std::string(bytes.c_str() + at));
    }
    EXPECT_EQ(bytes.size() % kVmbLogEntrySize, 0u) << path;
    return names;
}

// Reads a data set through the common reader; every ping must be sound.
inline std::vector<std::vector<std::uint8_t>> ReadDataSet(const std::string& vmbPath) {
    std::vector<std::string> messages;
    CallbackMessageReporter reporter([&](std::string_view text) { messages.emplace_back(text); });
    VmbDataSetReader reader(reporter);
    std::vector<std::vector<std::uint8_t>> pings;
    EXPECT_TRUE(reader.OpenDataSet(vmbPath) && reader.ScanDataSet()) << vmbPath;
    if (reader.IsScanned()) {
        EXPECT_TRUE(reader.ReadPingRange(0, reader.TotalPings(), [&](const VmbPing& ping) {
            EXPECT_TRUE(ping.ok()) << "ping " << ping.dataSetNumber;
            pings.emplace_back(ping.record.begin(), ping.record.end());
        }));
    }
    for (const auto& m : messages) ADD_FAILURE() << "reader: " << m;
    return pings;
}

// Runs `vmbtool verify` on the data set; returns its exit status and output.
inline int VmbtoolVerify(const std::string& vmbPath, std::string* output) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const std::vector<std::string> args = {"verify", vmbPath};
    const int status = vmbtool::RunTool(args, {out, err});
    output->clear();
    for (std::FILE* f : {out, err}) {
        std::rewind(f);
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) output->append(buffer, n);
        std::fclose(f);
    }
    return status;
}

// The data set is sound for `vmbtool verify` and reads back as exactly `recorded`.
inline void ExpectDataSet(const std::string& vmbPath, const std::vector<std::vector<std::uint8_t>>& recorded) {
    std::string output;
    EXPECT_EQ(VmbtoolVerify(vmbPath, &output), 0) << output;
    const auto pings = ReadDataSet(vmbPath);
    ASSERT_EQ(pings.size(), recorded.size());
    for (std::size_t i = 0; i < pings.size(); ++i) {
        EXPECT_EQ(pings[i], recorded[i]) << "ping " << i;
    }
}

}  // namespace velmora::test
