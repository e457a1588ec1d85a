#pragma once
// "Date Set" (modal) and "740 Echosounder Identification" (modeless): the
// calendar the sounder keeps, and what it says of itself.

#include "bathyra/core/clock_and_date.h"
#include "bathyra/core/identification_rows.h"
#include "dialogs/dialog_widgets.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmora {

class DateSetDialog : public QDialog {
public:
    // Starts from `incoming` (already limited to what the dialog shows).
    DateSetDialog(const DateSetting& incoming, QWidget* parent);

    DateSetting Setting() const;
    bool SyncToPc() const;

private:
    // After every change of day, month or year the day is limited to its month.
    void LimitDay();
    void ShowEnabling();

    QCheckBox* m_julian = nullptr;
    QSpinBox* m_day = nullptr;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    QCheckBox* m_syncToPc = nullptr;
};

class IdentificationDialog : public ModelessDialog {
public:
    // The values are taken once, now.
    IdentificationDialog(const std::array<IdentificationRow, kIdentificationRows>& rows, std::function<void()> closed,
                         QWidget* parent);
};

}  // namespace velmora
