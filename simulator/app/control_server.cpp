/*
 * Runs the control line protocol over a stream. Each line LineReader returns goes to
 * ControlChannel::Execute, and the reply text goes back with a newline. The socket mode serves
 * accepted clients one after another on the calling thread, while the stdin mode serves a single
 * stream. A "quit" reply sets the shared stop flag, which also ends the other loops that watch it.
 */
#include "simulator/app/control_server.h"

#include "common/unix_socket.h"
#include "simulator/app/line_reader.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::sim {

namespace {

// Serves one stream until it ends; false when it asked to quit.
bool ServeStream(ControlChannel& channel, int in, int out, std::atomic<bool>& stop) {
    LineReader reader(in);
    std::string line;
    for (;;) {
        const LineStatus status = reader.Next(line, stop);
        // Both end only this stream; the socket loop then takes the next client unless its own
        // stop check ends it.
        if (status == LineStatus::Closed || status == LineStatus::Stopped) return true;
        ControlReply reply;
        // An overlong line gets an error reply without reaching Execute, so each reply still
        // matches one line.
        if (status == LineStatus::TooLong) {
            reply.text = "error: line too long";
        } else {
            reply = channel.Execute(line);
        }
        // A failed write ends this stream.
        if (!WriteText(out, reply.text + "\n")) return !reply.quit;
        if (reply.quit) {
            stop.store(true);
            return false;
        }
    }
}

}  // namespace

void ServeControlSocket(ControlChannel& channel, int listenFd, std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, kIoPollTickMs) <= 0) continue;
        UniqueFd client(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (!client) continue;
        // False only after a quit, so no further clients are accepted.
        if (!ServeStream(channel, client.get(), client.get(), stop)) return;
    }
}

void ServeControlStdin(ControlChannel& channel, std::atomic<bool>& stop) {
    (void)ServeStream(channel, STDIN_FILENO, STDOUT_FILENO, stop);
}

}  // namespace velmora::sim
