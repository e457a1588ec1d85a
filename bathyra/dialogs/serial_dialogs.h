#pragma once
// The "740 Serial..." dialogs: the four COM port setups (modal, block B).
// "Depth Log String Formatting" (sounder mode for "Configure", ASCII-file
// mode for the line files' depth string) is dialogs/depth_format_dialog.h.

#include "bathyra/core/com_port_setup.h"
#include "dialogs/depth_format_dialog.h"
#include "dialogs/dialog_widgets.h"

#include <string>

class QButtonGroup;
class QCheckBox;

namespace velmora {

class ComPortDialog : public QDialog {
public:
    // Seeded from incoming block B; the Trimble devices follow the high capability bits.
    ComPortDialog(int port, const CSounder& sounder, QWidget* parent);
    int Port() const { return m_Port; }
    // The choices shown (-1: a group without a selection).
    ComPortChoice Choice() const;

private:
    void ShowEnabling();

    int m_Port;
    std::uint16_t m_CapabilityFlagsHigh;
    QButtonGroup* m_devices = nullptr;
    QButtonGroup* m_bauds = nullptr;
    QButtonGroup* m_dataFormats = nullptr;
    QButtonGroup* m_parities = nullptr;
    QCheckBox* m_loopthru = nullptr;
};

// The caption of a port's dialog: "740 Com1 Setup" ...
std::string ComPortCaption(int port);

}  // namespace velmora
