#pragma once
// The modal "Processing Module Identification" box: the three lines after the
// company line of the module's last identification (the third empty for the
// printer module) and OK. Nothing is queried.

#include <QDialog>

#include <string>
#include <vector>

class QLabel;

namespace velmora {

class ModuleIdentificationDialog final : public QDialog {
public:
    ModuleIdentificationDialog(const std::vector<std::string>& lines, QWidget* parent = nullptr);
    // Line 0..2 as shown.
    QString Line(int i) const;

private:
    std::vector<QLabel*> m_lines;
};

}  // namespace velmora
