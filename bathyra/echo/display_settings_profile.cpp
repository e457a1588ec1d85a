#include "bathyra/echo/display_settings_profile.h"

namespace velmora {

namespace {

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

constexpr std::string_view kSourceCode = "Source Code";
constexpr std::string_view kEventNumber = "Event Number";
constexpr std::string_view kTimeStamp = "Time Stamp";
constexpr std::string_view kHfDepth = "HF Depth";
constexpr std::string_view kLfDepth = "LF Depth";
constexpr std::string_view kGpsPosition = "GPS Position";
constexpr std::string_view kHeave = "Heave";

bool Flag(const Profile& profile, std::string_view section, std::string_view key, bool fallback) {
    return profile.GetInt(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace

DisplaySettings ReadDisplaySettings(const Profile& profile) {
    const DisplaySettings defaults;
    DisplaySettings s;
    const int mode = profile.GetInt(kDisplaySettingsSection, kMode, defaults.mode);
    s.mode = IsKnownDisplayMode(mode) ? mode : kDefaultDisplayMode;
    s.scroll = Flag(profile, kDisplaySettingsSection, kScroll, defaults.scroll);
    s.contrast = ClampContrast(profile.GetInt(kDisplaySettingsSection, kContrast, defaults.contrast));
    s.echogramOn = Flag(profile, kDisplaySettingsSection, kEchoGramOn, defaults.echogramOn);
    s.colour = Flag(profile, kDisplaySettingsSection, kColourMode, defaults.colour);
    s.reverseVideo = Flag(profile, kDisplaySettingsSection, kReverseVideo, defaults.reverseVideo);
    s.heaveOverlay = Flag(profile, kDisplaySettingsSection, kHeaveOverlay, defaults.heaveOverlay);
    s.correctedOverlay = Flag(profile, kDisplaySettingsSection, kCorrectedOverlay, defaults.correctedOverlay);
    s.uncorrectedOverlay = Flag(profile, kDisplaySettingsSection, kUncorrectedOverlay, defaults.uncorrectedOverlay);
    s.embeddedGridText = Flag(profile, kDisplaySettingsSection, kEmbeddedGridText, defaults.embeddedGridText);

    const AnnotationItems& a = defaults.annotation;
    s.annotation.sourceCode = Flag(profile, kEventAnnotationSection, kSourceCode, a.sourceCode);
    s.annotation.eventNumber = Flag(profile, kEventAnnotationSection, kEventNumber, a.eventNumber);
    s.annotation.time = Flag(profile, kEventAnnotationSection, kTimeStamp, a.time);
    s.annotation.hfDepth = Flag(profile, kEventAnnotationSection, kHfDepth, a.hfDepth);
    s.annotation.lfDepth = Flag(profile, kEventAnnotationSection, kLfDepth, a.lfDepth);
    s.annotation.position = Flag(profile, kEventAnnotationSection, kGpsPosition, a.position);
    s.annotation.heave = Flag(profile, kEventAnnotationSection, kHeave, a.heave);
    return s;
}

void WriteDisplaySettings(Profile& profile, const DisplaySettings& s) {
    const int mode = s.mode == display_mode::kPaletteTest ? s.paletteTestMode : s.mode;
    profile.WriteInt(kDisplaySettingsSection, kMode, mode);
    profile.WriteInt(kDisplaySettingsSection, kScroll, s.scroll ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kContrast, s.contrast);
    profile.WriteInt(kDisplaySettingsSection, kEchoGramOn, s.echogramOn ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kColourMode, s.colour ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kReverseVideo, s.reverseVideo ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kHeaveOverlay, s.heaveOverlay ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kCorrectedOverlay, s.correctedOverlay ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kUncorrectedOverlay, s.uncorrectedOverlay ? 1 : 0);
    profile.WriteInt(kDisplaySettingsSection, kEmbeddedGridText, s.embeddedGridText ? 1 : 0);

    profile.WriteInt(kEventAnnotationSection, kSourceCode, s.annotation.sourceCode ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kEventNumber, s.annotation.eventNumber ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kTimeStamp, s.annotation.time ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kHfDepth, s.annotation.hfDepth ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kLfDepth, s.annotation.lfDepth ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kGpsPosition, s.annotation.position ? 1 : 0);
    profile.WriteInt(kEventAnnotationSection, kHeave, s.annotation.heave ? 1 : 0);
}

}  // namespace velmora
