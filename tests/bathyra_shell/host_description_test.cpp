/*
 * Tests how DescribeHost turns HostFacts into four fixed display lines and a status-bar text: from
 * complete facts, with single facts removed or malformed, and with overlong values.
 * TechSupportText is expected to end with those same four lines. The last test reads the facts of
 * the machine running it through ReadHostFacts.
 */
#include "bathyra/shell/host_description.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A complete set of facts. Each fallback case below starts from a fresh copy and changes one
// field.
HostFacts DebianFacts() {
    HostFacts f;
    f.known = true;
    f.systemName = "Linux";
    f.release = "6.1.0-18-amd64";
    f.version = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
    f.machine = "x86_64";
    f.osReleaseText = "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
    return f;
}

TEST(HostDescription, LinesInTheirFixedRoles) {
    const HostDescription d = DescribeHost(DebianFacts());
    EXPECT_EQ(d.lines[0], "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(d.lines[1], "Linux x86_64");
    EXPECT_EQ(d.lines[2], "6.1.0");
    EXPECT_EQ(d.lines[3], "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)");
    EXPECT_EQ(d.statusText, "OS: Linux 6.1");
}

TEST(HostDescription, MissingFactsFallBack) {
    struct Case {
        const char* name;
        // A capture-less lambda converts to this function pointer, which lets the cases sit in a
        // plain const array.
        void (*change)(HostFacts&);
        const char* line0;
        const char* line2;
        const char* line3;
        const char* status;
    };
    // "5-rc" has no minor or patch number, and the expected results fill them with zeros: "5.0.0"
    // and "OS: Linux 5.0". A blank line is a single space, never an empty string.
    const Case cases[] = {
        {"no os-release", [](HostFacts& f) { f.osReleaseText.clear(); }, "Linux", "6.1.0",
         "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", "OS: Linux 6.1"},
        {"odd release", [](HostFacts& f) { f.release = "5-rc"; }, "Debian GNU/Linux 12 (bookworm)", "5.0.0",
         "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", "OS: Linux 5.0"},
        {"empty build text is a blank line", [](HostFacts& f) { f.version.clear(); },
         "Debian GNU/Linux 12 (bookworm)", "6.1.0", " ", "OS: Linux 6.1"},
        {"query failed", [](HostFacts& f) { f.known = false; }, "Unknown", " ", " ", "OS: Unknown"},
    };
    for (const Case& c : cases) {
        HostFacts facts = DebianFacts();
        c.change(facts);
        const HostDescription d = DescribeHost(facts);
        EXPECT_EQ(d.lines[0], c.line0) << c.name;
        EXPECT_EQ(d.lines[2], c.line2) << c.name;
        EXPECT_EQ(d.lines[3], c.line3) << c.name;
        EXPECT_EQ(d.statusText, c.status) << c.name;
    }
}

// 300 characters of build text are cut to exactly kHostLineMax. The eleven-digit release must
// still give a status text of at most 64 characters.
TEST(HostDescription, LongTextsAreCut) {
    HostFacts facts = DebianFacts();
    facts.version = std::string(300, 'v');
    facts.release = "99999999999.1.2";
    const HostDescription d = DescribeHost(facts);
    EXPECT_EQ(d.lines[3].size(), kHostLineMax);
    EXPECT_LE(d.statusText.size(), 64u);
}

TEST(HostDescription, TechSupportTextEndsWithTheFourLines) {
    const std::string text = TechSupportText(DescribeHost(DebianFacts()));
    EXPECT_EQ(text.rfind("For Tech Support, contact:\n", 0), 0u);
    const std::string tail = "Detected OS Info:\nDebian GNU/Linux 12 (bookworm)\nLinux x86_64\n6.1.0\n"
                             "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)\n";
    // Guards substr, which would throw if the text were shorter than the tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Depends on the machine running the test. Whatever it reports, the status must not be the unknown
// fallback and must start with "OS: ".
TEST(HostDescription, ThisSystemIsKnown) {
    const HostDescription d = DescribeHost(ReadHostFacts());
    EXPECT_NE(d.statusText, "OS: Unknown");
    EXPECT_EQ(d.statusText.rfind("OS: ", 0), 0u);
}

}  // namespace
}  // namespace velmora
