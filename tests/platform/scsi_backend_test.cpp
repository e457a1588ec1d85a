/*
 * Tests how the SCSI backend is chosen from a simulate flag and the VELMORA_SCSI environment
 * value, and how a choice is opened. ChooseScsiBackend gives a kind, a socket path and a host
 * list, or nothing plus an error that names the variable. OpenScsiBackend turns a choice into a
 * bus and takes the simulator from a factory the caller passes.
 */
#include "platform/scsi/scsi_backend.h"

#include "test_scsi_device.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Kind = ScsiBackendChoice::Kind;

// An unset or empty value selects Sg. The simulate flag overrides sg values, host list included,
// but not socket. "sg:2,10" lists hosts 2 and 10.
TEST(ScsiBackend, ChoiceFromOptionAndEnvironment) {
    struct Case {
        bool simulate;
        const char* env;
        Kind kind;
        std::string path;
        std::vector<unsigned> hosts;
    };
    const Case cases[] = {
        {false, nullptr, Kind::Sg, "", {}},
        {false, "", Kind::Sg, "", {}},
        {true, nullptr, Kind::Simulator, "", {}},
        {false, "sim", Kind::Simulator, "", {}},
        {false, "sg", Kind::Sg, "", {}},
        {false, "sg:2,10", Kind::Sg, "", {2, 10}},
        {true, "sg", Kind::Simulator, "", {}},
        {true, "sg:3", Kind::Simulator, "", {}},
        {false, "socket:/run/sim.sock", Kind::Socket, "/run/sim.sock", {}},
        {true, "socket:/tmp/s", Kind::Socket, "/tmp/s", {}},
    };
    for (const Case& c : cases) {
        // A null env is shown as "(unset)" because streaming a null char pointer is not allowed.
        SCOPED_TRACE(testing::Message() << c.simulate << " " << (c.env ? c.env : "(unset)"));
        std::string error;
        const auto choice = ChooseScsiBackend(c.simulate, c.env, error);
        ASSERT_TRUE(choice.has_value()) << error;
        EXPECT_EQ(choice->kind, c.kind);
        EXPECT_EQ(choice->socketPath, c.path);
        EXPECT_EQ(choice->hosts, c.hosts);
    }
}

TEST(ScsiBackend, BadValuesAreExplained) {
    // Rejected forms are a misspelled kind, an empty path or host list, an empty list item, a
    // non-number, and wrong letter case.
    for (const char* env : {"simulator", "socket:", "sg:", "sg:1,,2", "sg:x", "SG"}) {
        SCOPED_TRACE(env);
        std::string error;
        EXPECT_FALSE(ChooseScsiBackend(false, env, error).has_value());
        EXPECT_NE(error.find("VELMORA_SCSI"), std::string::npos) << error;
    }
}

TEST(ScsiBackend, SimulatorComesFromTheProgram) {
    ScsiBackendChoice choice;
    choice.kind = Kind::Simulator;
    // The factory supplies a bus with one adapter. With an empty factory no simulator can be made,
    // so the result is null.
    auto bus = OpenScsiBackend(choice, [] { return std::make_unique<test::TestScsiBus>(1); });
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->AdapterCount(), 1);
    EXPECT_EQ(OpenScsiBackend(choice, {}), nullptr);

    choice.kind = Kind::Socket;
    choice.socketPath = "/nonexistent/velmora.sock";
    // A socket backend opens even when nothing listens, and the missing peer only shows as
    // AdapterCount returning nullopt.
    auto socket = OpenScsiBackend(choice, {});
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->AdapterCount(), std::nullopt) << "nobody listens there";
}

}  // namespace
}  // namespace velmora
