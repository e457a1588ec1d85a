/*
 * Shows the About box as a modal dialog with the caption, the version text and an OK button that
 * accepts it.
 */
#include "replotra/shell/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

void ShowAboutBox(QWidget* parent) {
    QDialog box(parent);
    box.setWindowTitle(kAboutCaption);
    box.setObjectName("AboutBox");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(kAboutText, &box));
    layout->addWidget(buttons);
    // exec blocks until the box closes; the children parented to the stack dialog go with it.
    box.exec();
}

}  // namespace velmora::replotra_shell
