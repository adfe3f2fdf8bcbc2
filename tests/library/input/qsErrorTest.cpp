// Tests of the input device error report.
#include "qsError.h"
#include "qkErrorManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared between Catch, which is a free function without an object to write to, and the test that
// reads it. The test clears it first.
std::vector<std::string> g_Reports;

// Keeps the message alone; the code needs no check because the handler is installed for a single
// code.
bool Catch(const qkErrorInfo& info)
{
    g_Reports.push_back(info.m_Message);
    return true;
}

TEST(qsErrorTest, TheReportNamesTheErrorInItsContext)
{
    g_Reports.clear();
    qkErrorEntry entry{qsError::ErrorCode, "DirectInput", Catch};
    // SetHandler hands back the handler it replaces, which is kept so that the same entry can
    // reinstall it below.
    qkErrorHandler old = qkErrorManager::Get()->SetHandler(entry);
    EXPECT_TRUE(qsError::Error(pfInputResult::InputLost, "qiInputDx8::InitMouse () : g_pDI->CreateDevice ()"));
    // A success value is reported like any other, only without a name of its own.
    EXPECT_TRUE(qsError::Error(pfInputResult::Ok, "ctx"));
    // The former handler goes back before the first ASSERT: a failing ASSERT leaves the function
    // at once and would keep Catch installed for later tests.
    entry.m_Handler = old;
    qkErrorManager::Get()->SetHandler(entry);
    ASSERT_EQ(g_Reports.size(), 2u);
    // The text is built as the context in brackets, the function's name, the error's name in
    // brackets, then " : ERROR".
    EXPECT_EQ(g_Reports[0],
              "(qiInputDx8::InitMouse () : g_pDI->CreateDevice ())qsError::Error (DIERR_INPUTLOST) : ERROR");
    EXPECT_EQ(g_Reports[1], "(ctx)qsError::Error (UNKNOWN ERROR CODE) : ERROR");
    EXPECT_STREQ(qsError::GetName(pfInputResult::OtherAppHasPriority), "DIERR_OTHERAPPHASPRIO");
    EXPECT_STREQ(qsError::GetName(pfInputResult::NotAcquired), "DIERR_NOTACQUIRED");
}

// Every result keeps its device error's name; only success has none.
TEST(qsErrorTest, EveryResultHasTheNameOfItsDeviceError)
{
    // One row for each result and its expected text. The last two rows cover the fallback:
    // success, and 999, a number with no name in the table, both give "UNKNOWN ERROR CODE". A
    // result added to the enumeration needs a row here, since nothing else would notice its
    // missing name.
    const struct
    {
        pfInputResult m_Result;
        const char* m_Name;
    } cases[] = {
        {pfInputResult::Unsupported, "DIERR_UNSUPPORTED"},
        {pfInputResult::NoInterface, "DIERR_NOINTERFACE"},
        {pfInputResult::Generic, "DIERR_GENERIC"},
        {pfInputResult::NoAggregation, "DIERR_NOAGGREGATION"},
        {pfInputResult::InsufficientPrivileges, "DIERR_INSUFFICIENTPRIVS"},
        {pfInputResult::DeviceFull, "DIERR_DEVICEFULL"},
        {pfInputResult::MoreData, "DIERR_MOREDATA"},
        {pfInputResult::NotDownloaded, "DIERR_NOTDOWNLOADED"},
        {pfInputResult::HasEffects, "DIERR_HASEFFECTS"},
        {pfInputResult::NotExclusiveAcquired, "DIERR_NOTEXCLUSIVEACQUIRED"},
        {pfInputResult::IncompleteEffect, "DIERR_INCOMPLETEEFFECT"},
        {pfInputResult::NotBuffered, "DIERR_NOTBUFFERED"},
        {pfInputResult::EffectPlaying, "DIERR_EFFECTPLAYING"},
        {pfInputResult::Unplugged, "DIERR_UNPLUGGED"},
        {pfInputResult::ReportFull, "DIERR_REPORTFULL"},
        {pfInputResult::MapFileFail, "DIERR_MAPFILEFAIL"},
        {pfInputResult::OtherAppHasPriority, "DIERR_OTHERAPPHASPRIO"},
        {pfInputResult::NotAcquired, "DIERR_NOTACQUIRED"},
        {pfInputResult::OutOfMemory, "DIERR_OUTOFMEMORY"},
        {pfInputResult::NotInitialized, "DIERR_NOTINITIALIZED"},
        {pfInputResult::InputLost, "DIERR_INPUTLOST"},
        {pfInputResult::InvalidParam, "DIERR_INVALIDPARAM"},
        {pfInputResult::Acquired, "DIERR_ACQUIRED"},
        {pfInputResult::AlreadyInitialized, "DIERR_ALREADYINITIALIZED"},
        {pfInputResult::Ok, "UNKNOWN ERROR CODE"},
        {static_cast<pfInputResult>(999), "UNKNOWN ERROR CODE"},
    };
    // The number printed after a failure identifies the row, because the loop itself does not show
    // which result was being checked.
    for (const auto& c : cases)
        EXPECT_STREQ(qsError::GetName(c.m_Result), c.m_Name) << static_cast<uint32_t>(c.m_Result);
}

} // namespace
