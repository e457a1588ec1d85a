// `replotra --headless send`: the command line, the paper of each model
// saved as a PNG, and the exit status of a recorder that stops answering.
#include "replay_rig.h"
#include "replotra/app/headless_send.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velmora {
namespace {

int Send(const std::vector<std::string>& words) {
    std::vector<std::string_view> args(words.begin(), words.end());
    return RunHeadlessSend(args);
}

TEST(ReplotraHeadlessSend, TheCommandIsRecognisedOnlyWithHeadlessAndSend) {
    const struct {
        std::vector<std::string_view> args;
        bool send;
    } cases[] = {
        {{"--headless", "send", "a.vmb", "--recorder", "emulated:p.png"}, true},
        {{"--recorder", "emulated:p.png", "--headless", "send", "a.vmb"}, true},
        {{"--recorder=emulated:p.png", "--headless", "send", "a.vmb"}, true},
        {{"send", "a.vmb", "--recorder", "emulated:p.png"}, false},
        {{"--headless", "export", "send.vmb", "--png", "x.png"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHeadlessSend(c.args), c.send) << c.args.size() << " " << c.args[0];
}

TEST(ReplotraHeadlessSend, PaperOfEveryModelAndTheExitStatus) {
    test::TempDir dir;
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1), 0);
    test::RecordedLine line;
    line.Make({60, 40}, true);
    const struct {
        std::string model;
        int width;
    } models[] = {{"9800", 4096}, {"1086", 2048}, {"850", 1728}};
    for (const auto& m : models) {
        const std::string paper = dir.file("paper-" + m.model + ".png");
        EXPECT_EQ(Send({"--headless", "send", line.File(1), "--recorder", "emulated:" + paper + ",model=" + m.model,
                        "--mode", "stacked"}),
                  0)
            << m.model;
        const QImage image(QString::fromStdString(paper));
        EXPECT_EQ(image.width(), m.width) << m.model;
        EXPECT_EQ(image.height(), 100) << m.model;  // every ping of the data set, whichever file is named
    }
    // The 9800 stops answering within the third line: status 1, the paper of two lines kept.
    const std::string stalled = dir.file("stalled.png");
    EXPECT_EQ(Send({"--headless", "send", line.File(0), "--recorder", "emulated:" + stalled + ",stall=10000"}), 1);
    EXPECT_EQ(QImage(QString::fromStdString(stalled)).height(), 2);
    // Wrong usage.
    EXPECT_EQ(Send({"--headless", "send", line.File(0)}), 2);
    EXPECT_EQ(Send({"--headless", "send", "--recorder", "emulated:" + stalled}), 2);
    EXPECT_EQ(Send({"--headless", "send", line.File(0), "--recorder", "emulated:" + stalled, "--mode", "up"}), 2);
    EXPECT_EQ(Send({"--headless", "send", line.File(0), "--recorder", "emulated:" + stalled, "--contrast", "7"}), 2);
    EXPECT_EQ(Send({"--headless", "send", line.File(0), "--recorder", "lpt1"}), 2);
    // A line that is not there.
    EXPECT_EQ(Send({"--headless", "send", dir.file("none.vmb"), "--recorder", "emulated:" + stalled}), 1);
}

}  // namespace
}  // namespace velmora
