#pragma once
// The Display menu's dialogs: "Contrast" (modeless), "Display Settings" and
// "Event Annotation Setup" (modal), and "Depths Display" (modeless, large
// depths and echo strengths). They change only the view's display settings;
// `changed` lets the view recompute what depends on them.

#include "dialogs/dialog_widgets.h"
#include "bathyra/dialogs/display_dialog_models.h"

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QScrollBar;

namespace velmora {

class CSounder;

class ContrastDialog : public ModelessDialog {
public:
    // `changed` recomputes the palette after each change of the contrast.
    ContrastDialog(DisplaySettings& settings, std::function<void()> changed, std::function<void()> closed,
                   QWidget* parent);
    QScrollBar* ScrollBar() const { return m_scroll; }

private:
    void Apply(int contrast);

    DisplaySettings& m_settings;
    std::function<void()> m_changed;
    QScrollBar* m_scroll = nullptr;
    QLabel* m_text = nullptr;
};

class DisplaySettingsDialog : public QDialog {
public:
    // `changed` relabels, recomputes the grid and the palette (after Test, OK and Cancel).
    DisplaySettingsDialog(DisplaySettings& settings, bool hfCarrierSupported, bool lfCarrierSupported,
                          std::function<void()> changed, QWidget* parent);
    ~DisplaySettingsDialog() override;
    const DisplaySettingsModel& Model() const { return *m_model; }
    void accept() override;
    void reject() override;

private:
    void ReadControls();
    void ShowEnabling();

    DisplaySettings& m_settings;
    std::function<void()> m_changed;
    std::unique_ptr<DisplaySettingsModel> m_model;
    QButtonGroup* m_modes = nullptr;
    std::array<QCheckBox*, kDisplayBoxCount> m_boxes{};
    QCheckBox* m_paletteTest = nullptr;
};

class EventAnnotationDialog : public QDialog {
public:
    explicit EventAnnotationDialog(AnnotationItems& items, QWidget* parent);
    void accept() override;

private:
    AnnotationItems& m_items;
    std::array<QCheckBox*, 7> m_boxes{};
};

class DepthsDisplayDialog : public ModelessDialog {
public:
    DepthsDisplayDialog(const CSounder& sounder, std::function<void()> closed, QWidget* parent);
    // After an exchange of block A and after each ping.
    void Refresh();

private:
    const CSounder& m_sounder;
    QLabel* m_hfDepth = nullptr;
    QLabel* m_hfStrength = nullptr;
    QLabel* m_lfDepth = nullptr;
    QLabel* m_lfStrength = nullptr;
};

}  // namespace velmora
