#pragma once
// "Multiplexer Selection": the title line "HF CHANNEL:" or "LF CHANNEL:" and
// the check boxes "Ch 1" ... "Ch 8" for bits 0 ... 7 of the channel's mask.

#include "serial/sounder_setup.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace velmora {

class MultiplexerDialog final : public QDialog {
public:
    MultiplexerDialog(bool hf, const SounderSetup& current, QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;
    int Mask() const;

private:
    bool m_hf = true;
    std::array<QCheckBox*, 8> m_boxes{};
};

}  // namespace velmora
