#pragma once
// The "740 Serial..." dialogs: the four COM port setups (modal, block B) and
// "Depth Log String Formatting" (modal; sounder mode for "Configure",
// ASCII-file mode for the line files' depth string).

#include "bathyra/core/com_port_setup.h"
#include "bathyra/dialogs/depth_format_model.h"
#include "bathyra/dialogs/dialog_widgets.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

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

class DepthFormatDialog : public QDialog {
public:
    // `warn` shows why OK was refused (the dialog stays open).
    DepthFormatDialog(const DepthStringItems& items, DepthFormatMode mode,
                      std::function<void(std::string_view)> warn, QWidget* parent);
    ~DepthFormatDialog() override;
    const DepthFormatModel& Model() const { return *m_model; }
    void accept() override;

private:
    void ShowModel();

    std::unique_ptr<DepthFormatModel> m_model;
    std::function<void(std::string_view)> m_warn;
    std::array<QCheckBox*, kDepthItemCount> m_boxes{};
    QLineEdit* m_preamble = nullptr;
    QPlainTextEdit* m_example = nullptr;
};

}  // namespace velmora
