// The window's Load and Save menu commands on the simulated sounder's COM3,
// the file chooser answered from a script.

#include "platform/host/scripted_host.h"
#include "sernak_shell/sernak_window_rig.h"
#include "sernak/shell/sernak_program.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/temp_dir.h"

#include <QAction>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Saves the sounder's setup to a file through the Save menu, edits its TVG line, loads it back
// through the Load menu, and checks that the new value reached both the simulated sounder and the
// program's own copy of the setup.
TEST(SernakSetupWindow, SaveThenEditedFileLoadsFromTheMenus) {
    SernakWindowRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    Profile profile(rig.ProfilePath());
    SernakProgram program(rig.host, profile);
    program.Core().SetSettings({9600, 8, 0, 0});
    ASSERT_EQ(program.Start(rig.com3.DevicePath(), false), kLinkOpen);
    SernakFrame& frame = program.Frame();

    const std::string path = rig.dir.file("ship.ini");
    // The queued path is the answer the scripted host gives to the Save command's file chooser.
    rig.answers.QueueFile(path);
    ASSERT_TRUE(frame.Action(MenuItem::Save)->isEnabled());
    frame.Action(MenuItem::Save)->trigger();
    std::string text = ReadFileText(path);
    ASSERT_NE(text.find("TVG Mode=1\n"), std::string::npos) << text;
    // Replaces the 11 characters of "TVG Mode=1\n" with a line ending in CRLF, so the load has to
    // accept that line ending as well as the bare newline Save wrote.
    text.replace(text.find("TVG Mode=1\n"), 11, "TVG Mode=2\r\n");
    WriteFileText(path, text);

    rig.answers.QueueFile(path);
    frame.Action(MenuItem::Load)->trigger();
    EXPECT_EQ(rig.sounder.Parameter(sim::Field::TVG), 2u);
    EXPECT_EQ(program.Core().Sounder().Current().TVG, 2);
    EXPECT_EQ(program.Core().Status().Line(2), "Data load process has been completed");
    EXPECT_TRUE(rig.answers.MessageTexts().empty());

    // A cancelled chooser changes nothing.
    rig.answers.QueueFile(std::nullopt);
    // Takes the port's write count before the cancelled load, so an unchanged count afterwards
    // shows nothing went out to the sounder.
    const auto written = program.Core().Port().BytesWritten();
    frame.Action(MenuItem::Load)->trigger();
    EXPECT_EQ(program.Core().Port().BytesWritten(), written);
}

}  // namespace
}  // namespace velmora::test
