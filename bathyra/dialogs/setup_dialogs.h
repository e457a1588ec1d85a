#pragma once
// The Setup menu's own dialogs: "Setup Event Marks", "Pinger Mode" and
// "Tracking Gate Setup" (modeless, sounder block A) and "Ping Rate" (modal,
// the view's PC ping interval).

#include "bathyra/core/sounder_change.h"
#include "dialogs/dialog_widgets.h"

#include <cstdint>
#include <functional>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmora {

class EventMarksDialog : public ModelessDialog {
public:
    static constexpr std::string_view kWarning =
        "WARNING: The sounder's event mark number will be modified to match the value in the above edit box when "
        "any other edits are done, and when this box is closed.";

    EventMarksDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange, std::function<void()> closed,
                     QWidget* parent);
    // The edits lose their focus while the dialog goes: nothing is sent then.
    ~EventMarksDialog() override;
    // After an exchange of block A: the incoming values (an edit being typed in keeps its text).
    void Refresh();

private:
    // Sends the event number when its text was edited and is in range.
    void SendNumber();
    void SendInterval();
    void ShowEnabling();

    CSounder& m_sounder;
    std::function<void(ParameterBlock)> m_exchange;
    QLineEdit* m_number = nullptr;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_interval = nullptr;
    QLabel* m_intervalLabel = nullptr;
    bool m_numberEdited = false;
    bool m_intervalEdited = false;
};

class PingerModeDialog : public ModelessDialog {
public:
    // `overlayed` puts the display into Overlayed mode (pinger mode switched on).
    PingerModeDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange, std::function<void()> overlayed,
                     std::function<void()> closed, QWidget* parent);
    void Refresh();
    bool PingerMode() const { return m_PingerMode; }

private:
    void ShowState();

    CSounder& m_sounder;
    SounderChange m_change;
    std::function<void()> m_overlayed;
    QCheckBox* m_box = nullptr;
    ArrowPair* m_slew = nullptr;
    QLabel* m_slewLabel = nullptr;
    bool m_PingerMode = false;
};

class TrackingGateDialog : public ModelessDialog {
public:
    TrackingGateDialog(CSounder& sounder, std::function<void(ParameterBlock)> exchange, std::function<void()> closed,
                       QWidget* parent);
    void Refresh();
    bool Pending() const { return m_change.Pending(); }

private:
    CSounder& m_sounder;
    SounderChange m_change;
    QLabel* m_width = nullptr;
};

class PingRateDialog : public QDialog {
public:
    static constexpr std::string_view kRangeMessage = "Please enter an integer between 2 and 5000.";
    // `warn` shows the range message (the dialog stays open).
    PingRateDialog(std::uint32_t intervalMs, std::function<void(std::string_view)> warn, QWidget* parent);
    // After OK: the interval entered.
    std::uint32_t Interval() const { return m_Interval; }
    void accept() override;

private:
    std::function<void(std::string_view)> m_warn;
    QLineEdit* m_edit = nullptr;
    std::uint32_t m_Interval;
};

}  // namespace velmora
