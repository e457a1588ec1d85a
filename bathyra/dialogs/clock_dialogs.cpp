/*
 * Builds two dialogs. In Date Set, edits keep the day within its month, and the result is read
 * back through Setting and SyncToPc. The Identification dialog is a fixed grid of label and value
 * rows, filled once from the rows passed in.
 */
#include "bathyra/dialogs/clock_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace velmora {

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// An edit box with its up/down control.
QSpinBox* MakeSpin(const char* name, int low, int high, int value, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

}  // namespace

DateSetDialog::DateSetDialog(const DateSetting& incoming, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Date Set"));
    setObjectName(QStringLiteral("Date Set"));
    // The start value is limited again so the spin boxes and the month list start inside their
    // ranges.
    const DateSetting start = LimitDate(incoming);
    auto* layout = new QVBoxLayout(this);
    m_julian = new QCheckBox(QStringLiteral("Julian Format"), this);
    m_julian->setObjectName(QStringLiteral("Julian Format"));
    m_julian->setChecked(start.julian);
    layout->addWidget(m_julian);

    auto* grid = new QGridLayout;
    grid->addWidget(NamedLabel("Day", 0, this), 0, 0);
    grid->addWidget(NamedLabel("Month", 0, this), 0, 1);
    grid->addWidget(NamedLabel("Year", 0, this), 0, 2);
    m_day = MakeSpin("day", 1, 31, start.day, this);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("month"));
    for (const char* month : kMonths) m_month->addItem(QString::fromLatin1(month));
    // Months run from 1 to 12 in DateSetting but from 0 to 11 as list indices; month 3 selects
    // index 2, MAR.
    m_month->setCurrentIndex(start.month - 1);
    m_year = MakeSpin("year", kFirstYear, kLastYear, start.year, this);
    grid->addWidget(m_day, 1, 0);
    grid->addWidget(m_month, 1, 1);
    grid->addWidget(m_year, 1, 2);
    layout->addLayout(grid);

    m_syncToPc = new QCheckBox(QStringLiteral("Sync to PC date"), this);
    m_syncToPc->setObjectName(QStringLiteral("Sync to PC date"));
    layout->addWidget(m_syncToPc);
    layout->addLayout(OkRow(this, true, "Send"));

    // Any change of day, month or year checks the day against DayLimit for the current month and
    // year. For example, day 31 with a month whose limit is 30 is lowered to 30. The day spin
    // box's own range stays 1 to 31.
    connect(m_day, &QSpinBox::valueChanged, this, [this] { LimitDay(); });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { LimitDay(); });
    connect(m_year, &QSpinBox::valueChanged, this, [this] { LimitDay(); });
    connect(m_syncToPc, &QCheckBox::toggled, this, [this] { ShowEnabling(); });
    // Called once so the date widgets start enabled, matching the Sync to PC box, which starts
    // unchecked.
    ShowEnabling();
}

void DateSetDialog::LimitDay() {
    const int limit = DayLimit(m_month->currentIndex() + 1, m_year->value());
    if (m_day->value() > limit) m_day->setValue(limit);
}

void DateSetDialog::ShowEnabling() {
    const bool own = !m_syncToPc->isChecked();
    m_day->setEnabled(own);
    m_month->setEnabled(own);
    m_year->setEnabled(own);
}

DateSetting DateSetDialog::Setting() const {
    // Passed through LimitDate again, so the returned setting follows the same rules as the start
    // value.
    return LimitDate(DateSetting{m_julian->isChecked(), m_day->value(), m_month->currentIndex() + 1, m_year->value()});
}

bool DateSetDialog::SyncToPc() const { return m_syncToPc->isChecked(); }

IdentificationDialog::IdentificationDialog(const std::array<IdentificationRow, kIdentificationRows>& rows,
                                           std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent) {
    setWindowTitle(QStringLiteral("740 Echosounder Identification"));
    setObjectName(QStringLiteral("740 Echosounder Identification"));
    SetClosing(std::move(closed));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Rows go down the grid in the order of `rows`, one grid row each.
    for (const IdentificationRow& r : rows) AddLabelValueRow(grid, row++, r.label, r.value, this);
    layout->addLayout(grid);
    layout->addLayout(OkRow(this, true));
}

}  // namespace velmora
