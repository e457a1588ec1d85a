#pragma once
// The view's own sections and keys of Bathyra's profile (application
// "Bathyra" under "Velmora Engineering Limited"), and a way to put several
// other owners of settings behind the view's one settings hook.
//
// Other sections belong to their owners: "Display Settings" and "Event
// Annotation" to the echogram, "Line Files" and the depth-string flags of
// "Depth Format" to the line-file recording, "Main Window" to the frame,
// "Thermal Recorder" to the recorder, the control dialogs' sections to
// DialogPlacements.

#include "bathyra/core/hand_over.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace velmora {

class Profile;

inline constexpr std::string_view kProfileApplication = "Bathyra";
inline constexpr std::string_view kPcSyncSection = "PC Sync";
inline constexpr std::string_view kPingIntervalKey = "Ping Interval";
inline constexpr std::uint32_t kDefaultProfilePingInterval = 50;
inline constexpr std::string_view kDepthFormatSection = "Depth Format";
inline constexpr std::string_view kDepthFormatFlagKey = "Depth Format Flag";

// "PC Sync", "Ping Interval" (milliseconds, default 50).
std::uint32_t ReadPingInterval(const Profile& profile);
void WritePingInterval(Profile& profile, std::uint32_t ms);
// The depth-log menu selection, kept for reference: nothing reads it back,
// because the selection comes from the sounder's block B.
void WriteDepthFormatFlag(Profile& profile, std::uint32_t selection);

// Several settings owners as one hook: read in the order given, written in the same order.
class SettingsHookList final : public SettingsHook {
public:
    SettingsHookList(std::initializer_list<SettingsHook*> hooks);
    void Add(SettingsHook* hook);
    void ReadINIData() override;
    void WriteINIData() override;

private:
    std::vector<SettingsHook*> m_hooks;
};

}  // namespace velmora
