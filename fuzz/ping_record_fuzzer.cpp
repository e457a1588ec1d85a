// Ping and carrier records as they arrive from the sounder: the receive
// buffers filled from the input, the announced lengths taken from it too
// (they need not match what the records say), then decoded and read field
// by field. Input: u16 announced ping length, u16 and u16 announced carrier
// lengths, u16 ping bytes to copy, u16 LF carrier bytes to copy, then the ping
// record, the LF carrier record and the HF carrier record (the rest).

#include "common/carrier_record.h"
#include "common/data_subs.h"
#include "common/ping_record.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

using velmora::fuzz::FuzzInput;

void Fill(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> bytes) {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    std::memcpy(buffer.data(), bytes.data(), std::min(buffer.size(), bytes.size()));
}

std::uint64_t ReadBlock(const velmora::ChannelBlockView& block) {
    std::uint64_t sum = block.ChannelByte() + block.Draft() + block.TransmitBlanking() + block.EchoThreshold();
    sum += static_cast<std::uint64_t>(block.Depth() > 0.0f);
    for (const std::uint8_t s : block.Envelope()) sum += s;
    return sum;
}

std::uint64_t ReadCarrier(const velmora::CarrierRecordView& carrier) {
    std::uint64_t sum = carrier.RecordNumber() + carrier.AnnouncedSampleCount() + carrier.Fits();
    sum += static_cast<std::uint64_t>(carrier.DataRate() > 0.0f) + static_cast<std::uint32_t>(carrier.RecordingDelay());
    for (std::size_t i = 0; i < carrier.SampleCount(); ++i) sum += static_cast<std::uint16_t>(carrier.Sample(i));
    return sum + carrier.SampleBytes().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint16_t pingLength = in.U16();
    const std::uint16_t lfLength = in.U16();
    const std::uint16_t hfLength = in.U16();
    const auto ping = in.Bytes(in.U16());
    const auto lf = in.Bytes(in.U16());
    const auto hf = in.Rest();

    velmora::CDataSubs subs;
    if (!subs.AssignDataMemory()) return 0;
    Fill(subs.PingBuffer(), ping);
    Fill(subs.LfCarrierBuffer(), lf);
    Fill(subs.HfCarrierBuffer(), hf);
    subs.SetAnnouncedPingLength(pingLength);
    subs.SetAnnouncedLfCarrierLength(lfLength);
    subs.SetAnnouncedHfCarrierLength(hfLength);
    subs.SetWorkingUnits(pingLength % 3);

    std::uint64_t sum = 0;
    subs.CheckLfCarrierLength(true);
    subs.CheckHfCarrierLength(true);
    sum += ReadCarrier(subs.LfCarrier()) + ReadCarrier(subs.HfCarrier());
    subs.DecodePingRecord();
    sum += subs.HfDepthText().size() + subs.LfDepthText().size() + subs.BlocksComplete();
    if (subs.HasHf()) sum += ReadBlock(subs.HfBlock());
    if (subs.HasLf()) sum += ReadBlock(subs.LfBlock());

    // The record as a view over exactly the input's bytes (a VMB record is read this way).
    const velmora::PingRecordView view(ping);
    sum += view.RecordLength() + view.EventNumber() + view.EventText().size() + view.EventBytes().size();
    sum += static_cast<std::uint64_t>(view.Latitude() > 0.0) + view.BlocksFit();
    for (std::size_t b = 0; b < 2; ++b) {
        if (const auto block = view.Block(b)) sum += ReadBlock(*block);
    }
    if (const auto block = view.HfBlock()) sum += ReadBlock(*block);
    if (const auto block = view.LfBlock()) sum += ReadBlock(*block);
    sum += static_cast<std::uint8_t>(velmora::EventSourceLetter(view.EventSource()));
    (void)sum;
    return 0;
}
