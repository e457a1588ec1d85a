/*
 * Integer identifiers that tie Replotra's menu items, toolbar buttons and accelerators to the
 * commands they run. All values here are distinct. The file, help and view commands sit around
 * 57600 and 59392, and Replotra's own commands run from 32772 to 32783. A new command needs a
 * number not yet listed here.
 */
#pragma once
// Replotra's command identifiers: menu items, toolbar buttons and accelerators.

namespace velmora::replotra_command {

inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kSaveToBitmap = 57603;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kContextHelp = 57670;
inline constexpr int kDisplayContrast = 32772;
inline constexpr int kDisplaySettings = 32773;
inline constexpr int kLfChannelData = 32774;
inline constexpr int kHfChannelData = 32775;
inline constexpr int kParameterData = 32776;
inline constexpr int kLineLeft = 32777;
inline constexpr int kLineRight = 32778;
inline constexpr int kPageLeft = 32779;
inline constexpr int kPageRight = 32780;
inline constexpr int kEventAnnotation = 32781;
inline constexpr int kRecorderSetup = 32782;
inline constexpr int kRecorderSendData = 32783;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

}  // namespace velmora::replotra_command
