/*
 * Tests the translation between an ASPI exec block and a Linux SG_IO request in both directions.
 * It covers building sg_io_hdr_t from a command, choosing the timeout, and turning an answered
 * header back into a result. A local helper builds the ScsiCommand as spans into the block and a
 * data buffer, so the header checks can compare pointers directly. The result test feeds status,
 * host and driver codes and checks the host status, byte count and sense length that come out.
 */
#include "platform/scsi/sg_request.h"

#include "platform/scsi/aspi_srb.h"
#include "srb_fill.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora {
namespace {

// The command the manager hands the bus for an exec block.
ScsiCommand CommandFromExecBlock(std::span<const std::uint8_t> block, const ExecSrbFields& f,
                                 std::span<std::uint8_t> buffer) {
    // The spans point into block and buffer, so the header built later refers to those same bytes.
    ScsiCommand c;
    c.cdb = block.subspan(srb_exec::CDBByte, f.cdbLen);
    // A zero length leaves direction and data at their defaults, which the third case expects to
    // become SG_DXFER_NONE with a null dxferp.
    if (f.bufLen > 0) {
        c.direction = (f.flags & SRB_DIR_IN) ? ScsiDirection::In : ScsiDirection::Out;
        // The 128-byte test buffer is larger than every length the cases use.
        c.data = buffer.first(f.bufLen);
    }
    return c;
}

TEST(SgRequest, HeaderFromExecBlock) {
    struct Case {
        const char* what;
        std::uint8_t flags;
        std::uint32_t length;
        std::array<std::uint8_t, 6> cdb;
        int direction;
    };
    const Case cases[] = {
        {"ReceiveVMR, data in", SRB_EVENT_NOTIFY | SRB_DIR_IN, 71, {0x09, 0, 10, 0, 71, 0}, SG_DXFER_FROM_DEV},
        {"SendVMR, data out", SRB_EVENT_NOTIFY | SRB_DIR_OUT, 62, {0x0B, 0, 11, 0, 62, 0}, SG_DXFER_TO_DEV},
        {"Test Unit Ready, no data", SRB_EVENT_NOTIFY, 0, {0, 0, 0, 0, 0, 0}, SG_DXFER_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, srb_exec::kSize> block{};
        test::FillExecSrb(block, 0, 3, c.flags, c.length, 1, 2,
                          {c.cdb[0], c.cdb[1], c.cdb[2], c.cdb[3], c.cdb[4], c.cdb[5]});
        std::array<std::uint8_t, 128> buffer{};
        std::array<std::uint8_t, 32> sense{};
        const ExecSrbFields f = ReadExecSrb(block);
        const ScsiCommand command = CommandFromExecBlock(block, f, buffer);
        // The command sets no time limit, so the test expects the 5000 passed here to reach the
        // header.
        const sg_io_hdr_t h = BuildSgIoHeader(command, sense, 5000);

        EXPECT_EQ(h.interface_id, 'S');
        EXPECT_EQ(h.dxfer_direction, c.direction);
        EXPECT_EQ(h.cmd_len, 6);
        // cmdp must point at the CDB inside the block itself, and cmd_len must be the 6 given as
        // the CDB length.
        EXPECT_EQ(h.cmdp, block.data() + srb_exec::CDBByte);
        EXPECT_EQ(h.dxfer_len, c.length);
        EXPECT_EQ(h.dxferp, c.length ? buffer.data() : nullptr);
        EXPECT_EQ(h.sbp, sense.data());
        EXPECT_EQ(h.mx_sb_len, sense.size());
        EXPECT_EQ(h.timeout, 5000u);
        EXPECT_EQ(h.iovec_count, 0);
        EXPECT_EQ(h.flags, 0u);
    }
}

// A limit of 0 means none, so the bus value of 60000 applies. Otherwise the smaller value wins:
// 10000 stays, 90000 gives 60000, and 1 stays 1.
TEST(SgRequest, TimeOutIsTheCommandsLimitWhenShorter) {
    struct Case {
        std::uint32_t limit, bus, expected;
    };
    for (const Case& c : {Case{0, 60000, 60000}, Case{10000, 60000, 10000}, Case{90000, 60000, 60000},
                          Case{1, 60000, 1}}) {
        SCOPED_TRACE(c.limit);
        ScsiCommand command;
        command.timeLimitMs = c.limit;
        EXPECT_EQ(SgTimeoutFor(command, c.bus), c.expected);
    }
}

TEST(SgRequest, ResultFromAnsweredHeader) {
    struct Case {
        const char* what;
        unsigned char status;
        unsigned short host;
        unsigned short driver;
        int resid;
        unsigned char senseWritten;
        std::uint8_t hostStatus;
        std::uint32_t transferred;
        std::uint8_t senseLength;
    };
    // Transferred equals dxfer_len minus resid, so 64 minus 28 gives 36. A resid above the length
    // gives 0 rather than wrapping. Sense is cut to 18 bytes even when 32 were written. Host codes
    // 1 and 4 map to selection timeout, host 3 or driver 6 to command timeout, and other host
    // codes to unexpected bus free.
    const Case cases[] = {
        {"good, full transfer", 0, 0, 0, 0, 0, kHostStatusOk, 64, 0},
        {"good, short transfer", 0, 0, 0, 28, 0, kHostStatusOk, 36, 0},
        {"nonsense residue", 0, 0, 0, 1000, 0, kHostStatusOk, 0, 0},
        {"check condition with sense", 2, 0, 0x08, 64, 18, kHostStatusOk, 0, 18},
        {"sense longer than we keep", 2, 0, 0x08, 64, 32, kHostStatusOk, 0, 18},
        {"no connect", 0, 0x01, 0, 64, 0, kHostStatusSelectionTimeout, 0, 0},
        {"bad target", 0, 0x04, 0, 64, 0, kHostStatusSelectionTimeout, 0, 0},
        {"host timeout", 0, 0x03, 0, 64, 0, kHostStatusCommandTimeout, 0, 0},
        {"driver timeout", 0, 0, 0x06, 64, 0, kHostStatusCommandTimeout, 0, 0},
        {"other host error", 0, 0x07, 0, 64, 0, kHostStatusUnexpectedBusFree, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, 32> sense{};
        // Sense bytes are numbered 1 to 32, so sense[17] equal to 18 proves that the bytes were
        // copied in place and not shifted.
        for (std::size_t i = 0; i < sense.size(); ++i) sense[i] = static_cast<std::uint8_t>(i + 1);
        sg_io_hdr_t h{};
        h.dxfer_len = 64;
        h.status = c.status;
        h.host_status = c.host;
        h.driver_status = c.driver;
        h.resid = c.resid;
        h.sb_len_wr = c.senseWritten;
        const ScsiResult r = SgResultFromHeader(h, sense);
        EXPECT_EQ(r.targetStatus, c.status);
        EXPECT_EQ(r.hostStatus, c.hostStatus);
        EXPECT_EQ(r.transferred, c.transferred);
        EXPECT_EQ(r.senseLength, c.senseLength);
        if (c.senseLength) {
            EXPECT_EQ(r.sense[17], 18);
        }
    }
}

}  // namespace
}  // namespace velmora
