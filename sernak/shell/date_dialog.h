#pragma once
// "Date Set": month, day (1..31, kept within the month), year (1996..2096),
// "Julian Format" and "Sync to PC date" (which disables the date controls and
// takes the PC's date on OK). Object names: "Month", "Day", "Year",
// "Julian Format", "Sync to PC date".

#include "platform/host/host.h"
#include "serial/sounder_setup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmora {

class DateDialog final : public QDialog {
public:
    DateDialog(const SounderSetup& current, QWidget* parent = nullptr);
    // The dialog's date into the desired record; `today` when synced to the PC.
    void Store(SounderSetup& desired, const LocalDateTime& today) const;

    QComboBox* Month() const { return m_pMonth; }
    QSpinBox* Day() const { return m_pDay; }
    QSpinBox* Year() const { return m_pYear; }
    QCheckBox* SyncToPc() const { return m_pSync; }

private:
    void LimitDay();

    QComboBox* m_pMonth = nullptr;
    QSpinBox* m_pDay = nullptr;
    QSpinBox* m_pYear = nullptr;
    QCheckBox* m_pJulian = nullptr;
    QCheckBox* m_pSync = nullptr;
};

}  // namespace velmora
