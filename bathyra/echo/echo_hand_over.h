#pragma once
// What echo processing hands on to the rest of Bathyra for each ping and
// carrier block: the open dialogs, the thermal recorder, the line files and
// the view's repaint. The view implements it; parts not built yet keep the
// defaults, which do nothing.

#include "common/carrier_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// The switches of the remote-control mode ("3 Minute Check") that decide what
// is recorded while it runs.
struct RemoteControlSwitches {
    bool active = false;        // the sounder is in remote-control mode
    bool recentDepths = false;  // write the ping's depths to the recent-depths file
    bool binary = false;        // record binary line data while a line is recorded
    bool ascii = false;         // record ASCII line data while a line is recorded
};

class EchoHandOver {
public:
    virtual ~EchoHandOver() = default;

    // State.
    virtual bool LfCarrierSupported() const { return false; }
    virtual bool HfCarrierSupported() const { return false; }
    virtual bool LineRecording() const { return false; }
    virtual RemoteControlSwitches RemoteControl() const { return {}; }
    virtual bool RecorderPrinting() const { return false; }

    // Refresh the open modeless dialogs from the new ping: Controls, HF, LF,
    // HF Multiplexer, LF Multiplexer and Depths Display.
    virtual void RefreshPingDialogs() {}
    // Thermal recorder.
    virtual void RecorderPing() {}
    virtual void RecorderLabelsChanged() {}
    virtual void RecorderAnnotationWaiting(std::string_view /*text*/) {}
    // Line files: the record as received (its announced length).
    virtual void RecordBinaryData(std::span<const std::uint8_t> /*record*/) {}
    virtual void RecordAsciiData() {}
    virtual void RecordRecentDepths() {}
    virtual void RecordLfCarrier(const CarrierRecordView& /*record*/) {}
    virtual void RecordHfCarrier(const CarrierRecordView& /*record*/) {}
    // The surfaces changed: repaint the view without erasing it.
    virtual void Invalidate() {}
};

}  // namespace velmora
