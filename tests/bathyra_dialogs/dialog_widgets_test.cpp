// The dialogs through their widgets, offscreen, on a sounder model filled by
// hand: what the controls show and enable, and what OK leaves behind.
#include "bathyra/core/com_port_setup.h"
#include "bathyra/core/sounder_change.h"
#include "bathyra/dialogs/display_dialogs.h"
#include "bathyra/dialogs/serial_dialogs.h"
#include "bathyra/dialogs/setup_dialogs.h"
#include "bathyra/dialogs/sounder_control_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Controls carry their decimal id as object name; a missing one records a failure naming the id.
template <typename T>
T* Child(QWidget& dialog, int id) {
    T* child = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// Finds a child by a plain object name such as "OK" or "Cancel".
template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Writes v little-endian into f.size bytes at f.offset of any block.
void Put(std::span<std::uint8_t> block, const BlockField& f, std::uint32_t v) {
    for (std::size_t i = 0; i < f.size; ++i) block[f.offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The two capability words are each stored little-endian, low byte first, at their identification
// offsets.
void PutCapabilities(CSounder& s, std::uint16_t low, std::uint16_t high) {
    auto id = s.Blocks().identification;
    id[ident_field::kCapabilityFlagsLow] = static_cast<std::uint8_t>(low);
    id[ident_field::kCapabilityFlagsLow + 1] = static_cast<std::uint8_t>(low >> 8);
    id[ident_field::kCapabilityFlagsHigh] = static_cast<std::uint8_t>(high);
    id[ident_field::kCapabilityFlagsHigh + 1] = static_cast<std::uint8_t>(high >> 8);
}

// Copies the text and then a terminating zero, so the block needs text.size() + 1 free bytes from
// offset; an empty text writes only the zero.
void PutText(std::span<std::uint8_t> block, std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) block[offset + i] = static_cast<std::uint8_t>(text[i]);
    block[offset + text.size()] = 0;
}

// Device buttons start at 1185 (None, device 0), so device 12 is 1197 and devices 11 to 13 are
// 1196 to 1198, disabled without the capability. A baud of 57600 shows as the 38400 button, and
// parity 9 has no button, so none of 1209 to 1211 is checked.
TEST(ComPortDialog, ShowsWhatTheRulesSayAndSendsWhatItShows) {
    CSounder s;
    auto in = s.Blocks().incomingB;
    Put(in, parms_b::Com1Device, 12);  // a Trimble device, without the capability
    Put(in, parms_b::Com1Baud, 57600);
    Put(in, parms_b::Com1Parity, 9);   // no button
    Put(in, parms_b::Com1DataFormat, 0);
    ComPortDialog dialog(1, s, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "740 Com1 Setup");
    EXPECT_TRUE(Child<QRadioButton>(dialog, 1206)->isChecked());  // "38400"
    EXPECT_EQ(Child<QRadioButton>(dialog, 1206)->text(), "38400");
    EXPECT_TRUE(Child<QRadioButton>(dialog, 1197)->isChecked());
    for (int id = 1196; id <= 1198; ++id) EXPECT_FALSE(Child<QRadioButton>(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Child<QRadioButton>(dialog, 1195)->isEnabled());
    for (int id = 1209; id <= 1211; ++id) EXPECT_FALSE(Child<QRadioButton>(dialog, id)->isChecked()) << id;

    // "None" greys the settings; they are still sent as shown.
    Child<QRadioButton>(dialog, 1185)->click();
    EXPECT_FALSE(Child<QRadioButton>(dialog, 1204)->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1212)->isEnabled());
    // Choice returns what the dialog shows: None writes device 0, the greyed baud still goes out
    // as 38400, and the parity without a selection gives 0xFF.
    WriteComPort(s, 1, dialog.Choice());
    EXPECT_EQ(s.OutB(parms_b::Com1Device), 0u);
    EXPECT_EQ(s.OutB(parms_b::Com1Baud), 38400u);
    EXPECT_EQ(s.OutB(parms_b::Com1Parity), 0xFFu);
    EXPECT_EQ(s.OutB(parms_b::Com1DataFormat), 0u);

    // With high bit 0x0008 the Trimble devices are offered; COM3 has neither devices nor loop-through.
    PutCapabilities(s, 0, capability::kTrimbleDevices);
    ComPortDialog com4(4, s, nullptr);
    EXPECT_TRUE(Child<QRadioButton>(com4, 1267)->isEnabled());
    EXPECT_EQ(Child<QRadioButton>(com4, 1267)->text(), "Trimble: 4000SSE");
    ComPortDialog com3(3, s, nullptr);
    // COM3 has no loop-through, so it has no checkbox at all, and its choice carries device -1.
    EXPECT_EQ(com3.findChild<QCheckBox*>(), nullptr);
    EXPECT_EQ(Child<QRadioButton>(com3, 1253)->text(), "7 data, 2 stop");
    EXPECT_EQ(com3.Choice().device, -1);
}

// Warnings go to m_warnings instead of a message box, so tests can check their text without a
// modal.
class DepthFormatDialogTest : public testing::Test {
protected:
    std::vector<std::string> m_warnings;
    std::function<void(std::string_view)> Warn() {
        return [this](std::string_view t) { m_warnings.emplace_back(t); };
    }
};

// Ids 1132, 1135, 1136 and 1163 are record number, time, milliseconds and checksum, which give the
// same example string as the model test.
TEST_F(DepthFormatDialogTest, ClicksApplyTheRulesAndBuildTheExample) {
    DepthFormatDialog dialog(DepthStringItems{}, DepthFormatMode::Sounder, Warn(), nullptr);
    QPlainTextEdit* example = Child<QPlainTextEdit>(dialog, 1164);
    for (int id : {1132, 1135, 1136, 1163}) Child<QCheckBox>(dialog, id)->click();
    EXPECT_EQ(example->toPlainText(), "02589,234520.695*5B");
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1142)->isVisible());
    EXPECT_TRUE(Child<QCheckBox>(dialog, 1139)->isEnabled());

    Child<QCheckBox>(dialog, 1139)->click();  // HF Depth To Transducer
    Child<QCheckBox>(dialog, 1149)->click();  // LF Depth To Surface
    Child<QCheckBox>(dialog, 1140)->click();  // HF Depth To Surface
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1139)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, 1149)->isChecked());

    Child<QCheckBox>(dialog, 1135)->click();  // clearing the time clears and disables its milliseconds
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1136)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1136)->isEnabled());

    QLineEdit* preamble = Child<QLineEdit>(dialog, 1130);
    EXPECT_FALSE(preamble->isEnabled());
    Child<QCheckBox>(dialog, 1129)->click();
    EXPECT_TRUE(preamble->isEnabled());
    preamble->setText("BOAT1");
    // setText does not emit textEdited in Qt, so the signal is emitted by hand to reach the model.
    emit preamble->textEdited(preamble->text());
    Child<QCheckBox>(dialog, 1131)->click();  // the VMR header: the preamble's box goes, its text stays
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1129)->isChecked());
    EXPECT_EQ(preamble->text(), "BOAT1");
    EXPECT_TRUE(example->toPlainText().startsWith("$PVMR99,02589,"));

    Child<QCheckBox>(dialog, 1145)->click();  // HF Mux Channel
    Child<QPushButton>(dialog, 1165)->click();  // Clear All
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1145)->isChecked());
    EXPECT_EQ(preamble->text(), "");
    EXPECT_FALSE(preamble->isEnabled());
    EXPECT_EQ(example->toPlainText(), "");
}

TEST_F(DepthFormatDialogTest, ASeventeenCharacterPreambleIsRefusedAndTheDialogStaysOpen) {
    DepthStringItems items;
    items.Set(DepthItem::UserPreamble, true);
    items.Set(DepthItem::RecordNumber, true);
    DepthFormatDialog dialog(items, DepthFormatMode::Sounder, Warn(), nullptr);
    // The dialog is shown so that isVisible can tell an OK that was refused from one that closed
    // the dialog.
    dialog.show();
    QLineEdit* preamble = Child<QLineEdit>(dialog, 1130);
    preamble->setText("ABCDEFGHIJKLMNOPQ");
    emit preamble->textEdited(preamble->text());
    Child<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(m_warnings, std::vector<std::string>{"Please enter no more than 16 characters."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    preamble->setText("ABCDEFGHIJKLMNOP");
    emit preamble->textEdited(preamble->text());
    Child<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DepthFormatWords(dialog.Model().Items()) & 0x5u, 0x5u);  // preamble and record number bits
    EXPECT_EQ(dialog.Model().Items().preamble, "ABCDEFGHIJKLMNOP");
}

// In ASCII mode HF Depth To Transducer (1139) is disabled yet stays checked. Clear All keeps LF
// echo strength, and 1150 remains disabled.
TEST_F(DepthFormatDialogTest, AsciiModeKeepsTheDisabledDepthItems) {
    DepthStringItems items = DefaultDepthStringItems();
    items.Set(DepthItem::HfDepth1, true);
    items.Set(DepthItem::LfEchoStrength, true);
    DepthFormatDialog dialog(items, DepthFormatMode::AsciiFile, Warn(), nullptr);
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1139)->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(dialog, 1139)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, 1140)->isEnabled());
    Child<QPushButton>(dialog, 1165)->click();
    EXPECT_TRUE(dialog.Model().Checked(DepthItem::LfEchoStrength));
    EXPECT_FALSE(Child<QCheckBox>(dialog, 1150)->isEnabled());
}

// The flags match the model test, so the LF carrier button (1102) is disabled. Test and Cancel
// each call the change callback once, giving 2. After Cancel the view equals what it was at
// opening.
TEST(DisplaySettingsDialog, TestThenCancelRestoresWhatWasShown) {
    DisplaySettings view;
    view.mode = display_mode::kScopeLf;
    view.heaveOverlay = true;
    const DisplaySettings before = view;
    int changes = 0;
    DisplaySettingsDialog dialog(view, true, false, [&] { ++changes; }, nullptr);
    EXPECT_TRUE(Child<QRadioButton>(dialog, 1099)->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, 1102)->isEnabled());  // no LF carrier data
    EXPECT_TRUE(Child<QRadioButton>(dialog, 1101)->isEnabled());
    const std::vector<int> eight = {1103, 1104, 1105, 1106, 1107, 1108, 1110, 1111};
    for (int id : eight) EXPECT_FALSE(Child<QCheckBox>(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Child<QCheckBox>(dialog, 1112)->isEnabled());

    Child<QRadioButton>(dialog, 1096)->click();  // Stacked
    for (int id : eight) EXPECT_TRUE(Child<QCheckBox>(dialog, id)->isEnabled()) << id;
    Child<QRadioButton>(dialog, 1100)->click();  // Scope Dual leaves them
    for (int id : eight) EXPECT_TRUE(Child<QCheckBox>(dialog, id)->isEnabled()) << id;
    Child<QRadioButton>(dialog, 1101)->click();  // HF Carrier
    for (int id : eight) EXPECT_FALSE(Child<QCheckBox>(dialog, id)->isEnabled()) << id;
    Child<QRadioButton>(dialog, 1094)->click();  // HF Only
    Child<QCheckBox>(dialog, 1104)->click();
    Child<QCheckBox>(dialog, 1112)->click();
    Child<QPushButton>(dialog, 1109)->click();  // Test
    EXPECT_EQ(view.mode, display_mode::kPaletteTest);
    EXPECT_EQ(view.paletteTestMode, display_mode::kHfOnly);
    EXPECT_TRUE(view.colour);
    Child<QPushButton>(dialog, "Cancel")->click();
    EXPECT_EQ(view, before);
    EXPECT_EQ(changes, 2);
}

// At 6 a single step up changes nothing and recomputes no palette. A page step down goes to 0 with
// one recompute, and each of the three moves recomputes again, giving 4.
TEST(ContrastDialog, StepsAndThumb) {
    DisplaySettings view;
    view.contrast = 6;
    int palettes = 0;
    ContrastDialog dialog(view, [&] { ++palettes; }, {}, nullptr);
    QScrollBar* bar = Child<QScrollBar>(dialog, 1091);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.contrast, 6);
    EXPECT_EQ(palettes, 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.contrast, 0);
    EXPECT_EQ(Child<QLabel>(dialog, 1092)->text(), "0");
    for (int position : {1, 2, 3}) {  // dragging: each position recomputes the palette
        bar->setSliderPosition(position);
        bar->triggerAction(QAbstractSlider::SliderMove);
    }
    EXPECT_EQ(view.contrast, 3);
    EXPECT_EQ(palettes, 4);
}

// The number is sent only after a textEdited followed by editingFinished, and only when it is in
// range. The timed-marks box sends at once, which is the second exchange, and enables the interval
// field. OK closes the dialog without another exchange.
TEST(SetupDialogs, EventNumberIsSentOnlyWhenEditedAndInRange) {
    CSounder s;
    Put(s.Blocks().incomingA, parms_a::EventNumber, 17);
    Put(s.Blocks().incomingA, parms_a::EventMarkInterval, 60);
    int exchanges = 0;
    int closed = 0;
    EventMarksDialog dialog(s, [&](ParameterBlock) { ++exchanges; }, [&] { ++closed; }, nullptr);
    QLineEdit* number = Child<QLineEdit>(dialog, 1173);
    EXPECT_EQ(number->text(), "17");
    EXPECT_FALSE(Child<QLineEdit>(dialog, 1175)->isEnabled());
    emit number->editingFinished();  // a focus change without an edit sends nothing
    EXPECT_EQ(exchanges, 0);
    number->setText("0");
    emit number->textEdited("0");
    emit number->editingFinished();  // out of range: nothing, no message box
    EXPECT_EQ(exchanges, 0);
    number->setText("65534");
    emit number->textEdited("65534");
    emit number->editingFinished();
    EXPECT_EQ(exchanges, 1);
    EXPECT_EQ(s.OutA(parms_a::EventNumber), 65534u);
    Child<QCheckBox>(dialog, 1174)->click();
    EXPECT_EQ(s.OutA(parms_a::TimedEventMarks), 1u);
    EXPECT_TRUE(Child<QLineEdit>(dialog, 1175)->isEnabled());
    Child<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(exchanges, 2);
}

// After the first click the gate is pending, so the second click is ignored. After Refresh the
// down arrow steps from the incoming 5, not the outgoing 6, giving 4.
TEST(SetupDialogs, TrackingGateAndPingerMode) {
    CSounder s;
    Put(s.Blocks().incomingA, parms_a::GateWidth, 5);
    std::vector<ParameterBlock> sent;
    TrackingGateDialog gate(s, [&](ParameterBlock b) { sent.push_back(b); }, {}, nullptr);
    EXPECT_EQ(Child<QLabel>(gate, 1181)->text(), "5");
    ArrowPair* arrows = Child<ArrowPair>(gate, 1179);
    arrows->UpButton()->click();
    arrows->UpButton()->click();  // pending: nothing more
    EXPECT_EQ(s.OutA(parms_a::GateWidth), 6u);
    EXPECT_EQ(sent.size(), 1u);
    gate.Refresh();
    arrows->DownButton()->click();
    EXPECT_EQ(s.OutA(parms_a::GateWidth), 4u);

    int overlayed = 0;
    // The pinger box sends the flag but stays unchecked until a Refresh sees the flag on in the
    // incoming block; only then are the arrows enabled and the overlay callback called.
    PingerModeDialog pinger(s, [&](ParameterBlock b) { sent.push_back(b); }, [&] { ++overlayed; }, {}, nullptr);
    EXPECT_FALSE(Child<ArrowPair>(pinger, 1183)->isEnabled());
    Child<QCheckBox>(pinger, 1182)->click();
    EXPECT_EQ(s.OutA(parms_a::PingerModeFlag), 1u);
    EXPECT_FALSE(Child<QCheckBox>(pinger, 1182)->isChecked());  // until the sounder says so
    Put(s.Blocks().incomingA, parms_a::PingerModeFlag, 1);
    pinger.Refresh();
    EXPECT_TRUE(Child<QCheckBox>(pinger, 1182)->isChecked());
    EXPECT_TRUE(Child<ArrowPair>(pinger, 1183)->isEnabled());
    EXPECT_EQ(overlayed, 1);
    Child<ArrowPair>(pinger, 1183)->DownButton()->click();
    EXPECT_EQ(s.OutA(parms_a::PingerSlewDown), 1u);
}

// These inputs match the model table's first window row, so the label reads "0-80m ". An LF
// frequency of only blanks reads "Not present" and disables the LF controls, and an empty HF pulse
// name reads "N/A".
TEST(SounderControlDialogs, RangeGroupTextsAndEnabling) {
    CSounder s;
    auto in = s.Blocks().incomingA;
    Put(in, parms_a::Range, 1);
    Put(in, parms_a::AutoPhase, 1);
    Put(in, parms_a::MinDepth, 0);
    Put(in, parms_a::MaxDepth, 100);
    Put(in, parms_a::Phase, 3);
    PutText(s.Blocks().identification, ident_field::kHfFrequency.offset, "210.0");
    PutText(s.Blocks().identification, ident_field::kLfFrequency.offset, "     ");
    PutText(in, parms_a::HfPulseName.offset, "");
    SounderControlDialog controls(ControlDialog::Controls, s, {}, {}, nullptr);
    EXPECT_EQ(controls.windowTitle(), "Echosounder");
    EXPECT_EQ(Child<QLabel>(controls, 1041)->text(), "0-80m ");
    EXPECT_EQ(Child<QLabel>(controls, 1038)->text(), "20");
    EXPECT_FALSE(Child<ArrowPair>(controls, 1039)->isEnabled());
    EXPECT_TRUE(Child<ArrowPair>(controls, 1043)->isEnabled());
    EXPECT_EQ(Child<QLabel>(controls, 1013)->text(), "N/A");
    EXPECT_EQ(Child<QLabel>(controls, 1029)->text(), "Not present");
    EXPECT_EQ(Child<QLabel>(controls, 1022)->text(), "N/A");
    EXPECT_FALSE(Child<QPushButton>(controls, 1021)->isEnabled());
    EXPECT_FALSE(Child<ArrowPair>(controls, 1024)->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(controls, 1005)->isEnabled());
    SounderControlDialog lf(ControlDialog::Lf, s, {}, {}, nullptr);
    EXPECT_FALSE(Child<QPushButton>(lf, 1021)->isEnabled());  // the Lf dialog as Controls
}

}  // namespace
}  // namespace velmora
