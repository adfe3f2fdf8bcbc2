// Tests of the input device error report.
#include "qsError.h"
#include "qkErrorManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Reports;

bool Catch(const qkErrorInfo& info)
{
    g_Reports.push_back(info.m_Message);
    return true;
}

TEST(qsErrorTest, TheReportNamesTheErrorInItsContext)
{
    g_Reports.clear();
    qkErrorEntry entry{qsError::ErrorCode, "DirectInput", Catch};
    qkErrorHandler old = qkErrorManager::Get()->SetHandler(entry);
    EXPECT_TRUE(qsError::Error(pfInputResult::InputLost, "qiInputDx8::InitMouse () : g_pDI->CreateDevice ()"));
    EXPECT_TRUE(qsError::Error(pfInputResult::Ok, "ctx"));
    entry.m_Handler = old;
    qkErrorManager::Get()->SetHandler(entry);
    ASSERT_EQ(g_Reports.size(), 2u);
    EXPECT_EQ(g_Reports[0],
              "(qiInputDx8::InitMouse () : g_pDI->CreateDevice ())qsError::Error (DIERR_INPUTLOST) : ERROR");
    EXPECT_EQ(g_Reports[1], "(ctx)qsError::Error (UNKNOWN ERROR CODE) : ERROR");
    EXPECT_STREQ(qsError::GetName(pfInputResult::OtherAppHasPriority), "DIERR_OTHERAPPHASPRIO");
    EXPECT_STREQ(qsError::GetName(pfInputResult::NotAcquired), "DIERR_NOTACQUIRED");
}

} // namespace
