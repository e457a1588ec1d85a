#pragma once
// The items chosen for event annotation in a program's profile: one on/off
// key per item in the "Event Annotation" section, shared by the live
// echogram and the replay.

#include "common/event_annotation.h"
#include "common/profile.h"

#include <string_view>

namespace velmora {

inline constexpr std::string_view kEventAnnotationSection = "Event Annotation";

// A missing key keeps the item of `fallback`.
AnnotationItems ReadAnnotationItems(const Profile& profile, const AnnotationItems& fallback = {});
void WriteAnnotationItems(Profile& profile, const AnnotationItems& items);

}  // namespace velmora
