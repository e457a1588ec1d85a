#pragma once
// "740 Echosounder Identification" (modal): the stored identification, one
// label and value per row, and OK. Nothing is queried.

#include "sernak/core/identification_rows.h"

#include <QDialog>

#include <vector>

namespace velmora {

class IdentificationDialog final : public QDialog {
public:
    IdentificationDialog(const std::vector<IdentificationRowText>& rows, QWidget* parent = nullptr);
};

}  // namespace velmora
