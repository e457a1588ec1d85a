// Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the
// project's own writers and the simulated sounder, so the seeds are what the
// readers meet in use: a recorded line, coded blocks, the sounder's records,
// blocks and COM3 answers, files the programs write, and the frames their
// peers send. Run once after a format changes:
//     build-fuzz/fuzz/fuzz_make_seeds fuzz/corpus

#include "bathyra/core/config_files.h"
#include "bathyra/core/data_link_items.h"
#include "bathyra/core/remote_control_settings.h"
#include "bathyra/core/sounder.h"
#include "bathyra/scsi/sounder_command_set.h"
#include "common/byte_order.h"
#include "common/huffman.h"
#include "common/ini_file.h"
#include "common/record_builder.h"
#include "common/scsi_wire.h"
#include "common/vmb_format.h"
#include "platform/host/scripted_host.h"
#include "platform/ipc/link_frame.h"
#include "sernak/core/setup_file_keys.h"
#include "serial/firmware_identification.h"
#include "serial/sentence_catalogue.h"
#include "simulator/com3_interpreter.h"
#include "simulator/field_table.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_config.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using Bytes = std::vector<std::uint8_t>;

// Creates the target's folder under `top` if needed and replaces any file of that name. A stream
// failure exits with status 1, and seeds already written stay on disk.
void Put(const std::string& top, const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::filesystem::path folder = std::filesystem::path(top) / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}
// Text is stored byte for byte, with no terminator added.
void Put(const std::string& top, const std::string& target, const std::string& name, std::string_view text) {
    Put(top, target, name, Bytes(text.begin(), text.end()));
}
void Append(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
// Little-endian, the order FuzzInput::U16 reads. Only the low 16 bits survive: 0x12345 is stored
// as 0x45, 0x23.
void AppendU16(Bytes& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, matching FuzzInput::U32, so 0x00012345 is stored as 45 23 01 00.
void AppendU32(Bytes& out, std::size_t v) {
    AppendU16(out, v & 0xFFFF);
    AppendU16(out, v >> 16);
}

// For the 40 samples starting at `bottom`, the value falls from 200 by 4 per sample (200, 196,
// ..., 44). Every other sample gets (i * 7) % 23, which is always below 23. A `bottom` at or past
// kEnvelopeSamples leaves only that low pattern.
std::array<std::uint8_t, kEnvelopeSamples> Envelope(int bottom) {
    std::array<std::uint8_t, kEnvelopeSamples> samples{};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int d = static_cast<int>(i) - bottom;
        samples[i] = static_cast<std::uint8_t>(d >= 0 && d < 40 ? 200 - d * 4 : (i * 7) % 23);
    }
    return samples;
}

Bytes Ping(std::uint16_t number, ChannelLayout layout, std::string_view event,
           const std::array<std::uint8_t, kEnvelopeSamples>& envelope) {
    PingRecordFields f;
    f.header.recordNumber = number;
    f.header.hour = 14;
    f.header.minute = 32;
    f.header.second = static_cast<std::uint8_t>(number % 60);
    f.header.windowEnd = 50;
    f.channels = layout;
    f.hf.depth = 10.0f + number * 0.25f;
    f.lf.depth = 11.0f + number * 0.25f;
    f.hf.envelope = envelope;
    f.lf.envelope = envelope;
    if (!event.empty()) {
        f.event.source = 1;
        f.event.number = number;
        f.event.text = event;
    }
    return MakePingRecord(f);
}

// One VMB file of the records, stored plain or coded.
Bytes VmbFile(const std::vector<Bytes>& records, bool huffman) {
    // The file starts as zeros up to the first record's offset, so the header and every index slot
    // exist before any record is appended.
    Bytes file(kVmbFirstRecordOffset, 0);
    const VmbHeader header = MakeVmbHeader(huffman);
    std::copy(header.begin(), header.end(), file.begin());
    CHuffman compressor(1);
    for (std::size_t e = 0; e < records.size(); ++e) {
        // The offset is the file size before the append, so the index points at the record's first
        // byte whether it is stored coded or plain.
        const auto offset = static_cast<std::uint32_t>(file.size());
        // Index entry e is built from the uncompressed record and written at kVmbIndexOffset + e *
        // kVmbIndexEntrySize, inside the zeroed front of the file.
        EncodeVmbIndexEntry(MakeVmbIndexEntry(PingRecordView(records[e]), offset),
                            std::span<std::uint8_t, kVmbIndexEntrySize>(
                                file.data() + kVmbIndexOffset + e * kVmbIndexEntrySize, kVmbIndexEntrySize));
        // A record the compressor refuses is stored plain even in a coded file, so one file can
        // hold both forms.
        if (huffman && compressor.CompressDataBuffer(records[e].data(), records[e].size())) {
            Append(file, std::span(compressor.CodedData(), compressor.CodedLength()));
        } else {
            Append(file, records[e]);
        }
    }
    return file;
}

void VmbSeeds(const std::string& top) {
    const auto env = Envelope(300);
    const std::vector<Bytes> first{Ping(1, ChannelLayout::Both, "FIX 1", env), Ping(2, ChannelLayout::Both, "", env)};
    const std::vector<Bytes> second{Ping(3, ChannelLayout::HfOnly, "", env)};
    // Each seed is laid out as a u16 log length, a log with two file names, a u32 length of the
    // first file, that file, and then the second file as the rest. This is the same
    // length-prefixed cutting that FuzzInput performs.
    for (const bool huffman : {true, false}) {
        // The two names differ only in the character passed second, giving the log two distinct
        // entries.
        const std::string a = VmbFileName("001", '_', 14, 32);
        const std::string b = VmbFileName("001", 'a', 14, 32);
        Bytes log;
        Append(log, MakeVmbLogEntry(a));
        Append(log, MakeVmbLogEntry(b));
        const Bytes fileA = VmbFile(first, huffman);
        const Bytes fileB = VmbFile(second, huffman);
        Bytes seed;
        AppendU16(seed, log.size());
        Append(seed, log);
        AppendU32(seed, fileA.size());
        Append(seed, fileA);
        Append(seed, fileB);
        Put(top, "vmb_dataset", huffman ? "line_huffman" : "line_plain", seed);
    }
    // Coded blocks, and records to compress.
    CHuffman compressor(1);
    int n = 0;
    // A record gets a blockN seed only if it compresses. Its recordN seed, the first 200 bytes, is
    // written either way, and n advances only there, so block and record numbers stay paired.
    for (const auto& record : {first[0], second[0], Ping(9, ChannelLayout::LfOnly, "x", Envelope(1500))}) {
        if (compressor.CompressDataBuffer(record.data(), record.size())) {
            Put(top, "huffman", "block" + std::to_string(n), Bytes(compressor.CodedData(), compressor.CodedData() + compressor.CodedLength()));
        }
        Put(top, "huffman", "record" + std::to_string(n++), Bytes(record.begin(), record.begin() + 200));
    }
}

// The clock moves only through Advance. It is declared before `sounder` so that it is already
// constructed when the sounder's constructor receives it; swapping the two fields would hand over
// an unbuilt clock.
struct Sim {
    sim::ManualSimClock clock;
    sim::SimulatedSounder sounder;
    Sim() : sounder(Config(), clock) {}
    static sim::SounderConfig Config() {
        sim::SounderConfig c;
        c.fast = true;
        c.identity.carrierData = true;
        return c;
    }
};

void SounderSeeds(const std::string& top) {
    Sim s;
    std::array<std::uint8_t, kCarrierBufferSize> buffer{};
    Bytes ident(kIdentificationSize), status(kStatusBlockSize), a(kParmsASize), b(kParmsBSize);
    s.sounder.ReadIdentification(ident);
    s.sounder.ReadParameters(sim::Block::A, a);
    s.sounder.ReadParameters(sim::Block::B, b);
    for (int shot = 0; shot < 3; ++shot) {
        // Each shot advances the clock by 500 before the trigger, so the three pings are taken at
        // different times.
        s.clock.Advance(500);
        s.sounder.PingTrigger();
        s.sounder.ReadStatus(status);
        const auto ping = s.sounder.ReadPingRecord(buffer);
        const Bytes pingBytes(buffer.begin(), buffer.begin() + ping.length);
        // Carrier records cut to 1000 samples (their length field follows) to keep the seeds small.
        const auto carrier = [&](bool lfChannel) {
            const auto read = s.sounder.ReadCarrier(lfChannel, buffer);
            // Keeps at most kCarrierHeaderSize + 2000 bytes and writes that kept length into bytes
            // 2–3 in little-endian order. For example, a 6000-byte read with header H becomes H +
            // 2000 bytes that say so. A read shorter than the header is kept unchanged.
            const std::size_t length = std::min<std::size_t>(read.length, kCarrierHeaderSize + 2000);
            Bytes bytes(buffer.begin(), buffer.begin() + length);
            if (length >= kCarrierHeaderSize) StoreU16LE(bytes.data() + 2, static_cast<std::uint16_t>(length));
            return bytes;
        };
        const Bytes lfBytes = carrier(true);
        const Bytes hfBytes = carrier(false);

        // The two leading bytes are 3/0x35, 4/0x75 and 5/0xB5 for shots 0, 1 and 2.
        // Identification, status, both parameter blocks, the carriers (shot 0 only) and the ping
        // record follow them.
        Bytes blocks{static_cast<std::uint8_t>(3 + shot), static_cast<std::uint8_t>(0x35 + shot * 0x40)};
        Append(blocks, ident);
        Bytes st = status;
        st[0] = 1;  // the ping is ready
        // Both bytes 2 and 3 depend only on whether the LF read returned data. Bytes 4–9 hold the
        // ping, LF and HF lengths as little-endian u16s.
        st[2] = st[3] = lfBytes.empty() ? 0 : 1;
        StoreU16LE(st.data() + 4, static_cast<std::uint16_t>(pingBytes.size()));
        StoreU16LE(st.data() + 6, static_cast<std::uint16_t>(lfBytes.size()));
        StoreU16LE(st.data() + 8, static_cast<std::uint16_t>(hfBytes.size()));
        Append(blocks, st);
        Append(blocks, a);
        Append(blocks, b);
        if (shot == 0) {
            Append(blocks, lfBytes);
            Append(blocks, hfBytes);
        } else {
            // Later shots omit the carriers, so the status copy inside `blocks` is patched at
            // offset 2 + kIdentificationSize. Its carrier flags (bytes 2–3) and carrier lengths
            // (bytes 6–9) are zeroed to agree with what follows.
            blocks[2 + kIdentificationSize + 2] = blocks[2 + kIdentificationSize + 3] = 0;
            for (int i = 6; i < 10; ++i) blocks[2 + kIdentificationSize + i] = 0;
        }
        Append(blocks, pingBytes);
        Put(top, "scsi_blocks", "poll" + std::to_string(shot), blocks);

        // Layout: announced ping, LF and HF lengths, then the counts of ping and LF bytes to copy,
        // then the records. Shot 2 still announces carrier lengths but copies no LF bytes and
        // appends no carriers, so the announced and actual lengths differ.
        Bytes record;
        AppendU16(record, pingBytes.size());
        AppendU16(record, lfBytes.size());
        AppendU16(record, hfBytes.size());
        AppendU16(record, pingBytes.size());
        Append(record, pingBytes);
        AppendU16(record, shot == 2 ? 0 : lfBytes.size());
        if (shot != 2) Append(record, lfBytes);
        if (shot != 2) Append(record, hfBytes);
        Put(top, "ping_record", "ping" + std::to_string(shot), record);
    }
    {
        Bytes record;
        const Bytes ping = Ping(4, ChannelLayout::LfOnly, "EVENT TEXT", Envelope(100));
        // Announces the ping length and zero for both carriers, copies the whole ping and appends
        // nothing after it.
        for (int i = 0; i < 4; ++i) AppendU16(record, i == 1 || i == 2 ? 0 : ping.size());
        Append(record, ping);
        Put(top, "ping_record", "lf_only_event", record);
    }

    // What a PC program sends to soundersim, one exchange of each kind.
    Bytes frames;
    std::vector<std::uint8_t> frame;
    // `add` copies `frame` onto the stream right after each encoder call, before the next encoder
    // reuses `frame`.
    const auto add = [&] { frames.insert(frames.end(), frame.begin(), frame.end()); };
    EncodeBusInfoRequest(frame);
    add();
    EncodeDeviceTypeRequest(frame, 0, 2);
    add();
    // The data span points into `buffer`, so an Out command carries whatever `buffer` holds at the
    // moment of the call.
    const auto execute = [&](const Cdb6& cdb, ScsiDirection direction, std::span<std::uint8_t> data) {
        ScsiCommand command;
        command.cdb = cdb;
        command.direction = direction;
        command.data = data;
        EncodeExecuteRequest(frame, 0, 2, command);
        add();
    };
    execute(InquiryCdb(), ScsiDirection::In, std::span(buffer).first(kInquiryLength));
    execute(ReceiveVmrCdb(kIdentificationSize, block_type::kIdentification), ScsiDirection::In,
            std::span(buffer).first(kIdentificationSize));
    execute(ReceiveVmrCdb(kParmsASize, block_type::kParmsA), ScsiDirection::In, std::span(buffer).first(kParmsASize));
    execute(ReceiveVmrCdb(0, block_type::kPingTrigger), ScsiDirection::None, {});
    execute(ReceiveVmrCdb(kStatusBlockSize, block_type::kStatus), ScsiDirection::In, std::span(buffer).first(kStatusBlockSize));
    execute(ReceiveVmrCdb(4000, block_type::kPingRecord), ScsiDirection::In, std::span(buffer).first(4000));
    // Parameter block B is placed in `buffer` first, so the kParmsB send carries the simulator's
    // own parameters rather than leftover bytes.
    std::copy(b.begin(), b.end(), buffer.begin());
    execute(SendVmrCdb(kParmsBSize, block_type::kParmsB), ScsiDirection::Out, std::span(buffer).first(kParmsBSize));
    const std::string_view tagLine = ";VERSION 4.30\r\n";
    // The tag line is copied in before the tag-start frame is sent, then sent as kTagLine with its
    // exact length.
    std::copy(tagLine.begin(), tagLine.end(), buffer.begin());
    execute(SendVmrCdb(0, block_type::kTagStart), ScsiDirection::None, {});
    execute(SendVmrCdb(static_cast<std::uint16_t>(tagLine.size()), block_type::kTagLine), ScsiDirection::Out,
            std::span(buffer).first(tagLine.size()));
    execute(SendVmrCdb(0, block_type::kTagEnd), ScsiDirection::None, {});
    execute(RequestSenseCdb(), ScsiDirection::In, std::span(buffer).first(kSenseDataLength));
    EncodeResetRequest(frame, 0, 2);
    add();
    Put(top, "sim_frames", "session", frames);
}

// Feeds one byte at a time and collects everything the interpreter writes during the whole run
// into a single string.
std::string Feed(sim::Com3Interpreter& com3, std::string_view bytes) {
    std::string out;
    for (const char c : bytes) com3.Feed(static_cast<std::uint8_t>(c), out);
    return out;
}

// Numbers missing from this list are never queried. The parse loop in SerialSeeds walks the
// answers in this same order.
constexpr int kQueries[] = {0,  1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                            23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 97, 98};

void SerialSeeds(const std::string& top) {
    Sim s;
    sim::Com3Interpreter com3(s.sounder, sim::ProcessorModule::Main);
    std::string answers;
    std::string identification;
    std::string sentences;
    for (const int n : kQueries) {
        char query[16];
        // %02d pads to two digits, so 4 becomes "$pvmr00,04". The longest query is 12 characters
        // plus the terminator, which fits in 16.
        std::snprintf(query, sizeof query, "$pvmr00,%02d\r\n", n);
        const std::string answer = Feed(com3, query);
        if (n == 0) identification = answer;
        // Every answer is followed by '~', which the parse loop below splits on. The answer to
        // query 0 is also kept as the identification.
        answers += answer + "~";
        sentences += query;
    }
    Put(top, "serial_replies", "scan", answers);
    // The refusal line, then CR LF '~', then at most the first 400 characters of the scan.
    Put(top, "serial_replies", "refused", std::string(sim::kSounderRefusal) + "\r\n~" + answers.substr(0, 400));
    Put(top, "sim_com3", "queries", sentences);
    Put(top, "sim_com3", "set_and_query", "\x1b$PVMR04,3\r\n$pvmr00,04\r\n$PVMR01,1\r\n$pvmr00,01\r\n/ver\r\n/PRGPS\r\n");
    Put(top, "sim_com3", "download",
        "\x1b/GR\r\n\x1b/DT\r\n;VERSION 4.30\r\n;PART Q71-50501\r\nS00600004844521B\r\n;END\r\n/GT\r\n/ver\r\n");

    // The setup file Save writes for that sounder, preceded by what the harness reads of the sounder.
    IniFile ini;
    SounderSetup current{};
    std::string_view rest = answers;
    // Pairs each '~'-separated piece with the number that produced it. This relies on no answer
    // containing '~' itself.
    for (const int n : kQueries) {
        const std::size_t end = rest.find('~');
        const std::string_view answer = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::size_t dollar = answer.find('$');
        const SentenceSpec* spec = FindSentence(n);
        // Only the text from '$' up to the first CR goes to StoreReplyFields. Pieces without '$',
        // or numbers with no sentence spec, are skipped.
        if (spec && dollar != std::string_view::npos) {
            const std::string_view line = answer.substr(dollar);
            StoreReplyFields(*spec, line.substr(0, line.find('\r')), current);
        }
    }
    const std::string_view idLine = std::string_view(identification).substr(identification.find('$'));
    const FirmwareIdentification id = ParseIdentification(idLine.substr(0, idLine.find('\r')));
    SetupFileSounder sounder{id.CapabilityFlagsLow, id.HfFitted(), id.LfFitted()};
    WriteSetupKeys(current, sounder, ini);
    // Seed layout: one byte 3, the low capability flags as a little-endian u16, then the setup
    // text.
    Bytes seed{3};
    AppendU16(seed, static_cast<std::uint32_t>(sounder.flagsLow));
    const std::string text = ini.Serialize();
    seed.insert(seed.end(), text.begin(), text.end());
    Put(top, "setup_file", "saved", seed);
    Put(top, "ini_file", "setup", text);
    Put(top, "ini_file", "profile",
        "[Settings]\r\nMode=4\r\nWindow=10,20,810,620\r\n; comment\r\n[Line Files]\r\nFolder=/home/survey/lines\r\n"
        "Formats=vmb,vma\r\n\r\n[Empty]\r\nKey=\r\n");
}

void ConfigSeeds(const std::string& top) {
    Sim s;
    ScriptedHost host;
    CSounder sounder;
    const SounderBlocks blocks = sounder.Blocks();
    s.sounder.ReadParameters(sim::Block::A, blocks.incomingA);
    s.sounder.ReadParameters(sim::Block::B, blocks.incomingB);
    // Fixed remote-control settings and an owner reporting an interval of 250 are handed to
    // ConfigFiles along with parameter blocks filled by the simulator.
    RemoteControlSettings remote{true, false, true, "/home/survey/depths"};
    struct Interval final : PingIntervalOwner {
        std::uint32_t PingInterval() const override { return 250; }
        void ApplyPingInterval(std::uint32_t) override {}
    } interval;
    // The config is saved to a temporary path, read back whole and removed. A failed save exits
    // with status 1 before anything is read.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "velmora-seed.cfg";
    ConfigFiles files(host, sounder, remote, interval);
    files.SetSavePath(path.string());
    if (!files.WriteConfigFile()) std::exit(1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    Put(top, "config_file", "saved", text.str());
    // Hand-written text that mixes a rem line, padded keys with a trailing ';' remark, lower-case
    // keys, a 26-character string, an interval of 70000 and a value that begins with ';'.
    Put(top, "config_file", "quirks", "[Sounder]\r\nrem a remark\r\nRange = 3 ; trailing\r\nhfgain=300\r\nunits=ft\r\n"
                                 "PreambleString=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nPingInterval=70000\r\nPath=;none\r\n");
}

void TagSeeds(const std::string& top) {
    Put(top, "tag_file", "firmware", ";VERSION 4.30\r\n;PART Q71-50501\r\nS00600004844521B\r\nS1130000285F245F2212226A000424290008237C2A\r\n;END\r\n");
    // A lower-case version line, a 150-character line ending in LF and a 99-character line ending
    // in CR LF.
    Put(top, "tag_file", "long_lines", ";version 4.3\n" + std::string(150, 'S') + "\n" + std::string(99, 'x') + "\r\n");
}

void SimControlSeeds(const std::string& top) {
    Put(top, "sim_control", "session",
        "status\nid\nget range\nset range 3\nset hf-gain 20\nkey event\nkey range-up\nkey units\n"
        "event serial \"FIX 12 \\\"A\\\"\"\nstrobe\nfault id-invalid on\nfault overlong 2\nfault carrier-fail on\n"
        "fault drop-after 2\nfaults\npower-cycle\nhelp\nquit\n");
}

void DataLinkSeeds(const std::string& top) {
    Bytes stream;
    const auto add = [&](LinkFrameWriter& w) { Append(stream, w.Bytes()); };
    LinkFrameWriter connect(LinkFrameType::Connect);
    connect.AddName(kDataLinkService);
    connect.AddName(kDataLinkTopic);
    add(connect);
    // Requests ask for both known items and one unknown name ("Other"), each with kLinkItemFormat.
    // The advise and the one-byte poke name the depths item.
    for (const auto item : {kDepthsItem, kHeaveItem, std::string_view("Other")}) {
        LinkFrameWriter request(LinkFrameType::Request);
        request.AddU16(kLinkItemFormat);
        request.AddName(item);
        add(request);
    }
    LinkFrameWriter advise(LinkFrameType::Advise);
    advise.AddU16(kLinkItemFormat);
    advise.AddName(kDepthsItem);
    add(advise);
    LinkFrameWriter poke(LinkFrameType::Poke);
    poke.AddU16(kLinkItemFormat);
    poke.AddName(kDepthsItem);
    poke.AddU8(1);
    add(poke);
    LinkFrameWriter disconnect(LinkFrameType::Disconnect);
    add(disconnect);
    // Seed layout: the u16 stream length, the full stream as the first client's bytes, and its
    // first half (rounded down) as the second client's.
    Bytes seed;
    AppendU16(seed, stream.size());
    Append(seed, stream);
    Append(seed, std::span(stream).first(stream.size() / 2));
    Put(top, "datalink", "conversation", seed);
}

}  // namespace

// Exits with status 2 unless exactly one folder is given. Each writer creates its target folders
// and overwrites files of the same name, so a rerun refreshes seeds but leaves files with other
// names in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::string top = argv[1];
    VmbSeeds(top);
    SounderSeeds(top);
    SerialSeeds(top);
    ConfigSeeds(top);
    TagSeeds(top);
    SimControlSeeds(top);
    DataLinkSeeds(top);
    return 0;
}
