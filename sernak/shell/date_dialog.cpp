/*
 * Builds the "Date Set" dialog from a SounderSetup and writes the chosen date back. The
 * constructor presets month, day, year and the Julian flag from the current record, clamping each
 * value into its control's range. It then connects every date change to LimitDay so the day stays
 * valid for the chosen month and year. Checking "Sync to PC date" disables the date controls, and
 * Store then takes the date from the `today` it is given instead of from the controls.
 */
#include "sernak/shell/date_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

DateDialog::DateDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Date Set");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pMonth = new QComboBox(this);
    m_pMonth->setObjectName("Month");
    m_pMonth->addItems({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                        "October", "November", "December"});
    // Months are 1-based in the record and 0-based in the combo; an out-of-range month is clamped
    // first, so 0 selects January and 13 selects December.
    m_pMonth->setCurrentIndex(std::clamp(current.Month, 1, 12) - 1);
    m_pDay = new QSpinBox(this);
    m_pDay->setObjectName("Day");
    m_pDay->setRange(1, 31);
    m_pDay->setValue(std::clamp(current.Day, 1, 31));
    m_pYear = new QSpinBox(this);
    m_pYear->setObjectName("Year");
    m_pYear->setRange(1996, 2096);
    m_pYear->setValue(std::clamp(current.Year, 1996, 2096));
    m_pJulian = new QCheckBox("Julian Format", this);
    m_pJulian->setObjectName("Julian Format");
    m_pJulian->setChecked(current.JulianDate != 0);
    m_pSync = new QCheckBox("Sync to PC date", this);
    m_pSync->setObjectName("Sync to PC date");
    form->addRow("Month", m_pMonth);
    form->addRow("Day", m_pDay);
    form->addRow("Year", m_pYear);
    form->addRow(m_pJulian);
    form->addRow(m_pSync);
    AddOkCancel(this, layout);
    // Any change to month, day or year re-limits the day; when LimitDay sets a new day, the
    // resulting valueChanged calls it again, but the value then equals the limit and nothing more
    // is set.
    connect(m_pMonth, &QComboBox::currentIndexChanged, this, [this] { LimitDay(); });
    connect(m_pDay, &QSpinBox::valueChanged, this, [this] { LimitDay(); });
    connect(m_pYear, &QSpinBox::valueChanged, this, [this] { LimitDay(); });
    // While synced, the Julian box is disabled along with the date controls, yet Store still reads
    // its state.
    connect(m_pSync, &QCheckBox::toggled, this, [this](bool sync) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_pMonth, m_pDay, m_pYear, m_pJulian}) w->setEnabled(!sync);
    });
    // The signals were connected after the preset values were set, so a preset day such as 31 with
    // February is limited here once.
    LimitDay();
}

void DateDialog::LimitDay() {
    // velmora::LimitDay takes the day, the 1-based month and the year; its result replaces the day
    // only when it differs.
    const int limited = velmora::LimitDay(m_pDay->value(), m_pMonth->currentIndex() + 1, m_pYear->value());
    if (limited != m_pDay->value()) m_pDay->setValue(limited);
}

void DateDialog::Store(SounderSetup& desired, const LocalDateTime& today) const {
    desired.JulianDate = m_pJulian->isChecked() ? 1 : 0;
    if (m_pSync->isChecked()) {
        desired.Day = today.day;
        desired.Month = today.month;
        desired.Year = today.year;
    } else {
        desired.Day = m_pDay->value();
        desired.Month = m_pMonth->currentIndex() + 1;
        desired.Year = m_pYear->value();
    }
}

}  // namespace velmora
