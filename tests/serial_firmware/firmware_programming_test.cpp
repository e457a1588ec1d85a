// The programming exchanges against the simulated COM3: the progress texts
// in status lines 1 and 2, an error text in place of a fragment, and the
// transmitter programming on sounders with one channel.

#include "firmware_link_fixture.h"

namespace velmora::test {
namespace {

TEST(FirmwareProgramming, ProgramPsFillsLineOneWithEveryFragment) {
    for (auto module : {sim::ProcessorModule::Main, sim::ProcessorModule::Printer}) {
        FirmwareLink f(module);
        EXPECT_TRUE(f.Exchanges().ProgramPs(module == sim::ProcessorModule::Main ? ProcessorModule::Main
                                                                                 : ProcessorModule::Printer));
        EXPECT_EQ(f.Status().Line(1), "Programming zeroes, erasing, Programming, done.");
        EXPECT_EQ(f.Status().Line(2), "");
    }
}

// An error text instead of a fragment: line 1 has the characters read for the
// fragment, line 2 the rest of the sounder's line.
TEST(FirmwareProgramming, ErrorTextInsteadOfAFragmentSplitsOverTwoLines) {
    struct Case {
        const char* answer;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"Program PS\r\nEPROM write protected, cannot program.\r\n", "EPROM write protecte", "d, cannot program."},
        {"Program PS\r\nProgramming zeroes, failed at 0x4000\r\n", "Programming zeroes, failed at", " 0x4000"},
        {"Program PS\r\nProgramming zeroes, erasing, bad sector 3 of 8\r\n",
         "Programming zeroes, erasing, bad sector 3 ", "of 8"},
        // A fragment cut short by the line's end: nothing is read past it.
        {"Program PS\r\nProgramming zeroes, erasing, bad\r\nNext\r\n", "Programming zeroes, erasing, bad", ""},
    };
    for (const Case& c : cases) {
        FirmwareLink f;
        sim::SerialFaults faults;
        faults.commands["/PRGPS"] = c.answer;
        f.Link().Com3().SetFaults(faults);
        EXPECT_TRUE(f.Exchanges().ProgramPs(ProcessorModule::Main));
        EXPECT_EQ(f.Status().Line(1), c.line1) << c.answer;
        EXPECT_EQ(f.Status().Line(2), c.line2) << c.answer;
    }
}

// Program Tx reads what the sounder sends for the channels it has: a sounder
// without HF must not have its closing text read as a fragment.
TEST(FirmwareProgramming, ProgramTxReadsTheFittedChannelsOnly) {
    struct Case {
        sim::SounderModel model;
        const char* line1;
    };
    const Case cases[] = {
        {sim::SounderModel::HfAndLf, "Programming zeroes, erasing, programming LF, programming HF, done."},
        {sim::SounderModel::LfOnly, "Programming zeroes, erasing, programming LF, done."},
        {sim::SounderModel::HfOnly, "Programming zeroes, erasing, programming HF, done."},
    };
    for (const Case& c : cases) {
        FirmwareLink f(sim::ProcessorModule::Main, c.model);
        EXPECT_TRUE(f.Exchanges().ProgramTx());
        EXPECT_EQ(f.Status().Line(1), c.line1);
        EXPECT_EQ(f.Status().Line(2), "Transmitter memory programmed.");
    }
}

TEST(FirmwareProgramming, VerifyTxReadsTheFittedChannelsOnly) {
    for (auto model : {sim::SounderModel::HfAndLf, sim::SounderModel::LfOnly}) {
        FirmwareLink f(sim::ProcessorModule::Main, model);
        EXPECT_TRUE(f.Exchanges().VerifyTx());
        const std::string channels = model == sim::SounderModel::HfAndLf ? "LF, HF, " : "LF, ";
        EXPECT_EQ(f.Status().Line(1), "Verifying transmitter memory:      " + channels + "done.");
        EXPECT_EQ(f.Status().Line(2), "Transmitter memory verified.");
    }
}

TEST(FirmwareProgramming, InitNvmShowsTheSoundersAnswer) {
    FirmwareLink f;
    EXPECT_TRUE(f.Exchanges().InitNvm());
    EXPECT_EQ(f.Status().Line(1), "NVM initialized to default values.");
}

TEST(FirmwareProgramming, SilentSounderEndsEveryExchangeWithinItsBound) {
    FirmwareLink f;
    sim::SerialFaults faults;
    faults.silent = true;
    f.Link().Com3().SetFaults(faults);
    f.Link().Pc().Transport().SetSilenceBoundMs(200);
    EXPECT_TRUE(f.Exchanges().InitNvm());
    EXPECT_TRUE(f.Exchanges().ProgramPs(ProcessorModule::Main));
    EXPECT_TRUE(f.Exchanges().ProgramTx());
    EXPECT_TRUE(f.Exchanges().VerifyTx());
}

}  // namespace
}  // namespace velmora::test
