#pragma once
// The view's private window messages and its timers. Dialogs of later issues
// post these numbers; the view handles them one at a time in arrival order.

#include "bathyra/scsi/echo_scsi.h"

namespace velmora {

namespace view_message {
inline constexpr int kAspiCommandDone = kWmAspiCommandDone;  // 1167, wParam: the result code
inline constexpr int kExchangeA = 1168;                      // outgoing block A changed
inline constexpr int kExchangeB = 1174;                      // outgoing block B changed (multiplexers)
// Control dialogs closing: the view closes the dialog, keeps its rectangle, clears its open flag.
inline constexpr int kBarCheckClosed = 1169;
inline constexpr int kHfClosed = 1170;
inline constexpr int kLfClosed = 1171;
inline constexpr int kRangeSetupClosed = 1172;
inline constexpr int kHfMultiplexerClosed = 1173;
inline constexpr int kControlsClosed = 1175;
inline constexpr int kLfMultiplexerClosed = 1179;
inline constexpr int kDepthsDisplayClosed = 1184;
// Modeless dialogs closing: the view destroys the dialog and repaints.
inline constexpr int kContrastClosed = 1176;
inline constexpr int kEventMarksClosed = 1178;
inline constexpr int kIdentificationClosed = 1180;
inline constexpr int kTrackingGateClosed = 1181;
inline constexpr int kPingerModeClosed = 1185;
}  // namespace view_message

namespace view_timer {
inline constexpr int kPoll = 1;          // every 50 ms: poll the sounder
inline constexpr int kPingTrigger = 2;   // every ping interval: PC ping trigger
inline constexpr int kRecorder = 3;      // the thermal recorder's port time-out
inline constexpr int kThreeMinute = 5;   // every 30 s while the 3-minute check runs
inline constexpr int kPollPeriodMs = 50;
inline constexpr int kThreeMinutePeriodMs = 30000;
inline constexpr int kThreeMinuteTicks = 6;
}  // namespace view_timer

}  // namespace velmora
