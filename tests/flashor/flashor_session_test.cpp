// A headless Flashor run against the simulated COM3: what it prints and its
// exit status.

#include "flashor/app/flashor_session.h"
#include "flashor_fixture.h"

#include <cstdio>

namespace velmora::test {
namespace {

// A std::tmpfile standing in for stdout or stderr; it owns its FILE*, so copying is deleted and
// the file is closed once.
class Captured {
public:
    Captured() : m_file(std::tmpfile()) {}
    ~Captured() {
        if (m_file) std::fclose(m_file);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    std::FILE* File() { return m_file; }
    // Flushes first so everything the session wrote is read, then rewinds and reads the whole file
    // from the start.
    std::string Text() {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) text.append(buffer, n);
        return text;
    }

private:
    std::FILE* m_file;
};

struct SessionRun {
    int status;
    std::string out, err;
};

// Options are taken by value: only this run's copy gets the rig's pseudo-terminal as port; each
// run gets its own host and capture files.
SessionRun RunSession(FlashorRig& rig, FlashorOptions options) {
    options.port = rig.Com3().DevicePath();
    Captured out, err;
    ScriptedHost host;
    const int status = RunFlashorSession(options, host, out.File(), err.File());
    return {status, out.Text(), err.Text()};
}

TEST(FlashorSession, VersionDownloadAndProgrammingOnTheMainModule) {
    FlashorRig rig;
    FlashorOptions options;
    options.settings = {9600, 8, 0, 0};
    // With the action left at its default, the run reports the module's identification on stdout.
    SessionRun r = RunSession(rig, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Firmware Version 4.20"), std::string::npos) << r.out;

    options.action = FlashorAction::Download;
    options.file = rig.WriteTag("v.tag", ";VERSION 4.45\r\n" + std::string(300, 'D') + "\r\n");
    r = RunSession(rig, options);
    EXPECT_EQ(r.status, 0) << r.err;
    // Progress and result texts go to stderr; stdout keeps the command's own output.
    EXPECT_NE(r.err.find("Download 100% complete..."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(kDownloadOkText), std::string::npos) << r.err;
    EXPECT_EQ(rig.Sounder().RunningVersion(), "4.45");

    options.action = FlashorAction::ProgramPs;
    r = RunSession(rig, options);
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole stdout of program-ps is this one line.
    EXPECT_EQ(r.out, "Programming zeroes, erasing, Programming, done.\n");
}

TEST(FlashorSession, FailuresExitWithOne) {
    FlashorRig rig;
    FlashorOptions options;
    options.settings = {9600, 8, 0, 0};
    options.action = FlashorAction::Download;
    options.file = "/nonexistent/missing.tag";
    EXPECT_EQ(RunSession(rig, options).status, 1);
    // A missing tag file ends with status 1 before the module enters its boot monitor.
    EXPECT_FALSE(rig.Com3().InBootMonitor());

    options.action = FlashorAction::Version;
    options.settings = {300, 8, 0, 0};  // the sounder runs at 9600: nothing answers
    const SessionRun r = RunSession(rig, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kFlashorNoLinkText), std::string::npos) << r.err;

    // Default options with a port that does not exist: the session fails on opening it and says
    // so.
    FlashorOptions nowhere;
    Captured out, err;
    ScriptedHost host;
    nowhere.port = "/nonexistent/tty";
    EXPECT_EQ(RunFlashorSession(nowhere, host, out.File(), err.File()), 1);
    EXPECT_NE(err.Text().find(kFlashorPortNotAvailableText), std::string::npos);
}

TEST(FlashorSession, PrinterModuleDownload) {
    FlashorRig rig(sim::ProcessorModule::Printer);
    FlashorOptions options;
    options.module = ProcessorModule::Printer;
    options.action = FlashorAction::Download;
    // A printer tag file without a ";VERSION" line still downloads, and the module leaves its boot
    // monitor afterwards.
    options.file = rig.WriteTag("p.tag", "PRINTER DATA\r\n;END\r\n");
    const SessionRun r = RunSession(rig, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(rig.Com3().InBootMonitor());
}

}  // namespace
}  // namespace velmora::test
