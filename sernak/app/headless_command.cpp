/*
 * Turns the sernak command line into a HeadlessCommand and supplies the helpers that the headless
 * query and set runs use around one sentence. ParseHeadlessCommand fills the command from options
 * and bare words, and checks a set's fields by running FillSetFields into a scratch setup. The run
 * then calls FillSetFields on the sounder's desired setup, sends it, queries, and uses
 * ReadBackMatches and DescribeQuery on the reply. All three walk the same catalogue spec, so field
 * order, hex or decimal, and text limits come from there.
 */
#include "sernak/app/headless_command.h"

#include "sernak/app/headless_upgrades.h"
#include "sernak/core/sernak_commands.h"
#include "platform/serial/link_option.h"
#include "serial/sentence_catalogue.h"

#include <cstdio>

namespace velmora {

namespace {

// Parses an optional sign and digits in the given base, 10 or 16 with hex letters in either case.
// Any other character, an empty text or a bare sign gives nullopt. The 11-character cap counts the
// sign. For example "-1A" in base 16 gives -26, while "1A" in base 10 gives nullopt.
std::optional<long> ParseLong(std::string_view text, int base) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
    }
    long v = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        v = v * base + d;
    }
    return negative ? -v : v;
}

std::string Line(std::string_view name, const std::string& value) { return std::string(name) + "=" + value; }

// Drops leading and trailing spaces only; tabs and other blanks stay.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// Walks the arguments once. Help and version return at once wherever they stand, long options fill
// the port, line settings, module and search flag, and every other word is kept in order. After
// the loop the checks run in a fixed order: window mode, the required port, upgrade words, the
// printer refusal, scan, command, save or load, and last query or set.
CommandLineOutcome ParseHeadlessCommand(std::span<const std::string_view> args, HeadlessCommand& c,
                                        std::string& error) {
    bool headless = false;
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") return CommandLineOutcome::Help;
        if (arg == "-V" || arg == "--version") return CommandLineOutcome::Version;
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (arg == "--search") {
            c.search = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            words.push_back(arg);
            continue;
        }
        std::string_view name;
        std::string_view value;
        // The name and value come from SplitLongOption, which gets the whole list and the index; a
        // false return ends parsing as an error.
        if (!SplitLongOption(args, i, name, value, error)) return CommandLineOutcome::Error;
        // bad builds the message from the current option's name and value. For example
        // "--module=disk" gives "invalid value 'disk' for --module: mpm or printer".
        const auto bad = [&](std::string_view what) {
            error = "invalid value '" + std::string(value) + "' for --" + std::string(name) + ": " + std::string(what);
            return CommandLineOutcome::Error;
        };
        if (name == "module") {
            if (value != "mpm" && value != "printer") return bad("mpm or printer");
            c.printer = value == "printer";
            continue;
        }
        std::string expected;
        // Every other long option goes to TakeLinkOption, which may fill the port or the line
        // settings. It either reports a bad value together with the expected text, or says the
        // name is not a link option at all.
        const LinkOptionResult link = TakeLinkOption(name, value, c.port, c.settings, expected);
        if (link == LinkOptionResult::BadValue) return bad(expected);
        if (link == LinkOptionResult::NotALinkOption) {
            error = "unknown option '--" + std::string(name) + "'";
            return CommandLineOutcome::Error;
        }
    }
    if (!headless) {
        if (!words.empty()) {
            error = "commands need --headless";
            return CommandLineOutcome::Error;
        }
        c.window = true;
        return CommandLineOutcome::Run;
    }
    if (c.port.empty()) {
        error = "--port is required";
        return CommandLineOutcome::Error;
    }
    // ParseUpgradeWords answers true for any upgrade word and sets error when the words are wrong.
    // An upgrade therefore either runs or fails here and never reaches the checks below.
    if (ParseUpgradeWords(words, c, error)) return error.empty() ? CommandLineOutcome::Run : CommandLineOutcome::Error;
    // Only upgrades work with the printer module, so any other command given with --module printer
    // is refused here.
    if (c.printer) {
        error = "--module printer goes with 'download FILE.tag' or 'program-ps' only";
        return CommandLineOutcome::Error;
    }
    if (words.size() == 1 && words[0] == "scan") {
        c.scan = true;
        return CommandLineOutcome::Run;
    }
    if (words.size() == 2 && words[0] == "command") {
        if (!FindDirectCommand(words[1])) {
            error = "unknown command '" + std::string(words[1]) + "' (sernak --help lists them)";
            return CommandLineOutcome::Error;
        }
        c.command = std::string(words[1]);
        return CommandLineOutcome::Run;
    }
    if (words.size() == 2 && (words[0] == "save" || words[0] == "load")) {
        (words[0] == "save" ? c.saveFile : c.loadFile) = std::string(words[1]);
        return CommandLineOutcome::Run;
    }
    if (words.size() != 2 || (words[0] != "query" && words[0] != "set")) {
        error = "expected 'scan', 'command NAME', 'save FILE', 'load FILE', 'query NN', 'set \"NN,fields\"', "
                "'download FILE.tag', 'init-nvm', 'program-ps', 'program-tx' or 'verify-tx'";
        return CommandLineOutcome::Error;
    }
    c.query = words[0] == "query";
    std::string_view target = words[1];
    // The sentence number is the text before the first comma, or the whole word when there is
    // none. For "12,5,7" the number is "12", and a set keeps "5,7" as its fields.
    std::string_view number = target.substr(0, target.find(','));
    if (c.query && number.size() != target.size()) {
        error = "a query takes a sentence number only";
        return CommandLineOutcome::Error;
    }
    const auto n = ParseLong(number, 10);
    // At most two characters and not negative, so only sentences 0 to 99 pass.
    if (!n || number.size() > 2 || *n < 0) {
        error = "'" + std::string(number) + "' is not a sentence number";
        return CommandLineOutcome::Error;
    }
    c.sentence = static_cast<int>(*n);
    // Catalogue sentences and 38 can be both queried and set. 0, 97 and 98 can only be queried,
    // and 39 can only be set; these are the special cases DescribeQuery and the set run handle.
    const bool known = FindSentence(c.sentence) != nullptr || c.sentence == 38 ||
                       (c.query && (c.sentence == 0 || c.sentence == 97 || c.sentence == 98)) ||
                       (!c.query && c.sentence == 39);
    if (!known) {
        error = "sentence " + std::string(number) + (c.query ? " cannot be queried" : " cannot be set");
        return CommandLineOutcome::Error;
    }
    if (!c.query && number.size() < target.size()) c.fields = std::string(target.substr(number.size() + 1));
    // A catalogue sentence's fields are checked now by filling a scratch setup, so a bad field is
    // a usage error before any port is opened. Any other set sentence must come with no fields.
    if (!c.query && FindSentence(c.sentence)) {
        SounderSetup probe;
        if (!FillSetFields(c.sentence, c.fields, probe, error)) return CommandLineOutcome::Error;
    } else if (!c.query && !c.fields.empty()) {
        error = "sentence " + std::string(number) + " takes no fields";
        return CommandLineOutcome::Error;
    }
    return CommandLineOutcome::Run;
}

// Takes the spec's fields in order. A number or hex field consumes the text up to the next comma,
// and a text field takes all the text still left. With three number fields, "5,7" fails at the
// second field: it is not the last yet has no comma after it, so the error says three fields are
// needed.
bool FillSetFields(int sentence, std::string_view fields, SounderSetup& setup, std::string& error) {
    const SentenceSpec* spec = FindSentence(sentence);
    if (!spec) {
        error = "not a setup sentence";
        return false;
    }
    for (std::size_t i = 0; i < spec->fields.size(); ++i) {
        const ReplyField& f = spec->fields[i];
        std::string_view value = fields;
        const bool last = i + 1 == spec->fields.size();
        if (f.kind != ReplyKind::Text) {
            const auto comma = fields.find(',');
            if (last && comma != std::string_view::npos) {
                error = "more fields than sentence " + std::to_string(sentence) + " has";
                return false;
            }
            if (!last && comma == std::string_view::npos) {
                error = "sentence " + std::to_string(sentence) + " needs " + std::to_string(spec->fields.size()) +
                        " fields";
                return false;
            }
            value = fields.substr(0, comma);
            fields = comma == std::string_view::npos ? std::string_view{} : fields.substr(comma + 1);
            const auto v = ParseLong(value, f.kind == ReplyKind::Hex ? 16 : 10);
            // Values must fit in 32 bits. An empty field between commas, as in "5,,7", fails
            // ParseLong here.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) {
                error = "'" + std::string(value) + "' is not a value for " + std::string(f.name);
                return false;
            }
            // f.number points to a member of SounderSetup, so one spec entry writes whichever
            // field it names.
            setup.*f.number = static_cast<std::int32_t>(*v);
        } else {
            char* text = f.text(setup);
            // Text is cut to textSize - 1 bytes and the rest of the buffer is zeroed, so it always
            // ends in a terminator. For example "ABCDEFGH" in a 6-byte field stores "ABCDE".
            const std::size_t n = std::min(value.size(), f.textSize - 1);
            std::copy_n(value.data(), n, text);
            std::fill(text + n, text + f.textSize, '\0');
        }
    }
    return true;
}

// Sentences outside the catalogue count as matching. For the depth-log form with a flag other than
// 1, only the flag is compared. Otherwise numbers must be equal, and texts are cut to their limits
// with trailing spaces dropped. For example "ABCDEFGH" sent with a limit of 6 matches a reply of
// "ABCDEF  ".
bool ReadBackMatches(int sentence, const SounderSetup& sent, const SounderSetup& read) {
    const SentenceSpec* spec = FindSentence(sentence);
    if (!spec) return true;
    if (spec->form == SetForm::DepthLog && sent.DepthLogFlag != 1) return read.DepthLogFlag == sent.DepthLogFlag;
    for (const ReplyField& f : spec->fields) {
        if (f.kind != ReplyKind::Text) {
            if (sent.*f.number != read.*f.number) return false;
            continue;
        }
        const std::size_t limit = std::min(f.sendLimit, f.textSize - 1);
        std::string_view a(f.textOf(sent));
        std::string_view b(f.textOf(read));
        a = a.substr(0, limit);
        b = b.substr(0, std::min(b.size(), f.textSize - 1));
        while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
        while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
        if (a != b) return false;
    }
    return true;
}

// Formats what the sounder last read, so a query must come first. Sentence 0 gives the
// identification, 38 the time of day, 97 and 98 the LF or HF pulse type count with names Name0
// onward, and catalogue sentences one line per field. Any other number gives no lines.
std::vector<std::string> DescribeQuery(int sentence, CSerialSounder& sounder) {
    std::vector<std::string> out;
    char number[32];
    if (sentence == 0) {
        const FirmwareIdentification& id = sounder.Identification();
        out.push_back(Line("MpmPartNumber", id.MpmPartNumber));
        out.push_back(Line("MpmVersion", id.MpmVersionText));
        out.push_back(Line("PrinterPartNumber", id.PrinterPartNumber));
        out.push_back(Line("PrinterVersion", id.PrinterVersion));
        out.push_back(Line("LfFrequency", Trimmed(id.LfFrequencyText)));
        out.push_back(Line("HfFrequency", Trimmed(id.HfFrequencyText)));
        out.push_back(Line("CompilationFlags", id.CompilationFlags));
        std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(id.CapabilityFlagsHigh));
        out.push_back(Line("CapabilityFlagsHigh", number));
        std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(id.CapabilityFlagsLow));
        out.push_back(Line("CapabilityFlagsLow", number));
        return out;
    }
    if (sentence == 38) {
        out.push_back(Line("TimeOfDay", std::to_string(sounder.TimeRead())));
        return out;
    }
    if (sentence == 97 || sentence == 98) {
        const PulseTypeList& list = sentence == 97 ? sounder.LfPulseTypes() : sounder.HfPulseTypes();
        out.push_back(Line("Count", std::to_string(list.count)));
        for (int i = 0; i < list.count; ++i) out.push_back(Line("Name" + std::to_string(i), std::string(list.Name(i))));
        return out;
    }
    const SentenceSpec* spec = FindSentence(sentence);
    if (!spec) return out;
    for (const ReplyField& f : spec->fields) {
        if (f.kind == ReplyKind::Text) {
            out.push_back(Line(f.name, f.textOf(sounder.Current())));
        } else if (f.kind == ReplyKind::Hex) {
            // Hex fields are zero-padded to the field's width: a width of 4 and the value 26 give
            // "001A".
            std::snprintf(number, sizeof number, "%0*X", f.width, static_cast<unsigned>(sounder.Current().*f.number));
            out.push_back(Line(f.name, number));
        } else {
            out.push_back(Line(f.name, std::to_string(sounder.Current().*f.number)));
        }
    }
    return out;
}

std::string HeadlessUsage() {
    std::string usage = R"(Usage: sernak [--port DEV]
       sernak --headless --port DEV [OPTION]... [--search] scan
       sernak --headless --port DEV [OPTION]... [--search] command NAME
       sernak --headless --port DEV [OPTION]... [--search] save FILE.ini
       sernak --headless --port DEV [OPTION]... [--search] load FILE.ini
       sernak --headless --port DEV [OPTION]... query NN
       sernak --headless --port DEV [OPTION]... set "NN,fields"
       sernak --headless --port DEV [OPTION]... [--search] [--module mpm|printer] download FILE.tag
       sernak --headless --port DEV [OPTION]... [--search] [--module mpm|printer] program-ps
       sernak --headless --port DEV [OPTION]... [--search] init-nvm|program-tx|verify-tx
Reads and changes the setup of the Velmora 740 over its COM3 sentence protocol.
Without --headless the window opens (on DEV when given).

      --port=DEV             COM1..COM15 or a device path (a pseudo-terminal too)
      --baud=N               300, 600, 1200, 2400, 4800, 9600, 19200, 38400 (default 19200)
      --parity=none|odd|even (default none)
      --data=7|8             data bits (default 8)
      --stop=1|2             stop bits (default 1)
      --search               when those settings do not answer, try every setting
      --module=mpm|printer   the processor module to upgrade (default mpm); the
                             printer module always runs at 38400, none, 8, 1
  -h, --help                 show this help and exit
  -V, --version              show the version and exit

scan reads the whole setup and prints one line per sentence, "NN name=value
...". command NAME runs a menu command that needs no dialog, sends its
sentences and verifies them by reading them back; the status lines go to
stderr as they change. save FILE writes the setup as read into a setup file;
load FILE sends a setup file's setup and reads the whole setup back (a file
that cannot be read or is not a setup file sends nothing). query NN prints the fields of sentence NN as name=value
lines. set "NN,fields" sends the fields in the order of the sentence's reply
(a text field takes the rest), then queries the sentence and prints what the
sounder holds. download FILE.tag loads a tag file into the module and starts it
(the progress goes to stderr as one "Download N% complete..." line), then the
main module's setup is read again; init-nvm, program-ps, program-tx and
verify-tx run the Upgrades menu's commands and print status lines 1 and 2.
Exit status: 0 success, 1 refusal, silence, a failed verification or read-back,
a setup file that cannot be read or written, a failed download, or a lost link;
2 usage error.

Commands:
)";
    // The direct command names are appended after the fixed text, one per line, each indented two
    // spaces.
    for (const DirectCommand& c : DirectCommands()) usage += "  " + c.name + "\n";
    return usage;
}

}  // namespace velmora
