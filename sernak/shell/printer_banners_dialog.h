#pragma once
// "Printer Banners": "Upper Banner #1:" and "Upper Banner #2:" (at most 72
// characters each) and "Vanity Banner:" (at most 32). Characters Latin-1
// lacks go out as '?'. Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QLineEdit;

namespace velmora {

class PrinterBannersDialog final : public QDialog {
public:
    PrinterBannersDialog(const SounderSetup& current, QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;

    QLineEdit* Upper1() const { return m_pUpper1; }
    QLineEdit* Upper2() const { return m_pUpper2; }
    QLineEdit* Vanity() const { return m_pVanity; }

private:
    QLineEdit* m_pUpper1 = nullptr;
    QLineEdit* m_pUpper2 = nullptr;
    QLineEdit* m_pVanity = nullptr;
};

}  // namespace velmora
