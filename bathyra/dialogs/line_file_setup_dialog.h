#pragma once
// "Line File Setup": the modal dialog Start Line runs (Record menu). It shows
// a LineFileSetupModel: line number, folder with its list of subfolders and
// drives, the three formats and compression. "Modify ASCII output format"
// (enabled while ASCII is chosen) opens the Depth Log String Formatting
// dialog for the ASCII files' items once OK was pressed.

#include "common/depth_string_items.h"
#include "bathyra/recording/line_file_setup.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace velmora {

class LineFileSetupDialog : public QDialog {
    Q_OBJECT
public:
    LineFileSetupDialog(const LineFileSettings& settings, const std::string& viewFolder, bool segYAvailable,
                        QWidget* parent = nullptr, FolderLister lister = {});
    ~LineFileSetupDialog() override;

    const LineFileSetupModel& Model() const { return *m_model; }
    // After OK: the choices stored into `settings`.
    bool Store(LineFileSettings& settings) const { return m_model->Accept(settings); }

    void accept() override;

private:
    void ShowModel();

    std::unique_ptr<LineFileSetupModel> m_model;
    QLineEdit* m_lineNumber = nullptr;
    QLabel* m_folderText = nullptr;
    QListWidget* m_folderList = nullptr;
    QCheckBox* m_binary = nullptr;
    QCheckBox* m_segY = nullptr;
    QCheckBox* m_ascii = nullptr;
    QCheckBox* m_modifyAscii = nullptr;
    QLabel* m_modifyAsciiText = nullptr;
    QCheckBox* m_compress = nullptr;
};

// Runs the dialog for Start Line. On OK stores the choices into `settings`,
// sets `viewFolder` to the chosen folder and returns true; on Cancel changes
// nothing and returns false. Listing a folder makes it the current folder.
// With "Modify ASCII output format" checked, the Depth Log String Formatting
// dialog then edits `asciiItems` (the ASCII files' items; none: not offered).
bool RunLineFileSetupDialog(QWidget* parent, LineFileSettings& settings, std::string& viewFolder, bool segYAvailable,
                            DepthStringItems* asciiItems = nullptr);

}  // namespace velmora
