/*
 * Maps the replay display settings, the event-annotation items and the three data windows to
 * profile sections and keys, and back. Reading starts from DefaultReplayValues, so each key the
 * profile lacks keeps its default, and each read value passes through the same clamp or parser the
 * view uses. Writing stores the same keys under the same sections, with no clamping of its own.
 * The windows are always visited in kKinds order, each found by its enum value as the array index.
 */
#include "replotra/core/replay_settings.h"

#include "common/annotation_profile.h"
#include "common/display_modes.h"

namespace velmora {

namespace {

// These strings are the keys as stored; three of them have no spaces. A changed spelling no longer
// finds values written under the old one, and the default is read instead.
constexpr std::string_view kContrast = "Contrast";
constexpr std::string_view kColourMode = "Colour Mode";
constexpr std::string_view kDisplayMode = "Display Mode";
constexpr std::string_view kReverseVideo = "Reverse Video";
constexpr std::string_view kEchogramOn = "Echogram On";
constexpr std::string_view kHeaveIndicator = "HeaveIndicator";
constexpr std::string_view kHeaveCorrected = "HeaveCorrected";
constexpr std::string_view kUnCorrected = "UnCorrected";
constexpr std::string_view kEmbeddedGrid = "Embedded Grid";
constexpr std::string_view kBoxActive = "Box Active";
constexpr std::string_view kRect = "Rect";

// Hf, Lf, Parameter have the enum values 0, 1, 2, so static_cast<std::size_t>(kind) indexes
// ReplayProfileValues::windows directly.
constexpr std::array<DataWindowKind, kDataWindowCount> kKinds = {DataWindowKind::Hf, DataWindowKind::Lf,
                                                                 DataWindowKind::Parameter};

}  // namespace

std::string_view DataWindowSection(DataWindowKind kind) {
    switch (kind) {
        case DataWindowKind::Hf: return "HF Data Window";
        case DataWindowKind::Lf: return "LF Data Window";
        case DataWindowKind::Parameter: return "Parameter Data Window";
    }
    // Reached only by a value outside the three enumerators, such as an int cast to the enum; it
    // gets the Parameter section.
    return "Parameter Data Window";
}

// The rectangle a window keeps when the profile holds no Rect that ParseRectStrict accepts.
ScreenRect DefaultDataWindowRect(DataWindowKind kind) {
    switch (kind) {
        case DataWindowKind::Hf: return {0, 225, 200, 525};
        case DataWindowKind::Lf: return {0, 0, 200, 300};
        case DataWindowKind::Parameter: return {0, 225, 225, 525};
    }
    // A kind outside the enumerators gets the Lf rectangle.
    return {0, 0, 200, 300};
}

// For example, 0 or 7 become kOverlayed (3), while 4 stays kStacked.
int ClampDisplayMode(int mode) {
    return mode >= replay_mode::kHfOnly && mode <= replay_mode::kStacked ? mode : replay_mode::kOverlayed;
}

// Only the rectangles differ from the member defaults; every window starts inactive.
ReplayProfileValues DefaultReplayValues() {
    ReplayProfileValues values;
    for (DataWindowKind kind : kKinds) {
        values.windows[static_cast<std::size_t>(kind)].rect = DefaultDataWindowRect(kind);
    }
    return values;
}

ReplayProfileValues ReadReplayValues(const Profile& profile) {
    ReplayProfileValues v = DefaultReplayValues();
    ReplaySettings& d = v.display;
    const std::string_view s = kReplayDisplaySection;
    // Each read passes the current default as its fallback, so a missing key changes nothing.
    d.contrast = ClampContrast(profile.GetInt(s, kContrast, d.contrast));
    d.colour = profile.GetSwitch(s, kColourMode, d.colour);
    d.displayMode = ClampDisplayMode(profile.GetInt(s, kDisplayMode, d.displayMode));
    d.reverseVideo = profile.GetSwitch(s, kReverseVideo, d.reverseVideo);
    d.echogramOn = profile.GetSwitch(s, kEchogramOn, d.echogramOn);
    d.heaveIndicator = profile.GetSwitch(s, kHeaveIndicator, d.heaveIndicator);
    d.heaveCorrected = profile.GetSwitch(s, kHeaveCorrected, d.heaveCorrected);
    d.uncorrected = profile.GetSwitch(s, kUnCorrected, d.uncorrected);
    d.embeddedGrid = profile.GetSwitch(s, kEmbeddedGrid, d.embeddedGrid);
    for (DataWindowKind kind : kKinds) {
        DataWindowState& w = v.windows[static_cast<std::size_t>(kind)];
        w.active = profile.GetSwitch(DataWindowSection(kind), kBoxActive, w.active);
        // A Rect string that ParseRectStrict refuses leaves the default rectangle in place.
        if (const auto rect = ParseRectStrict(profile.GetString(DataWindowSection(kind), kRect))) {
            w.rect = *rect;
        }
    }
    // The defaults go in as the fallback for any annotation key the profile lacks.
    v.annotation = ReadAnnotationItems(profile, v.annotation);
    return v;
}

// Mode and contrast are written as held in the values; a value out of range is clamped on the next
// read.
void WriteReplayValues(Profile& profile, const ReplayProfileValues& v) {
    const ReplaySettings& d = v.display;
    const std::string_view s = kReplayDisplaySection;
    profile.WriteInt(s, kContrast, d.contrast);
    profile.WriteSwitch(s, kColourMode, d.colour);
    profile.WriteInt(s, kDisplayMode, d.displayMode);
    profile.WriteSwitch(s, kReverseVideo, d.reverseVideo);
    profile.WriteSwitch(s, kEchogramOn, d.echogramOn);
    profile.WriteSwitch(s, kHeaveIndicator, d.heaveIndicator);
    profile.WriteSwitch(s, kHeaveCorrected, d.heaveCorrected);
    profile.WriteSwitch(s, kUnCorrected, d.uncorrected);
    profile.WriteSwitch(s, kEmbeddedGrid, d.embeddedGrid);
    for (DataWindowKind kind : kKinds) {
        const DataWindowState& w = v.windows[static_cast<std::size_t>(kind)];
        profile.WriteSwitch(DataWindowSection(kind), kBoxActive, w.active);
        profile.WriteRect(DataWindowSection(kind), kRect, w.rect);
    }
    WriteAnnotationItems(profile, v.annotation);
}

}  // namespace velmora
