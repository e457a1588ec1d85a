#pragma once
// The two port dialogs of Sernak: "Initial Port Selection" (a list of the
// ports, the remembered one selected) and "PC Comm Port Setup" (rate, parity,
// data and stop bits, and the port, which may also be a path typed in). The
// port list is the caller's, rebuilt each time a dialog opens.

#include "platform/serial/line_settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QListWidget;

namespace velmora {

// The rate button a setting presets: an unlisted rate presets 19200.
int PresetBaud(int baud);
// Stop code 0 presets "1" (0), any other "2" (1); "1" gives code 0, "2" code 2.
int PresetStopButton(int stopCode);
int StopCodeOfButton(int button);

class InitialPortSelectionDialog final : public QDialog {
public:
    InitialPortSelectionDialog(const std::vector<std::string>& ports, int selected, QWidget* parent = nullptr);
    // The selected index, -1 when nothing is selected.
    int Selected() const;
    QListWidget* List() const { return m_pList; }

private:
    QListWidget* m_pList = nullptr;
};

class PcPortDialog final : public QDialog {
public:
    PcPortDialog(const std::vector<std::string>& ports, const std::string& path, const LineSettings& settings,
                 QWidget* parent = nullptr);
    LineSettings Settings() const;
    // The port chosen or typed in.
    std::string Path() const;
    QComboBox* Ports() const { return m_pPorts; }
    QButtonGroup* Bauds() const { return m_pBaud; }
    QButtonGroup* Stops() const { return m_pStop; }

private:
    QButtonGroup* m_pBaud = nullptr;
    QButtonGroup* m_pParity = nullptr;
    QButtonGroup* m_pData = nullptr;
    QButtonGroup* m_pStop = nullptr;
    QComboBox* m_pPorts = nullptr;
};

}  // namespace velmora
