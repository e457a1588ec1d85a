// The tag-file download to both processor modules through a real pty against
// the simulated COM3: success and the new version, the refused files, Cancel,
// a module that never confirms, silence after "/GT" and the 19200 fallback.

#include "firmware_link_fixture.h"

#include <chrono>

namespace velmora::test {
namespace {

TEST(FirmwareDownload, MainModuleLoadsTheFileAndTheNewFirmwareIdentifies) {
    FirmwareLink f;
    const std::string tag = MainTag("4.30", 6);
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("new.tag", tag));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::Done);
    EXPECT_EQ(r.bytesSent, tag.size());
    EXPECT_FALSE(r.newSettings.has_value());
    EXPECT_EQ(f.Link().Sounder().RunningVersion(), "4.30");
    EXPECT_FALSE(f.Link().Com3().InBootMonitor());
    EXPECT_EQ(f.Status().Line(1), kTagSentText);
    // Line 2 said "Checking..." until the identification wrote its own.
    EXPECT_NE(f.Status().Line(2).find("4.30"), std::string::npos);
    EXPECT_EQ(f.m_texts.back(), "Download 100% complete...");
}

TEST(FirmwareDownload, PrinterModuleConfirmsAndRestarts) {
    FirmwareLink f(sim::ProcessorModule::Printer);
    const std::string tag = ";VERSION 2.20\r\nPPPPPPPPPPPPPPPPPPPP\r\n;END\r\n";
    const DownloadResult r = f.Download(ProcessorModule::Printer, f.WriteTag("printer.tag", tag));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytesSent, tag.size());
    EXPECT_FALSE(f.Link().Com3().InBootMonitor());
    EXPECT_EQ(f.Status().Line(1), kTagSentText);
}

TEST(FirmwareDownload, PrinterModuleWithoutConfirmationFails) {
    FirmwareLink f(sim::ProcessorModule::Printer);
    const DownloadResult r = f.Download(ProcessorModule::Printer, f.WriteTag("noend.tag", "XXXXXXXX\r\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::NotConfirmed);
    EXPECT_EQ(f.Status().Line(1), kTagNotReceivedText);
}

// A file that cannot be sent is refused before anything reaches the sounder:
// the module is never left in its boot monitor.
TEST(FirmwareDownload, MissingOrEmptyFileIsRefusedBeforeTheBootMonitor) {
    struct Case {
        const char* name;
        bool missing;
        const char* message;
    };
    for (const Case& c : {Case{"missing", true, kTagOpenErrorText}, Case{"empty", false, kTagEmptyText}}) {
        for (ProcessorModule module : {ProcessorModule::Main, ProcessorModule::Printer}) {
            FirmwareLink f(module == ProcessorModule::Main ? sim::ProcessorModule::Main : sim::ProcessorModule::Printer);
            const std::string path = c.missing ? f.Missing() : f.WriteTag("empty.tag", "");
            const DownloadResult r = f.Download(module, path);
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.step, DownloadStep::FileRefused) << c.name;
            EXPECT_EQ(f.Link().Com3().Counters().bytesIn, 0u) << c.name << ": something was sent";
            EXPECT_FALSE(f.Link().Com3().InBootMonitor()) << c.name;
            ASSERT_EQ(f.Link().HostUsed().MessageTexts().size(), 1u) << c.name;
            EXPECT_EQ(f.Link().HostUsed().MessageTexts()[0], c.message) << c.name;
        }
    }
}

TEST(FirmwareDownload, CancelStopsBeforeTheNextChunkAndSendsNoGt) {
    FirmwareLink f;
    f.m_cancelAfter = 2;
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("long.tag", MainTag("4.40", 20)));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::Cancelled);
    EXPECT_EQ(f.m_sent.size(), 2u);
    // No "/GT": the monitor still receives, the old firmware is still the one.
    EXPECT_TRUE(f.Link().Com3().InBootMonitor());
    EXPECT_EQ(f.Link().Sounder().RunningVersion(), "4.20");
}

TEST(FirmwareDownload, CancelSetBeforehandIsClearedWhenSendingStarts) {
    FirmwareLink f;
    f.m_cancel = true;
    EXPECT_TRUE(f.Download(ProcessorModule::Main, f.WriteTag("a.tag", MainTag("4.31"))).ok);
}

TEST(FirmwareDownload, NewFirmwareAnsweringOnlyAt19200BecomesTheLinkSettings) {
    FirmwareLink f;
    sim::SerialFaults faults;
    faults.baudAfterStart = 19200;
    f.Link().Com3().SetFaults(faults);
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("b.tag", MainTag("4.50")));
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.newSettings.has_value());
    EXPECT_EQ(*r.newSettings, (LineSettings{19200, 8, 0, 0}));
    EXPECT_EQ(f.Link().Port().Settings().baud, 19200);
    EXPECT_EQ(f.Link().Sounder().RunningVersion(), "4.50");
}

// A sounder silent after "/GT": the bounded wait for '>' expires, the probes
// at the old settings and at 19200 are made, and the port goes back to the
// settings the link records.
TEST(FirmwareDownload, SilenceAfterGtReachesBothProbesAndRestoresTheSettings) {
    FirmwareLink f;
    sim::SerialFaults faults;
    faults.silentAfterStart = true;
    f.Link().Com3().SetFaults(faults);
    const auto start = std::chrono::steady_clock::now();
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("c.tag", MainTag("4.60")));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::NoAnswer);
    EXPECT_FALSE(r.newSettings.has_value());
    EXPECT_FALSE(r.portClosed);
    EXPECT_TRUE(f.Link().Port().IsOpen());
    EXPECT_EQ(f.Link().Port().Settings().baud, 9600);
    // The ESC at 19200 reached the line (COM3 at 9600 drops it).
    EXPECT_GE(f.Link().Com3().Counters().bytesDropped, 1u);
    EXPECT_LT(elapsed, std::chrono::seconds(30)) << "a wait is not bounded";
}

TEST(FirmwareDownload, SilentSounderFailsAtTheBootMonitorWithinItsBound) {
    FirmwareLink f;
    sim::SerialFaults faults;
    faults.silent = true;
    f.Link().Com3().SetFaults(faults);
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("d.tag", MainTag("4.70")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::NoMonitor);
}

TEST(FirmwareDownload, ReadyTextMissingFails) {
    // The printer module's ready text is not the main module's.
    FirmwareLink f(sim::ProcessorModule::Printer);
    const DownloadResult r = f.Download(ProcessorModule::Main, f.WriteTag("e.tag", MainTag("4.70")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::NotReady);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The sounder's line goes away in the middle of the file: the download stops
// at the failed write, reports it once as the lost link it is, and sends
// nothing more.
TEST(FirmwareDownload, LinkLostMidFileStopsTheDownload) {
    FirmwareLink f;
    DownloadControl control;
    std::size_t chunks = 0;
    control.progress = [&](std::uint64_t, std::uint64_t) {
        if (++chunks == 2) f.Link().Com3().Stop();
    };
    control.identify = [] { return true; };
    const DownloadResult r =
        f.Exchanges().DownloadTagFile(ProcessorModule::Main, f.WriteTag("lost.tag", MainTag("4.80", 40)), control);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, DownloadStep::WriteFailed);
    EXPECT_LT(chunks, 41u);
    EXPECT_TRUE(f.Link().HostUsed().MessageTexts().empty()) << "a lost link is reported by the link's owner";
}

}  // namespace
}  // namespace velmora::test
