/*
 * Holds the Setup menu dialogs. The three modeless ones (Event Marks, Pinger Mode, Tracking Gate)
 * write outgoing block A values into the CSounder and send them through `exchange`, directly or
 * through the change helper. Their Refresh methods redraw from the sounder's incoming block A.
 * Ping Rate is modal and only returns the interval the operator typed. Typed numbers are bounded
 * by QIntValidator and reach the sounder or the caller only through AcceptableValue.
 */
#include "bathyra/dialogs/setup_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The bounds below feed the QIntValidators, so they are also the only values AcceptableValue can
// return: event number 1 to 65534, interval 2 to 3600 s, ping interval 2 to 5000 ms.
constexpr int kEventNumberMin = 1;
constexpr int kEventNumberMax = 65534;
constexpr int kIntervalMin = 2;
constexpr int kIntervalMax = 3600;
constexpr int kPingIntervalMin = 2;
constexpr int kPingIntervalMax = 5000;

// The edit's value when it is acceptable to its validator.
std::optional<int> AcceptableValue(const QLineEdit* edit) {
    // The validator accepts only a whole number inside its bounds. With the interval's 2 to 3600,
    // for example, "1" or an empty edit is only intermediate and gives nullopt.
    if (!edit->hasAcceptableInput()) return std::nullopt;
    return edit->text().trimmed().toInt();
}

}  // namespace

// Setup Event Marks.

EventMarksDialog::EventMarksDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange,
                                   std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent), m_sounder(sounder), m_exchange(std::move(exchange)) {
    setWindowTitle(QStringLiteral("Setup Event Marks"));
    setObjectName(QStringLiteral("Setup Event Marks"));
    auto* layout = new QVBoxLayout(this);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(NamedLabel("New Event Number:", 0, this));
    m_number = new QLineEdit(this);
    m_number->setObjectName(IdName(1173));
    m_number->setValidator(new QIntValidator(kEventNumberMin, kEventNumberMax, m_number));
    numberRow->addWidget(m_number);
    layout->addLayout(numberRow);

    auto* timed = new QGroupBox(QStringLiteral("Timed Event Marks"), this);
    auto* timedLayout = new QGridLayout(timed);
    m_enabled = MakeCheckBox("Enabled", 1174, timed);
    m_intervalLabel = NamedLabel("Interval [s]:", 1176, timed);
    m_interval = new QLineEdit(timed);
    m_interval->setObjectName(IdName(1175));
    m_interval->setValidator(new QIntValidator(kIntervalMin, kIntervalMax, m_interval));
    timedLayout->addWidget(m_enabled, 0, 0, 1, 2);
    timedLayout->addWidget(m_intervalLabel, 1, 0);
    timedLayout->addWidget(m_interval, 1, 1);
    layout->addWidget(timed);
    auto* warning = new QLabel(Q(kWarning), this);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addLayout(OkRow(this, false));

    // Only text the operator typed is sent, when its edit is left with a value in range.
    connect(m_number, &QLineEdit::textEdited, this, [this] { m_numberEdited = true; });
    // textEdited fires for typing but not for setText, so Refresh never marks an edit as changed.
    connect(m_interval, &QLineEdit::textEdited, this, [this] { m_intervalEdited = true; });
    connect(m_number, &QLineEdit::editingFinished, this, [this] { SendNumber(); });
    // Leaving the interval edit also sends a pending event number before the interval.
    connect(m_interval, &QLineEdit::editingFinished, this, [this] {
        SendNumber();
        SendInterval();
    });
    // A pending number is sent before the Enabled flag, and the Enabled flag goes in its own block
    // A exchange.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) {
        SendNumber();
        m_sounder.SetOutA(parms_a::TimedEventMarks, on ? 1 : 0);
        if (m_exchange) m_exchange(ParameterBlock::A);
        ShowEnabling();
    });
    // Closing sends a pending event number before the caller's `closed` runs.
    SetClosing([this, closed = std::move(closed)] {
        SendNumber();
        if (closed) closed();
    });
    Refresh();
}

// Disconnects the edits so that an editingFinished emitted while the child widgets are torn down
// cannot reach SendNumber or SendInterval on a dialog being destroyed.
EventMarksDialog::~EventMarksDialog() {
    m_number->disconnect(this);
    m_interval->disconnect(this);
}

// The edited flag is cleared only after a successful send. Out-of-range text therefore stays
// pending, and Refresh does not overwrite it.
void EventMarksDialog::SendNumber() {
    if (!m_numberEdited) return;
    const auto number = AcceptableValue(m_number);
    if (!number) return;
    m_numberEdited = false;
    m_sounder.SetOutA(parms_a::EventNumber, static_cast<std::uint32_t>(*number));
    if (m_exchange) m_exchange(ParameterBlock::A);
}

void EventMarksDialog::SendInterval() {
    if (!m_intervalEdited) return;
    const auto interval = AcceptableValue(m_interval);
    if (!interval) return;
    m_intervalEdited = false;
    m_sounder.SetOutA(parms_a::EventMarkInterval, static_cast<std::uint32_t>(*interval));
    if (m_exchange) m_exchange(ParameterBlock::A);
}

void EventMarksDialog::ShowEnabling() {
    m_interval->setEnabled(m_enabled->isChecked());
    m_intervalLabel->setEnabled(m_enabled->isChecked());
}

void EventMarksDialog::Refresh() {
    // An edit the operator changed but has not yet sent keeps its text instead of the sounder's
    // value.
    if (!m_numberEdited) m_number->setText(QString::number(m_sounder.InA(parms_a::EventNumber)));
    if (!m_intervalEdited) m_interval->setText(QString::number(m_sounder.InA(parms_a::EventMarkInterval)));
    ShowChecked(m_enabled, m_sounder.InA(parms_a::TimedEventMarks) != 0);
    ShowEnabling();
}

// Pinger Mode.

PingerModeDialog::PingerModeDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange,
                                   std::function<void()> overlayed, std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent),
      m_sounder(sounder),
      m_change(sounder, std::move(exchange)),
      m_overlayed(std::move(overlayed)) {
    setWindowTitle(QStringLiteral("Pinger Mode"));
    setObjectName(QStringLiteral("Pinger Mode"));
    auto* layout = new QVBoxLayout(this);
    m_box = MakeCheckBox(" Pinger Mode On", 1182, this);
    layout->addWidget(m_box);
    auto* slewRow = new QHBoxLayout;
    m_slew = new ArrowPair(1183, this);
    m_slewLabel = NamedLabel("Slew", 1184, this);
    slewRow->addWidget(m_slew);
    slewRow->addWidget(m_slewLabel);
    slewRow->addStretch(1);
    layout->addLayout(slewRow);
    layout->addLayout(OkRow(this, false));
    // The click sends the flag, but ShowState redraws from m_PingerMode, which only the opening
    // and Refresh set. The box therefore shows the last known state until the sounder reports the
    // flag.
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
        m_change.SetA(parms_a::PingerModeFlag, on ? 1 : 0);
        ShowState();
    });
    // Each arrow press sets its own slew parameter to 1: Up goes to PingerSlewUp and Down to
    // PingerSlewDown.
    m_slew->SetHandler([this](ArrowPair::Direction d) {
        m_change.SetA(d == ArrowPair::Direction::Up ? parms_a::PingerSlewUp : parms_a::PingerSlewDown, 1);
    });
    SetClosing(std::move(closed));
    // At opening: the pinger mode of the latest ping.
    m_PingerMode = m_sounder.PingerMode() != 0;
    ShowState();
}

// The slew arrows and their label can be used only while pinger mode is on.
void PingerModeDialog::ShowState() {
    ShowChecked(m_box, m_PingerMode);
    m_slew->setEnabled(m_PingerMode);
    m_slewLabel->setEnabled(m_PingerMode);
}

void PingerModeDialog::Refresh() {
    // Refresh takes the mode from the incoming flag, where the opening used the latest ping's
    // value. While the mode is on, m_overlayed is called on every refresh.
    m_PingerMode = m_sounder.InA(parms_a::PingerModeFlag) == 1;
    if (m_PingerMode && m_overlayed) m_overlayed();
    ShowState();
    m_change.Refreshed();
}

// Tracking Gate Setup.

TrackingGateDialog::TrackingGateDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange,
                                       std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent), m_sounder(sounder), m_change(sounder, std::move(exchange)) {
    setWindowTitle(QStringLiteral("Tracking Gate Setup"));
    setObjectName(QStringLiteral("Tracking Gate Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(NamedLabel("Gate Width:", 1180, this));
    m_width = MakeValueText(1181, this);
    row->addWidget(m_width);
    auto* arrows = new ArrowPair(1179, this);
    row->addWidget(arrows);
    layout->addLayout(row);
    layout->addLayout(OkRow(this, false));
    // Arrow presses go to the change helper. The width text changes only when Refresh shows the
    // sounder's incoming gate width.
    arrows->SetHandler([this](ArrowPair::Direction d) {
        m_change.Arrow(ControlValue::GateWidth, d == ArrowPair::Direction::Up ? Arrow::Up : Arrow::Down);
    });
    SetClosing(std::move(closed));
    Refresh();
}

void TrackingGateDialog::Refresh() {
    m_width->setText(QString::number(m_sounder.InA(parms_a::GateWidth)));
    m_change.Refreshed();
}

// Ping Rate.

PingRateDialog::PingRateDialog(std::uint32_t intervalMs, std::function<void(std::string_view)> warn, QWidget* parent)
    : QDialog(parent), m_warn(std::move(warn)), m_Interval(intervalMs) {
    setWindowTitle(QStringLiteral("Ping Rate"));
    setObjectName(QStringLiteral("Ping Rate"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(NamedLabel("Ping Interval [ms]:", 1178, this));
    m_edit = new QLineEdit(QString::number(intervalMs), this);
    m_edit->setObjectName(IdName(1177));
    m_edit->setValidator(new QIntValidator(kPingIntervalMin, kPingIntervalMax, m_edit));
    row->addWidget(m_edit);
    layout->addLayout(row);
    layout->addLayout(OkRow(this, true));
}

// Unacceptable text, such as "1" below the minimum of 2 or an empty edit, reports the range
// message through `warn` and keeps the dialog open with the text selected. m_Interval changes only
// on an accepted value.
void PingRateDialog::accept() {
    const auto interval = AcceptableValue(m_edit);
    if (!interval) {
        if (m_warn) m_warn(kRangeMessage);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_Interval = static_cast<std::uint32_t>(*interval);
    QDialog::accept();
}

}  // namespace velmora
