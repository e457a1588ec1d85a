#pragma once
// The menu commands that open a dialog: whether each is enabled, and the
// commands whose work is not built yet. Pure, so any menu just asks.

#include "bathyra/core/sounder_commands.h"

#include <optional>

namespace velmora {

// Enabled (never checked) state of the dialog commands: the Sounder menu's
// seven control dialogs, the Display menu's four, the Setup menu's Date, Sync
// Time, Event Marks, SCSI Ping Rate, Tracking Gate, PingerMode, the four COM
// ports, Recorder Setup, Hardcopy, 740 Identification and Tech Support. None
// for other commands.
std::optional<CommandState> DialogCommandState(int commandId, const SounderMenuContext& context);

// Commands that need a found sounder: without one they show "No echosounder
// detected!" and open nothing.
bool NeedsSounder(int commandId);

}  // namespace velmora
