/*
 * Builds the About dialog: the program icon sits at the top left beside a column of two text
 * labels, with a single OK button below that accepts the dialog. MakeAboutBox hands the dialog
 * back unshown, so a caller may show it without blocking. ShowAboutBox runs it modally, and the
 * temporary owner deletes it as soon as exec returns.
 */
#include "bathyra/shell/about_box.h"

#include "bathyra/shell/program_icon.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    QDialog& box = *dialog;
    box.setWindowTitle(kAboutCaption);
    box.setObjectName("AboutBox");
    auto* icon = new QLabel(&box);
    icon->setObjectName("icon");
    icon->setPixmap(BathyraIcon().pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    for (const char* text : {kAboutName, kAboutPartAndVersion}) {
        auto* label = new QLabel(text, &box);
        // Each label's object name is its own text, so findChild can locate it by the same string.
        label->setObjectName(text);
        texts->addWidget(label);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
    // The OK button has no handler of its own; its accepted signal closes the box with the
    // Accepted result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    return dialog;
}

void ShowAboutBox(QWidget* parent) { MakeAboutBox(parent)->exec(); }

}  // namespace velmora
