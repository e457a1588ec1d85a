#pragma once
// The About box: caption "About Bathyra", the program icon, "Bathyra
// Application", "Part #: Q71-58146  Ver. #: 2.01" and an OK button.

#include <memory>

class QDialog;
class QWidget;

namespace velmora {

inline constexpr const char* kAboutCaption = "About Bathyra";
inline constexpr const char* kAboutName = "Bathyra Application";
inline constexpr const char* kAboutPartAndVersion = "Part #: Q71-58146  Ver. #: 2.01";

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent);
// Runs it modally.
void ShowAboutBox(QWidget* parent);

}  // namespace velmora
