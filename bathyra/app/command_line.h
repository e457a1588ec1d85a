#pragma once
// The options of the `bathyra` program, parsed by a pure function.

#include "recorder/recorder_option.h"
#include "bathyra/core/nmea_output.h"
#include "bathyra/echo/display_options.h"
#include "bathyra/recording/line_options.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kDefaultSnapshotWidth = 1280;
inline constexpr int kDefaultSnapshotHeight = 720;
// Largest --size accepted, either way.
inline constexpr int kMaxSnapshotSide = 16384;

enum class SimModel { Dual, HfOnly, LfOnly, None };

struct BathyraOptions {
    bool headless = false;
    bool simulate = false;        // the simulator in this process
    SimModel simModel = SimModel::Dual;
    std::string simFirmware;      // empty: the simulator's default
    std::optional<std::uint64_t> simSeed;
    std::optional<bool> simCarrier;
    std::string scsi;             // --scsi as given: "sim:SOCKET", "sg" or "sg:H,H,..."; empty: not given
    std::optional<std::uint64_t> pings;  // stop after this many pings
    bool fast = false;            // virtual time
    bool printPings = false;
    // Display settings for this run only (--display-mode and the others).
    DisplayOverrides display;
    // --snapshot FILE.png with --size WxH: the echogram view written at exit (headless).
    std::string snapshot;
    int snapshotWidth = kDefaultSnapshotWidth;
    int snapshotHeight = kDefaultSnapshotHeight;
    // --line N --folder DIR --formats LIST [--compress] [--ascii-items LIST] (headless).
    LineOptions line;
    std::string config;           // --config: a configuration file applied once the sounder is found
    std::string saveConfig;       // --save-config: the sounder's setup saved here at exit
    std::string remoteControl;    // --remote-control: the file the 3-minute check watches
    std::optional<std::uint64_t> rcTickMs;  // --rc-tick-ms: the remote-control tick instead of 30 000 ms
    bool syncTime = false;        // --sync-time: Sync Time once the sounder runs (headless)
    std::string loadTag;          // --load-tag: a firmware download over SCSI once the sounder is found (headless)
    std::optional<NmeaTarget> nmeaUdp;      // --nmea-udp HOST:PORT: NMEA depth output for this run
    std::optional<RecorderOption> recorder;  // --recorder: Hardcopy on this recorder (headless)
};

enum class CommandLineAction { Run, Help, Version, Error };

struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::Run;
    BathyraOptions options;
    std::string error;  // for Error: what was wrong, without the program name
};

// `args` excludes the program name. GNU style: --name=value or --name value;
// "--" ends the options; no operands are accepted.
ParsedCommandLine ParseBathyraCommandLine(std::span<const std::string_view> args);

// The SCSI bus choice in the form of VELMORA_SCSI for --scsi ("sim:PATH"
// becomes "socket:PATH"); empty when --scsi was not given.
std::string ScsiSelectionFromOption(std::string_view scsi);

std::string BathyraUsage();
std::string BathyraVersionText();

}  // namespace velmora
