/*
 * Implements the headless send command. IsHeadlessSend recognises it, and ParseSend turns the
 * arguments into SendOptions. RunHeadlessSend opens the line, allocates print planes and drives a
 * CReplotraRecorder over the port named by --recorder, with StderrProgress printing progress. The
 * recorder settings start from Replotra's profile. The recorder spec's unit type then overrides
 * them, as do the mode and contrast when given. For an emulated recorder the paper is saved after
 * the job even when the job failed, and a failed save also makes the exit status 1.
 */
#include "replotra/app/headless_send.h"

#include "common/option_argument.h"
#include "common/profile.h"
#include "platform/host/console_host.h"
#include "recorder/recorder_port.h"
#include "replotra/app/command_line.h"
#include "replotra/app/headless_export.h"
#include "replotra/core/replay_settings.h"
#include "replotra/core/replotra_recorder.h"
#include "replotra/core/replotra_view.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace velmora {

namespace {

// A status line on stderr every this many pings (and for the last one).
constexpr int kPingsPerReport = 100;

// recorder is always set when parsing succeeds; displayMode and contrast stay empty unless given,
// leaving the profile's values in place.
struct SendOptions {
    std::string line;
    RecorderOption recorder;
    std::optional<int> displayMode;
    std::optional<int> contrast;
};

// Gives the display mode number put into the recorder settings: hf 1, lf 2, overlayed 3, stacked
// 4; any other name gives nullopt.
std::optional<int> ParseMode(std::string_view text) {
    if (text == "hf") return 1;
    if (text == "lf") return 2;
    if (text == "overlayed") return 3;
    if (text == "stacked") return 4;
    return std::nullopt;
}

// nullopt with `error` set on wrong usage.
std::optional<SendOptions> ParseSend(std::span<const std::string_view> args, std::string& error) {
    SendOptions o;
    bool recorderGiven = false;
    std::vector<std::string_view> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--headless") continue;
        // Any argument not starting with "--" is an operand, including a single-dash word such as
        // "-x".
        if (arg.substr(0, 2) != "--") {
            operands.push_back(arg);
            continue;
        }
        auto [name, value] = SplitOptionArgument(arg);
        if (name != "--recorder" && name != "--mode" && name != "--contrast") {
            error = "unrecognized option '" + std::string(name) + "' for send";
            return std::nullopt;
        }
        // A missing joined value takes the next argument whatever it looks like; at the end of the
        // list the option has no value and is refused.
        if (!value && i + 1 < args.size()) value = args[++i];
        if (!value) {
            error = "option '" + std::string(name) + "' requires an argument";
            return std::nullopt;
        }
        // A later --recorder replaces an earlier one, since repeated options are not refused.
        if (name == "--recorder") {
            std::string recorderError;
            const std::optional<RecorderOption> option = ParseRecorderOption(*value, recorderError);
            if (!option) {
                error = "--recorder: " + recorderError;
                return std::nullopt;
            }
            o.recorder = *option;
            recorderGiven = true;
        } else if (name == "--mode") {
            o.displayMode = ParseMode(*value);
            if (!o.displayMode) {
                error = "--mode is hf, lf, overlayed or stacked";
                return std::nullopt;
            }
        } else {
            // Only a whole integer from 0 to 6 passes: "3" is accepted, while "7", "-1" and "3a"
            // fail.
            int contrast = -1;
            const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), contrast);
            if (ec != std::errc() || end != value->data() + value->size() || contrast < 0 || contrast > 6) {
                error = "--contrast is 0 to 6";
                return std::nullopt;
            }
            o.contrast = contrast;
        }
    }
    // The operand rule is the same as for print: "send" alone means the line is missing, and
    // anything other than exactly "send LINE" is reported as too many operands.
    if (operands.size() != 2 || operands[0] != "send") {
        error = operands.size() < 2 ? "send needs a line file" : "too many operands";
        return std::nullopt;
    }
    if (!recorderGiven) {
        error = "send needs --recorder emulated:PAPER.png or --recorder /dev/parportN";
        return std::nullopt;
    }
    o.line = std::string(operands[1]);
    return o;
}

// Turns the recorder job's status texts into a few stderr lines instead of one line per ping.
class StderrProgress final : public RecorderJobProgress {
public:
    // The total is kept so the last ping's line can be recognised.
    void Begin(int totalPings) override { m_total = totalPings; }
    // Example: with 350 pings, done 199 matches RecorderPingStatus(200, 350) and 200 % 100 == 0,
    // so it is printed. done 349 is printed as the last ping, and done 250 stays silent. Returning
    // true lets the job continue.
    bool Status(std::string_view text, int done) override {
        // The line before ping done + 1 is sent; the same status shown between files is not repeated.
        const bool ping = text == RecorderPingStatus(done + 1, m_total);
        // The set-up line once; a ping line every kPingsPerReport pings and for the last.
        if ((text == kRecorderSettingUp && !m_settingUpShown) ||
            (ping && ((done + 1) % kPingsPerReport == 0 || done + 1 == m_total))) {
            std::fprintf(stderr, "replotra: %.*s\n", static_cast<int>(text.size()), text.data());
            // Once set, the flag stays true, so later set-up texts are dropped.
            m_settingUpShown = m_settingUpShown || text == kRecorderSettingUp;
        }
        return true;
    }
    void End() override {}

private:
    int m_total = 0;
    bool m_settingUpShown = false;
};

}  // namespace

// A "--name" without '=' skips the next argument only if that argument does not start with '-'.
// For example, "--mode hf send line.vmb" skips "hf" and finds "send". --headless itself never
// skips anything.
bool IsHeadlessSend(std::span<const std::string_view> args) {
    bool headless = false;
    std::string_view first;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg.substr(0, 2) == "--") {
            // An option's value may follow it as the next argument.
            if (arg.find('=') == std::string_view::npos && i + 1 < args.size() && args[i + 1].substr(0, 1) != "-") {
                ++i;
            }
        } else if (first.empty()) {
            first = arg;
        }
    }
    return headless && first == "send";
}

int RunHeadlessSend(std::span<const std::string_view> args) {
    std::string error;
    const std::optional<SendOptions> options = ParseSend(args, error);
    if (!options) {
        std::fprintf(stderr, "replotra: %s\nTry 'replotra --help' for more information.\n", error.c_str());
        return kReplotraExitUsage;
    }
    ConsoleHost::Options hostOptions;
    hostOptions.prefix = "replotra: ";
    ConsoleHost host(hostOptions);
    const Profile profile(Profile::PathFor(kReplotraProgram));
    const ReplayProfileValues values = ReadReplayValues(profile);

    RecorderSettings settings = ReadRecorderSettings(profile, RecorderProgram::Replotra);
    settings.unitType = options->recorder.unitType;
    if (options->displayMode) settings.displayMode = *options->displayMode;
    if (options->contrast) settings.contrast = *options->contrast;

    // The job reads into its own 512-column planes; nothing is displayed.
    CPingStore displayStore;
    CPingImages images;
    // The print planes must be allocated before anything is read; if this fails, the run ends with
    // status 1 before the line is opened.
    if (!images.AllocatePrint()) {
        host.ShowMessage(kPrinterBitmapsMessage, MessageIcon::Error);
        return kReplotraExitFailure;
    }
    CDataSetReader reader(host, displayStore, images);
    if (!reader.OpenDataSet(WithDirectory(options->line)) || !reader.ScanDataSet()) {
        return kReplotraExitFailure;
    }
    // The clock and port are declared outside the recorder's block, so they live at least as long
    // as the recorder that is given them.
    const std::unique_ptr<MonotonicClock> clock = RecorderClockFor(options->recorder, true);
    RecorderPortSet port = OpenRecorderPort(options->recorder);
    RecorderJobResult result = RecorderJobResult::NotReady;
    std::uint64_t lines = 0;
    {
        CReplotraRecorder recorder(host, *clock);
        recorder.ApplySettings(settings);
        recorder.SetPort(port.Port());
        // If Init fails, result stays NotReady, which gives exit status 1, but the lines sent are
        // still reported.
        if (recorder.Init()) {
            StderrProgress progress;
            result = recorder.RecorderJob(reader, images.Print(), values.annotation, &progress);
        }
        lines = recorder.LinesSent();
    }
    std::fprintf(stderr, "replotra: recorder: %llu lines sent\n", static_cast<unsigned long long>(lines));
    int status = result == RecorderJobResult::Done ? kReplotraExitOk : kReplotraExitFailure;
    // Only an emulated port has a paper to save; for a device port this step is skipped.
    if (port.emulated && !port.emulated->SavePaper(options->recorder.paper)) {
        host.ShowMessage("cannot write the recorder paper " + options->recorder.paper, MessageIcon::Error);
        status = kReplotraExitFailure;
    }
    return status;
}

}  // namespace velmora
