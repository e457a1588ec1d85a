#include "bathyra/app/headless_run.h"

#include "bathyra/app/headless_config.h"
#include "bathyra/app/headless_sounder_actions.h"
#include "bathyra/app/echo_display.h"
#include "bathyra/app/ping_report.h"
#include "bathyra/core/bathyra_view.h"
#include "bathyra/recording/plug/recent_depths_log.h"
#include "platform/host/console_host.h"
#include "recorder/recorder_port.h"
#include "platform/scsi/aspi_manager.h"
#include "platform/scsi/scsi_backend.h"

#include <memory>
#include <string>

namespace velmora {

namespace {

// The echogram of a headless line without --snapshot: drawn, never shown.
constexpr int kLineOnlyPictureWidth = 320;
constexpr int kLineOnlyPictureHeight = 200;

}  // namespace

int RunHeadless(const BathyraOptions& options, const SimulatedBusFactory& makeSimulator, const HeadlessIo& io) {
    const std::string selection = ScsiSelectionFromOption(options.scsi);
    const char* environment = options.scsi.empty() ? io.scsiEnvironment : selection.c_str();
    std::string error;
    const std::optional<ScsiBackendChoice> choice = ChooseScsiBackend(options.simulate, environment, error);
    if (!choice) {
        std::fprintf(io.err, "bathyra: %s\n", error.c_str());
        return kExitUsage;
    }
    std::unique_ptr<ScsiBusModel> bus =
        OpenScsiBackend(*choice, [&]() -> std::unique_ptr<ScsiBusModel> {
            return makeSimulator ? makeSimulator(options) : nullptr;
        });
    if (!bus) {
        std::fprintf(io.err, "bathyra: the sounder simulator could not be started\n");
        return kExitNoSounder;
    }
    AspiManager manager(*bus);

    ConsoleHost::Options hostOptions;
    hostOptions.fastTime = options.fast;
    hostOptions.messages = io.err;
    hostOptions.prefix = "bathyra: ";
    ConsoleHost host(hostOptions);

    PingPrinter printer(io.out, options.printPings);
    // The remote-control mode's recent-depths files.
    RecentDepthsLogFile recentDepths(host);
    CBathyraView::HandOver handOver;
    handOver.observer = &printer;
    handOver.recentDepths = &recentDepths;
    // The data link, and the NMEA output when the run names a target.
    SurveyOutputOptions surveyOutputs;
    surveyOutputs.nmeaForRun = options.nmeaUdp;
    handOver.surveyOutputs = &surveyOutputs;

    // With --snapshot the echogram is drawn as in the window and saved at exit.
    // Its settings come from the profile (never written back by a headless
    // run) and the command line.
    // With --line the pings reach the line files through the same echo
    // processing; without --snapshot its picture is kept small and not saved.
    std::unique_ptr<Profile> profile;
    std::unique_ptr<EchoDisplay> display;
    if (!options.snapshot.empty() || options.line.given || options.recorder) {
        profile = std::make_unique<Profile>(Profile::PathFor(kBathyraProfileName));
        display = std::make_unique<EchoDisplay>(profile.get(), options.display);
        handOver.echo = display.get();
        handOver.settings = display.get();
    }

    // With --recorder every ping goes to the thermal recorder (Hardcopy on).
    // Virtual time (--fast) measures the emulated recorder's time-out on a
    // virtual clock too; a real port always waits in real time.
    std::unique_ptr<MonotonicClock> recorderClock;
    RecorderPortSet recorderPort;
    std::unique_ptr<LiveRecorder> recorder;
    if (options.recorder) {
        const RecorderOption& r = *options.recorder;
        recorderClock = RecorderClockFor(r, options.fast);
        recorderPort = OpenRecorderPort(r);
        ParallelPort* port = recorderPort.Port();
        RecorderSettings settings;
        settings.unitType = r.unitType;
        settings.enableFlag = 1;
        recorder = std::make_unique<LiveRecorder>(host, *recorderClock, port, settings);
        display->SetRecorder(recorder.get());
    }

    int status = kExitOk;
    {
        CBathyraView view(host, manager, handOver);
        if (display) {
            display->Attach(view);
            if (options.snapshot.empty()) {
                display->OnSize(kLineOnlyPictureWidth, kLineOnlyPictureHeight);
            } else {
                display->OnSize(options.snapshotWidth, options.snapshotHeight);
            }
        }
        HeadlessConfig config(options, host);
        config.Prepare(view);
        HeadlessSounderActions actions(options, io.err);
        bool actionFailed = false;
        // The line's settings: the ASCII items from the profile's "Depth Format"
        // section unless --ascii-items names them; the rest from the options.
        std::unique_ptr<LineFileRecording> lineFiles;
        if (options.line.given) {
            lineFiles = std::make_unique<LineFileRecording>(host, view);
            lineFiles->ReadSettings(*profile);
            display->SetLineFiles(lineFiles.get());
        }
        bool lineTried = false;
        view.OnCreate();
        if (recorder) recorder->Init();
        if (!view.EchoScsi().AspiReady()) {
            status = kExitNoSounder;
        } else {
            bool configFailed = false;
            host.Run([&] {
                if (view.LastResult() == SounderResult::NotFound) return true;
                // The line starts once the sounder is found and running.
                if (lineFiles && !lineTried && view.Running()) {
                    lineTried = true;
                    if (!lineFiles->StartHeadlessLine(options.line.line)) {
                        status = kExitLineFailed;
                        return true;
                    }
                }
                if (!config.OnCycle(view)) {
                    configFailed = true;
                    return true;
                }
                if (!actions.OnCycle(view)) {
                    actionFailed = true;
                    return true;
                }
                if (options.pings && view.PingsProcessed() >= *options.pings && actions.Done(view)) return true;
                return io.interrupted && io.interrupted();
            });
            if (view.LastResult() == SounderResult::NotFound) status = kExitNoSounder;
            if (configFailed || actionFailed) status = kExitFailed;
            if (status == kExitOk && !actions.Succeeded(view)) status = kExitFailed;
            if (config.Applied()) {
                // The exchanges a file asked for go out before the setup is saved or control restored.
                while (host.DispatchOnePending()) {
                }
            }
            if (!config.AtExit(view)) status = kExitFailed;
        }
        // The line ends at shutdown.
        if (lineFiles) lineFiles->EndLine();
        view.OnDestroy();
        if (display) display->Detach();
        if (!options.snapshot.empty()) {
            if (!display->Picture().save(QString::fromStdString(options.snapshot), "PNG")) {
                std::fprintf(io.err, "bathyra: cannot write the snapshot '%s'\n", options.snapshot.c_str());
                if (status == kExitOk) status = kExitSnapshotFailed;
            }
        }
        if (const CSurveyOutputs* outputs = view.SurveyOutputs(); outputs && outputs->Nmea().Active()) {
            std::fprintf(io.err, "bathyra: NMEA output: %llu datagrams sent, %llu failed, %llu pings without a valid depth\n",
                         static_cast<unsigned long long>(outputs->Nmea().Sent()),
                         static_cast<unsigned long long>(outputs->Nmea().Failed()),
                         static_cast<unsigned long long>(outputs->Nmea().Skipped()));
        }
        if (recorder) {
            recorder->SetHardcopy(false);
            std::fprintf(io.err, "bathyra: recorder: %llu lines sent\n",
                         static_cast<unsigned long long>(recorder->LinesSent()));
        }
        if (recorderPort.emulated && !recorderPort.emulated->SavePaper(options.recorder->paper)) {
            std::fprintf(io.err, "bathyra: cannot write the recorder paper '%s'\n", options.recorder->paper.c_str());
            if (status == kExitOk) status = kExitSnapshotFailed;
        }
        if (options.printPings && status == kExitOk) {
            std::fputs(FormatCounters(view.PingsProcessed(), view.Sounder().Mismatches(), view.EchoScsi().Counters())
                           .c_str(),
                       io.out);
        }
    }
    std::fflush(io.out);
    return status;
}

}  // namespace velmora
