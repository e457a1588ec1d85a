/*
 * Shows the three banner texts of a SounderSetup in line edits and writes them back. The
 * constructor fills each edit from its fixed-size char array, reading up to the first NUL or the
 * end of the array. Store passes each edit's text through SetupTextToLatin1, capped at that edit's
 * maximum length, and copies the result into the same field.
 */
#include "sernak/shell/printer_banners_dialog.h"

#include "sernak/core/setup_file_keys.h"
#include "sernak/shell/dialog_parts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>

namespace velmora {
namespace {

// The array need not end in a NUL: the scan stops at N, so a banner that fills all 72 bytes comes
// back as 72 characters instead of reading past the array.
template <std::size_t N>
QString FieldText(const std::array<char, N>& field) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return QString::fromLatin1(field.data(), static_cast<qsizetype>(length));
}

// The label is both the row text and the object name, so a lookup by name uses the visible label,
// colon included.
QLineEdit* AddEdit(QWidget* parent, QFormLayout* form, const char* label, int maxLength, const QString& text) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(label);
    edit->setMaxLength(maxLength);
    edit->setText(text);
    form->addRow(label, edit);
    return edit;
}

// The edit's maxLength also caps the conversion, so the 72 and 32 set in the constructor bound
// what reaches each field.
template <std::size_t N>
void StoreText(std::array<char, N>& field, const QLineEdit* edit) {
    // Latin-1 as the sounder takes it, control characters dropped.
    const std::string text = SetupTextToLatin1(edit->text().toUtf8().toStdString(),
                                               static_cast<std::size_t>(edit->maxLength()));
    SetText(field, text.c_str());
}

}  // namespace

PrinterBannersDialog::PrinterBannersDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Printer Banners");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pUpper1 = AddEdit(this, form, "Upper Banner #1:", 72, FieldText(current.UpperBanner1));
    m_pUpper2 = AddEdit(this, form, "Upper Banner #2:", 72, FieldText(current.UpperBanner2));
    m_pVanity = AddEdit(this, form, "Vanity Banner:", 32, FieldText(current.VanityBanner));
    AddOkCancel(this, layout);
}

// Only the three banner fields are overwritten; every other member of desired keeps what the
// caller put there.
void PrinterBannersDialog::Store(SounderSetup& desired) const {
    StoreText(desired.UpperBanner1, m_pUpper1);
    StoreText(desired.UpperBanner2, m_pUpper2);
    StoreText(desired.VanityBanner, m_pVanity);
}

}  // namespace velmora
