#include "replotra/core/replay_settings.h"

#include "common/display_modes.h"


namespace velmora {

namespace {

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

bool GetSwitch(const Profile& profile, std::string_view section, std::string_view key, bool fallback) {
    return profile.GetInt(section, key, fallback ? 1 : 0) != 0;
}

void PutSwitch(Profile& profile, std::string_view section, std::string_view key, bool on) {
    profile.WriteInt(section, key, on ? 1 : 0);
}

// Annotation keys and the member each one sets.
struct AnnotationKey {
    std::string_view key;
    bool AnnotationItems::*item;
};
constexpr std::array<AnnotationKey, 7> kAnnotationKeys = {{
    {"Source Code", &AnnotationItems::sourceCode},
    {"Event Number", &AnnotationItems::eventNumber},
    {"Time Stamp", &AnnotationItems::time},
    {"HF Depth", &AnnotationItems::hfDepth},
    {"LF Depth", &AnnotationItems::lfDepth},
    {"GPS Position", &AnnotationItems::position},
    {"Heave", &AnnotationItems::heave},
}};

constexpr std::array<DataWindowKind, kDataWindowCount> kKinds = {DataWindowKind::Hf, DataWindowKind::Lf,
                                                                 DataWindowKind::Parameter};

}  // namespace

std::string_view DataWindowSection(DataWindowKind kind) {
    switch (kind) {
        case DataWindowKind::Hf: return "HF Data Window";
        case DataWindowKind::Lf: return "LF Data Window";
        case DataWindowKind::Parameter: return "Parameter Data Window";
    }
    return "Parameter Data Window";
}

ScreenRect DefaultDataWindowRect(DataWindowKind kind) {
    switch (kind) {
        case DataWindowKind::Hf: return {0, 225, 200, 525};
        case DataWindowKind::Lf: return {0, 0, 200, 300};
        case DataWindowKind::Parameter: return {0, 225, 225, 525};
    }
    return {0, 0, 200, 300};
}

int ClampDisplayMode(int mode) {
    return mode >= replay_mode::kHfOnly && mode <= replay_mode::kStacked ? mode : replay_mode::kOverlayed;
}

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
    d.contrast = ClampContrast(profile.GetInt(s, kContrast, d.contrast));
    d.colour = GetSwitch(profile, s, kColourMode, d.colour);
    d.displayMode = ClampDisplayMode(profile.GetInt(s, kDisplayMode, d.displayMode));
    d.reverseVideo = GetSwitch(profile, s, kReverseVideo, d.reverseVideo);
    d.echogramOn = GetSwitch(profile, s, kEchogramOn, d.echogramOn);
    d.heaveIndicator = GetSwitch(profile, s, kHeaveIndicator, d.heaveIndicator);
    d.heaveCorrected = GetSwitch(profile, s, kHeaveCorrected, d.heaveCorrected);
    d.uncorrected = GetSwitch(profile, s, kUnCorrected, d.uncorrected);
    d.embeddedGrid = GetSwitch(profile, s, kEmbeddedGrid, d.embeddedGrid);
    for (DataWindowKind kind : kKinds) {
        DataWindowState& w = v.windows[static_cast<std::size_t>(kind)];
        w.active = GetSwitch(profile, DataWindowSection(kind), kBoxActive, w.active);
        if (const auto rect = ParseRectStrict(profile.GetString(DataWindowSection(kind), kRect))) {
            w.rect = *rect;
        }
    }
    for (const AnnotationKey& k : kAnnotationKeys) {
        v.annotation.*k.item = GetSwitch(profile, kEventAnnotationSection, k.key, v.annotation.*k.item);
    }
    return v;
}

void WriteReplayValues(Profile& profile, const ReplayProfileValues& v) {
    const ReplaySettings& d = v.display;
    const std::string_view s = kReplayDisplaySection;
    profile.WriteInt(s, kContrast, d.contrast);
    PutSwitch(profile, s, kColourMode, d.colour);
    profile.WriteInt(s, kDisplayMode, d.displayMode);
    PutSwitch(profile, s, kReverseVideo, d.reverseVideo);
    PutSwitch(profile, s, kEchogramOn, d.echogramOn);
    PutSwitch(profile, s, kHeaveIndicator, d.heaveIndicator);
    PutSwitch(profile, s, kHeaveCorrected, d.heaveCorrected);
    PutSwitch(profile, s, kUnCorrected, d.uncorrected);
    PutSwitch(profile, s, kEmbeddedGrid, d.embeddedGrid);
    for (DataWindowKind kind : kKinds) {
        const DataWindowState& w = v.windows[static_cast<std::size_t>(kind)];
        PutSwitch(profile, DataWindowSection(kind), kBoxActive, w.active);
        profile.WriteRect(DataWindowSection(kind), kRect, w.rect);
    }
    for (const AnnotationKey& k : kAnnotationKeys) {
        PutSwitch(profile, kEventAnnotationSection, k.key, v.annotation.*k.item);
    }
}

}  // namespace velmora
