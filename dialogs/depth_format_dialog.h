#pragma once
// "Depth Log String Formatting" (modal): the check boxes of the depth
// string's items, the preamble, the example string and "Clear All" over
// DepthFormatModel. Bathyra opens it for its sounder and its ASCII line
// files, Sernak for the configurable depth-log format.

#include "common/depth_format_model.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora {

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
