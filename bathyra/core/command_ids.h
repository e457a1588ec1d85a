/*
 * The view's StateOf and OnCommand switch on these constants, so each value must stay distinct.
 * The sounder commands form one unbroken run from 32771 to 32832. The two application commands sit
 * apart from that run.
 */
#pragma once
// Command identifiers of Bathyra's menus and toolbar.

namespace velmora::command_id {

inline constexpr int kLoadConfig = 32771;
inline constexpr int kSaveConfig = 32772;
inline constexpr int kRecorderSetup = 32773;
inline constexpr int kControls = 32774;
inline constexpr int kHf = 32775;
inline constexpr int kLf = 32776;
inline constexpr int kRangeSetup = 32777;
inline constexpr int kBarCheck = 32778;
inline constexpr int kHfMultiplexer = 32779;
inline constexpr int kLfMultiplexer = 32780;
// OnCommand handles this command before the sounder check, so it works when no sounder has been
// found.
inline constexpr int kCheckForSounder = 32781;
inline constexpr int kContrast = 32782;
inline constexpr int kDisplaySettings = 32783;
inline constexpr int kEventAnnotation = 32784;
inline constexpr int kDepths = 32785;
inline constexpr int kStartLine = 32786;
inline constexpr int kEndLine = 32787;
inline constexpr int kHardcopy = 32788;
inline constexpr int kUnitsMetres = 32789;
inline constexpr int kUnitsFeet = 32790;
inline constexpr int kUnitsFathoms = 32791;
inline constexpr int kTvgOff = 32792;
inline constexpr int kTvg20LogR = 32793;
inline constexpr int kTvg40LogR = 32794;
inline constexpr int kTvgBottomReferenced = 32795;
inline constexpr int kPrimaryHf = 32796;
inline constexpr int kPrimaryLf = 32797;
inline constexpr int kDate = 32798;
// Enabled only while running with valid parameters and no sync in progress.
inline constexpr int kSyncTime = 32799;
inline constexpr int kEventMarks = 32800;
inline constexpr int kScsiPingRate = 32801;
inline constexpr int kSyncInternal = 32802;
inline constexpr int kSyncExternal = 32803;
inline constexpr int kTrackingGate = 32804;
inline constexpr int kPingerMode = 32805;
inline constexpr int kCom1 = 32806;
inline constexpr int kCom2 = 32807;
inline constexpr int kCom3 = 32808;
inline constexpr int kCom4 = 32809;
// Depth Log: "None" (code 0), "Configure" (code 1), then the twelve fixed
// formats, codes 2 to 13, in menu order.
inline constexpr int kDepthLogNone = 32810;
inline constexpr int kDepthLogConfigure = 32811;
// A depth-log code is its id minus kDepthLogNone. For example, 32812 - 32810 = 2, and the last
// format gives 13.
inline constexpr int kDepthLogFirstFormat = 32812;  // code 2
inline constexpr int kDepthLogLastFormat = 32823;   // code 13
inline constexpr int kThreeMinuteCheck = 32824;
// The next four ids, through kProgramTx, go through FirmwareCommand. All but kLoadTag ask for
// confirmation first.
inline constexpr int kLoadTag = 32825;
inline constexpr int kInitializeNvm = 32826;
inline constexpr int kProgramPs = 32827;
inline constexpr int kProgramTx = 32828;
inline constexpr int kFixMark = 32829;
inline constexpr int kBlankScreen = 32830;
inline constexpr int kIdentification = 32831;
inline constexpr int kTechSupport = 32832;
// kAppExit and kAppAbout lie outside the sounder run, and the larger value is listed first.
inline constexpr int kAppExit = 57665;
inline constexpr int kAppAbout = 57664;

}  // namespace velmora::command_id
