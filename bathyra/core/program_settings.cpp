/*
 * Reads and writes the ping-interval and depth-format keys of the profile, and runs several
 * settings hooks as one, in the order they were given.
 */
#include "bathyra/core/program_settings.h"

#include "common/profile.h"

namespace velmora {

std::uint32_t ReadPingInterval(const Profile& profile) {
    // The profile's int is converted to uint32_t as is, with no range check here.
    return static_cast<std::uint32_t>(
        profile.GetInt(kPcSyncSection, kPingIntervalKey, static_cast<int>(kDefaultProfilePingInterval)));
}

void WritePingInterval(Profile& profile, std::uint32_t ms) {
    profile.WriteInt(kPcSyncSection, kPingIntervalKey, static_cast<int>(ms));
}

void WriteDepthFormatFlag(Profile& profile, std::uint32_t selection) {
    profile.WriteInt(kDepthFormatSection, kDepthFormatFlagKey, static_cast<int>(selection));
}

SettingsHookList::SettingsHookList(std::initializer_list<SettingsHook*> hooks) {
    for (SettingsHook* hook : hooks) Add(hook);
}

void SettingsHookList::Add(SettingsHook* hook) {
    // Null hooks are dropped, so callers may pass absent owners as nullptr. A hook added twice is
    // kept twice and runs twice.
    if (hook) m_hooks.push_back(hook);
}

void SettingsHookList::ReadINIData() {
    for (SettingsHook* hook : m_hooks) hook->ReadINIData();
}

void SettingsHookList::WriteINIData() {
    for (SettingsHook* hook : m_hooks) hook->WriteINIData();
}

}  // namespace velmora
