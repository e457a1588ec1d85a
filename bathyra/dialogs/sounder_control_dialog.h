#pragma once
// The seven modeless sounder control dialogs: "Controls" (caption
// "Echosounder": the HF, LF and Range groups), "Hf", "Lf", "Range Setup",
// "Bar Check" and the HF and LF multiplexer boxes. They show the incoming
// blocks; a click writes one field of the outgoing block and asks for the
// block's exchange, and the new value shows when the sounder's answer has
// been read back (Refresh). Until then further clicks in the dialog are
// ignored. Closing Bar Check switches bar check off at the sounder.

#include "bathyra/core/control_dialogs.h"
#include "bathyra/core/sounder_change.h"
#include "dialogs/dialog_widgets.h"

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace velmora {

class SounderControlDialog : public ModelessDialog {
public:
    // `exchange` asks the view for the block's exchange (messages 1168 and
    // 1174); `closed` tells the view the dialog's OK or Cancel was pressed.
    SounderControlDialog(ControlDialog kind, CSounder& sounder, std::function<void(ParameterBlock)> exchange,
                         std::function<void()> closed, QWidget* parent);

    ControlDialog Kind() const { return m_kind; }
    bool Pending() const { return m_change.Pending(); }

    // After an exchange of the dialog's block: every value from the incoming blocks; clears the pending change.
    void Refresh();
    // After each ping: the values shown again (the pending change stays) and the multiplexer texts.
    void RefreshOnPing();

private:
    struct ValueRow {
        ControlValue value;
        ArrowPair* arrows;
        QLabel* text;
        QLabel* label;
    };
    struct ChannelGroup {
        bool hf = true;
        QPushButton* onOff = nullptr;
        QLabel* state = nullptr;
        QCheckBox* agc = nullptr;
        std::vector<ValueRow> rows;
    };

    void BuildChannel(bool hf, QGridLayout* grid);
    void BuildRange(QGridLayout* grid);
    void BuildBarCheck(QGridLayout* grid);
    void BuildMultiplexer(bool hf, QGridLayout* grid);
    ValueRow& AddRow(std::vector<ValueRow>& rows, QGridLayout* grid, std::string_view label, ControlValue value,
                     int arrowsId, int textId);
    QCheckBox* AddToggle(QGridLayout* grid, std::string_view label, int id, const BlockField& field);

    void ShowValues();
    void ShowChannel(const ChannelGroup& group);
    QString ValueText(ControlValue value) const;

    ControlDialog m_kind;
    CSounder& m_sounder;
    SounderChange m_change;
    std::function<void()> m_closed;
    std::vector<ChannelGroup> m_channels;
    std::vector<ValueRow> m_values;  // range and bar-check rows
    QCheckBox* m_autoPhase = nullptr;
    QCheckBox* m_barCheck = nullptr;
    QLabel* m_window = nullptr;
    bool m_muxHf = true;
    std::array<QCheckBox*, 8> m_muxBoxes{};
    std::array<QLabel*, 8> m_muxTexts{};
};

// The dialog's caption.
std::string_view ControlDialogCaption(ControlDialog kind);

}  // namespace velmora
