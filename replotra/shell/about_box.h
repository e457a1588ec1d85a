#pragma once
// The About box: the program name, version "2.00" and an OK button.

class QWidget;

namespace velmora::replotra_shell {

inline constexpr const char* kAboutCaption = "About Replotra";
inline constexpr const char* kAboutText = "Replotra Version 2.00";

void ShowAboutBox(QWidget* parent);

}  // namespace velmora::replotra_shell
