#pragma once
// CEchoScsi: the sounder's requests and the dispatcher that serves them. Each
// block transfer is an operation of its own; ProcessSounderRequests serves at
// most one pending request per pass, in a fixed priority, and posts the
// completion message (kWmAspiCommandDone with the result code) to the view.

#include "bathyra/scsi/aspi_subs.h"
#include "bathyra/scsi/sounder_command_set.h"
#include "common/data_subs.h"
#include "platform/host/host.h"

#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

// Posted to the view after every served request; wParam holds the result code.
inline constexpr int kWmAspiCommandDone = 1167;

// What the last dispatcher pass did.
enum class SounderResult : int {
    None = 0,
    Simple = 1,         // a simple command, or a poll that found no new ping
    NotFound = 2,       // no sounder found, or it did not answer the identification
    ExchangedA = 3,
    ExchangedB = 4,
    NvmInitialized = 5, // blocks A and B read back
    NewPing = 6,
    Found = 7,          // found and identified, blocks A and B read
    Identified = 8,
};

// Pending requests; the dispatcher clears a flag when it serves it.
struct SounderRequests {
    bool identify = true;
    bool exchangeA = false;
    bool exchangeB = false;
    bool pingTrigger = false;
    bool restoreControl = false;
    bool loadTag = false;
    bool initializeNvm = false;
    bool programPs = false;
    bool programTx = false;
    bool poll = false;
};

// The sounder model's blocks the transfers fill or send.
struct SounderBlocks {
    std::span<std::uint8_t, kParmsASize> outgoingA;
    std::span<std::uint8_t, kParmsASize> incomingA;
    std::span<std::uint8_t, kParmsBSize> outgoingB;
    std::span<std::uint8_t, kParmsBSize> incomingB;
    std::span<std::uint8_t, kIdentificationSize> identification;
    std::span<std::uint8_t, kStatusBlockSize> status;
};

// The view's flags of the ping cycle, shared with the dispatcher.
struct CycleFlags {
    bool pingReceived = false;    // a ping was fetched since the last ping trigger
    bool pingPending = false;     // a ping record was fetched and not yet processed
    bool lfCarrierReady = false;  // carrier data fetched with the last ping
    bool hfCarrierReady = false;
    bool m_LfCarrierSupported = false;  // set by the firmware version check
    bool m_HfCarrierSupported = false;
    bool m_BothCarrierSupported = false;
};

// Pings the dispatcher fetched but did not hand on.
struct PollCounters {
    // Announced longer than the ping record buffer: fetched into a discard
    // buffer so that the sounder lets go of it, and dropped.
    std::uint32_t refusedRecords = 0;
    // The ping record transfer did not complete without error: the buffer may
    // hold an older record, so the ping is dropped.
    std::uint32_t failedPingReads = 0;
    // A carrier record transfer did not complete without error: that carrier
    // block is dropped, the ping goes on without it.
    std::uint32_t failedCarrierReads = 0;
};

// Where a firmware download reads the tag file's lines (the line-file writer
// holds the open file).
class TagLineSource {
public:
    virtual ~TagLineSource() = default;
    // Lets the user choose a tag file and opens it; false when none was opened.
    virtual bool OpenTagFile() = 0;
    // The next line with its line end, at most 99 characters; empty at the end
    // of the file or when no file is open.
    virtual std::span<std::uint8_t> ReadTagLine() = 0;
    virtual void CloseTagFile() = 0;
    // The file could not be read to its end: what was sent is not the whole image.
    virtual bool ReadFailed() const { return false; }
};

// Told around each exchange of block B: the time sync writes the PC's time
// into the outgoing block just before it is sent, and takes the PC's time
// right after the sounder's answer was read.
class BlockBExchangeHook {
public:
    virtual ~BlockBExchangeHook() = default;
    virtual void BeforeSendingBlockB() = 0;
    virtual void AfterReadingBlockB() = 0;
};

class CEchoScsi {
public:
    static constexpr int kIdentifyAttempts = 10;
    // The pause after the start and the end of a firmware download.
    static constexpr int kTagPauseMs = 1000;
    static constexpr std::string_view kNoSounderFound = "No echosounder found";
    static constexpr std::string_view kNoIdResponse = "Echosounder detected: failed to respond to ID request";
    static constexpr std::string_view kTagFirstLineError = "Unable to read 1'st line of tag file";
    // Shown once when a poll finds the sounder silent (no answer within the
    // request layer's answer wait); polling goes on, and a sounder that
    // answers again is served as before.
    static constexpr std::string_view kSounderSilent =
        "The echosounder does not answer.\nCheck its power and the SCSI cable; polling goes on.";
    // A tag line the sounder did not take: the download stops there, so that
    // a partial image is never followed by the end of the download.
    static constexpr std::string_view kTagLineFailed =
        "Error: a line of the tag file could not be sent to the echosounder.\n"
        "The firmware download was stopped; do not program the echosounder with it.";

    // Refills both outgoing blocks with 0xFF.
    CEchoScsi(Host& host, CAspiSubs& aspi, const SounderBlocks& blocks, CDataSubs& data, CycleFlags& flags);
    CEchoScsi(const CEchoScsi&) = delete;
    CEchoScsi& operator=(const CEchoScsi&) = delete;

    void SetTagLineSource(TagLineSource* source) { m_pTagLines = source; }
    void SetBlockBExchangeHook(BlockBExchangeHook* hook) { m_pBlockBHook = hook; }

    // The dispatcher.
    void ProcessSounderRequests();
    void PollSounder();
    void LookForSounderDevices();
    bool IdentifySounder();
    bool IsSounderVendor();

    // Block transfers.
    void ReadPingRecord(std::uint16_t length);
    void ReadSounderStatus();
    // After a poll's command: notes (and reports once) a sounder that did not answer.
    void NoteSilence();
    void SendProgramTx();
    void SendTagLine(std::span<std::uint8_t> line);
    void SendTagStart();
    void SendTagEnd();
    void SendProgramPS();
    void SendInitializeNVM();
    void SendPingTrigger();
    void SendParmsA();
    void ReadParmsA();
    void SendParmsB();
    void ReadParmsB();
    void ReadIdentification();
    void ReadLfCarrier(std::uint16_t length);
    void ReadHfCarrier(std::uint16_t length);
    void SendMPMRestoreControl();

    void FillOutgoingA();
    void FillOutgoingB();

    SounderRequests& Requests() { return m_Requests; }
    const SounderRequests& Requests() const { return m_Requests; }
    bool AspiReady() const { return m_AspiReady; }
    bool SounderFound() const { return m_SounderFound; }
    // The last poll found the sounder silent.
    bool SounderSilent() const { return m_SounderSilent; }
    bool Busy() const { return m_Busy; }
    bool RestoreDone() const { return m_RestoreDone; }
    SounderResult ResultCode() const { return m_ResultCode; }
    // The last firmware download reached its end (every line taken).
    bool LastDownloadComplete() const { return m_LastDownloadComplete; }
    const PollCounters& Counters() const { return m_Counters; }

private:
    void DownloadTagFile();
    void Post();

    Host& m_host;
    CAspiSubs& m_aspi;
    SounderBlocks m_blocks;
    CDataSubs& m_data;
    CycleFlags& m_flags;
    TagLineSource* m_pTagLines = nullptr;
    BlockBExchangeHook* m_pBlockBHook = nullptr;
    std::unique_ptr<std::uint8_t[]> m_pDiscard;  // 65535 bytes, for refused records

    bool m_AspiReady = false;
    bool m_SounderFound = false;
    bool m_SounderSilent = false;
    bool m_Busy = false;
    bool m_RestoreDone = false;
    bool m_LastDownloadComplete = false;
    SounderRequests m_Requests;
    SounderResult m_ResultCode = SounderResult::None;
    PollCounters m_Counters;
};

}  // namespace velmora
