/*
 * Shows three plain-text labels filled from the given lines, with an OK button. Line reads back
 * what each label shows.
 */
#include "flashor/shell/module_identification_dialog.h"

#include "flashor/shell/flashor_frame.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

ModuleIdentificationDialog::ModuleIdentificationDialog(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kIdentificationTitle));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < 3; ++i) {
        // The firmware's own text: shown as it came, never as markup.
        auto* label = new QLabel(QString::fromLatin1(i < lines.size() ? lines[i] : std::string()), this);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(360);
        layout->addWidget(label);
        m_lines.push_back(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString ModuleIdentificationDialog::Line(int i) const {
    // An index outside 0..2 returns an empty QString.
    return i >= 0 && i < static_cast<int>(m_lines.size()) ? m_lines[static_cast<std::size_t>(i)]->text() : QString();
}

}  // namespace velmora
