// Sernak's setup dialogs offscreen: the depth bars' stepping, the unit ranges,
// the working window, the day limit, the enabling rules; and each run from the
// menus against the simulated sounder's COM3, answered as modal windows.

#include "dialogs/depth_format_dialog.h"
#include "platform/host/scripted_host.h"
#include "sernak_shell/sernak_window_rig.h"
#include "sernak/shell/alarm_dialog.h"
#include "sernak/shell/bar_check_dialog.h"
#include "sernak/shell/channel_controls_dialog.h"
#include "sernak/shell/com_port_dialog.h"
#include "sernak/shell/date_dialog.h"
#include "sernak/shell/event_marks_dialog.h"
#include "sernak/shell/identification_dialog.h"
#include "sernak/shell/main_settings_dialog.h"
#include "sernak/shell/multiplexer_dialog.h"
#include "sernak/shell/printer_banners_dialog.h"
#include "sernak/shell/printer_overlays_dialog.h"
#include "sernak/shell/printer_setup_dialog.h"
#include "sernak/shell/sernak_program.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

// Manual phase at step 3 with range 3; the depth limits are set but stay disabled while AutoPhase
// is off.
SounderSetup MainSetup() {
    SounderSetup s;
    s.Range = 3, s.AutoPhase = 0, s.Phase = 3, s.MinDepth = 0, s.MaxDepth = 48, s.GateWidth = 10;
    return s;
}

TEST(SernakDialogs, MainSettingsWindowAndDepthBars) {
    MainSettingsDialog dialog(MainSetup(), 0);
    // With manual phase the window comes from range and phase; range 3 at phase 3 is expected to
    // read 100 to 200 m.
    EXPECT_EQ(dialog.WorkingWindow(), "100 - 200 m");
    EXPECT_FALSE(dialog.MaxDepthBar()->isEnabled());  // manual phase: the depths are off
    EXPECT_EQ(dialog.findChild<QLabel*>("Range: text")->text(), " 100");
    // Turning auto phase on swaps which controls apply: the phase bar is disabled and the depth
    // bars are enabled.
    dialog.findChild<QCheckBox*>("AutoPhase On")->click();
    EXPECT_FALSE(dialog.PhaseBar()->isEnabled());
    EXPECT_TRUE(dialog.MaxDepthBar()->isEnabled());
    // The step size depends on the band the value sits in: from 48 a single step lands on 53,
    // while from 50 it lands on 60.
    dialog.MaxDepthBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.MaxDepthBar()->value(), 53);
    EXPECT_EQ(dialog.findChild<QLabel*>("Maximum Depth: text")->text(), "   53 m ");
    dialog.MaxDepthBar()->setValue(50);
    dialog.MaxDepthBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.MaxDepthBar()->value(), 60);
    dialog.MaxDepthBar()->setSliderPosition(1999);  // a drag rounds down to its band
    EXPECT_EQ(dialog.MaxDepthBar()->value(), 1800);
    dialog.MaxDepthBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(dialog.MaxDepthBar()->value(), 20);
    dialog.RangeBar()->setValue(2);
    dialog.MaxDepthBar()->setValue(120);
    // With auto phase on, the window follows the range and the maximum depth: range 2 with a
    // maximum of 120 reads 0 to 125 m.
    EXPECT_EQ(dialog.WorkingWindow(), "0 - 125 m");
    SounderSetup out;
    // Store writes the dialog's controls back into a setup record, here the auto phase, range and
    // maximum depth changed above.
    dialog.Store(out);
    EXPECT_EQ(out.AutoPhase, 1);
    EXPECT_EQ(out.Range, 2);
    EXPECT_EQ(out.MaxDepth, 120);
}

// Starting on 31 March, each month or year change clamps the day to that month's length: April
// gives 30, February 1999 gives 28, and February 2000, a leap year, allows 29.
TEST(SernakDialogs, DateKeepsTheDayWithinTheMonth) {
    SounderSetup s;
    s.Day = 31, s.Month = 3, s.Year = 1999;
    DateDialog dialog(s);
    dialog.Month()->setCurrentIndex(3);  // April
    EXPECT_EQ(dialog.Day()->value(), 30);
    dialog.Day()->setValue(29);
    dialog.Month()->setCurrentIndex(1);  // February 1999
    EXPECT_EQ(dialog.Day()->value(), 28);
    dialog.Year()->setValue(2000);
    dialog.Day()->setValue(29);
    EXPECT_EQ(dialog.Day()->value(), 29);
    // Syncing to the PC disables the date fields, and Store then takes the date from the
    // LocalDateTime passed in instead of from the controls.
    dialog.SyncToPc()->click();
    EXPECT_FALSE(dialog.Day()->isEnabled());
    SounderSetup out;
    dialog.Store(out, LocalDateTime{2026, 12, 13, 347});
    EXPECT_EQ(out.Year, 2026);
    EXPECT_EQ(out.Month, 12);
    EXPECT_EQ(out.Day, 13);
}

// The limits follow the reply columns: event numbers up to 99999 and intervals up to 9999, so
// 123456 is shown clamped to 99999.
TEST(SernakDialogs, EventMarksFieldsFitTheirReplyColumns) {
    SounderSetup s;
    s.EventNumber = 123456, s.EventMarkInterval = 20, s.TimedEventMarks = 0, s.FixFormat = 1;
    EventMarksDialog dialog(s);
    EXPECT_EQ(dialog.Number()->maximum(), 99999);
    EXPECT_EQ(dialog.Number()->value(), 99999);
    EXPECT_EQ(dialog.Interval()->maximum(), 9999);
    // The interval is disabled while timed marks are off, and the Enabled check box turns it on.
    EXPECT_FALSE(dialog.Interval()->isEnabled());
    dialog.findChild<QCheckBox*>("Enabled")->click();
    EXPECT_TRUE(dialog.findChild<QSpinBox*>("Interval [s]:")->isEnabled());
    // QSpinBox clamps 12345 to its maximum, so Store writes 9999.
    dialog.Interval()->setValue(12345);
    SounderSetup out;
    dialog.Store(out);
    EXPECT_EQ(out.EventMarkInterval, 9999);
    EXPECT_EQ(out.TimedEventMarks, 1);
    EXPECT_EQ(out.FixFormat, 1);
}

// The depth applies only to the too-shallow trigger; with trigger 0 it starts disabled.
TEST(SernakDialogs, AlarmDepthOnlyForTooShallow) {
    SounderSetup s;
    s.AlarmTrigger = 0, s.AlarmSound = 2, s.AlarmDepth = 30;
    AlarmDialog dialog(s);
    EXPECT_FALSE(dialog.Depth()->isEnabled());
    dialog.findChild<QAbstractButton*>("Too Shallow")->click();
    EXPECT_TRUE(dialog.findChild<QSpinBox*>("Depth:")->isEnabled());
    dialog.findChild<QAbstractButton*>("Panel / Remote")->click();
    SounderSetup out;
    dialog.Store(out);
    EXPECT_EQ(out.AlarmTrigger, 1);
    // Panel / Remote is stored as sound 3 and the too-shallow trigger as 1, while the untouched
    // depth keeps 30.
    EXPECT_EQ(out.AlarmSound, 3);
    EXPECT_EQ(out.AlarmDepth, 30);
}

TEST(SernakDialogs, ComPortEnablingAndStoredValues) {
    SounderSetup s;
    s.Com1Device = 0, s.Com1Baud = 4800, s.Com1Parity = 2, s.Com1DataFormat = 1, s.Com1Loopthru = 0;
    {
        // Device "None": the settings are disabled, yet the stored rate goes out unchanged.
        ComPortDialog dialog(1, s, 0);
        // The title carries the port number passed as the first argument.
        EXPECT_EQ(dialog.windowTitle(), "740 Com1 Setup");
        auto* bauds = dialog.findChild<QGroupBox*>("Baud Rate");
        EXPECT_FALSE(bauds->isEnabled());
        // The rate buttons still show the stored 4800 while the group is disabled.
        EXPECT_TRUE(bauds->findChild<QAbstractButton*>("4800")->isChecked());
        EXPECT_FALSE(dialog.Devices()->button(11)->isEnabled());  // Trimble needs high flag bit 0x0008
        SounderSetup out = s;
        // Zeroing the field first proves Store writes the rate from the checked button rather than
        // leaving the old value.
        out.Com1Baud = 0;
        dialog.Store(out);
        EXPECT_EQ(out.Com1Baud, 4800);
        EXPECT_EQ(out.Com1Parity, 2);
        // Choosing a real device enables the rate group and the loop-through box, and device
        // button 0 disables the settings again.
        dialog.findChild<QGroupBox*>("Device Selection.")->findChild<QAbstractButton*>("Generic #2")->click();
        EXPECT_TRUE(bauds->isEnabled());
        EXPECT_TRUE(dialog.Loop()->isEnabled());
        dialog.Devices()->button(0)->click();
        EXPECT_FALSE(dialog.findChild<QGroupBox*>("Parity")->isEnabled());
    }
    {
        // With high flag 0x0008 the buttons that need it are enabled; clicking 3 and then 12
        // leaves only the last choice, 12, stored.
        ComPortDialog dialog(2, SounderSetup{}, 0x0008);
        EXPECT_TRUE(dialog.Devices()->button(13)->isEnabled());
        dialog.Devices()->button(3)->click();
        dialog.Devices()->button(12)->click();  // a Trimble device leaves the settings enabled
        EXPECT_TRUE(dialog.findChild<QGroupBox*>("Baud Rate")->isEnabled());
        dialog.findChild<QGroupBox*>("Baud Rate")->findChild<QAbstractButton*>("38400")->click();
        dialog.findChild<QGroupBox*>("Parity")->findChild<QAbstractButton*>("Odd")->click();
        SounderSetup out;
        out.Com2DataFormat = 1;  // no data/stop button was preset (0 is), the choice stands
        dialog.Store(out);
        EXPECT_EQ(out.Com2Device, 12);
        EXPECT_EQ(out.Com2Baud, 38400);
        // The Odd button is stored as parity 1.
        EXPECT_EQ(out.Com2Parity, 1);
        EXPECT_EQ(out.Com2DataFormat, 0);
    }
    {
        // COM3: no device, no loop; a rate no button stands for keeps the stored one.
        SounderSetup c3;
        // 14400 has no rate button, so none is checked (checkedId -1) and Store keeps the record's
        // value.
        c3.Com3Baud = 14400;
        ComPortDialog dialog(3, c3, 0);
        EXPECT_EQ(dialog.Devices(), nullptr);
        EXPECT_EQ(dialog.Loop(), nullptr);
        EXPECT_EQ(dialog.Bauds()->checkedId(), -1);
        SounderSetup out = c3;
        dialog.Store(out);
        EXPECT_EQ(out.Com3Baud, 14400);
    }
}

TEST(SernakDialogs, BarCheckRangesFollowTheUnits) {
    SounderSetup s;
    // Units 1 puts the ranges in feet: an HF draft of 40000 clamps to the 32808 maximum, and a
    // sound speed of 1500 rises to the 4265 minimum.
    s.Units = 1, s.HfDraft = 40000, s.LfDraft = 150, s.SoundSpeed = 1500;  // 1500 ft/s is below the feet range
    BarCheckDialog dialog(s);
    EXPECT_EQ(dialog.HfDraft()->maximum(), 32808);
    EXPECT_EQ(dialog.HfDraft()->value(), 32808);
    // Drafts are held in hundredths, so 150 shows as 1.50 ft.
    EXPECT_EQ(dialog.findChild<QLabel*>("LF Draft: text")->text(), " 1.50ft");
    EXPECT_EQ(dialog.SoundSpeed()->value(), 4265);
    EXPECT_EQ(dialog.findChild<QLabel*>("Sound Speed: text")->text(), "4265ft/s");
    // One step up from 4265 stores 4266, so the speed moves by 1 per step.
    dialog.SoundSpeed()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    SounderSetup out;
    dialog.Store(out);
    EXPECT_EQ(out.SoundSpeed, 4266);
    // Units 2 switches the sound speed bar to the fathom range of 710 to 929.
    s.Units = 2;
    BarCheckDialog fathoms(s);
    EXPECT_EQ(fathoms.SoundSpeed()->minimum(), 710);
    EXPECT_EQ(fathoms.SoundSpeed()->maximum(), 929);
}

TEST(SernakDialogs, MultiplexerMaskAndBannerLimits) {
    SounderSetup s;
    // Channel n is mask bit n-1: LF 0x02 checks Ch 2, and clicking Ch 8 adds 0x80 to give 0x82.
    // The dialog built with false edits only the LF mask, so HF stays 0x81.
    s.HfMuxCode = 0x81, s.LfMuxCode = 0x02;
    MultiplexerDialog lf(false, s);
    EXPECT_TRUE(lf.findChild<QCheckBox*>("Ch 2")->isChecked());
    lf.findChild<QCheckBox*>("Ch 8")->click();
    SounderSetup out = s;
    lf.Store(out);
    EXPECT_EQ(out.LfMuxCode, 0x82);
    EXPECT_EQ(out.HfMuxCode, 0x81);

    SetText(s.VanityBanner, "RV Caf\xE9");  // Latin-1 in the record
    PrinterBannersDialog banners(s);
    // The record holds Latin-1 bytes, and the edit shows them decoded as Unicode text.
    EXPECT_EQ(banners.Vanity()->text(), QString::fromUtf8("RV Caf\xC3\xA9"));
    // Upper banners take 72 characters and the vanity banner 32; QLineEdit truncates the 80 x's to
    // 72 on setText.
    EXPECT_EQ(banners.Upper1()->maxLength(), 72);
    EXPECT_EQ(banners.Vanity()->maxLength(), 32);
    banners.Upper1()->setText(QString(80, QChar('x')));
    banners.Upper2()->setText(QString::fromUtf8("A\xE2\x82\xAC B"));  // the euro sign has no Latin-1 byte
    // Store encodes back to Latin-1 and writes ? for characters that have no Latin-1 byte; the
    // unchanged vanity banner returns its original byte.
    banners.Store(out);
    EXPECT_EQ(std::string(out.UpperBanner1.data()), std::string(72, 'x'));
    EXPECT_STREQ(out.UpperBanner2.data(), "A? B");
    EXPECT_STREQ(out.VanityBanner.data(), "RV Caf\xE9");
}

TEST(SernakDialogs, PrinterSetupAndOverlays) {
    SounderSetup s;
    // Contrast mode 0 leaves manual contrast disabled, and paper speed 2 reads 10 mm/min.
    s.PrintingOn = 1, s.PaperSpeed = 2, s.ContrastMode = 0, s.ManualContrast = 8, s.GridFormat = 2, s.FontSize = 1;
    PrinterSetupDialog setup(s);
    EXPECT_EQ(setup.findChild<QLabel*>("Paper Speed: text")->text(), "  10mm/min ");
    EXPECT_FALSE(setup.ManualContrast()->isEnabled());
    // Contrast mode 3 is manual, which enables the manual contrast bar.
    setup.ContrastMode()->setValue(3);
    EXPECT_TRUE(setup.ManualContrast()->isEnabled());
    EXPECT_EQ(setup.findChild<QLabel*>("Contrast Mode text")->text(), "   manual    ");
    // The Coarse grid is stored as 1, while font size and paper speed come back unchanged.
    setup.findChild<QGroupBox*>("Grid Style")->findChild<QAbstractButton*>("Coarse")->click();
    SounderSetup out;
    setup.Store(out);
    EXPECT_EQ(out.ContrastMode, 3);
    EXPECT_EQ(out.GridFormat, 1);
    EXPECT_EQ(out.FontSize, 1);
    EXPECT_EQ(out.PaperSpeed, 2);

    s.CorrectedOffset = 5000000;  // beyond the reply column
    PrinterOverlaysDialog overlays(s);
    // The offset box clamps 5000000 to 999999 and accepts negative values, so -12 is stored as
    // given.
    EXPECT_EQ(overlays.Offset()->value(), 999999);
    overlays.findChild<QCheckBox*>("Heave Corrected Depth")->click();
    overlays.Offset()->setValue(-12);
    overlays.Store(out);
    EXPECT_EQ(out.CorrectedOverlay, 1);
    EXPECT_EQ(out.CorrectedOffset, -12);
}

TEST(SernakDialogs, ChannelControls) {
    SounderSetup s;
    // Units 2 puts Tx blank in fathoms: 5000 lies beyond that range and clamps to 1640, shown in
    // tenths as 164.0 fm. A sensitivity of 1 is shown as OFF.
    s.Units = 2, s.LfAgc = 1, s.LfGain = 90, s.LfPulse = 1, s.LfTxBlank = 5000, s.LfSensitivity = 1, s.LfPower = 3;
    PulseTypeList pulses;
    pulses.count = 3;
    pulses.names = {"Short", "Medium", "Long"};
    // With false the dialog reads and stores the LF fields, so Store leaves HF fields of a fresh
    // record at their defaults.
    ChannelControlsDialog dialog(false, s, pulses);
    EXPECT_FALSE(dialog.Gain()->isEnabled());  // AGC on
    EXPECT_EQ(dialog.findChild<QLabel*>("Pulse Type text")->text(), "Medium");
    // The pulse bar's maximum is count minus one, and its value indexes the names list: 1 is
    // Medium, and one step up gives 2, Long.
    EXPECT_EQ(dialog.Pulse()->maximum(), 2);
    EXPECT_EQ(dialog.TxBlank()->value(), 1640);  // the fathom range's end
    EXPECT_EQ(dialog.findChild<QLabel*>("Tx Blank: text")->text(), "164.0 fm");
    EXPECT_EQ(dialog.findChild<QLabel*>("Sensitivity: text")->text(), "OFF");
    // Clicking AGC turns it off, which enables manual gain, so Store writes LfAgc 0.
    dialog.Agc()->click();
    EXPECT_TRUE(dialog.Gain()->isEnabled());
    dialog.Pulse()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.findChild<QLabel*>("Pulse Type text")->text(), "Long");
    SounderSetup out;
    dialog.Store(out);
    EXPECT_EQ(out.LfAgc, 0);
    EXPECT_EQ(out.LfPulse, 2);
    EXPECT_EQ(out.LfPower, 3);
    EXPECT_EQ(out.HfPulse, 0);  // the other channel untouched
}

// Drives the real menus against the simulated sounder; each accepted dialog is sent and read back,
// so Current() reflects what the sounder reports.
TEST(SernakDialogs, DialogsFromTheMenusSendAndVerify) {
    SernakWindowRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    Profile profile(rig.ProfilePath());
    SernakProgram program(rig.host, profile);
    program.Core().SetSettings({9600, 8, 0, 0});
    ASSERT_EQ(program.Start(rig.com3.DevicePath(), false), kLinkOpen);
    const int range = program.Core().Sounder().Current().Range;
    // Picks a range that differs from the current one, so the read-back proves the change arrived.
    const int newRange = range == 4 ? 5 : 4;
    // Each modal opened by a menu action is offered to this callback; returning true counts it as
    // answered, and false leaves it among the unexpected ones.
    ModalAnswerer answerer([&](QWidget* modal) {
        if (auto* main = dynamic_cast<MainSettingsDialog*>(modal)) {
            main->RangeBar()->setValue(newRange);
            main->accept();
            return true;
        }
        if (auto* marks = dynamic_cast<EventMarksDialog*>(modal)) {
            marks->Number()->setValue(4321);
            marks->accept();
            return true;
        }
        if (auto* channel = dynamic_cast<ChannelControlsDialog*>(modal)) {
            channel->Sensitivity()->setValue(42);
            channel->accept();
            return true;
        }
        if (auto* printer = dynamic_cast<PrinterSetupDialog*>(modal)) {
            printer->PaperSpeed()->setValue(5);
            printer->accept();
            return true;
        }
        if (auto* bar = dynamic_cast<BarCheckDialog*>(modal)) {
            bar->HfDraft()->setValue(275);
            bar->accept();
            return true;
        }
        if (auto* com = dynamic_cast<ComPortDialog*>(modal)) {
            // Device button 1 is stored as Com2Device 1.
            com->Devices()->button(1)->click();
            com->Bauds()->button(2)->click();  // 1200
            com->accept();
            return true;
        }
        if (auto* date = dynamic_cast<DateDialog*>(modal)) {
            // 2001 is not a leap year, so February caps the day at 28 before accept.
            date->Year()->setValue(2001);
            date->Month()->setCurrentIndex(1);
            date->Day()->setValue(29);  // limited to 28
            date->accept();
            return true;
        }
        return false;
    });
    ASSERT_TRUE(program.Frame().Action(MenuItem::MainSettings)->isEnabled());
    // The trigger runs the dialog modally and returns after the send, so the record can be checked
    // straight after it.
    program.Frame().Action(MenuItem::MainSettings)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().Range, newRange);
    EXPECT_EQ(program.Core().Status().Line(1).find("WARNING"), std::string::npos) << program.Core().Status().Line(1);
    program.Frame().Action(MenuItem::SetDate)->trigger();
    EXPECT_EQ(program.Core().Status().Line(1), "Date setting was successful.");
    EXPECT_EQ(program.Core().Sounder().Current().Day, 28);
    EXPECT_EQ(program.Core().Sounder().Current().Month, 2);
    EXPECT_EQ(program.Core().Sounder().Current().Year, 2001);
    program.Frame().Action(MenuItem::EventMarks)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().EventNumber, 4321);
    program.Frame().Action(MenuItem::Com2)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().Com2Device, 1);
    EXPECT_EQ(program.Core().Sounder().Current().Com2Baud, 1200);
    program.Frame().Action(MenuItem::BarCheck)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().HfDraft, 275);
    ASSERT_TRUE(program.Frame().Action(MenuItem::PrinterBasic)->isEnabled());
    program.Frame().Action(MenuItem::PrinterBasic)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().PaperSpeed, 5);
    // Six dialogs so far: main settings, date, event marks, COM2, bar check and printer; the HF
    // controls make seven.
    EXPECT_EQ(answerer.Answered(), 6);
    ASSERT_TRUE(program.Frame().Action(MenuItem::HfControls)->isEnabled());
    program.Frame().Action(MenuItem::HfControls)->trigger();
    EXPECT_EQ(program.Core().Sounder().Current().HfSensitivity, 42);
    EXPECT_EQ(answerer.Answered(), 7);
    EXPECT_TRUE(answerer.Unexpected().empty());
}

// A Sernak window on the simulated sounder's COM3 over a pseudo-terminal.
class SernakOnPty {
public:
    // Member initializers run in declaration order, so the clock is built before the sounder that
    // uses it, and the sounder before the COM3 bridge. A failed start is kept with its error text
    // for Start() and Error() to report.
    SernakOnPty() : m_sounder(sim::SounderConfig{}, m_clock), m_com3(m_sounder, {}) {
        std::string error;
        m_started = m_com3.Start(error);
        m_error = error;
        // The program's host sends its modal answers and messages through m_answers, which
        // Answers() exposes for checks.
        m_host.SetAnswers(&m_answers);
    }
    // Refuses to build the program when the pseudo-terminal did not start; otherwise it opens the
    // device path and succeeds only on kLinkOpen.
    bool Start() {
        if (!m_started) return false;
        m_program = std::make_unique<SernakProgram>(m_host, m_profile);
        m_program->Core().SetSettings({9600, 8, 0, 0});
        return m_program->Start(m_com3.DevicePath(), false) == kLinkOpen;
    }
    const std::string& Error() const { return m_error; }
    SernakProgram& Program() { return *m_program; }
    ScriptedHost& Answers() { return m_answers; }
    // Valid only after a successful Start, since m_program stays null until then.
    const SounderSetup& Current() { return m_program->Core().Sounder().Current(); }

private:
    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder;
    sim::PtyCom3 m_com3;
    // m_dir is declared before m_profile, whose initializer uses it; m_program comes last, so it
    // is destroyed before the host and profile it was built with.
    TempDir m_dir;
    ScriptedHost m_answers;
    SernakHost m_host;
    Profile m_profile{m_dir.file("Sernak.ini")};
    std::unique_ptr<SernakProgram> m_program;
    bool m_started = false;
    std::string m_error;
};

// Reads the dialog's example text box, which shows a sample line for the chosen fields.
QString ExampleOf(QWidget* dialog) { return dialog->findChild<QPlainTextEdit*>("1164")->toPlainText(); }

TEST(SernakDialogs, DepthLogFormattingFromTheMenuSendsFormatOne) {
    SernakOnPty rig;
    ASSERT_TRUE(rig.Start()) << rig.Error();
    std::vector<QString> examples;
    int refusals = 0;
    // Held in a unique_ptr so it can be destroyed before the dialog is opened a second time.
    auto answerer = std::make_unique<ModalAnswerer>([&](QWidget* modal) {
        auto* dialog = dynamic_cast<DepthFormatDialog*>(modal);
        if (!dialog) return false;
        EXPECT_EQ(dialog->windowTitle(), "Depth Log String Formatting");
        dialog->findChild<QPushButton*>("1165")->click();  // Clear All
        examples.push_back(ExampleOf(dialog));
        dialog->findChild<QCheckBox*>("1134")->click();  // Date
        dialog->findChild<QCheckBox*>("1163")->click();  // CheckSum
        examples.push_back(ExampleOf(dialog));
        dialog->findChild<QCheckBox*>("1134")->click();
        dialog->findChild<QCheckBox*>("1132")->click();  // Record Number
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("1136")->isEnabled());  // milliseconds follow the time
        dialog->findChild<QCheckBox*>("1135")->click();  // Time: hhmmss
        dialog->findChild<QCheckBox*>("1136")->click();  // Time: milliseconds
        examples.push_back(ExampleOf(dialog));
        // Choosing the user preamble enables its text box.
        dialog->findChild<QCheckBox*>("1129")->click();  // User Defined Preamble String
        auto* preamble = dialog->findChild<QLineEdit*>("1130");
        EXPECT_TRUE(preamble->isEnabled());
        preamble->setText("ABCDEFGHIJKLMNOPQ");  // 17: refused on OK, the dialog stays open
        // setText does not emit textEdited, so the signal is emitted by hand after each text
        // change for the dialog to react.
        emit preamble->textEdited(preamble->text());
        dialog->findChild<QPushButton*>("OK")->click();
        // A refused OK keeps the dialog visible, so its visibility right after the click counts
        // the refusal.
        refusals = dialog->isVisible() ? 1 : 0;
        preamble->setText("SDDPT");
        emit preamble->textEdited(preamble->text());
        examples.push_back(ExampleOf(dialog));
        dialog->findChild<QPushButton*>("OK")->click();
        return true;
    });
    // Menus are refreshed before the action's enabled state is checked.
    rig.Program().Frame().RefreshMenus();
    QAction* configurable = rig.Program().Frame().Action(MenuItem::Format1);
    ASSERT_TRUE(configurable && configurable->isEnabled());
    configurable->trigger();
    ASSERT_EQ(answerer->Answered(), 1);
    EXPECT_TRUE(answerer->Unexpected().empty());
    answerer.reset();
    ASSERT_EQ(examples.size(), 4u);
    EXPECT_EQ(examples[0], "");
    // The examples show the date and checksum; then the record number and the time with
    // milliseconds; then the same line behind the preamble and a comma.
    EXPECT_EQ(examples[1], "22071996*5B");
    EXPECT_EQ(examples[2], "02589,234520.695*5B");
    EXPECT_EQ(examples[3], "SDDPT,02589,234520.695*5B");
    EXPECT_EQ(refusals, 1);
    ASSERT_EQ(rig.Answers().MessageTexts().size(), 1u);
    EXPECT_EQ(rig.Answers().MessageTexts()[0], "Please enter no more than 16 characters.");
    // Sent and read back: format 1 with its words and the preamble.
    EXPECT_EQ(rig.Program().Core().Status().Line(1), "Depth logging parameter modifications were successful.");
    EXPECT_EQ(rig.Current().DepthLogFlag, 1);
    EXPECT_EQ(rig.Current().DepthLogFormatLSW, 0x0065);  // preamble, record number, time, milliseconds
    EXPECT_EQ(rig.Current().DepthLogFormatMSW, 0x8000);  // checksum
    EXPECT_STREQ(rig.Current().PreambleString.data(), "SDDPT");
    rig.Program().Frame().RefreshMenus();
    // Format 1 shows as checked once the sounder reports it.
    EXPECT_TRUE(configurable->isChecked());

    // Opened again, the dialog shows what the sounder reported; Cancel sends nothing.
    ModalAnswerer again([&](QWidget* modal) {
        auto* dialog = dynamic_cast<DepthFormatDialog*>(modal);
        if (!dialog) return false;
        // The reopened dialog's example matches the last one sent, because the dialog was filled
        // from the read-back record.
        examples.push_back(ExampleOf(dialog));
        dialog->reject();
        return true;
    });
    configurable->trigger();
    ASSERT_EQ(examples.size(), 5u);
    EXPECT_EQ(examples[4], "SDDPT,02589,234520.695*5B");
    EXPECT_EQ(rig.Program().Core().Status().Line(1), "");
}

TEST(SernakDialogs, IdentificationBoxShowsTheStoredIdentification) {
    SernakOnPty rig;
    ASSERT_TRUE(rig.Start()) << rig.Error();
    // The identification the sounder reported at Start, compared below with what the box shows.
    const FirmwareIdentification& id = rig.Program().Core().Sounder().Identification();
    std::vector<std::pair<QString, QString>> rows;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = dynamic_cast<IdentificationDialog*>(modal);
        if (!box) return false;
        EXPECT_EQ(box->windowTitle(), "740 Echosounder Identification");
        // Each row is a name label plus a value label named after it with " value"; the rows keep
        // this order, so index 3 is the MPM firmware version.
        for (const char* label : {"LF Frequency Value:", "HF Frequency Value:", "MPM Firmware Part #:",
                                  "MPM Firmware Version #:", "Printer Firmware Part #:", "Printer Firmware Version #:",
                                  "Setup Compilation Flags:"}) {
            auto* name = box->findChild<QLabel*>(label);
            auto* value = box->findChild<QLabel*>(QString(label) + " value");
            EXPECT_TRUE(name && value) << label;
            if (name && value) rows.emplace_back(name->text(), value->text());
        }
        box->findChild<QPushButton*>("OK")->click();
        return true;
    });
    rig.Program().Frame().RefreshMenus();
    QAction* identification = rig.Program().Frame().Action(MenuItem::Identification);
    ASSERT_TRUE(identification && identification->isEnabled());
    identification->trigger();
    ASSERT_EQ(answerer.Answered(), 1);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].second.toStdString(), id.LfFrequencyText);
    // 4.20 is the version text expected from the simulated sounder.
    EXPECT_EQ(rows[3].second, "4.20");
    EXPECT_EQ(rows[2].second.toStdString(), id.MpmPartNumber);
    EXPECT_EQ(rows[6].second.toStdString(), id.CompilationFlags);
    EXPECT_FALSE(id.MpmPartNumber.empty());
    EXPECT_TRUE(rig.Answers().MessageTexts().empty());  // a dialog, no message box
}

}  // namespace
}  // namespace velmora::test
