/*
 * Builds the Print Options dialog over a clamped copy of the given PrintOptions. It has colour and
 * display-mode radio groups, a disabled grid choice with its Text box, contrast and stretch scroll
 * bars, and a print-range group with from/to fields. Options starts from that copy, overwrites
 * only what the controls hold, and clamps again. accept shows a warning through the host for any
 * range that CheckPrintRange refuses and keeps the dialog open. The caller can disable the record
 * and fix range rows.
 */
#include "replotra/shell/print_options_dialog.h"

#include "common/display_modes.h"
#include "replotra/core/replay_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

namespace {

// The display modes in the dialog's order.
constexpr int kModeOrder[4] = {replay_mode::kHfOnly, replay_mode::kLfOnly, replay_mode::kStacked,
                               replay_mode::kOverlayed};

// A scroll bar over [low, high] whose value is shown in `value`: arrows step
// by 1, the page areas jump to the ends.
QScrollBar* ValueBar(int low, int high, int current, QLabel* value, QWidget* parent) {
    // A page step of high minus low always reaches an end: at value 2 on 1 to 8, a page click
    // moves by 7 and is clamped to 1 or 8.
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(low, high);
    bar->setSingleStep(1);
    bar->setPageStep(high - low);
    bar->setValue(current);
    // Set by hand because the connection comes after setValue, so the label would otherwise start
    // empty.
    value->setNum(bar->value());
    QObject::connect(bar, &QScrollBar::valueChanged, value, qOverload<int>(&QLabel::setNum));
    return bar;
}

QSpinBox* NumberField(int value, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    // The range 0 to 65535 fits the std::uint16_t these values are cast to in Options, so the cast
    // never wraps.
    field->setRange(0, 65535);
    field->setValue(value);
    return field;
}

}  // namespace

PrintOptionsDialog::PrintOptionsDialog(const PrintOptions& options, bool records, bool fixes, Host& host,
                                       QWidget* parent)
    : QDialog(parent), m_host(host), m_base(ClampPrintOptions(options)) {
    setWindowTitle("Print Options");
    setObjectName("PrintOptionsDialog");
    const PrintOptions& o = m_base;

    auto* colourBox = new QGroupBox("Colour Mode", this);
    m_pGrey = new QRadioButton("Greyscale", colourBox);
    m_pColour = new QRadioButton("Colour", colourBox);
    (o.colour ? m_pColour : m_pGrey)->setChecked(true);
    auto* colourLayout = new QVBoxLayout(colourBox);
    colourLayout->addWidget(m_pGrey);
    colourLayout->addWidget(m_pColour);

    auto* modeBox = new QGroupBox("Display Mode", this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    const char* modeNames[4] = {"HF", "LF", "Stacked", "Overlayed"};
    for (int i = 0; i < 4; ++i) {
        m_pModes[i] = new QRadioButton(modeNames[i], modeBox);
        // If displayMode matches none of the four modes, no mode button starts checked, and
        // Options keeps m_base's mode.
        m_pModes[i]->setChecked(kModeOrder[i] == o.displayMode);
        modeLayout->addWidget(m_pModes[i]);
    }

    auto* gridBox = new QGroupBox("Grid", this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    const char* gridNames[3] = {"None", "Coarse", "Fine"};
    for (int i = 0; i < 3; ++i) {
        m_pGrid[i] = new QRadioButton(gridNames[i], gridBox);
        m_pGrid[i]->setChecked(i == o.gridChoice);
        // The grid buttons are disabled, so gridChoice cannot change here; only the Text box stays
        // editable.
        m_pGrid[i]->setEnabled(false);
        gridLayout->addWidget(m_pGrid[i]);
    }
    m_pGridText = new QCheckBox("Text", gridBox);
    m_pGridText->setChecked(o.gridText);
    gridLayout->addWidget(m_pGridText);

    auto* contrastBox = new QGroupBox("Contrast", this);
    m_pContrastValue = new QLabel(contrastBox);
    m_pContrast = ValueBar(0, kMaxContrast, o.contrast, m_pContrastValue, contrastBox);
    auto* contrastLayout = new QVBoxLayout(contrastBox);
    contrastLayout->addWidget(m_pContrastValue);
    contrastLayout->addWidget(m_pContrast);

    auto* rangeBox = new QGroupBox("Print Range", this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    const char* rangeNames[3] = {"All", "Record Numbers", "Fix Numbers"};
    // Row 1 (Record Numbers) takes limits[0] and row 2 (Fix Numbers) takes limits[1]; m_pFrom and
    // m_pTo are indexed by the row minus 1.
    const int limits[2][2] = {{o.recordFrom, o.recordTo}, {o.fixFrom, o.fixTo}};
    for (int i = 0; i < 3; ++i) {
        m_pRanges[i] = new QRadioButton(rangeNames[i], rangeBox);
        rangeLayout->addWidget(m_pRanges[i], i, 0);
        // Every toggle, on or off, reruns UpdateRangeFields, so the from/to fields follow
        // whichever row is checked.
        connect(m_pRanges[i], &QRadioButton::toggled, this, [this] { UpdateRangeFields(); });
        if (i > 0) {
            m_pFrom[i - 1] = NumberField(limits[i - 1][0], rangeBox);
            m_pTo[i - 1] = NumberField(limits[i - 1][1], rangeBox);
            rangeLayout->addWidget(new QLabel("From", rangeBox), i, 1);
            rangeLayout->addWidget(m_pFrom[i - 1], i, 2);
            rangeLayout->addWidget(new QLabel("To", rangeBox), i, 3);
            rangeLayout->addWidget(m_pTo[i - 1], i, 4);
        }
    }
    // Indexes the rows by the print_range constants, so kAll, kRecords and kFixes must equal the
    // row numbers 0, 1 and 2; From, To and Options rely on the same mapping.
    m_pRanges[print_range::kRecords]->setEnabled(records);
    m_pRanges[print_range::kFixes]->setEnabled(fixes);
    // The dialog always opens on All, whatever range the options held.
    m_pRanges[print_range::kAll]->setChecked(true);
    // Called once explicitly so the from/to fields start in step with the checked row.
    UpdateRangeFields();

    auto* stretchBox = new QGroupBox("Stretch Factor", this);
    m_pStretchValue = new QLabel(stretchBox);
    m_pStretch = ValueBar(kMinStretch, kMaxStretch, o.stretch, m_pStretchValue, stretchBox);
    auto* stretchLayout = new QVBoxLayout(stretchBox);
    stretchLayout->addWidget(m_pStretchValue);
    stretchLayout->addWidget(m_pStretch);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(colourBox);
    top->addWidget(modeBox);
    top->addWidget(gridBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(contrastBox);
    layout->addWidget(rangeBox);
    layout->addWidget(stretchBox);
    layout->addWidget(buttons);
}

void PrintOptionsDialog::UpdateRangeFields() {
    for (int i = 0; i < 2; ++i) {
        // Row i + 1's fields follow its button, so with All checked both pairs are disabled.
        const bool on = m_pRanges[i + 1]->isChecked();
        m_pFrom[i]->setEnabled(on);
        m_pTo[i]->setEnabled(on);
    }
}

QRadioButton* PrintOptionsDialog::ModeButton(int displayMode) const {
    for (int i = 0; i < 4; ++i) {
        if (kModeOrder[i] == displayMode) return m_pModes[i];
    }
    // Null for a mode that is not one of the four.
    return nullptr;
}

QRadioButton* PrintOptionsDialog::RangeButton(int range) const {
    return range >= 0 && range < 3 ? m_pRanges[range] : nullptr;
}

QRadioButton* PrintOptionsDialog::GridButton(int choice) const {
    return choice >= 0 && choice < 3 ? m_pGrid[choice] : nullptr;
}

QSpinBox* PrintOptionsDialog::From(int range) const {
    // Only the two numbered range rows have fields: kRecords maps to index 0 and kFixes to index
    // 1.
    return range == print_range::kRecords || range == print_range::kFixes ? m_pFrom[range - 1] : nullptr;
}

QSpinBox* PrintOptionsDialog::To(int range) const {
    return range == print_range::kRecords || range == print_range::kFixes ? m_pTo[range - 1] : nullptr;
}

PrintOptions PrintOptionsDialog::Options() const {
    PrintOptions o = m_base;
    o.colour = m_pColour->isChecked();
    for (int i = 0; i < 4; ++i) {
        // If no mode button is checked, the base mode stays.
        if (m_pModes[i]->isChecked()) o.displayMode = kModeOrder[i];
    }
    o.gridText = m_pGridText->isChecked();
    o.contrast = m_pContrast->value();
    o.stretch = m_pStretch->value();
    for (int i = 0; i < 3; ++i) {
        // The stored range is the checked row's index.
        if (m_pRanges[i]->isChecked()) o.range = i;
    }
    // The limits are copied from the fields whether or not their row is chosen.
    o.recordFrom = static_cast<std::uint16_t>(m_pFrom[0]->value());
    o.recordTo = static_cast<std::uint16_t>(m_pTo[0]->value());
    o.fixFrom = static_cast<std::uint16_t>(m_pFrom[1]->value());
    o.fixTo = static_cast<std::uint16_t>(m_pTo[1]->value());
    // Clamped again, so the result obeys the same limits the constructor applied to its input.
    return ClampPrintOptions(o);
}

void PrintOptionsDialog::accept() {
    // When CheckPrintRange returns a refusal, the dialog shows it and stays open; otherwise it
    // closes as accepted.
    if (const auto refusal = CheckPrintRange(Options())) {
        m_host.ShowMessage(*refusal, MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}

}  // namespace velmora::replotra_shell
