// The sounder's side of the firmware commands and the identification
// dialogue on COM3, read the way the PC programs read them, through a pty.

#include "sim_link_fixture.h"


namespace velmora::test {
namespace {

class SounderCommands : public ::testing::Test {
protected:
    explicit SounderCommands(sim::ProcessorModule module = sim::ProcessorModule::Main,
                             sim::SounderModel model = sim::SounderModel::HfAndLf)
        : m_link(Config(model), module) {}

    static sim::SounderConfig Config(sim::SounderModel model) {
        sim::SounderConfig config = DefaultSerialSounder();
        config.traits.model = model;
        return config;
    }
    void SetUp() override {
        ASSERT_TRUE(Apply());
        T().SetSilenceBoundMs(1000);
    }
    virtual bool Apply() { return m_link.ApplyDefault(); }

    SentenceTransport& T() { return m_link.Pc().Transport(); }
    void Send(std::string_view command) {
        T().Purge();
        ASSERT_TRUE(T().Write(command));
    }
    std::string Line() { return T().ReadReplyLine() ? std::string(T().Reply()) : "<no line>"; }
    std::string Chars(std::size_t n) { return T().ReadReplyChars(n) ? std::string(T().Reply()) : "<none>"; }
    // Reads single bytes until `wanted` (bounded by the silence bound).
    bool ReadUntil(char wanted) {
        for (int i = 0; i < 4096; ++i) {
            if (!T().ReadReplyChars(1)) return false;
            if (T().Reply()[0] == wanted) return true;
        }
        return false;
    }
    // ESC, then CR LF and the prompt character.
    bool Prompt(char prompt) {
        Send("\x1b");
        return Chars(3) == std::string("\r\n") + prompt;
    }

    SimLink m_link;
};

TEST_F(SounderCommands, TagDownloadThroughTheBootMonitor) {
    Send("/GR\r\n");
    ASSERT_TRUE(ReadUntil('*'));
    ASSERT_TRUE(Prompt('*'));
    Send("/DT\r\n");
    Line();
    EXPECT_NE(Line().find("Waiting for tag file download."), std::string::npos);
    ASSERT_TRUE(T().Write(";VERSION 4.31\r\n;PART Q71-50501\r\nS00600004844521B\r\n"));
    Send("/GT\r\n");
    ASSERT_TRUE(ReadUntil('>'));
    ASSERT_TRUE(Prompt('>'));
    ASSERT_TRUE(m_link.Pc().GetPvmr00());
    EXPECT_EQ(m_link.Pc().Identification().MpmVersionText, "4.31");
    EXPECT_EQ(m_link.Pc().Identification().MpmPartNumber, "Q71-50501");
    EXPECT_EQ(m_link.Sounder().RunningVersion(), "4.31");  // the SCSI side sees it too
}

TEST_F(SounderCommands, ProgrammingFragments) {
    // Program PS: a line, its LF, then fragments of 20, 9 and 13 characters.
    Send("/PRGPS\r\n");
    EXPECT_EQ(Line(), "Program PS");
    EXPECT_EQ(Chars(1), "\n");
    EXPECT_EQ(Chars(20), "Programming zeroes, ");
    EXPECT_EQ(Chars(9), "erasing, ");
    EXPECT_EQ(Chars(13), "Programming, ");
    EXPECT_EQ(Line(), "done.");
    // Program Tx: one fragment of 16 characters per fitted channel, LF first.
    Send("/PRGTX\r\n");
    EXPECT_EQ(Line(), "Program Tx");
    EXPECT_EQ(Chars(1), "\n");
    EXPECT_EQ(Chars(20), "Programming zeroes, ");
    EXPECT_EQ(Chars(9), "erasing, ");
    EXPECT_EQ(Chars(16), "programming LF, ");
    EXPECT_EQ(Chars(16), "programming HF, ");
    EXPECT_EQ(Line(), "done.");
    EXPECT_EQ(Chars(1), "\n");
    EXPECT_EQ(Line(), "Transmitter memory programmed.");
    // Verify Tx: 35 characters, then four per fitted channel.
    Send("/VERTX\r\n");
    EXPECT_EQ(Line(), "Verify Tx");
    EXPECT_EQ(Chars(1), "\n");
    EXPECT_EQ(Chars(35).size(), 35u);
    EXPECT_EQ(Chars(4), "LF, ");
    EXPECT_EQ(Chars(4), "HF, ");
    EXPECT_EQ(Line(), "done.");
    // Initialize NVM: two lines; the setup is back to its defaults.
    m_link.Pc().Desired().Range = 7;
    ASSERT_TRUE(m_link.Pc().SetPvmr04());
    Send("/INVM\r\n");
    Line();
    EXPECT_EQ(Line(), "NVM initialized to default values.");
    ASSERT_TRUE(m_link.Pc().GetPvmr04());
    EXPECT_EQ(m_link.Pc().Current().Range, 2);
}

TEST_F(SounderCommands, IdentificationDialogue) {
    Send("/ver\r\n");
    EXPECT_EQ(Line(), "Velmora Engineering Limited");
    EXPECT_EQ(Line(), "Main Processor Module Q71-50500");
    EXPECT_EQ(Line(), "Firmware Version 4.20");
    EXPECT_EQ(Line(), "Setup Compilation Flags 0001 4074h");
    EXPECT_NE(Line().find('?'), std::string::npos);
}

TEST_F(SounderCommands, TransmittersOffWithAnEmptyField) {
    ASSERT_TRUE(T().Write("$pvmr06,0,\r\n$pvmr09,0,\r\n"));
    ASSERT_TRUE(m_link.Pc().GetPvmr06());  // taken, not refused
    EXPECT_EQ(m_link.Pc().Current().HfOnFlag, 0);
    EXPECT_EQ(m_link.Pc().Current().HfPower, 6);
    ASSERT_TRUE(m_link.Pc().GetPvmr09());
    EXPECT_EQ(m_link.Pc().Current().LfOnFlag, 0);
}

class HfOnlySounderCommands : public SounderCommands {
protected:
    HfOnlySounderCommands() : SounderCommands(sim::ProcessorModule::Main, sim::SounderModel::HfOnly) {}
};

TEST_F(HfOnlySounderCommands, ProgramTxNamesOnlyTheFittedChannel) {
    Send("/PRGTX\r\n");
    Line();
    Chars(1);
    Chars(29);
    EXPECT_EQ(Chars(16), "programming HF, ");
    EXPECT_EQ(Line(), "done.");
}

class PrinterModuleCommands : public SounderCommands {
protected:
    PrinterModuleCommands() : SounderCommands(sim::ProcessorModule::Printer) {}
    // The printer processor module is reached at 38400, no parity, 8 data, 1 stop.
    bool Apply() override { return m_link.Port().Apply({38400, 8, 0, 0}); }
};

TEST_F(PrinterModuleCommands, DownloadAndIdentification) {
    Send("/ver\r\n");
    EXPECT_EQ(Line(), "Velmora Engineering Limited");
    EXPECT_EQ(Line(), "Printer Processor Module Q71-50610");
    EXPECT_EQ(Line(), "Firmware Version 2.10");
    Line();
    EXPECT_NE(Line().find('?'), std::string::npos);
    Send("/GR\r\n");
    ASSERT_TRUE(ReadUntil('*'));
    Send("\x1b");
    EXPECT_EQ(Chars(3), "\r\n*");
    Send("/DT\r\n");
    Line();
    EXPECT_NE(Line().find("Waiting for TAG file."), std::string::npos);
    ASSERT_TRUE(T().Write("S00600004844521B\r\n;END\r\n"));
    EXPECT_EQ(Line(), "Download complete.");
    Send("/GT\r\n");
    EXPECT_EQ(Line(), "Velmora Engineering Limited");
    for (int i = 0; i < 4; ++i) EXPECT_NE(Line(), "<no line>");
    ASSERT_TRUE(Prompt('>'));
    // The printer module knows no setup sentences.
    T().SetSilenceBoundMs(300);
    EXPECT_FALSE(m_link.Pc().GetPvmr01());
    Send("/PROG\r\n");
    EXPECT_EQ(Chars(10), "Program:\r\n");
    EXPECT_EQ(Chars(20), "Programming zeroes, ");
}

TEST_F(PrinterModuleCommands, OtherSettingsMeetSilence) {
    T().SetSilenceBoundMs(300);
    ASSERT_TRUE(m_link.ApplyDefault());  // 9600: not the printer module's
    Send("/ver\r\n");
    EXPECT_EQ(Line(), "<no line>");
}

}  // namespace
}  // namespace velmora::test
