/*
 * Maps DisplaySettings to and from the "Display Settings" section of a Profile, one key per field,
 * and leaves the event annotation items to the annotation profile functions. Reading falls back to
 * each field's default for a missing key and repairs values out of range. Writing stores every
 * field as held, except that the palette test is saved as the mode it stands in for.
 */
#include "bathyra/echo/display_settings_profile.h"

namespace velmora {

namespace {

// These are the profile key names: renaming one makes existing profiles read that field's default.
constexpr std::string_view kMode = "Mode";
constexpr std::string_view kScroll = "Scroll";
constexpr std::string_view kContrast = "Contrast";
constexpr std::string_view kEchoGramOn = "EchoGram On";
constexpr std::string_view kColourMode = "Colour Mode";
constexpr std::string_view kReverseVideo = "Reverse Video";
constexpr std::string_view kHeaveOverlay = "Heave Overlay";
constexpr std::string_view kCorrectedOverlay = "Corrected Overlay";
constexpr std::string_view kUncorrectedOverlay = "Uncorrected Overlay";
constexpr std::string_view kEmbeddedGridText = "Embedded Grid Text";

}  // namespace

DisplaySettings ReadDisplaySettings(const Profile& profile) {
    // A default-built instance supplies the fallback for every key, so the defaults live only in
    // the struct.
    const DisplaySettings defaults;
    DisplaySettings s;
    const int mode = profile.GetInt(kDisplaySettingsSection, kMode, defaults.mode);
    // A stored mode outside 0 to 9 and 99, such as 42 from a hand-edited profile, becomes
    // kDefaultDisplayMode and never reaches the drawing code.
    s.mode = IsKnownDisplayMode(mode) ? mode : kDefaultDisplayMode;
    s.scroll = profile.GetSwitch(kDisplaySettingsSection, kScroll, defaults.scroll);
    s.contrast = ClampContrast(profile.GetInt(kDisplaySettingsSection, kContrast, defaults.contrast));
    s.echogramOn = profile.GetSwitch(kDisplaySettingsSection, kEchoGramOn, defaults.echogramOn);
    s.colour = profile.GetSwitch(kDisplaySettingsSection, kColourMode, defaults.colour);
    s.reverseVideo = profile.GetSwitch(kDisplaySettingsSection, kReverseVideo, defaults.reverseVideo);
    s.heaveOverlay = profile.GetSwitch(kDisplaySettingsSection, kHeaveOverlay, defaults.heaveOverlay);
    s.correctedOverlay = profile.GetSwitch(kDisplaySettingsSection, kCorrectedOverlay, defaults.correctedOverlay);
    s.uncorrectedOverlay = profile.GetSwitch(kDisplaySettingsSection, kUncorrectedOverlay, defaults.uncorrectedOverlay);
    s.embeddedGridText = profile.GetSwitch(kDisplaySettingsSection, kEmbeddedGridText, defaults.embeddedGridText);

    s.annotation = ReadAnnotationItems(profile, defaults.annotation);
    return s;
}

void WriteDisplaySettings(Profile& profile, const DisplaySettings& s) {
    // paletteTestMode is never read back, so saving 99 would start the next session in the palette
    // test; the mode it stands in for is saved instead.
    const int mode = s.mode == display_mode::kPaletteTest ? s.paletteTestMode : s.mode;
    profile.WriteInt(kDisplaySettingsSection, kMode, mode);
    profile.WriteSwitch(kDisplaySettingsSection, kScroll, s.scroll);
    profile.WriteInt(kDisplaySettingsSection, kContrast, s.contrast);
    profile.WriteSwitch(kDisplaySettingsSection, kEchoGramOn, s.echogramOn);
    profile.WriteSwitch(kDisplaySettingsSection, kColourMode, s.colour);
    profile.WriteSwitch(kDisplaySettingsSection, kReverseVideo, s.reverseVideo);
    profile.WriteSwitch(kDisplaySettingsSection, kHeaveOverlay, s.heaveOverlay);
    profile.WriteSwitch(kDisplaySettingsSection, kCorrectedOverlay, s.correctedOverlay);
    profile.WriteSwitch(kDisplaySettingsSection, kUncorrectedOverlay, s.uncorrectedOverlay);
    profile.WriteSwitch(kDisplaySettingsSection, kEmbeddedGridText, s.embeddedGridText);

    WriteAnnotationItems(profile, s.annotation);
}

}  // namespace velmora
