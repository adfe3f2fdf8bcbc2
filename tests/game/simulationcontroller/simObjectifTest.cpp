// Tests of the scripted objectives: the script functions that record, read and clear them, the victory and defeat
// calls, the resolution of their judging functions, the "Function Not Found" boxes and the manager's block.
#include "simObjectifManager.h"

#include "fwkTestSupport.h"
#include "pfMessageBox.h"
#include "qkStreamBin.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simScriptObjectif.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Compiles a small script, runs its functions by name and checks what they leave in the city's
// objective manager. The fixture builds a fresh script runtime and city for a test, so a script
// can record entries, set victory and defeat calls and read results through the same registered
// functions that the manager serves. Save and Load pass the manager's block through memory as
// plain bytes, which lets the later tests restore it or damage single bytes. Compile has to come
// before Run or RunF32, because both look the function up in the compiled script.
class simObjectifTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Runtime = &qscInit();
        // The city's script functions are registered before a test compiles its text, since the
        // script calls RecordObjectif, GetObjectifResult and the others by name.
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
        m_City = std::make_unique<simCity>();
        m_Objectives = m_City->GetObjectives();
        // CheckFunctions raises a message box for a name it can't resolve; the preset Ok stands in
        // for the user's click, and TearDown sets it back to None.
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
    }
    void TearDown() override
    {
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        // The city goes before the runtime it registered its functions with. m_Objectives was
        // obtained from this city, so it must not be used after this line.
        m_City.reset();
        qscShutdown();
        fwkFolderTest::TearDown();
    }
    void Compile(const std::string& text)
    {
        // A fatal assertion in a helper returns from the helper alone: after a failed compile the
        // test goes on, and its later lookups fail as well.
        ASSERT_TRUE(
            m_Runtime->m_Compiler.CompileText("c:\\scripts\\objectifs.scp", text.c_str(), uint32_t(text.size())));
    }
    void Run(const char* name)
    {
        const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames(name, qkVString());
        ASSERT_GE(function, 0) << name;
        m_Runtime->m_Runner.ExecFunction(function);
    }
    float RunF32(const char* name)
    {
        // No expected value in these tests is -99, so a function that is missing or returns
        // nothing shows up as a mismatch instead of passing by chance.
        float result = -99.0f;
        const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames(name, qkVString());
        EXPECT_GE(function, 0) << name;
        if (function >= 0)
            m_Runtime->m_Runner.ExecFunction(function, &result);
        return result;
    }
    Bytes Save()
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(m_Objectives->Serialize(out));
        return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    bool Load(const Bytes& bytes)
    {
        qkStreamBin in;
        // With no bytes the stream stays as constructed, so data() of an empty vector is not
        // handed to CreateCopy.
        if (!bytes.empty())
            in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return m_Objectives->Serialize(in);
    }

    qscRuntime* m_Runtime = nullptr;
    std::unique_ptr<simCity> m_City;
    simObjectifManager* m_Objectives = nullptr;
    fwkReportCatch m_Reports;
};

// Record stores one entry whose judging function exists and one whose name, "Jduge", matches
// nothing. Beyond and Calls mix in numbers outside the store of three objectives with four
// entries: objective 3, entry 4, and calls 3.0 and -1.0.
const char* const s_ObjectifScript =
    "f32 Judge()\n{\n    return 2.0;\n}\n"
    "void Record()\n{\n    RecordObjectif(1, 2, 500, \"Judge\", \"TEXT_POP\");\n"
    "    RecordObjectif(0, 1, 7, \"Jduge\", \"TEXT_MISSPELT\");\n}\n"
    "f32 Result()\n{\n    return GetObjectifResult(1, 2);\n}\n"
    "f32 Outside()\n{\n    return GetObjectifResult(3, 0) + GetObjectifResult(0, 4);\n}\n"
    "void Beyond()\n{\n    RecordObjectif(3, 0, 1, \"Judge\", \"\");\n"
    "    RecordObjectif(0, 4, 1, \"Judge\", \"\");\n}\n"
    "void Calls()\n{\n    CallObjectifVictory(2.7, \"Judge\");\n"
    "    CallObjectifDefeat(0.0, \"Lost\");\n    CallObjectifVictory(3.0, \"Nothing\");\n"
    "    CallObjectifVictory(-1.0, \"Nothing\");\n}\n"
    "void Clear()\n{\n    ClearObjectifs();\n}\n";

TEST_F(simObjectifTest, ANewCityAnswersPendingForEveryObjectiveAndEntry)
{
    Compile(s_ObjectifScript);
    // Both loops run one step past each end of the store, objectives 0 to 2 and entries 0 to 3. An
    // index outside must answer 4, the same as an entry without a result, and not read beyond the
    // arrays.
    for (int32_t objective = -1; objective <= 3; ++objective)
        for (int32_t entry = -1; entry <= 4; ++entry)
            EXPECT_EQ(m_Objectives->GetResult(objective, entry), 4.0f) << objective << " " << entry;
    EXPECT_EQ(RunF32("Result"), 4.0f);
    // Outside adds two results from beyond the store, so 4 + 4 gives 8; the script path answers
    // out-of-range numbers just as GetResult does.
    EXPECT_EQ(RunF32("Outside"), 8.0f);
    EXPECT_FALSE(m_Objectives->IsRecorded());
}

TEST_F(simObjectifTest, RecordingStoresTheEntryAndItsFunctionAndCheckFunctionsNamesTheMissingOne)
{
    Compile(s_ObjectifScript);
    Run("Record");
    const simObjectifEntry* entry = m_Objectives->GetObjective(1)->GetEntry(2);
    EXPECT_EQ(entry->m_Number, 2);
    EXPECT_EQ(entry->m_Value, 500);
    EXPECT_STREQ(entry->m_FunctionName.c_str(), "Judge");
    EXPECT_STREQ(entry->m_Text.c_str(), "TEXT_POP");
    EXPECT_EQ(entry->m_FunctionId, m_Runtime->m_Runner.FindFunctionByTypeNames("Judge", qkVString()));
    EXPECT_GE(entry->m_FunctionId, 0);
    EXPECT_EQ(entry->m_Recorded, 1);
    // An unknown name is still recorded, with -1 as its function. Recording raises no error here;
    // it is CheckFunctions that reports the name.
    EXPECT_EQ(m_Objectives->GetObjective(0)->GetEntry(1)->m_FunctionId, -1);
    EXPECT_TRUE(m_Objectives->IsRecorded());
    // The return value counts the boxes shown so far. Comparing it with before + 1 proves that
    // CheckFunctions raised exactly one box, for "Jduge" and not for "Judge" or the unrecorded
    // entries.
    const uint32_t before = pfMessageBoxGetLast(nullptr);
    EXPECT_EQ(m_Objectives->CheckFunctions(), 1u);
    pfMessageBoxRecord box;
    ASSERT_EQ(pfMessageBoxGetLast(&box), before + 1);
    EXPECT_STREQ(box.m_Caption, "Function Not Found");
    EXPECT_STREQ(box.m_Text, "Jduge");
    EXPECT_EQ(box.m_Buttons, pfMessageBoxButtons::Ok);
}

TEST_F(simObjectifTest, RecordsBeyondTheStoreAreIgnoredWithALog)
{
    Compile(s_ObjectifScript);
    Run("Beyond");
    EXPECT_FALSE(m_Objectives->IsRecorded());
    // One report for each of the two calls in Beyond: objective 3 is past the last objective,
    // entry 4 past the last entry.
    EXPECT_EQ(m_Reports.CountContaining("RecordObjectif"), 2u);
    for (uint32_t objective = 0; objective < simObjectifManager::OBJECTIVE_COUNT; ++objective)
        EXPECT_EQ(m_Objectives->GetObjective(objective)->GetEntryCount(), 4u);
}

TEST_F(simObjectifTest, TheCallsTakeTheTruncatedNumberAndIgnoreTheOthers)
{
    Compile(s_ObjectifScript);
    Run("Calls");
    // The script passes 2.7, which is cut to 2 and not rounded to 3; rounding would put the call
    // out of range and lose it.
    EXPECT_STREQ(m_Objectives->GetCall(true, 2).m_FunctionName.c_str(), "Judge");
    EXPECT_EQ(m_Objectives->GetCall(true, 2).m_Set, 1);
    EXPECT_GE(m_Objectives->GetCall(true, 2).m_FunctionId, 0);
    EXPECT_STREQ(m_Objectives->GetCall(false, 0).m_FunctionName.c_str(), "Lost");
    // A call keeps its name and counts as set even if no such function exists; "Lost" is not in
    // the script, so its id is -1.
    EXPECT_EQ(m_Objectives->GetCall(false, 0).m_FunctionId, -1);
    for (uint32_t objective = 0; objective < 2; ++objective)
        EXPECT_EQ(m_Objectives->GetCall(true, objective).m_Set, 0);
}

TEST_F(simObjectifTest, ClearingMakesFreshEntriesAndKeepsTheCalls)
{
    Compile(s_ObjectifScript);
    Run("Record");
    Run("Calls");
    Run("Clear");
    for (uint32_t objective = 0; objective < simObjectifManager::OBJECTIVE_COUNT; ++objective)
    {
        // The objective's own number is its index again, while its entries go back to -1 for
        // number and value and 4 for the result.
        EXPECT_EQ(m_Objectives->GetObjective(objective)->m_Number, int32_t(objective));
        for (uint32_t e = 0; e < 4; ++e)
        {
            const simObjectifEntry* entry = m_Objectives->GetObjective(objective)->GetEntry(e);
            EXPECT_EQ(entry->m_Number, -1);
            EXPECT_EQ(entry->m_Value, -1);
            EXPECT_EQ(entry->m_FunctionName.GetLength(), 0u);
            EXPECT_EQ(entry->m_Result, 4);
        }
    }
    EXPECT_STREQ(m_Objectives->GetCall(true, 2).m_FunctionName.c_str(), "Judge");
}

TEST_F(simObjectifTest, TheBlockKeepsEntriesResultsAndCallsAndTheFunctionsWaitForTheNextResolution)
{
    Compile(s_ObjectifScript);
    Run("Record");
    Run("Calls");
    // Two results are stored to show both outcomes of reading: 3 comes back as 4, while 1 is kept.
    m_Objectives->GetObjective(1)->GetEntry(2)->m_Result = 3;
    m_Objectives->GetObjective(2)->GetEntry(0)->m_Result = 1;
    const Bytes block = Save();
    ASSERT_GE(block.size(), 8u);
    // The header is little-endian, so its bit 31 appears as 0x80 in the fourth byte; the start tag
    // follows from byte 4.
    EXPECT_EQ(block[3], 0x80);
    EXPECT_EQ(block[4], 0xBE);
    Run("Clear");
    // Clearing the entries and renaming the call make the manager differ from the block, so the
    // checks below can pass only if the load really replaced both.
    m_Objectives->SetCall(true, 2, qkString("Other"));
    ASSERT_TRUE(Load(block));
    const simObjectifEntry* entry = m_Objectives->GetObjective(1)->GetEntry(2);
    EXPECT_EQ(entry->m_Value, 500);
    EXPECT_EQ(entry->m_Result, 4) << "a result stored as 3 reads as 4";
    EXPECT_EQ(m_Objectives->GetResult(2, 0), 1.0f);
    // Reading leaves an entry's function at -1 although its name is stored. ResolveFunctions must
    // follow a load before the entry's judging function can be used; it fills the id in place, so
    // this pointer stays good.
    EXPECT_EQ(entry->m_FunctionId, -1);
    EXPECT_GE(m_Objectives->GetCall(true, 2).m_FunctionId, 0) << "the calls are resolved as they are read";
    m_Objectives->ResolveFunctions();
    EXPECT_GE(entry->m_FunctionId, 0);
    EXPECT_TRUE(m_Objectives->IsRecorded());
}

TEST_F(simObjectifTest, ADamagedOrOverfullBlockIsRefusedAndChangesNothing)
{
    Compile(s_ObjectifScript);
    Run("Record");
    const Bytes block = Save();
    Run("Clear");
    // The counts: the defeat calls right after the header, then the victory calls; an objective's entries.
    Bytes calls = block;
    // Byte 6 is the first after the 4-byte header and the 2-byte tag: the low byte of the defeat
    // count, raised from 3 to 4.
    calls[6] = 4;
    Bytes objectives = block;
    // Each of the two call lists takes a 4-byte count and three calls of 6 bytes, so the objective
    // count lies at 6 + 2 * 22 = 50. This holds while Calls has not run and the names are empty;
    // the assertion catches a shifted layout.
    const size_t objectiveCount = 6 + 2 * (4 + 3 * 6);
    ASSERT_EQ(objectives[objectiveCount], 3);
    objectives[objectiveCount] = 4;
    Bytes entries = block;
    // The first objective's entry count lies 8 bytes further, at 58.
    ASSERT_EQ(entries[objectiveCount + 8], 4);
    entries[objectiveCount + 8] = 5;
    Bytes endTag = block;
    endTag.back() = 0xEE;
    const struct
    {
        const char* m_What;
        Bytes m_Bytes;
    } cases[] = {
        {"four defeat calls", calls}, {"four objectives", objectives},
        {"five entries", entries},    {"cut short", Bytes(block.begin(), block.begin() + block.size() / 2)},
        {"a wrong end tag", endTag},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        EXPECT_FALSE(Load(c.m_Bytes));
        // The block holds 500 for this entry, the cleared manager -1. The wrong end tag is the
        // strictest case: everything before it reads well, so the values may be taken over only
        // after the whole block has been accepted.
        EXPECT_EQ(m_Objectives->GetObjective(1)->GetEntry(2)->m_Value, -1);
        EXPECT_EQ(m_Objectives->GetObjective(0)->GetEntryCount(), 4u);
    }
}

} // namespace
