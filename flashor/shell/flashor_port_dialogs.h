#pragma once
// Flashor's two port dialogs. "Initial Port Selection": the processor being
// upgraded, the port, and "Auto Detect Com Settings", preset from the
// profile. "PC Comm Port Setup": drop-down lists of the port, the rate, the
// parity and the data/stop bits (8 data / 1 stop or 7 data / 2 stop). A port
// the user typed in (a pseudo-terminal, a symlink) is kept.

#include "platform/serial/line_settings.h"
#include "serial/firmware_exchanges.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

namespace velmora {

class FlashorPortSelectionDialog final : public QDialog {
public:
    FlashorPortSelectionDialog(const std::vector<std::string>& ports, const std::string& path, ProcessorModule module,
                               bool autoDetect, QWidget* parent = nullptr);
    ProcessorModule Module() const;
    std::string Path() const;
    bool AutoDetect() const;
    QComboBox* Modules() const { return m_pModule; }
    QComboBox* Ports() const { return m_pPorts; }
    QCheckBox* AutoDetectBox() const { return m_pAutoDetect; }

private:
    QComboBox* m_pModule = nullptr;
    QComboBox* m_pPorts = nullptr;
    QCheckBox* m_pAutoDetect = nullptr;
};

class FlashorPcPortDialog final : public QDialog {
public:
    FlashorPcPortDialog(const std::vector<std::string>& ports, const std::string& path, const LineSettings& settings,
                        QWidget* parent = nullptr);
    LineSettings Settings() const;
    std::string Path() const;
    QComboBox* Ports() const { return m_pPorts; }
    QComboBox* Bauds() const { return m_pBaud; }
    QComboBox* Parities() const { return m_pParity; }
    QComboBox* Frames() const { return m_pFrame; }

private:
    QComboBox* m_pPorts = nullptr;
    QComboBox* m_pBaud = nullptr;
    QComboBox* m_pParity = nullptr;
    QComboBox* m_pFrame = nullptr;
};

}  // namespace velmora
