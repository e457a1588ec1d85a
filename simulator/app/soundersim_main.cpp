// soundersim: the Velmora 740 echosounder as software. Serves a simulated SCSI
// bus with the sounder on it over a Unix-domain socket, for the PC programs'
// socket backend, and takes control commands on a second socket or stdin.

#include "common/scsi_bus_server.h"
#include "common/unix_socket.h"
#include "simulator/app/connection_relay.h"
#include "simulator/app/control_server.h"
#include "simulator/bus_plan.h"
#include "simulator/pty_com3.h"
#include "simulator/control_channel.h"
#include "simulator/simulated_sounder.h"
#include "simulator/simulator_options.h"
#include "common/version.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::sim;

constexpr char kProgram[] = "soundersim";

// Prefers the per-user runtime directory; otherwise the /tmp name carries the user id so that
// simulators run by different users get different paths.
std::string DefaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/velmora-soundersim.sock";
    return "/tmp/velmora-soundersim-" + std::to_string(::getuid()) + ".sock";
}

// The host's local time of day and date, for the sounder's clock at start.
void TakeHostTime(SimulatorOptions& o) {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    if (!o.startTimeGiven) {
        // For example, 14:05:09.250 gives ((14*60+5)*60+9)*1000+250 = 50709250 ms.
        o.sounder.startTimeOfDayMs = static_cast<std::uint32_t>(
            ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + now.tv_usec / 1000);
    }
    const auto year = static_cast<std::uint32_t>(local.tm_year + 1900);
    // A host year outside 1996–2096 leaves the date already held in the options unchanged.
    if (!o.startDateGiven && year >= 1996 && year <= 2096) {
        o.sounder.startDate = {year, static_cast<std::uint32_t>(local.tm_mon + 1),
                               static_cast<std::uint32_t>(local.tm_mday)};
    }
}

// Where the log lines go: stderr, or a file.
class LogOutput {
public:
    // An empty path keeps output on stderr; the file is opened for appending, so lines from
    // earlier runs remain.
    bool Open(const std::string& path) {
        if (path.empty()) return true;
        m_file = std::fopen(path.c_str(), "a");
        return m_file != nullptr;
    }
    ~LogOutput() {
        if (m_file) std::fclose(m_file);
    }
    void Write(std::string_view line) {
        std::FILE* out = m_file ? m_file : stderr;
        // Each line carries the program name and is flushed at once, so it shows while the
        // simulator runs.
        std::fprintf(out, "%s: %.*s\n", kProgram, static_cast<int>(line.size()), line.data());
        std::fflush(out);
    }

private:
    std::FILE* m_file = nullptr;
};

// Returns 1 when a log file, socket or serial link cannot be set up, 2 when the bus cannot be
// built, and 0 after a normal stop.
int Run(SimulatorOptions& o) {
    LogOutput output;
    if (!output.Open(o.logFile)) {
        std::fprintf(stderr, "%s: cannot open the log file %s\n", kProgram, o.logFile.c_str());
        return 1;
    }
    if (o.socketPath.empty()) o.socketPath = DefaultSocketPath();
    TakeHostTime(o);

    CommandLog log;
    log.SetCommandLogging(o.logCommands);
    // `output` is declared before `log`, so it is destroyed after it and the sink's reference
    // stays valid while log lines can still be written.
    log.SetSink([&output](std::string_view line) { output.Write(line); });
    SteadySimClock clock;
    SimulatedSounder sounder(o.sounder, clock, &log);
    std::string error;
    const std::unique_ptr<SimulatedScsiBus> bus = BuildBus(o.bus, &sounder, &log, error);
    if (!bus) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 2;
    }

    // SIGINT and SIGTERM end the program through a thread that waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking before any thread starts makes every later thread inherit the mask, so the two
    // signals reach only the sigwait below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::atomic<bool> stop{false};
    std::thread signalWaiter([&signals, &stop] {
        int received = 0;
        sigwait(&signals, &received);
        stop.store(true);
    });
    // Used on paths where no signal may have arrived: it sends SIGTERM to the waiter itself so
    // that sigwait returns and join can finish.
    const auto wakeSignalWaiter = [&signalWaiter] { pthread_kill(signalWaiter.native_handle(), SIGTERM); };

    UniqueFd publicSocket = ListenUnixSocket(o.socketPath, error);
    UniqueFd controlSocket;
    // Tried only after the public socket succeeds, so `error` describes the first failure.
    if (publicSocket && !o.controlPath.empty()) controlSocket = ListenUnixSocket(o.controlPath, error);
    if (!publicSocket || (!o.controlPath.empty() && !controlSocket)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        wakeSignalWaiter();
        signalWaiter.join();
        return 1;
    }

    // The bus server listens on a private socket behind the relay that can
    // drop connections.
    const std::string serverPath = o.socketPath + ".srv";
    // The PC connects to the relay's public path, and the relay reaches the real server at this
    // path with ".srv" appended.
    UniqueFd serverSocket = ListenUnixSocket(serverPath, error);
    if (!serverSocket) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        wakeSignalWaiter();
        signalWaiter.join();
        return 1;
    }

    std::unique_ptr<PtyCom3> com3;
    if (!o.serialLink.empty()) {
        PtyCom3Options serialOptions;
        serialOptions.linkPath = o.serialLink;
        serialOptions.paced = o.serialPace;
        // The printer option puts the link on the printer module instead of the main one.
        serialOptions.module = o.serialPrinter ? ProcessorModule::Printer : ProcessorModule::Main;
        com3 = std::make_unique<PtyCom3>(sounder, serialOptions);
        if (!com3->Start(error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            wakeSignalWaiter();
            signalWaiter.join();
            return 1;
        }
        log.AddNote("COM3 on " + com3->SlavePath() + " at " + o.serialLink + (o.serialPace ? ", paced" : ""));
    }

    ControlChannel channel(sounder);
    std::vector<std::thread> threads;
    // The threads capture locals by reference; this is sound because each thread is joined below
    // before Run returns.
    threads.emplace_back([&] { (void)ServeScsiBusModel(*bus, serverSocket.get(), stop); });
    threads.emplace_back([&] { RelayConnections(publicSocket.get(), serverPath, sounder, stop, &log); });
    if (controlSocket) {
        threads.emplace_back([&] { ServeControlSocket(channel, controlSocket.get(), stop); });
    } else if (o.controlStdin) {
        threads.emplace_back([&] { ServeControlStdin(channel, stop); });
    }
    // The note names the sounder's adapter and target, or says no sounder is on the bus.
    log.AddNote("serving the SCSI bus at " + o.socketPath +
                (o.bus.sounderAt ? ", sounder at " + std::to_string(o.bus.sounderAt->adapter) + ":" +
                                       std::to_string(o.bus.sounderAt->target)
                                 : ", no sounder") +
                (controlSocket ? ", control at " + o.controlPath : ""));

    while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Every serving loop rechecks `stop` on a poll tick, so these joins finish shortly after a
    // signal or a control quit.
    for (auto& t : threads) t.join();
    if (com3) com3->Stop();
    // The waiter is still blocked in sigwait when the stop came from a control quit, so it is
    // woken here.
    wakeSignalWaiter();
    signalWaiter.join();
    // The sockets are closed before their paths are unlinked.
    publicSocket.reset();
    serverSocket.reset();
    ::unlink(o.socketPath.c_str());
    ::unlink(serverPath.c_str());
    if (controlSocket) {
        controlSocket.reset();
        ::unlink(o.controlPath.c_str());
    }
    log.AddNote("stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program name.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    SimulatorOptions options;
    std::string error;
    // Help and Version print to stdout and exit 0; a parse error exits 2 with a pointer to --help.
    switch (ParseSimulatorOptions(args, options, error)) {
    case ParseOutcome::Help:
        std::fputs(SimulatorUsage().c_str(), stdout);
        return 0;
    case ParseOutcome::Version:
        std::fputs(VersionLine(kProgram).c_str(), stdout);
        return 0;
    case ParseOutcome::Error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, error.c_str(), kProgram);
        return 2;
    case ParseOutcome::Run: break;
    }
    return Run(options);
}
