// Requests on the data link's socket, as a survey package sends them: two
// clients connect to Bathyra's data-link server and send the input's two
// byte streams (u16 length of the first, then the first, then the second),
// end their sending, and read whatever comes back; the server is serviced the
// way the program's event loop services it until both are done. The items
// the server hands out are then read the way a client reads them.

#include "bathyra/core/data_link.h"
#include "bathyra/core/data_link_items.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_input.h"
#include "platform/host/scripted_host.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Client {
    int fd = -1;
    std::span<const std::uint8_t> toSend;
    bool sendDone = false;
    bool closed = false;
};

int Connect(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    return fd;
}

// Sends what the socket takes and reads what is there; true when anything moved.
bool Step(Client& client) {
    bool moved = false;
    if (!client.sendDone) {
        if (!client.toSend.empty()) {
            const ssize_t n = ::send(client.fd, client.toSend.data(), client.toSend.size(), MSG_NOSIGNAL);
            if (n > 0) {
                client.toSend = client.toSend.subspan(static_cast<std::size_t>(n));
                moved = true;
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                client.toSend = {};
            }
        }
        if (client.toSend.empty()) {
            ::shutdown(client.fd, SHUT_WR);
            client.sendDone = true;
            moved = true;
        }
    }
    std::array<std::uint8_t, 4096> buffer;
    for (;;) {
        const ssize_t n = ::recv(client.fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            moved = true;
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            moved = moved || !client.closed;
            client.closed = true;
        }
        break;
    }
    return moved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::FuzzFolder folder;  // the harness's one folder, for the process's life
    velmora::fuzz::FuzzInput in(data, size);
    const auto first = in.Bytes(in.U16());
    const auto second = in.Rest();

    velmora::ScriptedHost host;
    velmora::CDataLink link(host);
    const std::string path = folder.Path() + "VMR740EXE";
    link.InitializeDDELink(path);
    if (!link.Initialised()) std::abort();
    link.TakePing({12.5f, 40.25f, -3.0f});

    std::array<Client, 2> clients{Client{Connect(path), first}, Client{Connect(path), second}};
    int quiet = 0;
    for (int round = 0; round < 10000 && quiet < 3; ++round) {
        bool moved = host.ServiceWatched(0) > 0;
        for (Client& client : clients) moved = Step(client) || moved;
        quiet = moved ? 0 : quiet + 1;
    }
    for (Client& client : clients) ::close(client.fd);
    host.ServiceWatched(0);
    link.TerminateDDELink();

    (void)velmora::DecodeDepthsItem(first);
    (void)velmora::DecodeHeaveItem(second);
    return 0;
}
