/*
 * Builds the widgets shared by the setup dialogs, each parented to the dialog and placed in a
 * layout the caller supplies. RadioBox hands its QButtonGroup back through a reference parameter.
 * AddBar names its value label after the bar, so BarText can find that label later by name and no
 * pointer has to be kept.
 */
#include "sernak/shell/dialog_parts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

void AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

QGroupBox* RadioBox(QDialog* dialog, const QString& title, const QStringList& labels, int checked,
                    QButtonGroup*& group) {
    auto* box = new QGroupBox(title, dialog);
    box->setObjectName(title);
    auto* layout = new QVBoxLayout(box);
    // The group is owned by the dialog, not the box; ids equal positions, so checkedId() gives the
    // label's index, and a `checked` outside the labels leaves no button checked.
    group = new QButtonGroup(dialog);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], box);
        button->setObjectName(labels[i]);
        group->addButton(button, i);
        layout->addWidget(button);
        button->setChecked(i == checked);
    }
    return box;
}

QScrollBar* AddBar(QDialog* dialog, QGridLayout* grid, int row, const QString& label, int min, int max, int value) {
    grid->addWidget(new QLabel(label, dialog), row, 0);
    auto* bar = new QScrollBar(Qt::Horizontal, dialog);
    bar->setObjectName(label);
    bar->setRange(min, max);
    bar->setSingleStep(1);
    // Paging moves by a tenth of the span but at least 1: for 0..8, 8/10 = 0 is raised to 1; for
    // 2..200 the step is 19.
    bar->setPageStep(std::max(1, (max - min) / 10));
    bar->setValue(std::clamp(value, min, max));
    bar->setMinimumWidth(200);
    grid->addWidget(bar, row, 1);
    // The value text starts empty; the caller fills it after building its bars.
    auto* text = new QLabel(dialog);
    text->setObjectName(label + " text");
    grid->addWidget(text, row, 2);
    return bar;
}

// Searches the bar's parent for the label named after the bar, so the bar must keep its AddBar
// name and parent; findChild returns null when nothing matches.
QLabel* BarText(QScrollBar* bar) { return bar->parentWidget()->findChild<QLabel*>(bar->objectName() + " text"); }

}  // namespace velmora
