#pragma once
// Replotra's display settings, event-annotation choices and data-window
// states, with their profile sections and keys. Every value read from the
// profile is held to what the program can use: a display mode outside 1 to 4
// reads as Overlayed, the contrast is held to 0 to 6, switches read any
// nonzero value as on, and a "Rect" that is not four numbers reads as the
// default rectangle.

#include "common/event_annotation.h"
#include "common/profile.h"
#include "common/window_placement.h"

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

namespace replay_mode {
inline constexpr int kHfOnly = 1;
inline constexpr int kLfOnly = 2;
inline constexpr int kOverlayed = 3;
inline constexpr int kStacked = 4;
}  // namespace replay_mode

struct ReplaySettings {
    int displayMode = replay_mode::kOverlayed;
    bool colour = false;
    int contrast = 0;
    bool reverseVideo = false;
    bool echogramOn = true;
    bool heaveIndicator = false;
    bool heaveCorrected = false;
    bool uncorrected = false;
    bool embeddedGrid = true;
    bool operator==(const ReplaySettings&) const = default;
};

// The three data windows, in the order of their menu identifiers' use.
enum class DataWindowKind { Hf = 0, Lf = 1, Parameter = 2 };
inline constexpr int kDataWindowCount = 3;

struct DataWindowState {
    bool active = false;
    ScreenRect rect;
    bool operator==(const DataWindowState&) const = default;
};

struct ReplayProfileValues {
    ReplaySettings display;
    AnnotationItems annotation;
    std::array<DataWindowState, kDataWindowCount> windows{};
    bool operator==(const ReplayProfileValues&) const = default;
};

inline constexpr std::string_view kReplotraProgram = "Replotra";
inline constexpr std::string_view kReplayDisplaySection = "Display Settings";
std::string_view DataWindowSection(DataWindowKind kind);
ScreenRect DefaultDataWindowRect(DataWindowKind kind);

ReplayProfileValues DefaultReplayValues();
ReplayProfileValues ReadReplayValues(const Profile& profile);
void WriteReplayValues(Profile& profile, const ReplayProfileValues& values);

int ClampDisplayMode(int mode);

}  // namespace velmora
