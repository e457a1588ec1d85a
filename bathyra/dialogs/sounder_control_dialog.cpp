/*
 * Builds and updates the modeless sounder control dialogs. The constructor chooses which groups to
 * build from the dialog kind. Each Build function fills a grid with arrow pairs, value texts and
 * check boxes, and sends every click to the SounderChange member, which writes the outgoing block.
 * ShowValues, ShowChannel and ValueText read only the sounder's incoming blocks, so a widget keeps
 * showing the sounder's value until Refresh runs after the exchange. RefreshOnPing redraws the
 * values without clearing the pending change, and puts the latest depth beside the ping's
 * multiplexer channel.
 */
#include "bathyra/dialogs/sounder_control_dialog.h"

#include "bathyra/core/control_values.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

using V = ControlValue;
// Example: the HF On/Off id 1005 becomes 1021 for LF, and HF Gain's arrows 1008 become 1024. HF
// therefore uses 1005 to 1019 and LF uses 1021 to 1035, so the two groups never share an id.
constexpr int kLfOffset = 16;  // the LF controls' identifiers follow the HF ones

// Identifiers of the HF group; LF adds kLfOffset.
constexpr int kOnOffId = 1005;
constexpr int kStateId = 1006;
constexpr int kAgcId = 1007;

// One entry gives a row in both the HF and the LF group. The value text's id is arrowsId + 1, for
// example Power 1010 and 1011, so the arrow ids step by 2 to leave room for the text ids.
struct ChannelRowSpec {
    std::string_view label;
    V hf;
    V lf;
    int arrowsId;
};
constexpr std::array<ChannelRowSpec, 6> kChannelRows = {{
    {"Gain", V::HfGain, V::LfGain, 1008},
    {"Power", V::HfPower, V::LfPower, 1010},
    {"Pulse Type", V::HfPulse, V::LfPulse, 1012},
    {"Processing Gain", V::HfProcessingGain, V::LfProcessingGain, 1014},
    {"Tx Blank", V::HfTxBlank, V::LfTxBlank, 1016},
    {"Sensitivity", V::HfSensitivity, V::LfSensitivity, 1018},
}};

}  // namespace

// Three kinds have fixed captions. Every other kind takes its title from InfoOf.
std::string_view ControlDialogCaption(ControlDialog kind) {
    switch (kind) {
    case ControlDialog::Controls: return "Echosounder";
    case ControlDialog::Hf: return "Hf";
    case ControlDialog::Lf: return "Lf";
    default: return InfoOf(kind).title;
    }
}

// The exchange callback is moved into m_change, so every outgoing change made by this dialog goes
// through that member.
SounderControlDialog::SounderControlDialog(ControlDialog kind, CSounder& sounder,
                                           std::function<void(ParameterBlock)> exchange, std::function<void()> closed,
                                           QWidget* parent)
    : ModelessDialog(parent),
      m_kind(kind),
      m_sounder(sounder),
      m_change(sounder, std::move(exchange)),
      m_closed(std::move(closed)) {
    setWindowTitle(Q(ControlDialogCaption(kind)));
    setObjectName(Q(InfoOf(kind).section));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    // Each call adds a new group box to the horizontal row. The Controls dialog therefore shows
    // HF, LF and Range side by side, in call order. The lambda returns the box's grid for the
    // Build function to fill.
    const auto group = [&](const char* title) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(4);
        groups->addWidget(box);
        return grid;
    };
    switch (kind) {
    case ControlDialog::Controls:
        BuildChannel(true, group("HF"));
        BuildChannel(false, group("LF"));
        BuildRange(group("Range"));
        break;
    case ControlDialog::Hf: BuildChannel(true, group("HF")); break;
    case ControlDialog::Lf: BuildChannel(false, group("LF")); break;
    case ControlDialog::RangeSetup: BuildRange(group("Range")); break;
    case ControlDialog::BarCheck: BuildBarCheck(group("Bar Check")); break;
    case ControlDialog::HfMultiplexer: BuildMultiplexer(true, group("HF Multiplexer")); break;
    case ControlDialog::LfMultiplexer: BuildMultiplexer(false, group("LF Multiplexer")); break;
    // DepthsDisplay builds no group, so the dialog holds only the OK/Cancel row.
    case ControlDialog::DepthsDisplay: break;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = MakeButton("OK", this);
    QPushButton* cancel = MakeButton("Cancel", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // On closing, a Bar Check dialog first asks the sounder to turn bar check off, and only then
    // tells the view.
    SetClosing([this] {
        if (m_kind == ControlDialog::BarCheck) m_change.BarCheckOffOnClose();
        if (m_closed) m_closed();
    });
    // Fills every widget from the incoming blocks as they are now, and clears any change left
    // pending in m_change.
    Refresh();
}

// Each row goes below the existing ones, at rowCount. The handler copies `value`, so each arrow
// pair changes its own ControlValue. The returned reference points into `rows` and is valid only
// until the next push_back on that vector, so callers use it at once.
SounderControlDialog::ValueRow& SounderControlDialog::AddRow(std::vector<ValueRow>& rows, QGridLayout* grid,
                                                             std::string_view label, ControlValue value,
                                                             int arrowsId, int textId) {
    const int row = grid->rowCount();
    auto* name = new QLabel(Q(label), this);
    name->setObjectName(Q(label));
    auto* arrows = new ArrowPair(arrowsId, this);
    QLabel* text = MakeValueText(textId, this);
    grid->addWidget(name, row, 0);
    grid->addWidget(arrows, row, 1);
    grid->addWidget(text, row, 2);
    arrows->SetHandler([this, value](ArrowPair::Direction d) {
        m_change.Arrow(value, d == ArrowPair::Direction::Up ? Arrow::Up : Arrow::Down);
    });
    rows.push_back(ValueRow{value, arrows, text, name});
    return rows.back();
}

QCheckBox* SounderControlDialog::AddToggle(QGridLayout* grid, std::string_view label, int id,
                                           const BlockField& field) {
    QCheckBox* box = MakeCheckBox(label, id, this);
    grid->addWidget(box, grid->rowCount(), 0, 1, 3);
    connect(box, &QCheckBox::clicked, this, [this, field] {
        m_change.Toggle(field);
        ShowValues();  // the box shows the sounder's value until the answer is back
    });
    return box;
}

// The On/Off button and the state text fill row 0. Agc lands on row 1 because AddToggle appends at
// rowCount, and the six spec rows follow.
void SounderControlDialog::BuildChannel(bool hf, QGridLayout* grid) {
    const int offset = hf ? 0 : kLfOffset;
    ChannelGroup g;
    g.hf = hf;
    g.onOff = MakeButton("On/Off", this);
    g.onOff->setObjectName(IdName(kOnOffId + offset));
    g.state = MakeValueText(kStateId + offset, this, Qt::AlignCenter);
    grid->addWidget(g.onOff, 0, 0);
    grid->addWidget(g.state, 0, 1, 1, 2);
    const BlockField onFlag = hf ? parms_a::HfOnFlag : parms_a::LfOnFlag;
    // A push button has no check state to correct, so unlike AddToggle this handler does not
    // redraw.
    connect(g.onOff, &QPushButton::clicked, this, [this, onFlag] { m_change.Toggle(onFlag); });
    g.agc = AddToggle(grid, "Agc", kAgcId + offset, hf ? parms_a::HfAgc : parms_a::LfAgc);
    for (const ChannelRowSpec& spec : kChannelRows) {
        // For LF Gain, this gives arrows 1008 + 16 = 1024 and text 1025.
        AddRow(g.rows, grid, spec.label, hf ? spec.hf : spec.lf, spec.arrowsId + offset, spec.arrowsId + 1 + offset);
    }
    m_channels.push_back(std::move(g));
}

// Range ids are not in layout order. The Window text is 1041 but is placed last. The limit rows
// skip an id for their label, for example Max. Limit uses arrows 1043, text 1045 and label 1044.
void SounderControlDialog::BuildRange(QGridLayout* grid) {
    AddRow(m_values, grid, "Range", V::Range, 1037, 1038);
    AddRow(m_values, grid, "Phase", V::Phase, 1039, 1040);
    m_autoPhase = AddToggle(grid, "AutoPhase On", 1042, parms_a::AutoPhase);
    // The label's object name set in AddRow is replaced with the skipped id. The reference is used
    // before the next AddRow can move the vector.
    AddRow(m_values, grid, "Max. Limit", V::MaxDepth, 1043, 1045).label->setObjectName("1044");
    AddRow(m_values, grid, "Min. Limit", V::MinDepth, 1046, 1048).label->setObjectName("1047");
    auto* windowLabel = new QLabel(QStringLiteral("Window"), this);
    windowLabel->setObjectName(QStringLiteral("Window"));
    // Window has no arrows. ShowValues computes its text from several block A fields.
    m_window = MakeValueText(1041, this, Qt::AlignCenter);
    const int row = grid->rowCount();
    grid->addWidget(windowLabel, row, 0);
    grid->addWidget(m_window, row, 1, 1, 2);
}

void SounderControlDialog::BuildBarCheck(QGridLayout* grid) {
    m_barCheck = AddToggle(grid, " Bar Check Mode On", 1049, parms_a::BarCheckFlag);
    AddRow(m_values, grid, "Depth", V::BarCheckDepth, 1050, 1051).label->setObjectName("1052");
    AddRow(m_values, grid, "HF Draft", V::HfDraft, 1053, 1054);
    AddRow(m_values, grid, "LF Draft", V::LfDraft, 1055, 1056);
    AddRow(m_values, grid, "Sound Speed", V::SoundSpeed, 1057, 1058);
}

// Box ids are firstBox + i and text ids are firstText + i. HF uses boxes 1059 to 1066 and texts
// 1067 to 1074. LF uses boxes 1075 to 1082 and texts 1083 to 1090. m_muxHf is stored so the click
// handlers and Refresh read the right code field.
void SounderControlDialog::BuildMultiplexer(bool hf, QGridLayout* grid) {
    m_muxHf = hf;
    const int firstBox = hf ? 1059 : 1075;
    const int firstText = hf ? 1067 : 1083;
    for (int i = 0; i < 8; ++i) {
        const std::string label = "Ch " + std::to_string(i + 1);
        m_muxBoxes[static_cast<std::size_t>(i)] = MakeCheckBox(label, firstBox + i, this);
        m_muxTexts[static_cast<std::size_t>(i)] = MakeValueText(firstText + i, this);
        grid->addWidget(m_muxBoxes[static_cast<std::size_t>(i)], i, 0);
        grid->addWidget(m_muxTexts[static_cast<std::size_t>(i)], i, 1);
        connect(m_muxBoxes[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i] {
            m_change.ToggleMultiplexer(m_muxHf, i);
            const BlockField code = m_muxHf ? parms_b::HfMuxCode : parms_b::LfMuxCode;
            // The box is set back to bit i of the incoming code. For example, code 0b101 with i =
            // 2 shows the box checked. This undoes the click's own tick until the answer arrives.
            ShowChecked(m_muxBoxes[static_cast<std::size_t>(i)], (m_sounder.InB(code) >> i) & 1u);
        });
    }
}

// Reads the raw field from block A through FieldOf. Pulse rows show the pulse name text instead of
// that number. Tx blank, sensitivity, range and draft go through their formatters, and everything
// else shows as plain decimal.
QString SounderControlDialog::ValueText(ControlValue value) const {
    const std::uint32_t v = m_sounder.InA(FieldOf(value));
    switch (value) {
    case V::HfPulse: return Q(PulseText(m_sounder.InAText(parms_a::HfPulseName)));
    case V::LfPulse: return Q(PulseText(m_sounder.InAText(parms_a::LfPulseName)));
    case V::HfTxBlank:
    case V::LfTxBlank: return Q(TxBlankText(v));
    case V::HfSensitivity:
    case V::LfSensitivity: return Q(SensitivityText(v));
    case V::Range: return Q(RangeText(v));
    case V::HfDraft:
    case V::LfDraft: return Q(DraftText(v));
    default: return QString::number(v);
    }
}

// Whether the channel is present comes from the identification frequency text. Without it the
// channel's rows and the Agc box are disabled.
void SounderControlDialog::ShowChannel(const ChannelGroup& g) {
    const CSounder& s = m_sounder;
    const bool present = ChannelPresent(s.IdText(g.hf ? ident_field::kHfFrequency : ident_field::kLfFrequency));
    const bool on = s.InA(g.hf ? parms_a::HfOnFlag : parms_a::LfOnFlag) != 0;
    const bool agc = s.InA(g.hf ? parms_a::HfAgc : parms_a::LfAgc) != 0;
    g.state->setText(Q(ChannelStateText(present, on, g.hf ? s.HfDepthText() : s.LfDepthText())));
    g.onOff->setEnabled(present);
    ShowChecked(g.agc, agc);
    g.agc->setEnabled(present);
    const std::uint32_t pulse = s.InA(g.hf ? parms_a::HfPulse : parms_a::LfPulse);
    const std::uint8_t pingPulse = g.hf ? s.HfBlock().PulseType() : s.LfBlock().PulseType();
    for (const ValueRow& row : g.rows) {
        const bool isPulse = row.value == V::HfPulse || row.value == V::LfPulse;
        const bool isGain = row.value == V::HfGain || row.value == V::LfGain;
        // An absent channel shows kNotPresent in its pulse row instead of the block value.
        row.text->setText(isPulse && !present ? Q(kNotPresent) : ValueText(row.value));
        // Gain is also disabled while AGC is on, because the sounder then sets the gain itself.
        const bool enabled = present && !(isGain && agc);
        row.arrows->setEnabled(enabled);
        row.label->setEnabled(enabled);
        // The pulse text is greyed when the last ping's pulse type differs from the block's
        // setting. For example, the block says 2 and the ping used 1. The pulse arrows stay
        // enabled.
        row.text->setEnabled(enabled && !(isPulse && pingPulse != pulse));
    }
}

void SounderControlDialog::ShowValues() {
    for (const ChannelGroup& g : m_channels) ShowChannel(g);
    const CSounder& s = m_sounder;
    const bool autoPhase = s.InA(parms_a::AutoPhase) != 0;
    const bool barCheck = s.InA(parms_a::BarCheckFlag) != 0;
    // These pointers are null in dialogs that did not build the Range or Bar Check groups.
    if (m_autoPhase) ShowChecked(m_autoPhase, autoPhase);
    if (m_barCheck) ShowChecked(m_barCheck, barCheck);
    for (const ValueRow& row : m_values) {
        row.text->setText(ValueText(row.value));
        bool enabled = true;
        // With auto phase on, only the Phase arrows are disabled. The Phase text and label stay
        // enabled because the loop skips the shared enabling below.
        if (row.value == V::Phase) {
            row.arrows->setEnabled(!autoPhase);
            continue;
        }
        // Max. and Min. Limit can be changed only with auto phase on. Bar Check Depth can be
        // changed only with bar check mode on.
        if (row.value == V::MaxDepth || row.value == V::MinDepth) enabled = autoPhase;
        if (row.value == V::BarCheckDepth) enabled = barCheck;
        row.arrows->setEnabled(enabled);
        row.text->setEnabled(enabled);
        row.label->setEnabled(enabled);
    }
    if (m_window) {
        WindowInputs in;
        in.range = s.InA(parms_a::Range);
        in.phase = s.InA(parms_a::Phase);
        in.autoPhase = autoPhase;
        in.minDepth = s.InA(parms_a::MinDepth);
        in.maxDepth = s.InA(parms_a::MaxDepth);
        in.capabilityFlagsLow = s.CapabilityFlagsLow();
        in.units = s.InA(parms_a::Units);
        m_window->setText(Q(WindowText(in)));
    }
}

void SounderControlDialog::Refresh() {
    m_change.Refreshed();
    ShowValues();
    // m_muxBoxes is value-initialized, so its first entry is non-null only in a multiplexer
    // dialog.
    if (m_muxBoxes[0]) {
        const std::uint32_t code = m_sounder.InB(m_muxHf ? parms_b::HfMuxCode : parms_b::LfMuxCode);
        for (std::size_t i = 0; i < 8; ++i) {
            const bool set = (code >> i) & 1u;
            ShowChecked(m_muxBoxes[i], set);
            // A channel that is switched off loses its depth text. A channel still on keeps the
            // last depth shown.
            if (!set) m_muxTexts[i]->clear();
        }
    }
}

// Unlike Refresh, this does not call m_change.Refreshed(), so a pending click stays pending
// through pings.
void SounderControlDialog::RefreshOnPing() {
    ShowValues();
    if (!m_muxBoxes[0]) return;
    const CSounder& s = m_sounder;
    const bool pingHasChannel = m_muxHf ? s.HasHf() : s.HasLf();
    // A ping without this frequency, or with a multiplexer channel that MultiplexerIndex does not
    // map, leaves every channel text unchanged.
    if (!pingHasChannel) return;
    const auto index = MultiplexerIndex(m_muxHf ? s.HfMultiplexerChannel() : s.LfMultiplexerChannel());
    if (!index) return;
    m_muxTexts[static_cast<std::size_t>(*index)]->setText(Q(m_muxHf ? s.HfDepthText() : s.LfDepthText()));
}

}  // namespace velmora
