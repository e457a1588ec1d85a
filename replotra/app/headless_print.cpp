/*
 * Implements the headless print command. IsHeadlessPrint spots the command among the arguments,
 * and ParsePrintCommand turns the arguments into PrintCommandOptions or an error text.
 * RunHeadlessPrint opens and scans the line, then builds a CPrintJob from the profile's hardcopy
 * settings with the command's choices laid over them. The job prints its pages into a
 * PdfPageDevice while StderrStatus reports progress. Usage errors return 2 before any Qt
 * application exists. A failed open, a print that does not finish, or any message shown on the
 * console host returns 1.
 */
#include "replotra/app/headless_print.h"

#include "common/option_argument.h"
#include "common/profile.h"
#include "platform/host/console_host.h"
#include "replotra/app/command_line.h"
#include "replotra/app/headless_export.h"
#include "replotra/core/hardcopy_settings.h"
#include "replotra/core/pdf_page_device.h"
#include "replotra/core/print_job.h"
#include "replotra/core/replay_settings.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace velmora {

namespace {

// These options take a value, either joined as --name=value or as the next argument. Both the
// detector and the parser use this list, so an option added here is also skipped correctly when
// finding the command.
constexpr std::array<std::string_view, 5> kPrintValueOptions = {"--pdf", "--records", "--fixes", "--stretch",
                                                                 "--mode"};

// Accepts only a whole decimal integer within [low, high]. "" fails, "7x" fails on its trailing
// text, and "70000" fails the range check when high is 65535. from_chars also refuses a leading
// '+' or space.
std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Any other spelling, including a different case such as "HF", gives nullopt.
std::optional<int> ModeNamed(std::string_view name) {
    if (name == "hf") return replay_mode::kHfOnly;
    if (name == "lf") return replay_mode::kLfOnly;
    if (name == "overlayed") return replay_mode::kOverlayed;
    if (name == "stacked") return replay_mode::kStacked;
    return std::nullopt;
}

// The result's ok stays false, so the caller reports the text and exits with the usage status.
ParsedPrintCommand Error(std::string text) {
    ParsedPrintCommand parsed;
    parsed.error = std::move(text);
    return parsed;
}

// Shows the status on stderr: "page N of M" as each page starts.
class StderrStatus final : public PrintStatus {
public:
    // A call with page 0 prints nothing, so status text without a page number stays silent; page 2
    // of 5 prints "page 2 of 5".
    void ShowStatus(std::string_view, int page, int total) override {
        if (page > 0) std::fprintf(stderr, "page %d of %d\n", page, total);
    }
    // This never cancels, so a headless print runs until the job itself ends.
    bool Cancelled() override { return false; }
};

}  // namespace

PdfDocumentSpec HeadlessPdfSpec(const std::string& path, std::string_view lineNumber) {
    PdfDocumentSpec spec;
    spec.path = QString::fromStdString(path);
    spec.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    spec.resolution = kPdfResolution;
    // The line number's bytes are read as Latin-1 into the PDF title.
    spec.title = QString::fromLatin1(PrintDocumentName(lineNumber));
    spec.creator = QStringLiteral("Replotra 2.00");
    return spec;
}

// Finds only the first operand. A value option skips its next argument, so in "--pdf print.pdf"
// the file name is not taken as the command. A joined "--pdf=x" is not in the list and skips
// nothing. After "--", the next argument is the command if none was seen before it.
bool IsHeadlessPrint(std::span<const std::string_view> args) {
    bool headless = false;
    std::optional<std::string_view> command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--") {
            if (!command && i + 1 < args.size()) command = args[i + 1];
            break;
        } else if (arg.starts_with("--")) {
            const bool takesValue = std::find(kPrintValueOptions.begin(), kPrintValueOptions.end(), arg) !=
                                    kPrintValueOptions.end();
            if (takesValue) ++i;
        } else if (!command) {
            command = arg;
        }
    }
    // --headless may come anywhere, but both it and the command "print" are required.
    return headless && command == "print";
}

ParsedPrintCommand ParsePrintCommand(std::span<const std::string_view> args) {
    ParsedPrintCommand parsed;
    PrintCommandOptions& o = parsed.options;
    std::vector<std::string_view> operands;
    bool rangeGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // --headless is skipped here because main passes the whole argument list unchanged.
        if (arg == "--headless") continue;
        if (arg == "--colour") {
            o.colour = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            operands.push_back(arg);
            continue;
        }
        auto [name, value] = SplitOptionArgument(arg);
        if (std::find(kPrintValueOptions.begin(), kPrintValueOptions.end(), name) == kPrintValueOptions.end()) {
            return Error("unrecognized option '" + std::string(name) + "' for print");
        }
        // A value missing from --name=value is taken from the next argument, even one that begins
        // with "--".
        if (!value) {
            if (i + 1 >= args.size()) return Error("option '" + std::string(name) + "' requires an argument");
            value = args[++i];
        }
        const std::string v(*value);
        if (name == "--pdf") {
            o.pdf = v;
        } else if (name == "--stretch") {
            const auto n = ParseNumber(v, kMinStretch, kMaxStretch);
            if (!n) return Error("invalid stretch '" + v + "' (1 to 5)");
            o.stretch = *n;
        } else if (name == "--mode") {
            o.displayMode = ModeNamed(v);
            if (!o.displayMode) return Error("invalid mode '" + v + "' (hf, lf, overlayed or stacked)");
        } else {
            // --records and --fixes share one slot, so giving a second of either is an error.
            if (rangeGiven) return Error("give either --records or --fixes, once");
            rangeGiven = true;
            // The first dash splits the value, and both sides must be numbers: "10-20" gives from
            // 10 and to 20, while "20", "10-" and "-5-7" (empty FROM) fail.
            const std::size_t dash = v.find('-');
            const auto from = dash == std::string::npos ? std::nullopt : ParseNumber(v.substr(0, dash), 0, 65535);
            const auto to = dash == std::string::npos ? std::nullopt : ParseNumber(v.substr(dash + 1), 0, 65535);
            if (!from || !to) return Error("invalid range '" + v + "' (FROM-TO, each 0 to 65535)");
            o.range = name == "--records" ? print_range::kRecords : print_range::kFixes;
            o.from = static_cast<std::uint16_t>(*from);
            o.to = static_cast<std::uint16_t>(*to);
            if (o.to < o.from) return Error(std::string(kToBelowFromMessage));
        }
    }
    // Exactly two operands are needed, and the first must be "print". "print" alone reports a
    // missing line. Three operands, or two whose first is another word, report too many operands.
    if (operands.size() != 2 || operands[0] != "print") {
        return Error(operands.size() < 2 ? "print needs a line file" : "too many operands");
    }
    o.line = std::string(operands[1]);
    // --pdf is checked after the operands, so an operand error is reported first.
    if (o.pdf.empty()) return Error("print needs --pdf FILE");
    parsed.ok = true;
    return parsed;
}

int RunHeadlessPrint(int argc, char** argv, std::span<const std::string_view> args) {
    const ParsedPrintCommand parsed = ParsePrintCommand(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "replotra: %s\nTry 'replotra --help' for more information.\n", parsed.error.c_str());
        return kReplotraExitUsage;
    }
    const PrintCommandOptions& o = parsed.options;
    // Fonts need a GUI application; printing to PDF never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    ConsoleHost::Options hostOptions;
    hostOptions.prefix = "replotra: ";
    ConsoleHost host(hostOptions);
    const Profile profile(Profile::PathFor(kReplotraProgram));
    CPingStore store;
    CPingImages images;
    CDataSetReader reader(host, store, images);
    if (!reader.OpenDataSet(WithDirectory(o.line)) || !reader.ScanDataSet()) {
        return kReplotraExitFailure;
    }
    CPrintJob job(host, reader, images);
    // The profile's hardcopy settings go in first, so DialogOptions starts from them. Range,
    // stretch and colour are then always set from the command, and the mode only when --mode was
    // given.
    job.SetOptions(ReadHardcopySettings(profile));
    PrintOptions options = job.DialogOptions();
    options.range = o.range;
    // With the default whole-line range, neither the record bounds nor the fix bounds are touched.
    if (o.range == print_range::kRecords) {
        options.recordFrom = o.from;
        options.recordTo = o.to;
    } else if (o.range == print_range::kFixes) {
        options.fixFrom = o.from;
        options.fixTo = o.to;
    }
    options.stretch = o.stretch;
    options.displayMode = o.displayMode.value_or(options.displayMode);
    options.colour = o.colour;
    job.SetOptions(options);

    PdfPageDevice pdf(HeadlessPdfSpec(o.pdf, reader.Reader().LineNumberText()));
    StderrStatus status;
    // The event annotation comes from the replay values in the same profile.
    const PrintResult result = job.Print(pdf, status, ReadReplayValues(profile).annotation);
    if (result.outcome != PrintOutcome::Printed) {
        return kReplotraExitFailure;
    }
    // A damaged ping was reported (and printed blank): the pages are written, the run fails.
    return host.MessageCount() > 0 ? kReplotraExitFailure : kReplotraExitOk;
}

}  // namespace velmora
