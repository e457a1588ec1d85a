/*
 * Shows the label and value rows handed in by the caller, one grid row per entry in the given
 * order, followed by the row OkRow builds; nothing is stored back.
 */
#include "sernak/shell/identification_dialog.h"

#include "dialogs/dialog_widgets.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace velmora {

IdentificationDialog::IdentificationDialog(const std::vector<IdentificationRowText>& rows, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("740 Echosounder Identification"));
    setObjectName(QStringLiteral("740 Echosounder Identification"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const IdentificationRowText& r : rows) AddLabelValueRow(grid, row++, r.label, r.value, this);
    layout->addLayout(grid);
    layout->addLayout(OkRow(this, false));
}

}  // namespace velmora
