#pragma once
// The display dialogs without widgets: "Contrast" (its scroll actions),
// "Display Settings" (the mode radio group, the eight check boxes and their
// enabling, Test, Cancel and OK on the view's settings) and the texts of
// "Depths Display".

#include "bathyra/echo/display_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Contrast scroll actions.
enum class ScrollAction { LineLeft, LineRight, PageLeft, PageRight, Thumb, Other };
// The contrast after an action; `thumb` is the thumb position for Thumb.
int ContrastAfter(ScrollAction action, int contrast, int thumb);

// Resource identifiers.
inline constexpr int kContrastScrollId = 1091;
inline constexpr int kContrastTextId = 1092;
// The mode radio buttons, by display mode 0 to 9.
int DisplayModeControlId(int mode);
std::string_view DisplayModeLabel(int mode);
inline constexpr int kTestButtonId = 1109;
inline constexpr int kPaletteTestId = 1112;

// The check boxes of Display Settings in the order of their identifiers
// (1103 ... 1108, 1110, 1111); "Palette Test" is not one of the eight.
enum class DisplayBox : std::uint8_t {
    EchoGram,
    Colour,
    ReverseVideo,
    HeaveIndicator,
    HeaveCorrected,
    Uncorrected,
    Scroll,
    EmbeddedGridText,
};
inline constexpr std::size_t kDisplayBoxCount = 8;
int DisplayBoxControlId(DisplayBox box);
std::string_view DisplayBoxLabel(DisplayBox box);

class DisplaySettingsModel {
public:
    // Seeded from the view's settings; the carrier modes are offered when the sounder supports their data.
    DisplaySettingsModel(const DisplaySettings& view, bool hfCarrierSupported, bool lfCarrierSupported);

    int Mode() const { return m_mode; }  // the radio group's mode, 0 to 9
    bool PaletteTest() const { return m_paletteTest; }
    bool Box(DisplayBox box) const;
    bool BoxesEnabled() const { return m_boxesEnabled; }
    bool ModeEnabled(int mode) const;

    void ChooseMode(int mode);
    void SetBox(DisplayBox box, bool on);
    void SetPaletteTest(bool on) { m_paletteTest = on; }

    // "Test": the dialog's values into the view (the view's values kept the first time).
    void Test(DisplaySettings& view);
    // "Cancel": the kept values back when Test was used.
    void Cancel(DisplaySettings& view) const;
    // "OK": the dialog's values into the view.
    void Accept(DisplaySettings& view) const;

private:
    void ApplyTo(DisplaySettings& view) const;

    DisplaySettings m_values;  // the boxes
    int m_mode = 0;
    bool m_paletteTest = false;
    bool m_boxesEnabled = true;
    bool m_hfCarrier = false;
    bool m_lfCarrier = false;
    bool m_tested = false;
    DisplaySettings m_kept;
};

// "Depths Display": the depth and echo-strength texts of one channel.
struct DepthsRow {
    std::string depth;
    std::string strength;
    bool operator==(const DepthsRow&) const = default;
};
DepthsRow DepthsDisplayRow(std::uint32_t units, bool channelOn, std::string_view depthText, std::uint32_t tvg,
                           std::int32_t echoStrength);

}  // namespace velmora
