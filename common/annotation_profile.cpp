/*
 * Reads and writes a profile's annotation switches by walking one table that pairs each key name
 * with a member pointer into AnnotationItems, so reading and writing use the same keys in the same
 * order.
 */
#include "common/annotation_profile.h"

#include <array>

namespace velmora {

namespace {

// Each key and the item it switches.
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

}  // namespace

AnnotationItems ReadAnnotationItems(const Profile& profile, const AnnotationItems& fallback) {
    AnnotationItems items = fallback;
    for (const AnnotationKey& k : kAnnotationKeys) {
        // The fallback's own value for the item is passed as the default, and items starts as a
        // copy of fallback.
        items.*k.item = profile.GetSwitch(kEventAnnotationSection, k.key, fallback.*k.item);
    }
    return items;
}

void WriteAnnotationItems(Profile& profile, const AnnotationItems& items) {
    for (const AnnotationKey& k : kAnnotationKeys) profile.WriteSwitch(kEventAnnotationSection, k.key, items.*k.item);
}

}  // namespace velmora
