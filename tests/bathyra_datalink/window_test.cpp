// The data link and the NMEA output in Bathyra's window (offscreen): the Qt
// host serves the link from the event loop, the profile's "NMEA Output"
// section turns the output on, and both end with the window.
#include "bathyra/app/simulated_bus.h"
#include "bathyra/core/data_link_items.h"
#include "bathyra/shell/bathyra_program.h"
#include "platform/host/scripted_host.h"
#include "platform_ipc/link_test_client.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <cstdlib>
#include <sys/stat.h>

namespace velmora {
namespace {

using test::RunUntil;

// Runs the event loop for up to `ms` milliseconds (socket notifiers included).
void RunEvents(int ms) {
    // Runs a nested loop until the single-shot timer calls quit, so each call always waits the
    // full ms, however early events arrive.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(DataLinkWindow, TheWindowServesTheLinkAndSendsNmeaAsItsProfileSays) {
    test::TempDir dir;
    // The runtime directory is pointed at the temporary directory so that the program creates its
    // link socket there, which the socket-path assertion below expects; the old value is kept so
    // it can be put back at the end.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);

    // A UDP listener for the profile's NMEA target.
    UniqueFd udp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // The port is left at zero, so bind lets the kernel pick a free loopback port; getsockname
    // then reads the chosen port back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(udp.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(udp.get(), reinterpret_cast<sockaddr*>(&address), &length);
    const std::string profilePath = dir.file("Bathyra.ini");
    {
        // The profile is written and saved in its own scope, so this Profile object is destroyed
        // before the program opens the same file.
        Profile profile(profilePath);
        profile.WriteInt("NMEA Output", "Enabled", 1);
        profile.WriteString("NMEA Output", "Address", "127.0.0.1");
        // sin_port holds the port in network byte order; ntohs turns it into the plain number that
        // the profile stores and that the end of the test compares against.
        profile.WriteInt("NMEA Output", "Port", ntohs(address.sin_port));
        ASSERT_TRUE(profile.Save().ok());
    }

    BathyraOptions options;
    options.simulate = true;
    options.fast = true;
    ScriptedHost answers;
    // The program is held in a unique_ptr so that it can be destroyed at a chosen point, after
    // Shutdown and before the profile is read back.
    auto program = std::make_unique<BathyraProgram>(options, profilePath);
    program->Host().SetAnswers(&answers);
    std::string error;
    // Start takes the simulated bus factory and reports a failure through error, which is streamed
    // into the assertion message.
    ASSERT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
    const std::string socketPath = dir.file("VMR740EXE");
    ASSERT_EQ(program->View().SurveyOutputs()->DataLink().SocketPath(), socketPath);

    test::TestClient client(socketPath);
    ASSERT_TRUE(client.connected());
    // The window serves the link only from the Qt event loop on this thread, so each Read is
    // handed a way to run that loop while it waits for an answer.
    const test::ServeOnce serve = [](int ms) { RunEvents(ms); };
    client.Connect("HypackData");
    // The first message after Connect must have type 0x81 before any request is made.
    ASSERT_EQ(client.Read(serve).type, 0x81);
    // Waiting for five processed pings means the Depths answer and the NMEA counters come from
    // real ping data, not from values present before any ping.
    ASSERT_TRUE(RunUntil([&] { return program->View().PingsProcessed() >= 5; }));

    client.Request("Depths");
    const test::Answer answer = client.Read(serve);
    ASSERT_EQ(answer.type, 0x83);
    // The reader consumes the payload in order: the 16-bit value and the name must be read first
    // so that Rest starts at the Depths item.
    LinkPayloadReader reader(answer.payload);
    reader.U16();
    reader.Name();
    const auto depths = DecodeDepthsItem(reader.Rest());
    ASSERT_TRUE(depths);
    EXPECT_NE(depths->hfDepth, 0.0f) << "the values of a ping";

    const CNmeaOutput& nmea = program->View().SurveyOutputs()->Nmea();
    EXPECT_TRUE(nmea.Active());
    // The sent count is compared with the five pings awaited above.
    EXPECT_GE(nmea.Sent(), 5u);
    char datagram[256];
    // MSG_DONTWAIT makes recv return at once, so a datagram must already be queued on the
    // listener; only its first seven bytes are checked.
    const ssize_t n = ::recv(udp.get(), datagram, sizeof datagram, MSG_DONTWAIT);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(datagram, 7), "$SDDBT,");

    // Shutdown must close the conversation, so the client's blocking recv returns 0 (an orderly
    // close), and it must remove the socket file, so lstat fails.
    program->Shutdown();
    std::uint8_t byte;
    EXPECT_EQ(::recv(client.fd(), &byte, 1, 0), 0) << "the conversation ended with the window";
    struct stat st;
    EXPECT_NE(::lstat(socketPath.c_str(), &st), 0);
    // Destroying the program before the profile is reread means that anything it writes on
    // destruction is in the file; the NMEA section must still hold its values.
    program.reset();
    const Profile written(profilePath);
    EXPECT_EQ(written.GetInt("NMEA Output", "Enabled", 0), 1) << "the section is kept";
    EXPECT_EQ(written.GetInt("NMEA Output", "Port", 0), ntohs(address.sin_port));

    // The variable is set back to its saved value, or unset when it was absent, because an empty
    // value is not the same as no variable.
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace velmora
