/*
 * Builds the Qt widgets of four dialogs over the widget-free models and helpers in
 * display_dialog_models.h. Contrast turns each scroll bar action into a value through
 * ContrastAfter, writes it into the shared DisplaySettings and calls `changed` only when the value
 * moves. Display Settings keeps a DisplaySettingsModel seeded from the view's settings. Mode
 * clicks reach it at once; the check boxes are copied in by ReadControls just before Test or OK,
 * after which the model writes or restores the view and `changed` follows. Event Annotation maps
 * each box to a bool of AnnotationItems through a table, and Depths Display reformats both channel
 * rows from the sounder on each Refresh.
 */
#include "bathyra/dialogs/display_dialogs.h"

#include "bathyra/core/sounder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Puts the buttons at the right end of a row, after a stretch. Only the exact labels "OK" and
// "Cancel" are wired, to accept and reject; "OK" is also the default button, so Enter presses it.
// Any other label, such as "Test", is left for the caller to connect. The Display Settings
// constructor finds its Test button by the object name "Test", so that lookup depends on the name
// MakeButton gives.
QHBoxLayout* ButtonRow(QDialog* dialog, std::initializer_list<std::string_view> labels) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (std::string_view label : labels) {
        QPushButton* button = MakeButton(label, dialog);
        row->addWidget(button);
        if (label == "OK") {
            button->setDefault(true);
            QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
        } else if (label == "Cancel") {
            QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
        }
    }
    return row;
}

}  // namespace

// Contrast.

ContrastDialog::ContrastDialog(DisplaySettings& settings, std::function<void()> changed,
                               std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent), m_settings(settings), m_changed(std::move(changed)) {
    setWindowTitle(QStringLiteral("Contrast"));
    setObjectName(QStringLiteral("Contrast"));
    auto* layout = new QVBoxLayout(this);
    m_text = MakeValueText(kContrastTextId, this, Qt::AlignCenter);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(IdName(kContrastScrollId));
    m_scroll->setRange(0, kMaxContrast);
    // With a page step of 1, Qt's own paging moves by one. The value is overwritten from the
    // stored contrast after every action anyway.
    m_scroll->setPageStep(1);
    m_scroll->setMinimumWidth(160);
    layout->addWidget(m_text);
    layout->addWidget(m_scroll);
    layout->addLayout(ButtonRow(this, {"OK"}));
    // QAbstractSlider emits actionTriggered before it applies the action. The slider position read
    // here is therefore the pending one, which is what Thumb uses. Setting the position back
    // afterwards makes the stored contrast, not Qt's step, the value the bar shows.
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) {
        ScrollAction a = ScrollAction::Other;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: a = ScrollAction::LineLeft; break;
        case QAbstractSlider::SliderSingleStepAdd: a = ScrollAction::LineRight; break;
        case QAbstractSlider::SliderPageStepSub: a = ScrollAction::PageLeft; break;
        case QAbstractSlider::SliderPageStepAdd: a = ScrollAction::PageRight; break;
        // SliderToMinimum, SliderToMaximum and NoAction fall through to Other.
        case QAbstractSlider::SliderMove: a = ScrollAction::Thumb; break;
        default: break;
        }
        Apply(ContrastAfter(a, m_settings.contrast, m_scroll->sliderPosition()));
        m_scroll->setSliderPosition(m_settings.contrast);
    });
    SetClosing(std::move(closed));
    // Clamps the stored contrast before the bar and the text are first filled, so both start at a
    // value within 0 to kMaxContrast. This write to the shared settings does not call `changed`.
    m_settings.contrast = ClampContrast(m_settings.contrast);
    m_scroll->setValue(m_settings.contrast);
    m_text->setText(QString::number(m_settings.contrast));
}

// Always stores the value and updates the text, but calls `changed` only when the value differs.
// An action that returns the current contrast therefore skips the palette recomputation.
void ContrastDialog::Apply(int contrast) {
    const bool change = contrast != m_settings.contrast;
    m_settings.contrast = contrast;
    m_text->setText(QString::number(contrast));
    if (change && m_changed) m_changed();
}

// Display Settings.

DisplaySettingsDialog::DisplaySettingsDialog(DisplaySettings& settings, bool hfCarrierSupported,
                                             bool lfCarrierSupported, std::function<void()> changed, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_changed(std::move(changed)),
      m_model(std::make_unique<DisplaySettingsModel>(settings, hfCarrierSupported, lfCarrierSupported)) {
    setWindowTitle(QStringLiteral("Display Settings"));
    setObjectName(QStringLiteral("Display Settings"));
    auto* layout = new QHBoxLayout(this);
    auto* modesBox = new QGroupBox(QStringLiteral("Display Modes"), this);
    auto* modesLayout = new QVBoxLayout(modesBox);
    m_modes = new QButtonGroup(this);
    // Each radio button's id in the group is its mode number, so checkedId() and idClicked give
    // the mode directly.
    for (int mode = 0; mode <= display_mode::kLfCarrier; ++mode) {
        QRadioButton* radio = MakeRadio(DisplayModeLabel(mode), DisplayModeControlId(mode), modesBox);
        m_modes->addButton(radio, mode);
        modesLayout->addWidget(radio);
    }
    layout->addWidget(modesBox);

    auto* right = new QVBoxLayout;
    auto* presentation = new QGroupBox(QStringLiteral("EchoGram Presentation"), this);
    auto* presentationLayout = new QVBoxLayout(presentation);
    auto* overlays = new QGroupBox(QStringLiteral("Overlays"), this);
    auto* overlaysLayout = new QVBoxLayout(overlays);
    for (std::size_t i = 0; i < kDisplayBoxCount; ++i) {
        const auto box = static_cast<DisplayBox>(i);
        // Boxes 0 to 2 (EchoGram, Colour, ReverseVideo) go to the presentation group and 3 to 5 to
        // the overlays group. Scroll and EmbeddedGridText are parented to the dialog and placed
        // directly in the right column further down. The cast gives both branches of the
        // conditional one pointer type.
        QWidget* owner = i < 3 ? presentation : i < 6 ? static_cast<QWidget*>(overlays) : this;
        m_boxes[i] = MakeCheckBox(DisplayBoxLabel(box), DisplayBoxControlId(box), owner);
        if (i < 3) {
            presentationLayout->addWidget(m_boxes[i]);
        } else if (i < 6) {
            overlaysLayout->addWidget(m_boxes[i]);
        }
    }
    right->addWidget(presentation);
    right->addWidget(overlays);
    right->addWidget(m_boxes[static_cast<std::size_t>(DisplayBox::Scroll)]);
    right->addWidget(m_boxes[static_cast<std::size_t>(DisplayBox::EmbeddedGridText)]);
    m_paletteTest = MakeCheckBox("Palette Test", kPaletteTestId, this);
    right->addWidget(m_paletteTest);
    right->addStretch(1);
    auto* buttons = ButtonRow(this, {"OK", "Cancel", "Test"});
    // The lookup must come before the rename on the next line. After it, the button's object name
    // is the control id name rather than "Test".
    QPushButton* test = findChild<QPushButton*>(QStringLiteral("Test"));
    test->setObjectName(IdName(kTestButtonId));
    right->addLayout(buttons);
    layout->addLayout(right);

    // Seed.
    const DisplaySettingsModel& m = *m_model;
    // A model mode without a button leaves the group unchecked. checkedId() then stays -1, and
    // ReadControls skips ChooseMode.
    if (QAbstractButton* radio = m_modes->button(m.Mode())) radio->setChecked(true);
    for (int mode = 0; mode <= display_mode::kLfCarrier; ++mode) m_modes->button(mode)->setEnabled(m.ModeEnabled(mode));
    for (std::size_t i = 0; i < kDisplayBoxCount; ++i) m_boxes[i]->setChecked(m.Box(static_cast<DisplayBox>(i)));
    m_paletteTest->setChecked(m.PaletteTest());
    // Box enabling depends only on the model's BoxesEnabled. The Palette Test box is never
    // disabled.
    ShowEnabling();

    // Only mode clicks update the model immediately, because they can change whether the boxes are
    // enabled. Box states reach the model only through ReadControls.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        m_model->ChooseMode(mode);
        ShowEnabling();
    });
    // Test copies the controls into the model, lets the model write the view (keeping the view's
    // values the first time) and calls `changed`. The dialog stays open.
    connect(test, &QPushButton::clicked, this, [this] {
        ReadControls();
        m_model->Test(m_settings);
        if (m_changed) m_changed();
    });
}

DisplaySettingsDialog::~DisplaySettingsDialog() = default;

void DisplaySettingsDialog::ShowEnabling() {
    for (QCheckBox* box : m_boxes) box->setEnabled(m_model->BoxesEnabled());
}

void DisplaySettingsDialog::ReadControls() {
    // checkedId() is -1 when no radio button is checked. In that case the model keeps its mode.
    if (m_modes->checkedId() >= 0) m_model->ChooseMode(m_modes->checkedId());
    for (std::size_t i = 0; i < kDisplayBoxCount; ++i) m_model->SetBox(static_cast<DisplayBox>(i), m_boxes[i]->isChecked());
    m_model->SetPaletteTest(m_paletteTest->isChecked());
    ShowEnabling();
}

// The controls are read again here, so box changes made after the last Test are not lost.
void DisplaySettingsDialog::accept() {
    ReadControls();
    m_model->Accept(m_settings);
    if (m_changed) m_changed();
    QDialog::accept();
}

// Cancel and Escape both arrive here, because the Cancel button is connected to the virtual
// QDialog::reject. `changed` is called even when Test was never used and the model has nothing to
// restore.
void DisplaySettingsDialog::reject() {
    m_model->Cancel(m_settings);
    if (m_changed) m_changed();
    QDialog::reject();
}

// Event Annotation Setup.

namespace {

// One row per check box: its label, control id and the bool of AnnotationItems it shows. The
// table's index is also the index into m_boxes, which holds seven entries to match.
struct AnnotationBox {
    std::string_view label;
    int id;
    bool AnnotationItems::*member;
};
// From the top, as shown.
constexpr std::array<AnnotationBox, 7> kAnnotationBoxes = {{
    {"Event Source Code", 1113, &AnnotationItems::sourceCode},
    {"Event Number", 1114, &AnnotationItems::eventNumber},
    {"Time", 1115, &AnnotationItems::time},
    {"HF Depth", 1117, &AnnotationItems::hfDepth},
    {"LF Depth", 1116, &AnnotationItems::lfDepth},
    {"Heave", 1118, &AnnotationItems::heave},
    {"Position (Lat./Long.)", 1119, &AnnotationItems::position},
}};

}  // namespace

// Each box is seeded through its member pointer, in table order. The ids are not in display order:
// LF Depth (1116) comes after HF Depth (1117).
EventAnnotationDialog::EventAnnotationDialog(AnnotationItems& items, QWidget* parent)
    : QDialog(parent), m_items(items) {
    setWindowTitle(QStringLiteral("Event Annotation Setup"));
    setObjectName(QStringLiteral("Event Annotation Setup"));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kAnnotationBoxes.size(); ++i) {
        m_boxes[i] = MakeCheckBox(kAnnotationBoxes[i].label, kAnnotationBoxes[i].id, this);
        m_boxes[i]->setChecked(items.*kAnnotationBoxes[i].member);
        layout->addWidget(m_boxes[i]);
    }
    layout->addLayout(ButtonRow(this, {"OK", "Cancel"}));
}

// Writes all seven flags back only on OK. reject is not overridden, so Cancel leaves `items`
// unchanged.
void EventAnnotationDialog::accept() {
    for (std::size_t i = 0; i < kAnnotationBoxes.size(); ++i) m_items.*kAnnotationBoxes[i].member = m_boxes[i]->isChecked();
    QDialog::accept();
}

// Depths Display.

DepthsDisplayDialog::DepthsDisplayDialog(const CSounder& sounder, std::function<void()> closed, QWidget* parent)
    : ModelessDialog(parent), m_sounder(sounder) {
    setWindowTitle(QStringLiteral("Depths Display"));
    setObjectName(QStringLiteral("DepthsDisplay"));
    // The 24-point font is set on the dialog, so the labels created below inherit it.
    QFont big = font();
    big.setPointSize(24);
    setFont(big);
    auto* grid = new QGridLayout(this);
    // Each call appends a row below the existing ones, so HF is placed above LF. The name label's
    // object name is its own text.
    const auto row = [&](const char* label, int depthId, int strengthId, QLabel*& depth, QLabel*& strength) {
        const int r = grid->rowCount();
        auto* name = new QLabel(QString::fromLatin1(label), this);
        name->setObjectName(QString::fromLatin1(label));
        depth = MakeValueText(depthId, this);
        strength = MakeValueText(strengthId, this);
        depth->setMinimumWidth(180);
        strength->setMinimumWidth(140);
        grid->addWidget(name, r, 0);
        grid->addWidget(depth, r, 1);
        grid->addWidget(strength, r, 2);
    };
    row("HF:", 1006, 1020, m_hfDepth, m_hfStrength);
    row("LF:", 1022, 1036, m_lfDepth, m_lfStrength);
    SetClosing(std::move(closed));
    // Filled once at opening; after that, only calls to Refresh update the texts.
    Refresh();
}

void DepthsDisplayDialog::Refresh() {
    const CSounder& s = m_sounder;
    // Units and TVG are read once and shared by both rows. A channel counts as on only when its
    // flag is exactly 1.
    const std::uint32_t units = s.InA(parms_a::Units);
    const std::uint32_t tvg = s.InA(parms_a::TVG);
    const DepthsRow hf = DepthsDisplayRow(units, s.InA(parms_a::HfOnFlag) == 1, s.HfDepthText(), tvg, s.HfEchoStrength());
    const DepthsRow lf = DepthsDisplayRow(units, s.InA(parms_a::LfOnFlag) == 1, s.LfDepthText(), tvg, s.LfEchoStrength());
    m_hfDepth->setText(Q(hf.depth));
    m_hfStrength->setText(Q(hf.strength));
    m_lfDepth->setText(Q(lf.depth));
    m_lfStrength->setText(Q(lf.strength));
}

}  // namespace velmora
