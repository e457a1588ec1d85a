/*
 * Checks that the offsets and block sizes the control core uses for ASPI request blocks match the
 * fixed layout, and that the exec block reader decodes multi-byte fields little-endian. The first
 * test compares each named offset constant with its expected byte position and checks SrbSizeFor
 * for each command code. The second test fills an 80-byte buffer by hand and reads it back through
 * ReadExecSrb.
 */
#include "platform/scsi/aspi_srb.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The control core fills and reads blocks through these constants; each must
// sit where the PC program's layout puts it.
TEST(AspiSrbLayout, FieldOffsets) {
    // Each entry pairs a constant with its expected position, so a single loop checks them all and
    // still names any field that is off.
    struct Field {
        const char* name;
        std::size_t offset;
        std::size_t expected;
    };
    const Field fields[] = {
        {"SRB_Cmd", srb::SRB_Cmd, 0},
        {"SRB_Status", srb::SRB_Status, 1},
        {"SRB_HaId", srb::SRB_HaId, 2},
        {"SRB_Flags", srb::SRB_Flags, 3},
        {"SRB_Hdr_Rsvd", srb::SRB_Hdr_Rsvd, 4},
        {"HA_Count", srb_ha_inquiry::HA_Count, 8},
        {"HA_SCSI_ID", srb_ha_inquiry::HA_SCSI_ID, 9},
        {"HA_ManagerId", srb_ha_inquiry::HA_ManagerId, 10},
        {"HA_Identifier", srb_ha_inquiry::HA_Identifier, 26},
        {"HA_Unique", srb_ha_inquiry::HA_Unique, 42},
        {"HA_Rsvd1", srb_ha_inquiry::HA_Rsvd1, 58},
        {"GDEV SRB_Target", srb_get_dev_type::SRB_Target, 8},
        {"GDEV SRB_Lun", srb_get_dev_type::SRB_Lun, 9},
        {"GDEV SRB_DeviceType", srb_get_dev_type::SRB_DeviceType, 10},
        {"GDEV SRB_Rsvd1", srb_get_dev_type::SRB_Rsvd1, 11},
        {"exec SRB_Target", srb_exec::SRB_Target, 8},
        {"exec SRB_Lun", srb_exec::SRB_Lun, 9},
        {"exec SRB_Rsvd1", srb_exec::SRB_Rsvd1, 10},
        {"exec SRB_BufLen", srb_exec::SRB_BufLen, 12},
        {"exec SRB_BufPointer", srb_exec::SRB_BufPointer, 16},
        {"exec SRB_SenseLen", srb_exec::SRB_SenseLen, 20},
        {"exec SRB_CDBLen", srb_exec::SRB_CDBLen, 21},
        {"exec SRB_HaStat", srb_exec::SRB_HaStat, 22},
        {"exec SRB_TargStat", srb_exec::SRB_TargStat, 23},
        {"exec SRB_PostProc", srb_exec::SRB_PostProc, 24},
        {"exec SRB_Rsvd2", srb_exec::SRB_Rsvd2, 28},
        {"exec CDBByte", srb_exec::CDBByte, 48},
        {"exec SenseArea", srb_exec::SenseArea, 64},
        {"abort SRB_ToAbort", srb_abort::SRB_ToAbort, 8},
        {"reset SRB_Target", srb_reset::SRB_Target, 8},
        {"reset SRB_Lun", srb_reset::SRB_Lun, 9},
        {"reset SRB_Rsvd1", srb_reset::SRB_Rsvd1, 10},
        {"reset SRB_HaStat", srb_reset::SRB_HaStat, 22},
        {"reset SRB_TargStat", srb_reset::SRB_TargStat, 23},
        {"reset SRB_PostProc", srb_reset::SRB_PostProc, 24},
        {"reset SRB_Rsvd2", srb_reset::SRB_Rsvd2, 28},
        {"reset SRB_Rsvd3", srb_reset::SRB_Rsvd3, 32},
    };
    // Streaming the name into the expectation labels a mismatch with the field it belongs to, not
    // just two numbers.
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;

    EXPECT_EQ(SrbSizeFor(SC_HA_INQUIRY), 60u);
    EXPECT_EQ(SrbSizeFor(SC_GET_DEV_TYPE), 12u);
    EXPECT_EQ(SrbSizeFor(SC_EXEC_SCSI_CMD), 80u);
    EXPECT_EQ(SrbSizeFor(SC_ABORT_SRB), 12u);
    EXPECT_EQ(SrbSizeFor(SC_RESET_DEV), 64u);
    // The test expects 0 for code 5, so a caller can read a zero size as "no block layout for this
    // code".
    EXPECT_EQ(SrbSizeFor(5), 0u);
    // The sense area must end exactly where the exec block ends, so sense bytes written there stay
    // inside kSize.
    EXPECT_EQ(srb_exec::SenseArea + srb_exec::kSenseAreaSize, srb_exec::kSize);
}

// Multi-byte fields are read low byte first. Bytes 0x34, 0x12 at offset 12 give bufLen 0x1234, and
// bytes 0x78 to 0x12 at offset 16 give 0x12345678. Setting only the first and last PostProc bytes
// gives 0x80000001, which shows that the top byte lands in the top bits.
TEST(AspiSrbLayout, ExecFieldsReadLittleEndian) {
    std::array<std::uint8_t, 80> b{};
    b[2] = 1;
    b[3] = 0x48;
    b[8] = 3;
    b[12] = 0x34;
    b[13] = 0x12;
    b[16] = 0x78;
    b[17] = 0x56;
    b[18] = 0x34;
    b[19] = 0x12;
    b[20] = 14;
    b[21] = 10;
    b[24] = 0x01;
    b[27] = 0x80;
    b[48] = 0x09;
    // Byte 63 is cdb[15], the last of the 16 CDB bytes that sit before SenseArea at 64.
    b[63] = 0xCC;
    const ExecSrbFields f = ReadExecSrb(b);
    EXPECT_EQ(f.haId, 1);
    EXPECT_EQ(f.flags, 0x48);
    EXPECT_EQ(f.target, 3);
    EXPECT_EQ(f.bufLen, 0x1234u);
    EXPECT_EQ(f.bufPointer, 0x12345678u);
    EXPECT_EQ(f.senseLen, 14);
    EXPECT_EQ(f.cdbLen, 10);
    EXPECT_EQ(f.postProc, 0x80000001u);
    EXPECT_EQ(f.cdb[0], 0x09);
    EXPECT_EQ(f.cdb[15], 0xCC);
}

}  // namespace
}  // namespace velmora
