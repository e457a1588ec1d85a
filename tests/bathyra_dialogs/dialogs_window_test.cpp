// The dialogs in Bathyra's window against the in-process simulator,
// offscreen: each change goes to the sounder and shows once it is read back.
#include "bathyra/app/simulated_bus.h"
#include "bathyra/core/command_ids.h"
#include "bathyra/core/control_values.h"
#include "bathyra/core/view_messages.h"
#include "bathyra/dialogs/clock_dialogs.h"
#include "bathyra/dialogs/display_dialogs.h"
#include "bathyra/dialogs/line_file_setup_dialog.h"
#include "bathyra/dialogs/serial_dialogs.h"
#include "bathyra/dialogs/setup_dialogs.h"
#include "bathyra/dialogs/sounder_control_dialog.h"
#include "bathyra/scsi/identification_block.h"
#include "bathyra/shell/bathyra_program.h"
#include "bathyra/shell/echogram_widget.h"
#include "recorder/dialogs/recorder_setup_dialog.h"
#include "simulator/in_process_simulator.h"
#include "platform/host/scripted_host.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>

namespace velmora {
namespace {

using namespace command_id;

using test::RunUntil;

// Finds the child widget whose object name is the decimal form of id, so 1008 looks up "1008". It
// uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A missing dialog or child is reported with its id, and nullptr is then returned to the
// caller.
template <typename T>
T* Child(QWidget* dialog, int id) {
    EXPECT_NE(dialog, nullptr) << id;
    T* child = dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// A simulated sounder with pinger mode and the Trimble devices as well.
std::unique_ptr<ScsiBusModel> FullSimulator(const BathyraOptions& options) {
    // The capability bits are OR'ed in, so the default traits stay set and pinger mode and the
    // Trimble devices are added. Tests pass this as the bus factory wherever they need those
    // dialog items to be enabled.
    sim::SounderConfig config;
    config.traits.capabilityLow |= capability::kPingerMode;
    config.traits.capabilityHigh |= capability::kTrimbleDevices;
    config.fast = options.fast;
    return sim::MakeInProcessSimulator(config, sim::BusPlan{});
}

// Each test builds its program locally, so the program is destroyed before this fixture's
// temporary folder and scripted answers go away.
class DialogsWindowTest : public testing::Test {
protected:
    // Builds a simulated, fast program whose profile is Bathyra.ini inside the fixture's temporary
    // folder. A failed Start is only a non-fatal expectation, because this function returns a
    // value, so the program is handed back either way.
    std::unique_ptr<BathyraProgram> Start(SimModel model, const SimulatedBusFactory& factory = MakeSimulatedBus) {
        BathyraOptions options;
        options.simulate = true;
        options.fast = true;
        options.simModel = model;
        auto program = std::make_unique<BathyraProgram>(options, m_dir.file("Bathyra.ini"));
        // Message boxes are answered by the script, never as modal windows.
        program->Host().SetAnswers(&m_answers);
        std::string error;
        // The nullptr and the error string go to Start; the error text is printed with the
        // failure.
        EXPECT_TRUE(program->Start(factory, nullptr, error)) << error;
        return program;
    }

    // A command from the menu (or the toolbar), with the states of the items refreshed as when a menu opens.
    static void Trigger(BathyraProgram& p, int id, bool toolbar = false) {
        // QAction::trigger does nothing on a disabled action, so the enabled states must be
        // refreshed first. Without it, a command could be blocked or allowed according to stale
        // states. The no-sounder test relies on this: it triggers disabled toolbar actions and
        // expects no dialog to open.
        p.Frame().RefreshCommandStates();
        QAction* action = toolbar ? p.Frame().ToolBarAction(id) : p.Frame().Action(id);
        // A fatal assertion here only returns from Trigger, not from the calling test.
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    static bool Ready(BathyraProgram& p) {
        // Tests wait on this before opening dialogs: a view exists and runs, its parameters are
        // valid, and at least three pings have been processed.
        return p.HasView() && p.View().Running() && p.View().ParametersValid() && p.View().PingsProcessed() >= 3;
    }

    static SounderControlDialog* ControlOf(BathyraProgram& p, ControlDialog d) {
        // Yields nullptr both when the dialog isn't open and when it isn't a SounderControlDialog.
        return dynamic_cast<SounderControlDialog*>(p.Dialogs().Control(d));
    }

    // Clicks an arrow (up unless up changes nothing) and waits for the sounder's answer.
    static void StepAndCheck(BathyraProgram& p, SounderControlDialog* dialog, ControlValue value, int arrowsId) {
        ASSERT_NE(dialog, nullptr);
        CSounder& s = p.View().Sounder();
        // The expected value is computed from the value read back before the click, not from what
        // the dialog shows.
        const std::uint32_t before = s.InA(FieldOf(value));
        // ArrowValue depends on the units field and the low capability flags, so both are captured
        // from the same read-back state.
        const ArrowContext context{s.InA(parms_a::Units), s.CapabilityFlagsLow()};
        Arrow arrow = Arrow::Up;
        std::optional<std::uint32_t> expected = ArrowValue(value, Arrow::Up, before, context);
        // An empty result for Up means that direction changes nothing, for example at the top of
        // the range, so the down arrow is used instead. If neither direction gives a value, the
        // next assertion fails.
        if (!expected) {
            arrow = Arrow::Down;
            expected = ArrowValue(value, Arrow::Down, before, context);
        }
        ASSERT_TRUE(expected) << arrowsId;
        ArrowPair* arrows = Child<ArrowPair>(dialog, arrowsId);
        ASSERT_TRUE(arrows->isEnabled()) << arrowsId;
        (arrow == Arrow::Up ? arrows->UpButton() : arrows->DownButton())->click();
        // Right after the click the change has been sent but not yet read back, so the dialog must
        // report a pending change.
        EXPECT_TRUE(dialog->Pending()) << arrowsId;
        ASSERT_TRUE(RunUntil([&] { return !dialog->Pending(); })) << arrowsId;
        // The sounder's read-back field must equal exactly one step of the chosen arrow from the
        // earlier value.
        EXPECT_EQ(s.InA(FieldOf(value)), *expected) << arrowsId << " from " << before;
    }

    static void Toggle(BathyraProgram& p, SounderControlDialog* dialog, int id, const BlockField& field) {
        // The field is read before the click so the flip can be checked. 0 must become 1, and any
        // nonzero value must become 0.
        const std::uint32_t before = p.View().Sounder().InA(field);
        Child<QCheckBox>(dialog, id)->click();
        ASSERT_TRUE(RunUntil([&] { return !dialog->Pending(); })) << id;
        EXPECT_EQ(p.View().Sounder().InA(field), before == 0 ? 1u : 0u) << id;
        // The checkbox must follow the read-back value after the answer arrives, checked exactly
        // when the field was 0 before.
        EXPECT_EQ(Child<QCheckBox>(dialog, id)->isChecked(), before == 0) << id;
    }

    // Holds the Bathyra.ini profile and any files the tests write, such as the recorder's paper
    // image and the line files.
    test::TempDir m_dir;
    // Scripted answers for the program's message boxes. It also records their texts, which later
    // tests read through MessageTexts.
    ScriptedHost m_answers;
};

TEST_F(DialogsWindowTest, GainUpTwiceBeforeTheAnswerRaisesItByOne) {
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    CSounder& s = program->View().Sounder();
    Trigger(*program, kControls);
    SounderControlDialog* controls = ControlOf(*program, ControlDialog::Controls);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->windowTitle(), "Echosounder");
    // AGC is switched off first so the gain arrows act, as in the next test.
    if (s.InA(parms_a::HfAgc) != 0) Toggle(*program, controls, 1007, parms_a::HfAgc);
    const std::uint32_t gain = s.InA(parms_a::HfGain);
    // The gain must be able to go up by one; with gain 255 the Up click would have no effect to
    // check.
    ASSERT_LT(gain, 255u);
    ArrowPair* arrows = Child<ArrowPair>(controls, 1008);
    // Both clicks happen before any answer is processed. The dialog is still pending from the
    // first click when the second arrives.
    arrows->UpButton()->click();
    arrows->UpButton()->click();
    EXPECT_EQ(Child<QLabel>(controls, 1009)->text(), QString::number(gain));  // shown only when read back
    ASSERT_TRUE(RunUntil([&] { return !controls->Pending(); }));
    // Only one step is applied: gain g becomes g + 1, not g + 2.
    EXPECT_EQ(s.InA(parms_a::HfGain), gain + 1);
    const std::uint64_t pings = program->View().PingsProcessed();
    // Three more pings give a delayed second change time to reach the sounder. The gain must still
    // be g + 1 afterwards, and the label now shows it.
    ASSERT_TRUE(RunUntil([&] { return program->View().PingsProcessed() >= pings + 3; }));
    EXPECT_EQ(s.InA(parms_a::HfGain), gain + 1);
    EXPECT_EQ(Child<QLabel>(controls, 1009)->text(), QString::number(gain + 1));
    program->Frame().close();
}

TEST_F(DialogsWindowTest, EveryBlockAValueChangesFromItsDialog) {
    auto program = Start(SimModel::Dual, FullSimulator);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    BathyraProgram& p = *program;
    CSounder& s = p.View().Sounder();
    Trigger(p, kControls);
    SounderControlDialog* controls = ControlOf(p, ControlDialog::Controls);
    for (int id : {1007, 1023}) {  // AGC off, so that the gains can be set
        const BlockField agc = id == 1007 ? parms_a::HfAgc : parms_a::LfAgc;
        if (s.InA(agc) != 0) Toggle(p, controls, id, agc);
    }
    using V = ControlValue;
    // Each value is paired with the object name of its arrow pair in the Controls dialog.
    // StepAndCheck steps every one in turn.
    const std::pair<V, int> channelValues[] = {
        {V::HfGain, 1008},   {V::HfPower, 1010},   {V::HfPulse, 1012},   {V::HfProcessingGain, 1014},
        {V::HfTxBlank, 1016}, {V::HfSensitivity, 1018}, {V::LfGain, 1024}, {V::LfPower, 1026},
        {V::LfPulse, 1028},  {V::LfProcessingGain, 1030}, {V::LfTxBlank, 1032}, {V::LfSensitivity, 1034},
        {V::Range, 1037},
    };
    for (const auto& [value, id] : channelValues) StepAndCheck(p, controls, value, id);
    // AGC is switched back on, so the checkboxes are checked in the 0 to 1 direction too.
    for (int id : {1007, 1023}) Toggle(p, controls, id, id == 1007 ? parms_a::HfAgc : parms_a::LfAgc);

    Trigger(p, kRangeSetup);
    SounderControlDialog* range = ControlOf(p, ControlDialog::RangeSetup);
    // Phase arrows only act with auto phase off. After the step, auto phase is turned on and the
    // same arrows must be disabled.
    if (s.InA(parms_a::AutoPhase) != 0) Toggle(p, range, 1042, parms_a::AutoPhase);
    StepAndCheck(p, range, V::Phase, 1039);
    Toggle(p, range, 1042, parms_a::AutoPhase);
    EXPECT_FALSE(Child<ArrowPair>(range, 1039)->isEnabled());
    StepAndCheck(p, range, V::MaxDepth, 1043);
    StepAndCheck(p, range, V::MinDepth, 1046);
    // The range setup label 1041 must show some text after the depth changes.
    EXPECT_FALSE(Child<QLabel>(range, 1041)->text().isEmpty());

    Trigger(p, kBarCheck);
    SounderControlDialog* bar = ControlOf(p, ControlDialog::BarCheck);
    // The bar-check depth arrows start disabled here. The toggle that follows must enable them,
    // since StepAndCheck asserts its arrows are enabled.
    EXPECT_FALSE(Child<ArrowPair>(bar, 1050)->isEnabled());
    Toggle(p, bar, 1049, parms_a::BarCheckFlag);
    for (const auto& [value, id] :
         {std::pair{V::BarCheckDepth, 1050}, {V::HfDraft, 1053}, {V::LfDraft, 1055}, {V::SoundSpeed, 1057}}) {
        StepAndCheck(p, bar, value, id);
    }

    // On/Off from the Hf dialog.
    Trigger(p, kHf);
    SounderControlDialog* hf = ControlOf(p, ControlDialog::Hf);
    const std::uint32_t on = s.InA(parms_a::HfOnFlag);
    // Button 1005 flips HfOnFlag at the sounder. Label 1006 must read "OFF" exactly when the
    // channel was on before the click.
    Child<QPushButton>(hf, 1005)->click();
    ASSERT_TRUE(RunUntil([&] { return !hf->Pending(); }));
    EXPECT_EQ(s.InA(parms_a::HfOnFlag), on == 0 ? 1u : 0u);
    EXPECT_EQ(Child<QLabel>(hf, 1006)->text() == "OFF", on != 0);

    // Tracking gate, pinger mode (the display goes Overlayed), event marks.
    Trigger(p, kTrackingGate);
    TrackingGateDialog* gate = p.Dialogs().TrackingGate();
    ASSERT_NE(gate, nullptr);
    const std::uint32_t width = s.InA(parms_a::GateWidth);
    // One Up click widens the gate by one, for example from 5 to 6. The label must show the
    // read-back value.
    Child<ArrowPair>(gate, 1179)->UpButton()->click();
    ASSERT_TRUE(RunUntil([&] { return !gate->Pending(); }));
    EXPECT_EQ(s.InA(parms_a::GateWidth), width + 1);
    EXPECT_EQ(Child<QLabel>(gate, 1181)->text(), QString::number(width + 1));

    // Stacked mode is set first so that the switch to Overlayed, which pinger mode causes, can be
    // seen.
    p.Display().Settings().mode = display_mode::kStacked;
    Trigger(p, kPingerMode);
    PingerModeDialog* pinger = p.Dialogs().PingerMode();
    ASSERT_NE(pinger, nullptr);
    Child<QCheckBox>(pinger, 1182)->click();
    // Waits for both the sounder's flag and the dialog's own state. Either one alone could settle
    // before the other.
    ASSERT_TRUE(RunUntil([&] { return s.InA(parms_a::PingerModeFlag) == 1 && pinger->PingerMode(); }));
    EXPECT_EQ(p.Display().Settings().mode, display_mode::kOverlayed);

    Trigger(p, kEventMarks);
    EventMarksDialog* marks = p.Dialogs().EventMarks();
    ASSERT_NE(marks, nullptr);
    Child<QCheckBox>(marks, 1174)->click();
    ASSERT_TRUE(RunUntil([&] { return s.InA(parms_a::TimedEventMarks) == 1; }));
    QLineEdit* interval = Child<QLineEdit>(marks, 1175);
    // QLineEdit::setText does not emit textEdited, which only user edits raise. The edit signal
    // and then editingFinished are emitted by hand so that the dialog commits the interval.
    interval->setText("10");
    emit interval->textEdited("10");
    emit interval->editingFinished();
    ASSERT_TRUE(RunUntil([&] { return s.InA(parms_a::EventMarkInterval) == 10; }));
    marks->findChild<QPushButton*>("OK")->click();
    // The dialog is removed asynchronously after OK, so the test waits until the dialog manager no
    // longer returns it.
    ASSERT_TRUE(RunUntil([&] { return p.Dialogs().EventMarks() == nullptr; }));
    p.Frame().close();
}

TEST_F(DialogsWindowTest, BlockBFromTheMultiplexerPortAndFormattingDialogs) {
    auto program = Start(SimModel::Dual, FullSimulator);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    BathyraProgram& p = *program;
    CSounder& s = p.View().Sounder();

    Trigger(p, kHfMultiplexer);
    SounderControlDialog* mux = ControlOf(p, ControlDialog::HfMultiplexer);
    ASSERT_NE(mux, nullptr);
    const std::uint32_t code = s.InB(parms_b::HfMuxCode);
    Child<QCheckBox>(mux, 1061)->click();  // Ch 3
    ASSERT_TRUE(RunUntil([&] { return !mux->Pending(); }));
    // Checkbox 1061 is bit 2 of the multiplexer code, so one click XORs 0x4. For example, 0x1
    // becomes 0x5, and the box is then checked because the bit was clear.
    EXPECT_EQ(s.InB(parms_b::HfMuxCode), code ^ 0x4u);
    EXPECT_EQ(Child<QCheckBox>(mux, 1061)->isChecked(), (code & 0x4u) == 0);
    // Each selected transducer shows its latest depth; the others show nothing.
    const std::uint32_t selected = s.InB(parms_b::HfMuxCode);
    // Label 1067 + i belongs to bit i. The depths arrive with later pings, so the test first waits
    // until every selected transducer shows text.
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < 8; ++i) {
            if (((selected >> i) & 1u) != 0 && Child<QLabel>(mux, 1067 + i)->text().isEmpty()) return false;
        }
        return true;
    }));
    // Then the match is exact: with a code of 0x5, only labels 1067 and 1069 have text and the
    // other six are empty.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Child<QLabel>(mux, 1067 + i)->text().isEmpty(), ((selected >> i) & 1u) == 0) << i;
    }

    Trigger(p, kCom2);
    // The port dialog is modal. It is reached through the dialog manager while it is open, and its
    // choices are sent only on OK.
    auto* port = dynamic_cast<ComPortDialog*>(p.Dialogs().Modal());
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(Child<QRadioButton>(port, 1226)->isEnabled());  // Trimble: 4000SSE, with the capability
    Child<QRadioButton>(port, 1216)->click();  // NMEA: $GPGGA
    Child<QRadioButton>(port, 1231)->click();  // 4800
    port->findChild<QPushButton*>("OK")->click();
    // The device and baud fields at the sounder take the values of the two radio buttons once OK
    // is pressed. The test then waits for the modal to go away.
    ASSERT_TRUE(RunUntil([&] { return s.InB(parms_b::Com2Device) == 3 && s.InB(parms_b::Com2Baud) == 4800; }));
    ASSERT_TRUE(RunUntil([&] { return p.Dialogs().Modal() == nullptr; }));

    Trigger(p, kDepthLogConfigure);
    auto* format = dynamic_cast<DepthFormatDialog*>(p.Dialogs().Modal());
    ASSERT_NE(format, nullptr);
    Child<QPushButton>(format, 1165)->click();
    Child<QCheckBox>(format, 1132)->click();
    format->findChild<QPushButton*>("OK")->click();
    // After OK, block B must carry the depth log flag and the format word 0x4, and the view's
    // depth log selection becomes 1.
    ASSERT_TRUE(RunUntil([&] { return s.InB(parms_b::DepthLogFlag) == 1 && s.InB(parms_b::DepthLogFormatLSW) == 0x4; }));
    EXPECT_EQ(p.View().DepthLogSelection(), 1u);
    // The check state of the menu item is refreshed from the new flag before it is read.
    p.Frame().RefreshCommandStates();
    EXPECT_TRUE(p.Frame().Action(kDepthLogConfigure)->isChecked());
    p.Frame().close();
}

TEST_F(DialogsWindowTest, AnAbsentChannelIsNotPresentAndCannotBeSwitchedOn) {
    // The HfOnly model has no Lf channel, so the Lf items must show their absence and refuse to be
    // switched on.
    auto program = Start(SimModel::HfOnly);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    Trigger(*program, kControls);
    SounderControlDialog* controls = ControlOf(*program, ControlDialog::Controls);
    EXPECT_EQ(Child<QLabel>(controls, 1029)->text(), "Not present");
    EXPECT_EQ(Child<QLabel>(controls, 1022)->text(), "N/A");
    // The Lf On button 1021 and the Lf AGC box 1023 are disabled, while the Hf On button 1005
    // stays enabled.
    EXPECT_FALSE(Child<QPushButton>(controls, 1021)->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(controls, 1023)->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(controls, 1005)->isEnabled());
    Trigger(*program, kLf);
    // The separate Lf dialog disables its On button the same way.
    EXPECT_FALSE(Child<QPushButton>(program->Dialogs().Control(ControlDialog::Lf), 1021)->isEnabled());
    program->Frame().close();
}

TEST_F(DialogsWindowTest, ClosingBarCheckTurnsItOffAtTheSounder) {
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    CSounder& s = program->View().Sounder();
    Trigger(*program, kBarCheck);
    SounderControlDialog* bar = ControlOf(*program, ControlDialog::BarCheck);
    ASSERT_NE(bar, nullptr);
    // The flag is set first, so closing has something to turn off.
    if (s.InA(parms_a::BarCheckFlag) == 0) Toggle(*program, bar, 1049, parms_a::BarCheckFlag);
    ASSERT_EQ(s.InA(parms_a::BarCheckFlag), 1u);
    // Cancel must clear the bar check flag at the sounder. It must also remove the dialog and the
    // view's active mark for it.
    bar->findChild<QPushButton*>("Cancel")->click();
    ASSERT_TRUE(RunUntil([&] { return s.InA(parms_a::BarCheckFlag) == 0; }));
    ASSERT_TRUE(RunUntil([&] { return program->Dialogs().Control(ControlDialog::BarCheck) == nullptr; }));
    EXPECT_FALSE(program->View().Dialogs().BoxActive(ControlDialog::BarCheck));
    program->Frame().close();
}

TEST_F(DialogsWindowTest, ADialogOpenAtExitReopensAtItsRectangle) {
    {
        auto program = Start(SimModel::Dual);
        ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
        Trigger(*program, kRangeSetup);
        Trigger(*program, kHf);
        QDialog* range = program->Dialogs().Control(ControlDialog::RangeSetup);
        ASSERT_NE(range, nullptr);
        // The new position is what must come back after a restart. The size is changed too, but
        // only the top-left corner is checked later.
        range->setGeometry(310, 220, range->width() + 20, range->height() + 10);
        QDialog* hf = program->Dialogs().Control(ControlDialog::Hf);
        hf->findChild<QPushButton*>("OK")->click();  // closed by the user: not reopened
        ASSERT_TRUE(RunUntil([&] { return program->Dialogs().Control(ControlDialog::Hf) == nullptr; }));
        program->Frame().close();
        // Waits until the view is gone before the program is destroyed.
        ASSERT_TRUE(RunUntil([&] { return !program->HasView(); }));
    }
    auto program = Start(SimModel::Dual);
    // The dialog is reopened by the program itself after start, without a command, so the test
    // waits for it to appear.
    ASSERT_TRUE(RunUntil([&] { return program->HasView() && program->Dialogs().Control(ControlDialog::RangeSetup); }));
    const QRect g = program->Dialogs().Control(ControlDialog::RangeSetup)->geometry();
    EXPECT_EQ(g.topLeft(), QPoint(310, 220));
    EXPECT_EQ(program->Dialogs().Control(ControlDialog::Hf), nullptr);
    program->Frame().close();
}

TEST_F(DialogsWindowTest, ToolbarCommandsBehaveAsTheMenu) {
    // The failed search says so in a message box, answered by the script.
    {
        // With no sounder the search ends NotFound and reports this in a message box. The script
        // answers it, and its text shows up in MessageTexts.
        auto program = Start(SimModel::None);  // no sounder: the dialog commands stay disabled
        ASSERT_TRUE(RunUntil([&] {
            return program->HasView() && program->View().LastResult() == SounderResult::NotFound &&
                   !m_answers.MessageTexts().empty();
        }));
        // Each dialog command must be disabled in both the menu and the toolbar. Triggering the
        // disabled toolbar action must open nothing, which the next loop checks for every control
        // dialog.
        for (int id : {kControls, kHf, kLf, kRangeSetup, kBarCheck}) {
            program->Frame().RefreshCommandStates();
            EXPECT_FALSE(program->Frame().Action(id)->isEnabled()) << id;
            EXPECT_FALSE(program->Frame().ToolBarAction(id)->isEnabled()) << id;
            Trigger(*program, id, true);
        }
        for (const ControlDialogInfo& info : ControlDialogTable()) {
            EXPECT_EQ(program->Dialogs().Control(info.dialog), nullptr);
        }
        program->Frame().close();
    }
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    // Entries of the dialog table without a toolbar button are skipped. Each remaining button must
    // be enabled and have a tooltip.
    for (const ControlDialogInfo& info : ControlDialogTable()) {
        QAction* button = program->Frame().ToolBarAction(info.commandId);
        if (!button) continue;
        program->Frame().RefreshCommandStates();
        EXPECT_TRUE(button->isEnabled()) << info.commandId;
        EXPECT_EQ(button->toolTip().isEmpty(), false);
        Trigger(*program, info.commandId, true);
        QDialog* dialog = program->Dialogs().Control(info.dialog);
        ASSERT_NE(dialog, nullptr) << info.commandId;
        // Triggering the same command from the menu must give back the very same open dialog
        // rather than a second one.
        program->Frame().Action(info.commandId)->trigger();  // the menu shows the same one
        EXPECT_EQ(program->Dialogs().Control(info.dialog), dialog);
        EXPECT_TRUE(dialog->isVisible());
    }
    program->Frame().close();
}


}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(DialogsWindowTest, ReopenedBeforeItsClosingMessageTheDialogStays) {
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    // The same sequence runs for the Hf control dialog and for the Contrast dialog.
    for (int id : {kHf, kContrast}) {
        Trigger(*program, id);
        QDialog* first = id == kHf ? program->Dialogs().Control(ControlDialog::Hf)
                                   : static_cast<QDialog*>(program->Dialogs().Contrast());
        ASSERT_NE(first, nullptr);
        // OK posts the closing message; Trigger then reopens the dialog before that message is
        // handled. The late close must not destroy or hide the reopened dialog.
        first->findChild<QPushButton*>("OK")->click();  // the closing message is posted
        Trigger(*program, id);                           // and the menu opens it again before it is handled
        const auto current = [&] {
            return id == kHf ? program->Dialogs().Control(ControlDialog::Hf)
                             : static_cast<QDialog*>(program->Dialogs().Contrast());
        };
        const std::uint64_t pings = program->View().PingsProcessed();
        // Three pings let the posted closing message be processed before the check.
        ASSERT_TRUE(RunUntil([&] { return program->View().PingsProcessed() >= pings + 3; }));
        ASSERT_NE(current(), nullptr) << id;
        EXPECT_TRUE(current()->isVisible()) << id;
    }
    // The view still counts the Hf box as active after the stale close.
    EXPECT_TRUE(program->View().Dialogs().BoxActive(ControlDialog::Hf));
    program->Frame().close();
}


}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Start Line with "Modify ASCII output format": the formatting dialog opens in
// ASCII-file mode after the Line File Setup and its items go to the line files.
// Works in a folder and goes back to the one before when the scope ends.
class CurrentFolder {
public:
    // m_error is declared before m_before, so it is constructed first and can be passed while
    // m_before is initialised. Reordering the members would pass an unconstructed error_code. The
    // error_code overload of current_path clears the code on success, so after the constructor it
    // holds only the result of entering folder.
    explicit CurrentFolder(const std::string& folder) : m_before(std::filesystem::current_path(m_error)) {
        std::filesystem::current_path(folder, m_error);
    }
    // The earlier folder is restored with its error ignored, so the destructor never throws.
    ~CurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_before, ignored);
    }
    // True when the change into the folder succeeded.
    bool Entered() const { return !m_error; }

private:
    std::error_code m_error;
    std::filesystem::path m_before;
};

TEST_F(DialogsWindowTest, StartLineModifiesTheAsciiItems) {
    // Declared first, so it is destroyed last. The program and the answerer finish while the
    // temporary folder is still current.
    const CurrentFolder folder(m_dir.path());  // the line's files go into the temporary folder
    ASSERT_TRUE(folder.Entered());
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    std::vector<std::string> seen;
    // Each modal answered in its turn: the formatting dialog opens from within Line File Setup.
    test::ModalAnswerer answerer([&](QWidget* modal) {
        if (auto* setup = dynamic_cast<LineFileSetupDialog*>(modal)) {
            seen.push_back("setup");
            // The ASCII box is clicked only when unchecked, so it always ends checked. Then
            // "modifyAscii" is clicked before accepting.
            if (!setup->findChild<QCheckBox*>("ascii")->isChecked()) setup->findChild<QCheckBox*>("ascii")->click();
            setup->findChild<QCheckBox*>("modifyAscii")->click();
            setup->accept();
            return true;
        }
        if (auto* format = dynamic_cast<DepthFormatDialog*>(modal)) {
            // Records the mode and whether depth item 1139 is enabled, so the whole sequence can
            // be compared at once.
            seen.push_back(format->Model().Mode() == DepthFormatMode::AsciiFile ? "ascii format" : "sounder format");
            seen.push_back(format->findChild<QCheckBox*>("1139")->isEnabled() ? "depth1 enabled" : "depth1 disabled");
            // Clicking 1132 here must turn on the record number for the line files, which is off
            // before Start Line.
            format->findChild<QCheckBox*>("1132")->click();
            format->accept();
            return true;
        }
        return false;
    });
    ASSERT_FALSE(program->LineFiles()->Writers().FileSubs().DepthItems()[DepthItem::RecordNumber]);
    Trigger(*program, kStartLine);
    ASSERT_TRUE(RunUntil([&] { return program->LineFiles()->Recording(); }));
    // The format dialog must come after the setup, in ASCII-file mode, with 1139 disabled.
    EXPECT_EQ(seen, (std::vector<std::string>{"setup", "ascii format", "depth1 disabled"}));
    EXPECT_TRUE(program->LineFiles()->Writers().FileSubs().DepthItems()[DepthItem::RecordNumber]);
    Trigger(*program, kEndLine);
    program->Frame().close();
}

// --- The clock, the identification and the support box ---

TEST_F(DialogsWindowTest, SyncTimeDateIdentificationAndTechSupportFromTheMenus) {
    auto program = Start(SimModel::Dual);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    BathyraProgram& p = *program;

    // Sync Time against the simulator's clock, which runs with the PC's.
    m_answers.QueueOkCancel(true);
    // The queued OK answers the program's confirmation before it syncs the time.
    Trigger(p, kSyncTime);
    ASSERT_TRUE(RunUntil([&] { return !p.View().TimeSyncInProgress(); }));
    // Exactly one message text is recorded: the success report.
    EXPECT_EQ(m_answers.MessageTexts(), std::vector<std::string>{"Time synchronization succeeded."});

    // Date Set: February 30 in 2001 goes out as the 28th.
    Trigger(p, kDate);
    auto* date = dynamic_cast<DateSetDialog*>(p.Dialogs().Modal());
    ASSERT_NE(date, nullptr);
    // The month combo is zero-based here: index 1 must go out as month 2.
    date->findChild<QComboBox*>("month")->setCurrentIndex(1);
    date->findChild<QSpinBox*>("year")->setValue(2001);
    // The year is set before the day. For 2001, not a leap year, a day of 30 in February is
    // clamped to 28 by the dialog itself.
    date->findChild<QSpinBox*>("day")->setValue(30);
    EXPECT_EQ(date->findChild<QSpinBox*>("day")->value(), 28);
    date->findChild<QPushButton*>("Send")->click();
    // The new date only reaches block B after Send, so the test waits for the year and then checks
    // the day and month.
    ASSERT_TRUE(RunUntil([&] { return p.View().Sounder().InB(parms_b::Year) == 2001; }));
    EXPECT_EQ(p.View().Sounder().InB(parms_b::Day), 28u);
    EXPECT_EQ(p.View().Sounder().InB(parms_b::Month), 2u);

    // 740 Identification: modeless, one at a time, closed by its OK.
    Trigger(p, kIdentification);
    // A second trigger must not open a second dialog: one identification dialog at a time.
    Trigger(p, kIdentification);
    IdentificationDialog* id = p.Dialogs().Identification();
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isVisible());
    // The firmware label must show the same text the sounder's identification block holds for the
    // MPM version.
    EXPECT_EQ(id->findChild<QLabel*>("MPM Firmware Version #: value")->text().toStdString(),
              std::string(p.View().Sounder().IdText(ident_field::kMpmVersion)));
    id->findChild<QPushButton*>("OK")->click();
    ASSERT_TRUE(RunUntil([&] { return p.Dialogs().Identification() == nullptr; }));

    // Tech Support: the contact, then the host's four lines.
    Trigger(p, kTechSupport);
    // The support box is the latest message text. rfind with position 0 tests that the text starts
    // with the contact header.
    const std::string support = m_answers.MessageTexts().back();
    EXPECT_EQ(support.rfind("For Tech Support, contact:\n", 0), 0u) << support;
    EXPECT_NE(support.find("Detected OS Info:\n"), std::string::npos);
    p.Frame().close();
}

// In pinger mode the left button measures the range between two rows of the
// echogram; outside it the button does nothing.
TEST_F(DialogsWindowTest, PingerModeRangeMeasurementWithTheMouse) {
    auto program = Start(SimModel::Dual, FullSimulator);
    ASSERT_TRUE(RunUntil([&] { return Ready(*program); }));
    BathyraProgram& p = *program;
    EchogramWidget* view = p.ViewWidget();
    // Builds a left-button event and delivers it synchronously with sendEvent, then repaints. On
    // release no button is held anymore, so the buttons state is NoButton.
    const auto mouse = [view](QEvent::Type type, int x, int y) {
        const QPointF at(x, y);
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        view->repaint();
    };
    mouse(QEvent::MouseButtonPress, 20, 10);
    // Outside pinger mode a press starts no measurement.
    EXPECT_FALSE(view->Measurement().Dragging());

    // The flag is set in the outgoing block A, and an exchange message is posted to send it. The
    // test waits until the flag is read back as 1.
    p.View().Sounder().SetOutA(parms_a::PingerModeFlag, 1);
    p.Host().PostMessage(PostedMessage{view_message::kExchangeA, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return p.View().Sounder().InA(parms_a::PingerModeFlag) == 1; }));
    mouse(QEvent::MouseButtonPress, 20, 10);
    mouse(QEvent::MouseMove, 25, 60);
    // The release is h/4 rows below the press. With a height of 400 that is 100 rows, and the
    // expected text comes from those rows, the sound speed, the height and the units.
    mouse(QEvent::MouseButtonRelease, 25, 10 + view->height() / 4);
    const auto expected = RangeMeasurementText(view->height() / 4, p.View().Sounder().InA(parms_a::SoundSpeed),
                                               view->height(), p.View().Sounder().InA(parms_a::Units));
    ASSERT_TRUE(expected);
    EXPECT_EQ(p.Frame().MeasurementPane()->text().toStdString(), *expected);
    // A double click clears the measurement pane.
    mouse(QEvent::MouseButtonDblClick, 25, 30);
    EXPECT_EQ(p.Frame().MeasurementPane()->text().toStdString(), "");
    p.Frame().close();
}

// The thermal recorder in the window, on the emulated recorder: Hardcopy
// prints each ping, Recorder Setup changes the model and initialises it,
// Hardcopy off stops the lines, and the keys are kept at exit.
TEST_F(DialogsWindowTest, RecorderSetupAndHardcopyFromTheMenus) {
    // The options are built by hand here because the fixture's Start has no way to add the
    // emulated recorder, whose paper goes to paper.png.
    BathyraOptions options;
    options.simulate = true;
    options.fast = true;
    std::string error;
    options.recorder = ParseRecorderOption("emulated:" + m_dir.file("paper.png"), error);
    ASSERT_TRUE(options.recorder) << error;
    auto program = std::make_unique<BathyraProgram>(options, m_dir.file("Bathyra.ini"));
    program->Host().SetAnswers(&m_answers);
    ASSERT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
    BathyraProgram& p = *program;
    // With Hardcopy on, each ping prints a line, so five lines show printing is under way.
    ASSERT_TRUE(RunUntil([&] { return Ready(p) && p.Recorder()->LinesSent() >= 5; }));
    p.Frame().RefreshCommandStates();
    EXPECT_TRUE(p.Frame().Action(kHardcopy)->isChecked());
    EXPECT_TRUE(p.Frame().Action(kRecorderSetup)->isEnabled());

    test::ModalAnswerer answerer([](QWidget* modal) {
        auto* setup = dynamic_cast<RecorderSetupDialog*>(modal);
        if (setup == nullptr) return false;
        // The setup opens with recorder index 1 and is changed to 2. Accepting re-initialises the
        // recorder with the new unit type and line length.
        EXPECT_EQ(setup->findChild<QComboBox*>("Select Recorder:")->currentIndex(), 1);
        setup->findChild<QComboBox*>("Select Recorder:")->setCurrentIndex(2);
        setup->accept();
        return true;
    });
    Trigger(p, kRecorderSetup);
    EXPECT_EQ(p.Recorder()->Recorder().UnitType(), 2);
    EXPECT_EQ(p.Recorder()->Recorder().LineLength(), 2048);

    // Hardcopy off: after ten more pings no further line may be sent, and no message box may
    // appear.
    Trigger(p, kHardcopy);
    EXPECT_FALSE(p.Recorder()->Hardcopy());
    const std::uint64_t lines = p.Recorder()->LinesSent();
    const std::uint64_t pings = p.View().PingsProcessed();
    ASSERT_TRUE(RunUntil([&] { return p.View().PingsProcessed() >= pings + 10; }));
    EXPECT_EQ(p.Recorder()->LinesSent(), lines);
    EXPECT_TRUE(m_answers.MessageTexts().empty());
    p.Frame().close();
    // The emulated paper is written to its file by the time the window has closed.
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("paper.png")));
    const std::string profile = test::ReadFileText(m_dir.file("Bathyra.ini"));
    // The profile must hold the recorder section with the new unit type and both flags as 0.
    EXPECT_NE(profile.find("[Thermal Recorder]\nUnit Type=2\nPort Flag=0\nEnable Flag=0\n"), std::string::npos) << profile;
}


// The test block asked for in Recorder Setup prints the echogram's current
// scale labels (not "0m" to "10m") and leaves its text as the echogram's
// annotation; pings arriving meanwhile are not printed into it. Timer 3
// reaches the recorder.
TEST_F(DialogsWindowTest, RecorderTestBlockPrintsTheEchogramsLabels) {
    BathyraOptions options;
    options.simulate = true;
    options.fast = true;
    std::string error;
    // The emulated recorder is given model 1086, matching the reference recorder built below.
    options.recorder = ParseRecorderOption("emulated:" + m_dir.file("paper.png") + ",model=1086", error);
    ASSERT_TRUE(options.recorder) << error;
    auto program = std::make_unique<BathyraProgram>(options, m_dir.file("Bathyra.ini"));
    program->Host().SetAnswers(&m_answers);
    ASSERT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
    BathyraProgram& p = *program;
    ASSERT_TRUE(RunUntil([&] { return Ready(p) && p.Recorder()->LinesSent() >= 3; }));
    test::ModalAnswerer answerer([](QWidget* modal) {
        auto* setup = dynamic_cast<RecorderSetupDialog*>(modal);
        if (setup == nullptr) return false;
        // Accepting with "Print Test Block:" checked prints the block and sets its text as the
        // echogram's annotation.
        setup->findChild<QCheckBox*>("Print Test Block:")->setChecked(true);
        setup->accept();
        return true;
    });
    Trigger(p, kRecorderSetup);
    ASSERT_NE(p.Display().Process(), nullptr);
    EXPECT_EQ(p.Display().Process()->Annotation(), kRecorderTestBlockText);

    // The same test block from a recorder given the echogram's labels.
    ScriptedHost host;
    VirtualClock clock;
    EmulatedRecorder expectedPort(RecorderModel::Gsp1086);
    CRecorder expected(host, clock);
    expected.SetPort(&expectedPort);
    expected.SetUnitType(recorder_unit::kGsp1086);
    RecorderLabelTexts labels{};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        SetRecorderLabel(labels[k], p.Display().Process()->Labels()[k]);
    }
    // Label 1 must differ from "1m", showing the labels come from the echogram and not from a
    // fixed scale.
    EXPECT_NE(std::string(labels[1].data()), "1m");
    expected.SetLabels(labels);
    expected.SetTestBlockUsesCurrentLabels(true);
    expected.RequestTestBlock();
    ASSERT_TRUE(expected.InitRecorder());
    const auto& want = expectedPort.Paper();
    // The reference test block is 512 lines long.
    ASSERT_EQ(want.size(), 512u);
    ASSERT_NE(p.Emulated(), nullptr);
    const auto& paper = p.Emulated()->Paper();
    // The first line of the reference is located in the program's paper. The next 512 lines must
    // match it one for one, so no ping line was printed inside the block.
    const auto first = std::find(paper.begin(), paper.end(), want.front());
    ASSERT_NE(first, paper.end());
    ASSERT_GE(paper.end() - first, 512);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), first));
    // Timer 3 of the view is the recorder's time-out: its expiry sets the timed-out flag.
    EXPECT_FALSE(p.Recorder()->Recorder().TimedOut());
    // The view's recorder timer is fired directly. Its expiry must set the recorder's timed-out
    // flag, which is clear before.
    p.View().OnHostTimer(view_timer::kRecorder);
    EXPECT_TRUE(p.Recorder()->Recorder().TimedOut());
    p.Frame().close();
}

}  // namespace
}  // namespace velmora
