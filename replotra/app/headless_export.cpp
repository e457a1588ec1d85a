/*
 * Runs the headless export. RunHeadlessExport builds one console host with the "replotra: " prefix
 * and passes it first to the CSV export and then to the PNG export. It stops at the first non-zero
 * status, so a failed CSV means no PNG is written. The CSV path reads pings through its own
 * VmbDataSetReader and writes rows with WritePingCsv. The PNG path draws the line with the
 * window's CReplotraView and saves that view's image. In both paths a reported damaged ping still
 * lets the output be written but turns the exit status into 1.
 */
#include "replotra/app/headless_export.h"

#include "common/profile.h"
#include "platform/host/console_host.h"
#include "replotra/core/ping_csv.h"
#include "replotra/core/replotra_view.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace velmora {

namespace {

int ExportCsv(const ReplotraOptions& o, Host& host) {
    CallbackMessageReporter reporter([&](std::string_view text) { host.ShowMessage(text, MessageIcon::Warning); });
    VmbDataSetReader reader(reporter);
    if (!reader.OpenDataSet(WithDirectory(o.line)) || !reader.ScanDataSet()) {
        return kReplotraExitFailure;
    }
    // The unique_ptr with fclose as deleter closes the file on any early return; on the normal
    // path the file is released and closed by hand, so a failing close, such as buffered rows that
    // could not be flushed, is caught as a write error.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(o.csv.c_str(), "wb"), &std::fclose);
    if (!out) {
        host.ShowMessage("cannot write " + o.csv + ": " + std::strerror(errno), MessageIcon::Error);
        return kReplotraExitFailure;
    }
    // A negative --from (the -1 default) becomes ping 0, the start of the line; count is passed on
    // unchanged.
    const CsvExportResult result = WritePingCsv(reader, o.from < 0 ? 0 : o.from, o.count, out.get());
    const bool closed = std::fclose(out.release()) == 0;
    if (result.writeFailed || !closed) {
        host.ShowMessage("cannot write " + o.csv, MessageIcon::Error);
        return kReplotraExitFailure;
    }
    if (!result.ok) {
        return kReplotraExitFailure;
    }
    // The rows are written, damaged ones with their status only, but the run still fails.
    if (result.damaged > 0) {
        host.ShowMessage(std::to_string(result.damaged) + " damaged ping(s): their rows carry the status only",
                         MessageIcon::Warning);
        return kReplotraExitFailure;
    }
    return kReplotraExitOk;
}

int ExportPng(const ReplotraOptions& o, ConsoleHost& host) {
    const Profile profile(Profile::PathFor(kReplotraProgram));
    // A positive --count sets the picture width to one column per ping: --count 300 with --size
    // 1024x600 gives a 300x600 picture.
    const int width = o.count > 0 ? o.count : o.width;
    CReplotraView view(host, ReadReplayValues(profile), width);
    view.Resize(width, o.height);
    std::optional<int> from;
    if (o.from >= 0) {
        from = o.from;
    }
    if (!view.OpenPath(WithDirectory(o.line), from)) {
        return kReplotraExitFailure;
    }
    // The count is taken after the line is opened and drawn, so it includes damage reported while
    // drawing.
    const int messages = host.MessageCount();
    if (!view.Image().save(QString::fromStdString(o.png), "PNG")) {
        host.ShowMessage("cannot write " + o.png, MessageIcon::Error);
        return kReplotraExitFailure;
    }
    // A damaged ping was reported (and drawn blank): the picture is written, the run fails.
    return messages > 0 ? kReplotraExitFailure : kReplotraExitOk;
}

}  // namespace

// Only a path with no '/' at all gets the prefix: "line.vmb" becomes "./line.vmb", while
// "dir/line.vmb" and "/data/line.vmb" pass unchanged.
std::string WithDirectory(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

int RunHeadlessExport(const ReplotraOptions& options) {
    ConsoleHost::Options hostOptions;
    hostOptions.prefix = "replotra: ";
    ConsoleHost host(hostOptions);
    if (!options.csv.empty()) {
        if (const int status = ExportCsv(options, host); status != kReplotraExitOk) {
            return status;
        }
    }
    if (!options.png.empty()) {
        return ExportPng(options, host);
    }
    return kReplotraExitOk;
}

}  // namespace velmora
