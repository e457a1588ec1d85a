/*
 * Shows and edits a LineFileSetupModel in a modal Qt dialog. Every control that changes the model
 * is followed by ShowModel, which redraws the folder, list, check states and enabling from the
 * model. It blocks signals while doing so, so redrawing does not feed back into the model. accept
 * checks the typed line number before closing. RunLineFileSetupDialog runs the dialog and stores
 * the result; when asked, it then runs the depth-format dialog for the ASCII items.
 */
#include "bathyra/dialogs/line_file_setup_dialog.h"

#include "bathyra/dialogs/serial_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

#include <unistd.h>

namespace velmora {

namespace {

// Gives each box an object name so it can be found by name.
QCheckBox* CheckBox(const char* text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Lists a folder and makes it the program's current folder, as the dialog always has.
std::vector<FolderEntry> ListAndEnter(const std::string& folder) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // A folder that cannot be entered is still listed (as empty when unreadable).
    }
    return ListFolderEntries(folder);
}

}  // namespace

// An empty `lister` falls back to ListAndEnter, so a dialog built with the default argument
// changes the current directory on every listing.
LineFileSetupDialog::LineFileSetupDialog(const LineFileSettings& settings, const std::string& viewFolder,
                                         bool segYAvailable, QWidget* parent, FolderLister lister)
    : QDialog(parent),
      m_model(std::make_unique<LineFileSetupModel>(settings, viewFolder, segYAvailable,
                                                   lister ? std::move(lister) : FolderLister(ListAndEnter))) {
    setWindowTitle(QStringLiteral("Line File Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Line #:"), this), 0, 0);
    m_lineNumber = new QLineEdit(this);
    m_lineNumber->setObjectName(QStringLiteral("lineNumber"));
    grid->addWidget(m_lineNumber, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Folder:"), this), 1, 0);
    m_folderText = new QLabel(this);
    m_folderText->setObjectName(QStringLiteral("folderText"));
    grid->addWidget(m_folderText, 1, 1);
    layout->addLayout(grid);

    m_folderList = new QListWidget(this);
    m_folderList->setObjectName(QStringLiteral("folderList"));
    layout->addWidget(m_folderList);

    auto* formats = new QGroupBox(QStringLiteral("File Formats"), this);
    auto* formatLayout = new QVBoxLayout(formats);
    m_binary = CheckBox("Binary File  (.VMB)", "binary", formats);
    m_segY = CheckBox("SEG-Y File (.SGY)", "segY", formats);
    m_ascii = CheckBox("ASCII File   (.VMA)", "ascii", formats);
    formatLayout->addWidget(m_binary);
    formatLayout->addWidget(m_segY);
    formatLayout->addWidget(m_ascii);
    layout->addWidget(formats);

    auto* modifyRow = new QHBoxLayout;
    m_modifyAscii = CheckBox("", "modifyAscii", this);
    m_modifyAsciiText = new QLabel(QStringLiteral("Modify ASCII output format"), this);
    m_modifyAsciiText->setObjectName(QStringLiteral("modifyAsciiText"));
    modifyRow->addWidget(m_modifyAscii);
    modifyRow->addWidget(m_modifyAsciiText, 1);
    layout->addLayout(modifyRow);
    m_compress = CheckBox("Compress Binary Data", "compress", this);
    layout->addWidget(m_compress);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The clicked row index is handed to the model, which decides what the entry does. The whole
    // list is then rebuilt from the model's entries.
    connect(m_folderList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_model->DoubleClick(static_cast<std::size_t>(m_folderList->row(item)));
        ShowModel();
    });
    // Binary and ASCII are followed by a full redraw, because the model's enabling answers
    // (compress, SEG-Y, modify ASCII) are reread in ShowModel.
    connect(m_binary, &QCheckBox::toggled, this, [this](bool on) {
        m_model->SetBinary(on);
        ShowModel();
    });
    connect(m_ascii, &QCheckBox::toggled, this, [this](bool on) {
        m_model->SetAscii(on);
        ShowModel();
    });
    // SEG-Y, compress and modify ASCII write the model's public fields directly and are not
    // followed by a redraw.
    connect(m_segY, &QCheckBox::toggled, this, [this](bool on) { m_model->segY = on; });
    connect(m_compress, &QCheckBox::toggled, this, [this](bool on) { m_model->compress = on; });
    connect(m_modifyAscii, &QCheckBox::toggled, this, [this](bool on) { m_model->modifyAscii = on; });

    // The line number text is written only here and read back only in accept.
    m_lineNumber->setText(QString::number(m_model->lineNumber));
    ShowModel();
}

LineFileSetupDialog::~LineFileSetupDialog() = default;

void LineFileSetupDialog::ShowModel() {
    const LineFileSetupModel& model = *m_model;
    m_folderText->setText(QString::fromStdString(model.FolderText()));
    // Clearing the list also drops any selection, since the entries may come from a different
    // folder.
    m_folderList->clear();
    for (const FolderEntry& entry : model.Entries()) m_folderList->addItem(QString::fromStdString(entry.text));
    for (auto [box, value] : {std::pair{m_binary, model.binary}, std::pair{m_segY, model.segY},
                              std::pair{m_ascii, model.ascii}, std::pair{m_compress, model.compress},
                              std::pair{m_modifyAscii, model.modifyAscii}}) {
        // Without the blocker, setChecked would emit toggled. The binary and ASCII handlers would
        // then call the model and ShowModel again from inside this loop. Writing the model's
        // values back also shows any box the model changed itself.
        const QSignalBlocker block(box);
        box->setChecked(value);
    }
    m_compress->setEnabled(model.CompressEnabled());
    m_segY->setEnabled(model.SegYEnabled());
    m_modifyAscii->setEnabled(model.ModifyAsciiEnabled());
    m_modifyAsciiText->setEnabled(model.ModifyAsciiEnabled());
}

void LineFileSetupDialog::accept() {
    bool ok = false;
    // Surrounding spaces are ignored. Text that is not a whole number becomes 0 and is then judged
    // by IsValidLineNumber like any other value.
    const int number = m_lineNumber->text().trimmed().toInt(&ok);
    m_model->lineNumber = ok ? number : 0;
    // An invalid number shows the model's range message and keeps the dialog open with the text
    // selected for retyping. The rejected value stays in the model's lineNumber.
    if (!IsValidLineNumber(m_model->lineNumber)) {
        QMessageBox::warning(this, windowTitle(), QString::fromLatin1(LineFileSetupModel::kLineNumberRange.data(),
                                                                      LineFileSetupModel::kLineNumberRange.size()));
        m_lineNumber->setFocus();
        m_lineNumber->selectAll();
        return;
    }
    QDialog::accept();
}

bool RunLineFileSetupDialog(QWidget* parent, LineFileSettings& settings, std::string& viewFolder, bool segYAvailable,
                            DepthStringItems* asciiItems) {
    LineFileSetupDialog dialog(settings, viewFolder, segYAvailable, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Store can still fail after OK. In that case the caller gets false and viewFolder is not
    // updated.
    if (!dialog.Store(settings)) return false;
    viewFolder = settings.folder;
    // The format dialog runs only after the line file choices are stored. Its warnings are
    // parented to the format dialog itself, which the lambda captures by reference and uses only
    // during exec. Cancelling it leaves asciiItems as they were, and true is returned either way.
    if (dialog.Model().modifyAscii && asciiItems) {
        DepthFormatDialog format(*asciiItems, DepthFormatMode::AsciiFile,
                                 [&format](std::string_view text) {
                                     QMessageBox::warning(&format, format.windowTitle(), Q(text));
                                 },
                                 parent);
        if (format.exec() == QDialog::Accepted) *asciiItems = format.Model().Items();
    }
    return true;
}

}  // namespace velmora
