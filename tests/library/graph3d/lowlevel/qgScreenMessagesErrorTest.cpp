// Tests of the engine's error display: the handler it puts in front of the error registry (and the program's
// own handler it leaves in charge), the log line, the line on the screen in full screen, and the box in a
// window with its caption, text and buttons, whose Abort ends the program.
#include "qgScreenMessages.h"

#include "pfMessageBox.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool ProgramHandler(const qkErrorInfo&)
{
    return true;
}

qkErrorInfo Report(uint32_t code, const char* expression, const char* message)
{
    qkErrorInfo info;
    info.m_Code = code;
    info.m_File = "/src/game/qgWidget.cpp";
    info.m_Line = 12;
    info.m_Expression = expression;
    info.Format("%s", message);
    return info;
}

// Runs in a temporary current folder with the log switch on, and puts the registry's default handler and
// the message-box answer back afterwards.
class qgScreenMessagesErrorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Errors = qkErrorManager::Get();
        ASSERT_NE(m_Errors, nullptr);
        m_Handler = m_Errors->SetDefaultHandler(&qkErrorDialogHandler);
        m_Log = m_Errors->IsLogToFile();
        m_Errors->SetLogToFile(true);
        ASSERT_TRUE(m_Temp.Make("qgScreenMessagesErrorTest"));
        m_Folder = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        m_Answer = pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ignore);
    }
    void TearDown() override
    {
        pfSetMessageBoxAnswer(m_Answer);
        std::filesystem::current_path(m_Folder);
        m_Errors->SetLogToFile(m_Log);
        m_Errors->SetDefaultHandler(m_Handler);
    }
    std::string Log() const
    {
        std::ifstream in(m_Temp.Path() / qkERROR_LOG_NAME);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    qkErrorManager* m_Errors = nullptr;
    qkErrorHandler m_Handler = nullptr;
    bool m_Log = false;
    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    pfMessageBoxAnswer m_Answer = pfMessageBoxAnswer::None;
};

} // namespace

TEST_F(qgScreenMessagesErrorTest, TheDisplayTakesTheCoresPlaceButNotAProgramsHandler)
{
    {
        qgScreenMessages messages;
        qkErrorHandler current = m_Errors->SetDefaultHandler(nullptr);
        EXPECT_EQ(current, &qgScreenMessages::ShowError);
        m_Errors->SetDefaultHandler(current);
        EXPECT_EQ(messages.GetPreviousHandler(), &qkErrorDialogHandler);
    }
    qkErrorHandler back = m_Errors->SetDefaultHandler(&ProgramHandler);
    EXPECT_EQ(back, &qkErrorDialogHandler) << "the core's handler is put back";
    {
        qgScreenMessages messages;
        qkErrorHandler current = m_Errors->SetDefaultHandler(&ProgramHandler);
        EXPECT_EQ(current, &ProgramHandler) << "the program's own handler stays in charge";
    }
}

TEST_F(qgScreenMessagesErrorTest, InFullScreenAReportIsLoggedAndShownAsALineWithoutABox)
{
    // Without an engine in a window the reports go to the lines.
    qgScreenMessages messages;
    const uint32_t boxes = pfMessageBoxGetLast(nullptr);
    EXPECT_TRUE(qgScreenMessages::ShowError(Report(42, nullptr, "texture missing")));
    EXPECT_EQ(pfMessageBoxGetLast(nullptr), boxes);
    EXPECT_STREQ(messages.GetLine(0).c_str(), "texture missing");
    EXPECT_GE(messages.GetExpiry(0), 5000);
    EXPECT_LE(messages.GetExpiry(0), messages.Now() + 5000);
    EXPECT_EQ(messages.GetWriteIndex(), 1u);
    const std::string log = Log();
    EXPECT_NE(log.find("qgWidget.cpp( 12) : 42 -> texture missing"), std::string::npos) << log;
    EXPECT_EQ(log.find("/src/game"), std::string::npos) << "the log names the file without its folders";
}

TEST_F(qgScreenMessagesErrorTest, InAWindowAnErrorOrAnAssertionOpensABox)
{
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    ASSERT_TRUE(engine->IsActualWindowed());
    qgScreenMessages* messages = qgScreenMessages::Get();
    ASSERT_NE(messages, nullptr);
    const uint32_t written = messages->GetWriteIndex();

    const struct
    {
        uint32_t code;
        const char* expression;
        const char* caption;
    } cases[] = {{7, nullptr, "Error 7"}, {1, "count < 20", "Assertion failed : count < 20"}};
    for (const auto& c : cases)
    {
        const uint32_t boxes = pfMessageBoxGetLast(nullptr);
        EXPECT_TRUE(qgScreenMessages::ShowError(Report(c.code, c.expression, "too many")));
        pfMessageBoxRecord box;
        EXPECT_EQ(pfMessageBoxGetLast(&box), boxes + 1);
        EXPECT_STREQ(box.m_Caption, c.caption);
        EXPECT_STREQ(box.m_Text, "qgWidget.cpp(12):\ntoo many");
        EXPECT_EQ(box.m_Buttons, pfMessageBoxButtons::AbortRetryIgnore);
        EXPECT_EQ(box.m_Icon, pfMessageBoxIcon::Error);
    }
    EXPECT_EQ(messages->GetWriteIndex(), written) << "in a window no line is added";
    qgEngineDx::Destroy();
}

// The engine's own handler, headless: a line in ErrorLog.txt (the file without its folders, the line, the
// code's name or number, the message), then a box: Retry and Cancel with the information icon for an
// assertion, captioned with its expression; Ok with the error icon and the engine's title otherwise.
TEST_F(qgScreenMessagesErrorTest, TheEnginesHandlerLogsTheReportAndShowsItsBox)
{
    qgEngineDx* engine = qgEngineDx::Create();
    const struct
    {
        const char* m_Name;
        const char* m_Expression;
        const char* m_Caption;
        pfMessageBoxButtons m_Buttons;
        pfMessageBoxIcon m_Icon;
        const char* m_Line;
    } cases[] = {
        {nullptr, nullptr, "Engine", pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error,
         "qgWidget.cpp( 12) : 80000104 -> no window"},
        {"Init3D", nullptr, "Engine", pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error,
         "qgWidget.cpp( 12) : Init3D -> no window"},
        {"Assert", "count < 20", "Assertion failed : count < 20", pfMessageBoxButtons::RetryCancel,
         pfMessageBoxIcon::Information, "qgWidget.cpp( 12) : Assert -> no window"},
    };
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
    const char* setting = std::getenv("VH_MESSAGEBOX");
    const std::string kept = setting != nullptr ? setting : "";
    setenv("VH_MESSAGEBOX", "headless", 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Caption);
        qkErrorInfo info = Report(0x80000104u, c.m_Expression, "no window");
        info.m_Name = c.m_Name;
        const uint32_t boxes = pfMessageBoxGetLast(nullptr);
        EXPECT_TRUE(qgEngineDx::OnEngineError(info));
        pfMessageBoxRecord box;
        ASSERT_EQ(pfMessageBoxGetLast(&box), boxes + 1);
        EXPECT_STREQ(box.m_Caption, c.m_Caption);
        EXPECT_STREQ(box.m_Text, "no window");
        EXPECT_EQ(box.m_Buttons, c.m_Buttons);
        EXPECT_EQ(box.m_Icon, c.m_Icon);
        // Headless, the box lets the program go on.
        EXPECT_EQ(box.m_Answer, c.m_Expression != nullptr ? pfMessageBoxAnswer::Cancel : pfMessageBoxAnswer::Ok);
        const std::string log = Log();
        EXPECT_NE(log.find(c.m_Line), std::string::npos) << log;
    }
    if (setting != nullptr)
        setenv("VH_MESSAGEBOX", kept.c_str(), 1);
    else
        unsetenv("VH_MESSAGEBOX");
    ASSERT_NE(engine, nullptr);
    qgEngineDx::Destroy();
}

TEST_F(qgScreenMessagesErrorTest, AbortInTheBoxEndsTheProgramWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child ends without its fixture's tear-down: it leaves the temporary folder it made and writes
            // no log, so that nothing of it stays on the disk.
            m_Errors->SetLogToFile(false);
            std::filesystem::current_path(m_Folder);
            m_Temp.Remove();
            setenv("VH_WINDOW", "headless", 1);
            qgEngineDx* engine = qgEngineDx::Create();
            engine->UseNullMachine(pfDefaultNullMachine());
            if (engine->InitDirect3D() && engine->Begin3D(nullptr))
            {
                pfSetMessageBoxAnswer(pfMessageBoxAnswer::Abort);
                qgScreenMessages::ShowError(Report(3, nullptr, "fatal"));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(255), "");
}
