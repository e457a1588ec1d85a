#pragma once
// A recorded line on disk for the view and reader tests: pings whose record
// number, depth and envelope tell them apart, written by the test support's
// line writer (plain or Huffman), and a view on a scripted host.

#include "common/huffman.h"
#include "platform/host/scripted_host.h"
#include "replotra/core/replotra_view.h"
#include "support/vmb_line_writer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::test {

// The envelope of ping n: sample r = (n + r) mod 200 + 1 (never 0).
inline std::array<std::uint8_t, kEnvelopeSamples> EnvelopeOf(int n, int channelShift) {
    std::array<std::uint8_t, kEnvelopeSamples> e{};
    for (std::size_t r = 0; r < e.size(); ++r) {
        e[r] = static_cast<std::uint8_t>((n + channelShift + static_cast<int>(r)) % 200 + 1);
    }
    return e;
}

struct RecordedLine {
    TempDir dir;
    LineWriter writer{dir};
    CHuffman compressor{1};

    // `perFile` pings in each file; `layoutOf` chooses each ping's channels.
    void Make(const std::vector<int>& perFile, bool huffman,
              ChannelLayout (*layoutOf)(int) = [](int) { return ChannelLayout::Both; }) {
        if (huffman) writer.CodeWith(&compressor);
        int n = 0;
        for (std::size_t f = 0; f < perFile.size(); ++f) {
            writer.AddFile(14, 32);
            for (int i = 0; i < perFile[f]; ++i, ++n) {
                PingRecordFields fields = LinePing(static_cast<std::uint16_t>(n + 1), layoutOf(n));
                const auto hf = EnvelopeOf(n, 0);
                const auto lf = EnvelopeOf(n, 50);
                fields.hf.envelope = hf;
                fields.lf.envelope = lf;
                writer.AddPing(fields);
            }
        }
        writer.Write();
    }
    std::string File(std::size_t i) const { return writer.FilePath(i); }
};

struct ViewRig {
    ScriptedHost host;
    CReplotraView view;
    explicit ViewRig(int screenWidth, ReplayProfileValues values = DefaultReplayValues())
        : view(host, values, screenWidth) {}
};

// The data-set ping whose HF samples column c of the display planes holds
// (from sample 0), or -1 for a column of zeros.
inline int PingInColumn(const CReplotraView& view, int c) {
    const PlaneSet& planes = view.Images().Display();
    const int first = planes.hf[static_cast<std::size_t>(c)];
    if (first == 0) return -1;
    return first - 1;  // valid for pings below 200
}

}  // namespace velmora::test
