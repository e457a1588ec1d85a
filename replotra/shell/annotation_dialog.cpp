/*
 * Builds the annotation setup dialog from a table that pairs each check-box caption with a pointer
 * to a bool member of AnnotationItems. The constructor sets each box from the given items and
 * Items reads them back through the same pointers. The table's order therefore fixes both the
 * order of the boxes and the index that Box takes.
 */
#include "replotra/shell/annotation_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

namespace {

struct Choice {
    const char* text;
    // A pointer to a member, so one loop can read or write whichever flag a row stands for.
    bool AnnotationItems::*item;
};
constexpr std::array<Choice, 7> kChoices = {{
    {"Event Source Code", &AnnotationItems::sourceCode},
    {"Event Number", &AnnotationItems::eventNumber},
    {"Time", &AnnotationItems::time},
    {"HF Depth", &AnnotationItems::hfDepth},
    {"LF Depth", &AnnotationItems::lfDepth},
    {"Heave", &AnnotationItems::heave},
    {"Position (Lat./Long.)", &AnnotationItems::position},
}};

}  // namespace

AnnotationDialog::AnnotationDialog(const AnnotationItems& items, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Event Annotation Setup");
    setObjectName("AnnotationDialog");
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        m_boxes[i] = new QCheckBox(kChoices[i].text, this);
        // For example, the row "Heave" reads items.heave.
        m_boxes[i]->setChecked(items.*kChoices[i].item);
        layout->addWidget(m_boxes[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

AnnotationItems AnnotationDialog::Items() const {
    // Starts from a default-constructed value, so only the flags named in the table are taken from
    // the boxes.
    AnnotationItems items;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        items.*kChoices[i].item = m_boxes[i]->isChecked();
    }
    return items;
}

}  // namespace velmora::replotra_shell
