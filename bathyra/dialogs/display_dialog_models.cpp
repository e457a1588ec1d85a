/*
 * Keeps the Display Settings dialog's state apart from its widgets. The model copies the view's
 * settings, edits its own copy and writes back through Test, Accept or Cancel. The first Test
 * snapshots the view so that Cancel can restore it; without a Test, Cancel changes nothing.
 */
#include "bathyra/dialogs/display_dialog_models.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Indexed by mode number, not in identifier order: mode 3 (Overlayed) is 1097 and mode 4 (Stacked)
// is 1096.
constexpr std::array<int, 10> kModeIds = {1093, 1094, 1095, 1097, 1096, 1098, 1099, 1100, 1101, 1102};
constexpr std::array<std::string_view, 10> kModeLabels = {"None",     "HF Only",  "LF Only",    "Overlayed",
                                                          "Stacked",  "Scope HF", "Scope LF",   "Scope Dual",
                                                          "HF Carrier", "LF Carrier"};
constexpr std::array<int, kDisplayBoxCount> kBoxIds = {1103, 1104, 1105, 1106, 1107, 1108, 1110, 1111};
constexpr std::array<std::string_view, kDisplayBoxCount> kBoxLabels = {
    "Display EchoGram",   "Colour", "Reverse Video", "Heave Indicator", "Heave Corrected Digitized Depth",
    "Uncorrected Digitized Depth", "Scroll Display", "Embedded Grid Text"};

// Returns the bool field behind a box, so reading, writing and restoring all share one mapping.
bool& BoxOf(DisplaySettings& s, DisplayBox box) {
    switch (box) {
    case DisplayBox::EchoGram: return s.echogramOn;
    case DisplayBox::Colour: return s.colour;
    case DisplayBox::ReverseVideo: return s.reverseVideo;
    case DisplayBox::HeaveIndicator: return s.heaveOverlay;
    case DisplayBox::HeaveCorrected: return s.correctedOverlay;
    case DisplayBox::Uncorrected: return s.uncorrectedOverlay;
    case DisplayBox::Scroll: return s.scroll;
    case DisplayBox::EmbeddedGridText: return s.embeddedGridText;
    }
    // Reached only for a value outside the enum, which falls back to the EchoGram field.
    return s.echogramOn;
}

}  // namespace

// Example with contrast 0: LineLeft stays 0, LineRight gives 1, PageRight gives kMaxContrast. A
// thumb position is clamped, and Other keeps the contrast.
int ContrastAfter(ScrollAction action, int contrast, int thumb) {
    switch (action) {
    case ScrollAction::LineLeft: return std::max(contrast - 1, 0);
    case ScrollAction::LineRight: return std::min(contrast + 1, kMaxContrast);
    case ScrollAction::PageLeft: return 0;
    case ScrollAction::PageRight: return kMaxContrast;
    case ScrollAction::Thumb: return ClampContrast(thumb);
    case ScrollAction::Other: break;
    }
    return contrast;
}

// Modes outside 0 to 9 give identifier 0 and an empty label.
int DisplayModeControlId(int mode) { return mode >= 0 && mode < 10 ? kModeIds[static_cast<std::size_t>(mode)] : 0; }
std::string_view DisplayModeLabel(int mode) {
    return mode >= 0 && mode < 10 ? kModeLabels[static_cast<std::size_t>(mode)] : "";
}
int DisplayBoxControlId(DisplayBox box) { return kBoxIds[static_cast<std::size_t>(box)]; }
std::string_view DisplayBoxLabel(DisplayBox box) { return kBoxLabels[static_cast<std::size_t>(box)]; }

DisplaySettingsModel::DisplaySettingsModel(const DisplaySettings& view, bool hfCarrierSupported,
                                           bool lfCarrierSupported)
    : m_values(view), m_hfCarrier(hfCarrierSupported), m_lfCarrier(lfCarrierSupported) {
    // In palette test the tested mode lives in paletteTestMode; the model edits that mode and
    // writes kPaletteTest back as the view's mode.
    m_paletteTest = view.mode == display_mode::kPaletteTest;
    m_mode = m_paletteTest ? view.paletteTestMode : view.mode;
    if (m_mode < 0 || m_mode > display_mode::kLfCarrier) m_mode = kDefaultDisplayMode;
    // At opening the rule of a chosen mode applies, Scope Dual enabling the boxes.
    m_boxesEnabled = true;
    ChooseMode(m_mode);
}

bool DisplaySettingsModel::Box(DisplayBox box) const {
    // Copied because BoxOf takes a non-const reference.
    DisplaySettings values = m_values;
    return BoxOf(values, box);
}

void DisplaySettingsModel::SetBox(DisplayBox box, bool on) { BoxOf(m_values, box) = on; }

bool DisplaySettingsModel::ModeEnabled(int mode) const {
    // The carrier modes follow the flags given at construction; every other mode is enabled when
    // it is in range.
    if (mode == display_mode::kHfCarrier) return m_hfCarrier;
    if (mode == display_mode::kLfCarrier) return m_lfCarrier;
    return mode >= 0 && mode <= display_mode::kLfCarrier;
}

void DisplaySettingsModel::ChooseMode(int mode) {
    m_mode = mode;
    // None, the two single scopes and both carrier modes disable the boxes, Scope Dual keeps the
    // previous state, and every other mode enables them.
    switch (mode) {
    case display_mode::kNone:
    case display_mode::kScopeHf:
    case display_mode::kScopeLf:
    case display_mode::kHfCarrier:
    case display_mode::kLfCarrier: m_boxesEnabled = false; break;
    case display_mode::kScopeDual: break;
    default: m_boxesEnabled = true; break;
    }
}

void DisplaySettingsModel::ApplyTo(DisplaySettings& view) const {
    for (std::size_t i = 0; i < kDisplayBoxCount; ++i) {
        const auto box = static_cast<DisplayBox>(i);
        BoxOf(view, box) = Box(box);
    }
    // paletteTestMode receives the chosen mode even outside palette test.
    view.paletteTestMode = m_mode;
    view.mode = m_paletteTest ? display_mode::kPaletteTest : m_mode;
}

void DisplaySettingsModel::Test(DisplaySettings& view) {
    if (!m_tested) {
        // Only the first Test snapshots the view, so Cancel restores the state from before any
        // testing rather than from the last Test.
        m_kept = view;
        m_tested = true;
    }
    ApplyTo(view);
}

void DisplaySettingsModel::Cancel(DisplaySettings& view) const {
    if (!m_tested) return;
    // The values Test changed, exactly as they were; the contrast and the
    // annotation items belong to other dialogs.
    for (std::size_t i = 0; i < kDisplayBoxCount; ++i) {
        DisplaySettings kept = m_kept;
        BoxOf(view, static_cast<DisplayBox>(i)) = BoxOf(kept, static_cast<DisplayBox>(i));
    }
    view.mode = m_kept.mode;
    view.paletteTestMode = m_kept.paletteTestMode;
}

void DisplaySettingsModel::Accept(DisplaySettings& view) const { ApplyTo(view); }

DepthsRow DepthsDisplayRow(std::uint32_t units, bool channelOn, std::string_view depthText, std::uint32_t tvg,
                           std::int32_t echoStrength) {
    // Example: units 1, text "12.3", tvg 0 and echo strength -40 give "12.3 ft" and "-40 dB". A
    // nonzero tvg makes the second "n/a", and units above 1 use " fm".
    if (!channelOn) return {"OFF", "n/a"};
    const char* unit = units == 0 ? " m" : units == 1 ? " ft" : " fm";
    return {std::string(depthText) + unit, tvg == 0 ? std::to_string(echoStrength) + " dB" : std::string("n/a")};
}

}  // namespace velmora
