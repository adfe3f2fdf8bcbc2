// Tests of qkErrorManager and qkReportError: lookup, registration, table growth, the core codes and reporting.
#include "qkErrorManager.h"
#include "qkReportError.h"

#include "qkErrorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

// Declared here so that tests can swap or clear the process-wide registry; a test that does so
// must put the library's one back.
extern qkErrorManager* g_qkErrorManagerInstance;

namespace {

// This handler and the next serve as two distinct addresses: the tests register them and compare
// the pointers, and report nothing through them.
bool FirstHandler(const qkErrorInfo&)
{
    return true;
}

bool SecondHandler(const qkErrorInfo&)
{
    return false;
}

// A registry of its own for tests that must start empty. Its constructor makes it the process-wide one, so
// the library's registry is put back when the test ends.
class qkLocalRegistry
{
public:
    // The old pointer must be saved before the new registry is constructed, since that constructor
    // overwrites the global.
    qkLocalRegistry() : m_Library(g_qkErrorManagerInstance), m_Manager(new qkErrorManager()) {}
    ~qkLocalRegistry()
    {
        // The global is restored after the delete, so that nothing the destructor does to it can
        // outlast this object.
        delete m_Manager;
        g_qkErrorManagerInstance = m_Library;
    }
    // A copy would delete the same registry a second time.
    qkLocalRegistry(const qkLocalRegistry&) = delete;
    qkLocalRegistry& operator=(const qkLocalRegistry&) = delete;

    qkErrorManager* operator->() { return m_Manager; }
    qkErrorManager* Get() { return m_Manager; }

private:
    // Members are initialised in the order of their declaration, not in that of the initialiser
    // list, so this one has to stay above m_Manager.
    qkErrorManager* m_Library;
    qkErrorManager* m_Manager;
};

// What the last report reaching the capturing handler carried.
struct CapturedReport
{
    // A count shows that the handler ran exactly once, which the copied record alone could not
    // tell.
    int m_Calls = 0;
    qkErrorInfo m_Info;
    std::string m_Message;
    size_t m_MessageLength = 0;
};
// Lives through the whole run, so a test assigns a fresh CapturedReport before it reports.
CapturedReport s_Captured;

bool CapturingHandler(const qkErrorInfo& info)
{
    ++s_Captured.m_Calls;
    s_Captured.m_Info = info;
    // The bounded length never reads past the array. A message without a terminator would give the
    // full array size, which the 255 expected by the cutting test rules out.
    s_Captured.m_MessageLength = strnlen(info.m_Message, sizeof(info.m_Message));
    s_Captured.m_Message.assign(info.m_Message, s_Captured.m_MessageLength);
    // The answer follows the parity of the line, so a test picks it by the line it passes: 12
    // gives true and 13 gives false.
    return info.m_Line % 2 == 0;
}

// Codes that only these tests register in the library's registry.
enum : uint32_t
{
    // The tests do not take these codes out again, so they must differ from the core codes and
    // from each other.
    kCaptureCode = 0x7E000001,
    kSilentCode = 0x7E000002,
};

} // namespace

TEST(qkErrorManager, UnregisteredCodeOfTheLibraryRegistryGoesToTheDialogUnderItsPlaceholderName)
{
    ASSERT_NE(qkErrorManager::Get(), nullptr);
    qkErrorEntry entry;
    // GetError succeeds for an unregistered code too: it fills in the code asked for, the
    // placeholder name and the default handler. IsRegistered is what tells the two cases apart.
    EXPECT_TRUE(qkErrorManager::Get()->GetError(qkERR_STRING_FORMAT, entry));
    EXPECT_EQ(entry.m_Code, qkERR_STRING_FORMAT);
    EXPECT_STREQ(entry.m_Name, "Unregistered error");
    EXPECT_EQ(entry.m_Handler, &qkErrorDialogHandler);

    EXPECT_TRUE(qkErrorManager::Get()->GetError(qkERR_CORRUPT_DATA, entry));
    EXPECT_STREQ(entry.m_Name, "Unregistered error");
    EXPECT_EQ(entry.m_Handler, &qkErrorDialogHandler);
}

TEST(qkErrorManager, LibraryStartUpRegistersTheCoreCodes)
{
    // The codes are written as numbers and not as the qkERR names, so the test also pins their
    // values.
    const qkErrorEntry expected[] = {
        {0x80000006u, "Memory leak", qkLimitedTraceHandler},
        {0xFFFFFFFCu, "Assert", qkErrorDialogHandler},
        {0xFFFFFFFDu, "Warning", qkLogHandler},
        {0xFFFFFFFEu, "Trace", qkTraceHandler},
        {0xFFFFFFFFu, "Failed", qkErrorDialogHandler},
        {0x00000000u, "Warning", qkTraceHandler},
        {0x80000021u, "File Error", qkTraceHandler},
        {0x80000022u, "File Error", qkTraceHandler},
        {0x80000024u, "File Error", qkTraceHandler},
        {0x80000025u, "File Error", qkTraceHandler},
        {0x80000026u, "File Error", qkTraceHandler},
    };
    for (const qkErrorEntry& want : expected)
    {
        qkErrorEntry entry;
        qkErrorManager::Get()->GetError(want.m_Code, entry);
        EXPECT_EQ(entry.m_Code, want.m_Code);
        EXPECT_STREQ(entry.m_Name, want.m_Name) << std::hex << want.m_Code;
        EXPECT_EQ(entry.m_Handler, want.m_Handler) << std::hex << want.m_Code;
        EXPECT_TRUE(qkErrorManager::Get()->IsRegistered(want.m_Code)) << std::hex << want.m_Code;
    }
    // 0x80000023 lies between the file-error codes but is not one of them.
    qkErrorEntry gap;
    qkErrorManager::Get()->GetError(0x80000023u, gap);
    EXPECT_STREQ(gap.m_Name, "Unregistered error");
}

TEST(qkErrorManager, RegisterCoreCodesOnAnEmptyRegistryAddsElevenEntries)
{
    qkLocalRegistry registry;
    registry->RegisterCoreCodes();
    // The same eleven codes as in the table above; they fit into the first 193 buckets, so the
    // table does not grow.
    EXPECT_EQ(registry->GetEntryCount(), 11u);
    EXPECT_EQ(registry->GetBucketCount(), 193u);
}

TEST(qkErrorManager, FreshRegistryIsEmptyWithNullDefaultAndLogOff)
{
    qkLocalRegistry registry;
    EXPECT_EQ(qkErrorManager::Get(), registry.Get());
    EXPECT_EQ(registry->GetBucketCount(), 193u);
    EXPECT_EQ(registry->GetEntryCount(), 0u);
    EXPECT_FALSE(registry->IsLogToFile());
    qkErrorEntry entry;
    // Even without a default handler the lookup returns true; the null handler in the entry is
    // what marks the code as silent.
    EXPECT_TRUE(registry->GetError(qkERR_FAILED, entry));
    EXPECT_STREQ(entry.m_Name, "Unregistered error");
    EXPECT_EQ(entry.m_Handler, nullptr);

    // Each call returns the handler it replaces: null the first time, then FirstHandler.
    EXPECT_EQ(registry->SetDefaultHandler(FirstHandler), nullptr);
    EXPECT_EQ(registry->SetDefaultHandler(SecondHandler), &FirstHandler);
    registry->GetError(qkERR_FAILED, entry);
    EXPECT_EQ(entry.m_Handler, &SecondHandler);
}

TEST(qkErrorManager, SetHandlerRegistersANewCodeOnceAndReplacesARegisteredOne)
{
    qkLocalRegistry registry;
    EXPECT_FALSE(registry->IsRegistered(0x7E000100u));
    // Null here means that the code had no handler before. A replaced entry gives back its old
    // handler, and the entry count stays at one.
    EXPECT_EQ(registry->SetHandler({0x7E000100u, "First", FirstHandler}), nullptr);
    EXPECT_EQ(registry->GetEntryCount(), 1u);
    EXPECT_TRUE(registry->IsRegistered(0x7E000100u));

    EXPECT_EQ(registry->SetHandler({0x7E000100u, "Second", SecondHandler}), &FirstHandler);
    EXPECT_EQ(registry->GetEntryCount(), 1u);
    qkErrorEntry entry;
    registry->GetError(0x7E000100u, entry);
    EXPECT_STREQ(entry.m_Name, "Second");
    EXPECT_EQ(entry.m_Handler, &SecondHandler);

    // Replacing with a null handler keeps the entry and silences the code.
    EXPECT_EQ(registry->SetHandler({0x7E000100u, "Quiet", nullptr}), &SecondHandler);
    registry->GetError(0x7E000100u, entry);
    EXPECT_STREQ(entry.m_Name, "Quiet");
    EXPECT_EQ(entry.m_Handler, nullptr);
    EXPECT_EQ(registry->GetEntryCount(), 1u);
}

TEST(qkErrorManager, CodesSharingABucketStayApart)
{
    qkLocalRegistry registry;
    // 193 buckets: these three codes all land in bucket 5.
    const uint32_t codes[] = {5u, 5u + 193u, 5u + 2u * 193u};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        registry->SetHandler({codes[i], names[i], FirstHandler});
    for (int i = 0; i < 3; ++i)
    {
        qkErrorEntry entry;
        registry->GetError(codes[i], entry);
        EXPECT_STREQ(entry.m_Name, names[i]);
    }
    EXPECT_EQ(registry->GetEntryCount(), 3u);
}

TEST(qkErrorManager, TwoHundredCodesRebuildTheTableFrom193To389KeepingEveryEntry)
{
    qkLocalRegistry registry;
    // One static buffer for each code, so that no name is overwritten or goes out of scope while
    // the registry is in use.
    static char names[200][16];
    for (uint32_t i = 0; i < 200; ++i)
    {
        // The bucket count below is read before code i goes in. At i = 193 the table is full, with
        // 193 entries in 193 buckets; that insertion makes 194 and rebuilds it, so 389 is first
        // seen at i = 194.
        std::snprintf(names[i], sizeof(names[i]), "code %u", i);
        // The table grows only when an insertion would make the entries exceed the buckets.
        EXPECT_EQ(registry->GetBucketCount(), i < 194 ? 193u : 389u) << i;
        registry->SetHandler({0x7E001000u + i * 7u, names[i], (i % 2) ? FirstHandler : SecondHandler});
    }
    EXPECT_EQ(registry->GetBucketCount(), 389u);
    EXPECT_EQ(registry->GetEntryCount(), 200u);
    // Every code is looked up again after the rebuild; the alternating handlers would show an
    // entry that got its neighbour's data.
    for (uint32_t i = 0; i < 200; ++i)
    {
        qkErrorEntry entry;
        registry->GetError(0x7E001000u + i * 7u, entry);
        EXPECT_STREQ(entry.m_Name, names[i]);
        EXPECT_EQ(entry.m_Handler, (i % 2) ? &FirstHandler : &SecondHandler);
    }
}

TEST(qkErrorManager, GrowthFollowsThePrimeList)
{
    qkLocalRegistry registry;
    const struct
    {
        uint32_t m_Entries;
        uint32_t m_Buckets;
    } steps[] = {{193, 193}, {194, 389}, {389, 389}, {390, 769}, {770, 1543}};
    // Carries on from step to step, so each step adds only the codes still missing to one growing
    // registry.
    uint32_t registered = 0;
    for (const auto& step : steps)
    {
        for (; registered < step.m_Entries; ++registered)
            registry->SetHandler({registered, "n", FirstHandler});
        EXPECT_EQ(registry->GetBucketCount(), step.m_Buckets) << step.m_Entries;
    }
}

TEST(qkErrorInfo, FormatCutsAtTwoHundredFiftyFiveAndAlwaysTerminates)
{
    qkErrorInfo info;
    // Filled with a letter first, so the terminator found at index 255 must have been written by
    // Format and was not there already.
    std::memset(info.m_Message, 'z', sizeof(info.m_Message));
    std::string longText(300, 'a');
    info.Format("%s", longText.c_str());
    EXPECT_EQ(info.m_Message[255], '\0');
    EXPECT_EQ(std::string(info.m_Message), std::string(255, 'a'));

    // A shorter text after a long one must end at its own terminator, with none of the old letters
    // showing.
    info.Format("%d-%s", 12, "x");
    EXPECT_STREQ(info.m_Message, "12-x");
    // A null format leaves the message as it was.
    info.Format(nullptr);
    EXPECT_STREQ(info.m_Message, "12-x");
}

TEST_F(qkErrorReportTest, ReportFillsTheRecordAndReturnsTheHandlersAnswer)
{
    qkErrorManager::Get()->SetHandler({kCaptureCode, "Captured", CapturingHandler});
    s_Captured = CapturedReport();
    EXPECT_TRUE(qkReportError(kCaptureCode, "dir/source.cpp", 12, "a == b", "value %d of %s", 3, "four"));
    EXPECT_EQ(s_Captured.m_Calls, 1);
    EXPECT_EQ(s_Captured.m_Info.m_Code, kCaptureCode);
    EXPECT_STREQ(s_Captured.m_Info.m_Name, "Captured");
    EXPECT_STREQ(s_Captured.m_Info.m_File, "dir/source.cpp");
    EXPECT_EQ(s_Captured.m_Info.m_Line, 12);
    EXPECT_STREQ(s_Captured.m_Info.m_Expression, "a == b");
    EXPECT_EQ(s_Captured.m_Message, "value 3 of four");

    // The odd line makes the handler return false, and the missing expression reaches it as null.
    EXPECT_FALSE(qkReportError(kCaptureCode, "dir/source.cpp", 13, nullptr, "odd line"));
    EXPECT_EQ(s_Captured.m_Info.m_Expression, nullptr);
}

TEST_F(qkErrorReportTest, ThreeHundredCharacterMessageArrivesCutTo255AndTerminated)
{
    qkErrorManager::Get()->SetHandler({kCaptureCode, "Captured", CapturingHandler});
    s_Captured = CapturedReport();
    std::string longText(300, 'm');
    // The result is not checked, because the handler decides by the line number, which here is
    // that of this call in the source.
    qkREPORT(kCaptureCode, "%s", longText.c_str());
    EXPECT_EQ(s_Captured.m_Calls, 1);
    EXPECT_EQ(s_Captured.m_MessageLength, 255u);
    EXPECT_EQ(s_Captured.m_Message, std::string(255, 'm'));
}

TEST_F(qkErrorReportTest, NullHandlerMakesTheReportSilent)
{
    qkErrorManager::Get()->SetHandler({kSilentCode, "Silent", nullptr});
    // With a null record the call just returns its number, which must be the same after the report
    // if no box was shown.
    uint32_t boxes = pfMessageBoxGetLast(nullptr);
    EXPECT_FALSE(qkREPORT(kSilentCode, "nobody hears this"));
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(m_DebugPieces.empty());
    EXPECT_EQ(pfMessageBoxGetLast(nullptr), boxes);
}

TEST_F(qkErrorReportTest, NullDefaultHandlerSilencesUnregisteredCodes)
{
    qkErrorHandler previous = qkErrorManager::Get()->SetDefaultHandler(nullptr);
    uint32_t boxes = pfMessageBoxGetLast(nullptr);
    bool result = qkREPORT(qkERR_CORRUPT_DATA, "unheard");
    // Put back before the checks, since the library's registry is shared and other tests expect
    // the dialog as its default handler.
    qkErrorManager::Get()->SetDefaultHandler(previous);
    EXPECT_FALSE(result);
    EXPECT_FALSE(LogExists());
    EXPECT_EQ(pfMessageBoxGetLast(nullptr), boxes);
}

TEST_F(qkErrorReportTest, UnregisteredCodeReachesTheDialogUnderItsPlaceholderName)
{
    EXPECT_TRUE(qkReportError(qkERR_STRING_FORMAT, "src/qkString.cpp", 88, nullptr, "Sprintf overflow"));
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    // "Error " and the entry's name are simply joined, so the placeholder name repeats the word.
    EXPECT_STREQ(box.m_Caption, "Error Unregistered error");
    EXPECT_STREQ(box.m_Text, "qkString.cpp(88):\nSprintf overflow\nPress Retry for Debug");
    std::string log = ReadLog();
    EXPECT_NE(log.find("   qkString.cpp( 88) : Unregistered error -> Sprintf overflow\n"), std::string::npos) << log;
}

TEST(qkReportError, WithoutARegistryTheReportIsDropped)
{
    qkErrorManager* library = g_qkErrorManagerInstance;
    g_qkErrorManagerInstance = nullptr;
    bool result = qkREPORT(qkERR_FAILED, "before start-up");
    // Restored at once, with the result kept in a variable, because the other tests call through
    // this pointer.
    g_qkErrorManagerInstance = library;
    EXPECT_FALSE(result);
}
