/*
 * Serves the sounder's pending requests one at a time over the ASPI layer and reports each served
 * request to the view. ProcessSounderRequests first brings up ASPI and finds a sounder, then picks
 * the first set flag in m_Requests in a fixed priority and runs the matching block transfers.
 * PollSounder decodes the status block and raises exchange requests that later passes serve. The
 * dispatcher shares the cycle flags in m_flags with the view and writes transfer data into the
 * buffers of m_data. Every transfer checks its outcome through m_aspi.ExecStatus() right after the
 * call.
 */
#include "bathyra/scsi/echo_scsi.h"

#include "bathyra/scsi/identification_block.h"
#include "bathyra/scsi/status_block.h"

#include <algorithm>

namespace velmora {

namespace {

// At 0xFFFF the buffer can take any length a 16-bit status field can announce.
constexpr std::size_t kDiscardSize = 0xFFFF;  // the longest ReceiveVMR transfer

}  // namespace

// The discard buffer is zero-initialised by the trailing (), and both outgoing blocks start filled
// with 0xFF.
CEchoScsi::CEchoScsi(Host& host, CAspiSubs& aspi, const SounderBlocks& blocks, CDataSubs& data, CycleFlags& flags)
    : m_host(host),
      m_aspi(aspi),
      m_blocks(blocks),
      m_data(data),
      m_flags(flags),
      m_pDiscard(new std::uint8_t[kDiscardSize]()) {
    FillOutgoingA();
    FillOutgoingB();
}

// Called after each exchange of block A, so the next send starts from an all-0xFF block again.
void CEchoScsi::FillOutgoingA() { std::fill(m_blocks.outgoingA.begin(), m_blocks.outgoingA.end(), 0xFF); }

void CEchoScsi::FillOutgoingB() { std::fill(m_blocks.outgoingB.begin(), m_blocks.outgoingB.end(), 0xFF); }

void CEchoScsi::Post() {
    // The result code goes out as wParam and lParam is always 0.
    m_host.PostMessage(PostedMessage{kWmAspiCommandDone, static_cast<std::intptr_t>(m_ResultCode), 0});
}

void CEchoScsi::ProcessSounderRequests() {
    // ASPI initialisation is retried on every pass until InitializeASPI returns 1. Until then
    // nothing is served or posted.
    if (!m_AspiReady) {
        m_AspiReady = m_aspi.InitializeASPI() == 1;
        if (!m_AspiReady) return;
    }
    // A call that arrives while a pass is running returns at once, so a request is never served
    // twice at the same time.
    if (m_Busy) return;
    m_Busy = true;

    SounderRequests& r = m_Requests;
    bool served = true;
    // While no sounder is found, every pass searches again, and no other request is looked at. A
    // successful search leaves identify set, so the next pass identifies the sounder again.
    if (!m_SounderFound) {
        LookForSounderDevices();
    } else if (r.identify) {
        r.identify = false;
        if (IdentifySounder()) {
            m_ResultCode = SounderResult::Identified;
        } else {
            // Reported, and no version check is run on the identification of before.
            m_host.ShowMessage(kNoIdResponse, MessageIcon::Warning);
            m_ResultCode = SounderResult::Simple;
        }
    } else if (r.exchangeA) {
        r.exchangeA = false;
        // The sounder's answer is read right after the send, so incomingA holds the state that
        // follows this exchange.
        SendParmsA();
        ReadParmsA();
        FillOutgoingA();
        m_ResultCode = SounderResult::ExchangedA;
    } else if (r.exchangeB) {
        r.exchangeB = false;
        // The hook is optional. When set, it brackets exactly the send and the read of block B.
        if (m_pBlockBHook) m_pBlockBHook->BeforeSendingBlockB();
        SendParmsB();
        ReadParmsB();
        if (m_pBlockBHook) m_pBlockBHook->AfterReadingBlockB();
        FillOutgoingB();
        m_ResultCode = SounderResult::ExchangedB;
    } else if (r.pingTrigger) {
        r.pingTrigger = false;
        // Cleared before the trigger. PollSounder sets it again once a status block reports a ping
        // ready.
        m_flags.pingReceived = false;
        SendPingTrigger();
        m_ResultCode = SounderResult::Simple;
    } else if (r.restoreControl) {
        r.restoreControl = false;
        // RestoreDone reads false only while the restore command is being sent.
        m_RestoreDone = false;
        SendMPMRestoreControl();
        m_RestoreDone = true;
        m_ResultCode = SounderResult::Simple;
    } else if (r.loadTag) {
        r.loadTag = false;
        DownloadTagFile();
        m_ResultCode = SounderResult::Simple;
    } else if (r.initializeNvm) {
        r.initializeNvm = false;
        WaitScope wait(m_host);
        SendInitializeNVM();
        // After the NVM is initialised, both parameter blocks are read back so that incomingA and
        // incomingB match the sounder.
        ReadParmsA();
        ReadParmsB();
        m_ResultCode = SounderResult::NvmInitialized;
    } else if (r.programPs) {
        r.programPs = false;
        WaitScope wait(m_host);
        SendProgramPS();
        m_ResultCode = SounderResult::Simple;
    } else if (r.programTx) {
        r.programTx = false;
        WaitScope wait(m_host);
        SendProgramTx();
        m_ResultCode = SounderResult::Simple;
    } else if (r.poll) {
        r.poll = false;
        // PollSounder sets its own result code (Simple or NewPing).
        PollSounder();
    } else {
        // With no request pending, nothing is posted.
        served = false;
    }
    if (served) Post();
    m_Busy = false;
}

void CEchoScsi::NoteSilence() {
    if (!m_aspi.LastWaitTimedOut()) {
        m_SounderSilent = false;
        return;
    }
    if (!m_SounderSilent) m_host.ShowMessage(kSounderSilent, MessageIcon::Warning);
    m_SounderSilent = true;
}

void CEchoScsi::PollSounder() {
    ReadSounderStatus();
    NoteSilence();
    const SounderStatus status = DecodeStatusBlock(m_blocks.status);
    // Changed parameter blocks only raise requests here. Both exchanges rank above poll, so the
    // next passes fetch them before polling again.
    if (status.parmsAChanged) m_Requests.exchangeA = true;
    if (status.parmsBChanged) m_Requests.exchangeB = true;
    if (!status.pingReady) {
        m_ResultCode = SounderResult::Simple;
        return;
    }
    // A carrier length is 16-bit and its buffer holds 65536 bytes: it always
    // fits. A carrier read that fails leaves the buffer with an older block, so
    // that block is dropped (never handed on again as new data) and counted.
    if (m_flags.m_LfCarrierSupported && status.lfCarrierReady) {
        // The announced length is stored before the read, even when that read later fails.
        m_data.SetAnnouncedLfCarrierLength(status.lfCarrierLength);
        ReadLfCarrier(status.lfCarrierLength);
        // Each carrier flag reflects only whether its own transfer completed with SS_COMP.
        m_flags.lfCarrierReady = m_aspi.ExecStatus() == SS_COMP;
        if (!m_flags.lfCarrierReady) ++m_Counters.failedCarrierReads;
    }
    if (m_flags.m_HfCarrierSupported && status.hfCarrierReady) {
        m_data.SetAnnouncedHfCarrierLength(status.hfCarrierLength);
        ReadHfCarrier(status.hfCarrierLength);
        m_flags.hfCarrierReady = m_aspi.ExecStatus() == SS_COMP;
        if (!m_flags.hfCarrierReady) ++m_Counters.failedCarrierReads;
    }
    // The sounder has pinged either way, so the next PC trigger may follow.
    m_flags.pingReceived = true;

    // Each check here is against the ping buffer's real size, so an oversized length never reaches
    // m_data's buffer.
    if (status.pingLength > m_data.PingBuffer().size()) {
        // Refused: the sounder hands the record over into the discard buffer, the
        // record buffer keeps the last good record, and the ping with its
        // carriers is dropped.
        m_aspi.SendSCSIReceiveVMRCommand(status.pingLength, std::span<std::uint8_t>(m_pDiscard.get(), kDiscardSize),
                                         block_type::kPingRecord);
        ++m_Counters.refusedRecords;
        m_flags.lfCarrierReady = false;
        m_flags.hfCarrierReady = false;
        m_ResultCode = SounderResult::Simple;
        return;
    }
    m_data.SetAnnouncedPingLength(status.pingLength);
    ReadPingRecord(status.pingLength);
    // Checked again because the sounder can go silent between the status read and the ping read.
    NoteSilence();
    if (m_aspi.ExecStatus() != SS_COMP) {
        ++m_Counters.failedPingReads;
        m_flags.lfCarrierReady = false;
        m_flags.hfCarrierReady = false;
        m_ResultCode = SounderResult::Simple;
        return;
    }
    // pingPending is set only on this path, after a complete ping record read, and the view then
    // processes it.
    m_flags.pingPending = true;
    m_ResultCode = SounderResult::NewPing;
}

void CEchoScsi::LookForSounderDevices() {
    // The current device is reset to 0,0 before the scan and again when no sounder is found.
    m_aspi.SetCurrentDevice(0, 0);
    WaitScope wait(m_host);
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    for (;;) {
        // The scan ends, with a NotFound result, once the adapter index passes the last scanned
        // adapter.
        if (adapter >= m_aspi.ScannedAdapterCount()) {
            m_aspi.SetCurrentDevice(0, 0);
            m_host.ShowMessage(kNoSounderFound, MessageIcon::Warning);
            m_ResultCode = SounderResult::NotFound;
            m_SounderFound = false;
            return;
        }
        // An inquiry is sent only to processor devices, and the vendor string decides which one is
        // the sounder.
        if (m_aspi.DeviceType(adapter, target) == kProcessorDeviceType) {
            m_aspi.SetCurrentDevice(adapter, target);
            m_aspi.SendSCSIInquiry();
            if (IsSounderVendor()) {
                m_SounderFound = true;
                break;
            }
        }
        // The target counts from 0 up to kTargets - 1, then wraps to 0 and moves on to the next
        // adapter.
        target = static_cast<std::uint8_t>((target + 1) % CAspiSubs::kTargets);
        if (target == 0) ++adapter;
    }
    // The found sounder must answer the identification before its parameter blocks are read.
    // Otherwise the search counts as failed and runs again on the next pass.
    m_aspi.SendSCSITestUnitReady();
    if (IdentifySounder()) {
        ReadParmsA();
        ReadParmsB();
        m_ResultCode = SounderResult::Found;
    } else {
        m_host.ShowMessage(kNoIdResponse, MessageIcon::Warning);
        m_ResultCode = SounderResult::NotFound;
        m_SounderFound = false;
    }
}

bool CEchoScsi::IdentifySounder() {
    // The valid byte is cleared first, so an identification block left from before cannot pass the
    // check.
    m_blocks.identification[ident_field::kIdValid] = 0;
    // Up to kIdentifyAttempts reads are made, stopping at the first block whose valid byte is
    // exactly 1.
    for (int i = 0; i < kIdentifyAttempts && m_blocks.identification[ident_field::kIdValid] != 1; ++i) {
        ReadIdentification();
    }
    // Both callers overwrite this code when identification fails.
    m_ResultCode = SounderResult::Identified;
    return m_blocks.identification[ident_field::kIdValid] == 1;
}

bool CEchoScsi::IsSounderVendor() {
    m_aspi.ExtractInquiryStrings();
    return IsSounderVendorId(m_aspi.VendorIdentification());
}

// A download runs as: start, test unit ready, a pause of kTagPauseMs, the lines, close, then end,
// test unit ready and a second pause. The end step runs only when sent is true.
void CEchoScsi::DownloadTagFile() {
    WaitScope wait(m_host);
    SendTagStart();
    m_aspi.SendSCSITestUnitReady();
    m_host.Pause(kTagPauseMs);
    m_LastDownloadComplete = false;
    // Without a tag source the first line is empty.
    std::span<std::uint8_t> line = m_pTagLines ? m_pTagLines->ReadTagLine() : std::span<std::uint8_t>();
    if (line.empty()) m_host.ShowMessage(kTagFirstLineError, MessageIcon::Warning);
    bool sent = true;
    while (!line.empty()) {
        SendTagLine(line);
        if (m_aspi.ExecStatus() != SS_COMP) {
            // The request layer has shown the failure itself.
            sent = false;
            break;
        }
        // The loop is entered only with a non-empty first line, and that can only come from a tag
        // source, so m_pTagLines is set here.
        line = m_pTagLines->ReadTagLine();
    }
    // A read failure on the source also blocks the end of the download.
    if (m_pTagLines && m_pTagLines->ReadFailed()) sent = false;
    if (m_pTagLines) m_pTagLines->CloseTagFile();
    if (sent) {
        SendTagEnd();
        m_aspi.SendSCSITestUnitReady();
        m_host.Pause(kTagPauseMs);
        m_LastDownloadComplete = true;
    } else {
        m_host.ShowMessage(kTagLineFailed, MessageIcon::Error);
    }
    // An identification is requested after every download attempt, whatever its outcome.
    m_Requests.identify = true;
}

// Block transfers. A failed status read must not leave the previous poll's
// flags behind (they would fetch the same ping again), so the block is cleared first.
void CEchoScsi::ReadSounderStatus() {
    std::fill(m_blocks.status.begin(), m_blocks.status.end(), 0);
    m_aspi.SendSCSIReceiveVMRCommand(kStatusBlockSize, m_blocks.status, block_type::kStatus);
    // On failure the block is zeroed again, so it decodes with every flag false and the poll ends
    // with Simple.
    if (m_aspi.ExecStatus() != SS_COMP) std::fill(m_blocks.status.begin(), m_blocks.status.end(), 0);
}

void CEchoScsi::ReadPingRecord(std::uint16_t length) {
    m_aspi.SendSCSIReceiveVMRCommand(length, m_data.PingBuffer(), block_type::kPingRecord);
}

void CEchoScsi::ReadLfCarrier(std::uint16_t length) {
    m_aspi.SendSCSIReceiveVMRCommand(length, m_data.LfCarrierBuffer(), block_type::kLfCarrier);
}

void CEchoScsi::ReadHfCarrier(std::uint16_t length) {
    m_aspi.SendSCSIReceiveVMRCommand(length, m_data.HfCarrierBuffer(), block_type::kHfCarrier);
}

void CEchoScsi::SendProgramTx() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kProgramTx); }

void CEchoScsi::SendTagLine(std::span<std::uint8_t> line) {
    // The length is capped at 255 because SendVMR carries only 8 bits of it. A 300-byte span would
    // be sent with length 255.
    m_aspi.SendSCSISendVMRCommand(static_cast<std::uint16_t>(std::min<std::size_t>(line.size(), 0xFF)), line,
                                  block_type::kTagLine);
}

void CEchoScsi::SendTagStart() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kTagStart); }

void CEchoScsi::SendTagEnd() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kTagEnd); }

void CEchoScsi::SendProgramPS() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kProgramPs); }

void CEchoScsi::SendInitializeNVM() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kInitializeNvm); }

void CEchoScsi::SendPingTrigger() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kPingTrigger); }

void CEchoScsi::SendParmsA() { m_aspi.SendSCSISendVMRCommand(kParmsASize, m_blocks.outgoingA, block_type::kParmsA); }

void CEchoScsi::ReadParmsA() { m_aspi.SendSCSIReceiveVMRCommand(kParmsASize, m_blocks.incomingA, block_type::kParmsA); }

void CEchoScsi::SendParmsB() { m_aspi.SendSCSISendVMRCommand(kParmsBSize, m_blocks.outgoingB, block_type::kParmsB); }

void CEchoScsi::ReadParmsB() { m_aspi.SendSCSIReceiveVMRCommand(kParmsBSize, m_blocks.incomingB, block_type::kParmsB); }

void CEchoScsi::ReadIdentification() {
    m_aspi.SendSCSIReceiveVMRCommand(kIdentificationSize, m_blocks.identification, block_type::kIdentification);
}

void CEchoScsi::SendMPMRestoreControl() { m_aspi.SendSCSISendVMRCommand(0, {}, block_type::kRestoreControl); }

}  // namespace velmora
