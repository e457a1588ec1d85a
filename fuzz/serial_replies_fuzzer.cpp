// What the sounder answers on COM3, as Sernak's scan reads it: every query of
// the setup protocol (identification, setup sentences, clock, pulse-type
// lists) answered from the input, then the fields of each answer cut by
// column. The input is the sounder's byte stream, one answer per query, the
// answers separated by '~'; a query's purge drops what is left of the one
// before. An exhausted input is a pulled cable, so no read ever waits.

#include "fuzz/fuzz_input.h"
#include "platform/host/scripted_host.h"
#include "platform/serial/serial_channel.h"
#include "serial/firmware_identification.h"
#include "serial/pulse_type_list.h"
#include "serial/reply_fields.h"
#include "serial/sentence_catalogue.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

// The sounder's side of the cable: each write (a query) lets the next answer through.
class ReplayChannel final : public velmora::SerialChannel {
public:
    explicit ReplayChannel(std::string_view stream) : m_rest(stream) {}

    velmora::ReadResult ReadByte() override {
        if (m_answer.empty()) return {velmora::ReadOutcome::LinkLost, 0};
        const auto byte = static_cast<std::uint8_t>(m_answer.front());
        m_answer.remove_prefix(1);
        return {velmora::ReadOutcome::Byte, byte};
    }
    bool Write(std::span<const std::uint8_t>) override {
        const std::size_t end = m_rest.find('~');
        m_answer = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
        return true;
    }
    void PurgeInput() override { m_answer = {}; }
    double CharacterMicros() const override { return 1040.0; }
    bool LinkLost() const override { return false; }

private:
    std::string_view m_rest;
    std::string_view m_answer;
};

constexpr int kQueries[] = {0,  1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                            23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 97, 98};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream = velmora::fuzz::AsText({data, size});
    ReplayChannel channel(stream);
    velmora::ScriptedHost host;
    velmora::StatusLines status;
    velmora::CSerialSounder sounder(channel, host, status);
    sounder.SetClock([] { return std::int64_t{946'728'000'000}; });
    sounder.Transport().SetSilenceBoundMs(0);
    for (const int number : kQueries) sounder.Query(number);
    for (const auto& spec : velmora::SetupSentences()) (void)velmora::FormatSetSentence(spec, sounder.Current());

    // The same bytes as single reply lines, cut the way each reader cuts them.
    std::size_t sum = 0;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t end = std::min(stream.find('\r', at), stream.size());
        const std::string_view line = stream.substr(at, end - at);
        at = end + 1;
        sum += velmora::ParseIdentification(line).CompilationFlags.size();
        if (const auto list = velmora::ParsePulseTypeList(line)) sum += list->Name(list->count - 1).size();
        velmora::SounderSetup setup{};
        for (const auto& spec : velmora::SetupSentences()) velmora::StoreReplyFields(spec, line, setup);
        for (std::size_t column = 0; column < line.size() + 2; column += 3) {
            const std::string_view field = velmora::FieldText(line, column, 5);
            sum += static_cast<std::uint32_t>(velmora::ParseDecimalField(field) ^ velmora::ParseHexField(field));
            sum += static_cast<std::size_t>(velmora::ParseRealField(field) > 0.0);
            sum += velmora::TextFrom(line, column).size();
        }
    }
    (void)sum;
    return 0;
}
