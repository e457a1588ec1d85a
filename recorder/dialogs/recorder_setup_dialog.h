#pragma once
// The thermal recorder's setup dialog, the same in Bathyra ("Recorder
// Setup...") and Replotra (Thermal Recorder Setup): the model, the port
// address and a test block at the next initialisation. The lists open at the
// current values; the check box opens cleared every time.

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace velmora {

struct RecorderSetupChoice {
    int unitType = 0;  // list index: None, EPC 9800, EPC GSP-1086, Raytheon TDU-850
    int portFlag = 0;  // list index: 0378h, 0278h
    bool printTestBlock = false;
};

class RecorderSetupDialog : public QDialog {
public:
    RecorderSetupDialog(int unitType, int portFlag, QWidget* parent);
    RecorderSetupChoice Choice() const;

private:
    QComboBox* m_model = nullptr;
    QComboBox* m_port = nullptr;
    QCheckBox* m_testBlock = nullptr;
};

}  // namespace velmora
