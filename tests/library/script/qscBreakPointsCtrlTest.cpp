// Tests of the script debugger's controller: breakpoints on the line table, the stop test in each stepping
// mode over a simulated run, refused calls, the debug tables, and the debug block written and read back.
#include "qscBreakPointsCtrl.h"
#include "qscDebugHooks.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Both paths are written as the controller keeps them, in lower case with backslashes, so tests
// can compare them directly with the names it hands back.
const char* const kMain = "c:\\game\\data\\main.scp";
const char* const kLib = "c:\\game\\data\\lib.scp";

// A stop handler as the editor would install it: records each stop and goes on as the test decides.
class RecordingHooks : public qscDebugHooks
{
public:
    explicit RecordingHooks(qscBreakPointsCtrl& controller) : m_Controller(controller) {}
    bool HandlesStops() const override { return true; }
    bool OnBreak(const char* file, uint32_t line) override
    {
        // The stop is recorded before the answer is chosen, so a run that the handler ends still
        // leaves its last stop in the list.
        m_Stops.emplace_back(file, line);
        // Returning here gives no step command, which leaves the controller stopped; the other
        // ways out each call one, and that is what sets the run going again.
        if (m_Quit)
            return false;
        switch (m_Next)
        {
        case qscSTEP_LINE:
            m_Controller.StepLine();
            break;
        case qscSTEP_INSTRUCTION:
            m_Controller.StepInstruction();
            break;
        default:
            m_Controller.Continue();
            break;
        }
        return true;
    }
    void OnCall(int32_t function, bool latent) override { m_Calls.emplace_back(function, latent); }
    void OnBlockedFunction(int32_t function, const char* file, int32_t line) override
    {
        m_Blocked.push_back({function, file, line});
    }

    // Keeps the file as a std::string, so the record stays readable after the call that passed the
    // pointer has returned.
    struct Blocked
    {
        int32_t m_Function;
        std::string m_File;
        int32_t m_Line;
    };
    qscBreakPointsCtrl& m_Controller;
    // The answer given at each stop until a test changes it: with qscSTEP_LINE one breakpoint
    // starts a chain in which each stop asks for the next step.
    int32_t m_Next = qscSTEP_RUN;
    bool m_Quit = false;
    std::vector<std::pair<std::string, uint32_t>> m_Stops;
    std::vector<std::pair<int32_t, bool>> m_Calls;
    std::vector<Blocked> m_Blocked;
};

// A run as the interpreter drives the controller: before each word the innermost function and the word's
// line record; returns between.
class qscSteppingTest : public testing::Test
{
protected:
    qscSteppingTest() { m_Controller.SetHooks(&m_Hooks); }

    // Appends a word of the line in the file; its index in the line table.
    uint32_t Word(uint16_t line, const char* file = kMain)
    {
        // The record is appended, so its index is the new count less one. It carries no breakpoint
        // flag yet, even on a line that has a breakpoint: tests either add their words before the
        // breakpoints or call ReapplyBreakPoints afterwards.
        m_Controller.AddLineInfo(m_Controller.MakeLineInfo(line, file));
        return m_Controller.GetLineCount() - 1;
    }
    bool Exec(int32_t function, uint32_t word)
    {
        // The frame must be set before the line is checked, since stepping by line depends on
        // which function the word belongs to. The result is false when the stop handler ends the
        // run.
        m_Controller.SetCurrentFrame(function);
        return m_Controller.CheckLine(m_Controller.GetLineInfo(word));
    }
    std::vector<uint32_t> StopLines() const
    {
        // Keeps the line numbers and drops the files; a test in which both files could stop on the
        // same line has to look at m_Stops.
        std::vector<uint32_t> lines;
        for (const auto& stop : m_Hooks.m_Stops)
            lines.push_back(stop.second);
        return lines;
    }

    // The order of these two members matters: m_Hooks binds a reference to the controller, so the
    // controller is declared first, built first and destroyed last. The constructor's body
    // installs the hooks once both exist.
    qscBreakPointsCtrl m_Controller;
    RecordingHooks m_Hooks{m_Controller};
};

// A stop belongs to a pass over a line, not to a word. Words a, b and c have indices 0, 1 and 2: a
// stops, b and c go on. Jumping from 2 back to 0 starts a new pass, so two more passes bring the
// stops to three.
TEST_F(qscSteppingTest, WordsOfOneLineStopOnceAndALoopOnThatLineStopsEachPass)
{
    const uint32_t a = Word(5), b = Word(5), c = Word(5), after = Word(6);
    m_Controller.AddBreakPoint(kMain, 5);
    for (uint32_t word : {a, b, c})
        EXPECT_TRUE(Exec(0, word));
    EXPECT_EQ(StopLines(), std::vector<uint32_t>{5});
    // while (...) on one line: the jump goes back to the first word of the line.
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t word : {a, b, c})
            Exec(0, word);
    Exec(0, after);
    EXPECT_EQ(StopLines(), (std::vector<uint32_t>{5, 5, 5}));
    EXPECT_EQ(m_Hooks.m_Stops[0].first, kMain);
    // The handler answered with Continue each time, so no stop is left pending after the run.
    EXPECT_FALSE(m_Controller.IsStopped());
}

TEST_F(qscSteppingTest, SteppingByLineStepsOverCallsEvenPastTheirBreakpoints)
{
    // main (0): line 10 calls lib (1), whose lines 20 and 21 run, then line 10 stores the result; line 11.
    const uint32_t call = Word(10), store = Word(10), next = Word(11);
    const uint32_t first = Word(20, kLib), last = Word(21, kLib);
    m_Controller.AddBreakPoint(kMain, 10);
    m_Controller.AddBreakPoint(kLib, 21);
    m_Hooks.m_Next = qscSTEP_LINE;
    Exec(0, call);
    Exec(1, first);
    Exec(1, last);
    // Tells the controller that function 1 has returned to function 0; the words that follow run
    // in the caller again.
    m_Controller.OnReturn(1, 0);
    Exec(0, store);
    Exec(0, next);
    EXPECT_EQ(StopLines(), (std::vector<uint32_t>{10, 11}));
}

TEST_F(qscSteppingTest, SteppingByLineOffTheLastLineStopsInTheCallerOnTheLineOfTheCall)
{
    const uint32_t call = Word(10), store = Word(10);
    const uint32_t last = Word(21, kLib);
    m_Controller.AddBreakPoint(kLib, 21);
    Exec(0, call);
    m_Hooks.m_Next = qscSTEP_LINE;
    Exec(1, last);
    m_Controller.OnReturn(1, 0);
    Exec(0, store);
    ASSERT_EQ(StopLines(), (std::vector<uint32_t>{21, 10}));
    EXPECT_EQ(m_Hooks.m_Stops[0].first, kLib);
    EXPECT_EQ(m_Hooks.m_Stops[1].first, kMain);
}

TEST_F(qscSteppingTest, SteppingByInstructionStepsIntoTheCallee)
{
    const uint32_t call = Word(10), store = Word(10);
    const uint32_t first = Word(20, kLib);
    m_Controller.AddBreakPoint(kMain, 10);
    m_Hooks.m_Next = qscSTEP_INSTRUCTION;
    Exec(0, call);
    Exec(0, store); // the same line: no stop
    Exec(1, first);
    EXPECT_EQ(StopLines(), (std::vector<uint32_t>{10, 20}));
}

TEST_F(qscSteppingTest, SteppingByLineOverARecursiveCallStopsInIt)
{
    const uint32_t top = Word(30), recurse = Word(31);
    m_Controller.AddBreakPoint(kMain, 31);
    m_Hooks.m_Next = qscSTEP_LINE;
    Exec(0, top);
    Exec(0, recurse);
    Exec(0, top); // the recursive call runs under the same function index
    EXPECT_EQ(StopLines(), (std::vector<uint32_t>{31, 30}));
}

TEST_F(qscSteppingTest, BreakpointOnALineWithoutCodeStopsNowhere)
{
    const uint32_t a = Word(1), b = Word(2);
    m_Controller.AddBreakPoint(kMain, 99);
    // Breakpoints are kept in a list apart from the line table, so one on a line that no record
    // names is remembered although it cannot stop the run.
    EXPECT_TRUE(m_Controller.HasBreakPoint(kMain, 99));
    Exec(0, a);
    Exec(0, b);
    // Compiling the file again appends fresh records; reapplying flags nothing new.
    const uint32_t again = Word(1);
    m_Controller.ReapplyBreakPoints();
    Exec(0, again);
    EXPECT_TRUE(m_Hooks.m_Stops.empty());
    EXPECT_TRUE(m_Controller.HasBreakPoint(kMain, 99));
}

// The stop test reads the flag in the word's record, not the breakpoint list. AddBreakPoint flags
// the records that exist at that moment, so a record appended later runs through until
// ReapplyBreakPoints flags it.
TEST_F(qscSteppingTest, FreshRecordsStopOnlyOnceBreakpointsAreReapplied)
{
    m_Controller.AddBreakPoint(kMain, 3);
    const uint32_t fresh = Word(3);
    Exec(0, fresh);
    EXPECT_TRUE(m_Hooks.m_Stops.empty());
    m_Controller.ReapplyBreakPoints();
    // The same word run again counts as a new pass over its line, so the earlier run does not
    // suppress this stop.
    Exec(0, fresh);
    EXPECT_EQ(StopLines(), std::vector<uint32_t>{3});
    m_Controller.RemoveBreakPoint(kMain, 3);
    EXPECT_FALSE(m_Controller.HasBreakPoint(kMain, 3));
    // Removing the breakpoint clears the record's flag at once, with no need to reapply.
    EXPECT_EQ(m_Controller.GetLineInfo(fresh).m_BreakPoint, 0);
}

// Slashes become backslashes and letters lower case wherever a path comes in. The three spellings
// used here for the record, the breakpoint and the query therefore meet in one entry of the file
// table.
TEST_F(qscSteppingTest, PathsAreNormalizedForEveryKey)
{
    const uint32_t word = Word(10, "C:/Game/Data/Main.SCP");
    m_Controller.AddBreakPoint("C:/Game/DATA/main.scp", 10);
    EXPECT_TRUE(m_Controller.HasBreakPoint(kMain, 10));
    EXPECT_STREQ(m_Controller.GetFileName(m_Controller.GetLineInfo(word)).c_str(), kMain);
    EXPECT_EQ(m_Controller.GetLineInfo(word).m_BreakPoint, 1);
    EXPECT_EQ(m_Controller.GetScriptFiles().size(), 1u);
    m_Controller.RemoveAllBreakPoints();
    EXPECT_FALSE(m_Controller.HasBreakPoint(kMain, 10));
    EXPECT_EQ(m_Controller.GetLineInfo(word).m_BreakPoint, 0);
}

TEST_F(qscSteppingTest, RecordsWithoutLineAndMissingHandlersNeverStop)
{
    m_Controller.AddLineInfo(qscLineInfo());
    const uint32_t line = Word(4);
    m_Controller.AddBreakPoint(kMain, 4);
    EXPECT_TRUE(Exec(0, 0));
    // Lines that do not fit 16 bits get no line rather than another one.
    EXPECT_EQ(m_Controller.MakeLineInfo(70000, kMain).m_Line, 0);
    m_Controller.SetHooks(nullptr);
    EXPECT_FALSE(m_Controller.GetHooks().HandlesStops());
    EXPECT_TRUE(Exec(0, line));
    EXPECT_FALSE(m_Controller.IsStopped());
    EXPECT_TRUE(m_Hooks.m_Stops.empty());
    // Step commands do nothing without a stop.
    m_Controller.StepLine();
    EXPECT_EQ(m_Controller.GetMode(), qscSTEP_RUN);
}

TEST_F(qscSteppingTest, AStopHandlerAnsweringFalseEndsTheRun)
{
    const uint32_t word = Word(8);
    m_Controller.AddBreakPoint(kMain, 8);
    m_Hooks.m_Quit = true;
    EXPECT_FALSE(Exec(0, word));
    // The handler gave no step or continue command before it answered false, so the stop stays in
    // force after the run has ended.
    EXPECT_TRUE(m_Controller.IsStopped());
}

TEST_F(qscSteppingTest, CallsOfFailedFilesAreRefusedAndReported)
{
    m_Controller.SetFunctionPlace(3, 12, "C:/Game/Data/Lib.scp");
    EXPECT_FALSE(m_Controller.IsFunctionBlocked(3));
    EXPECT_TRUE(m_Controller.IsFunctionBlocked(4)); // no place: no body
    // Three marks leave one entry: the first two are spellings of the same path, and an empty name
    // is ignored.
    m_Controller.MarkFileFailed("c:\\game\\data\\LIB.scp");
    m_Controller.MarkFileFailed(kLib);
    m_Controller.MarkFileFailed("");
    EXPECT_EQ(m_Controller.GetFailedFiles().size(), 1u);
    EXPECT_TRUE(m_Controller.IsFunctionBlocked(3));
    m_Controller.ReportBlockedFunction(3);
    ASSERT_EQ(m_Hooks.m_Blocked.size(), 1u);
    EXPECT_EQ(m_Hooks.m_Blocked[0].m_Function, 3);
    EXPECT_EQ(m_Hooks.m_Blocked[0].m_File, kLib);
    EXPECT_EQ(m_Hooks.m_Blocked[0].m_Line, 12);
    // Blocking follows the file's state at the time of asking: once the mark is gone, function 3
    // can be called again without its place being set anew.
    m_Controller.UnmarkFileFailed(kLib);
    EXPECT_FALSE(m_Controller.IsFunctionBlocked(3));
    m_Controller.TraceCall(3, true);
    ASSERT_EQ(m_Hooks.m_Calls.size(), 1u);
    EXPECT_EQ(m_Hooks.m_Calls[0], std::make_pair(3, true));

    qkString file;
    int32_t line = -1;
    EXPECT_FALSE(m_Controller.GetFunctionPlace(9, file, line));
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(line, 0);
}

// With no hooks installed, a refused call goes to the error reports instead. The text depends on
// the cause: function 2 has a place in a failed file, while function 5 has no place at all.
TEST(qscHeadlessHooks, RefusedCallsReachTheRegistryAndNothingStops)
{
    qscBreakPointsCtrl controller;
    controller.SetFunctionPlace(2, 7, kMain);
    controller.MarkFileFailed(kMain);
    qscDefaultCatch reports;
    controller.ReportBlockedFunction(2);
    controller.ReportBlockedFunction(5);
    ASSERT_EQ(reports.Messages().size(), 2u);
    // The report names the file as this system does.
    EXPECT_EQ(reports.Messages()[0], "Script function 2 not run: /game/data/main.scp(7) did not compile");
    EXPECT_EQ(reports.Messages()[1], "Script function 5 not run: it has no compiled body");
}

// An entry is dropped when all its fields repeat an earlier one. The third "count" differs in its
// slot, 2 instead of 0, and is kept, so four additions leave three variables.
TEST(qscLocalVariables, DuplicatesAreIgnoredAndRecompilesClearTheList)
{
    qscBreakPointsCtrl controller;
    EXPECT_EQ(controller.GetLocalVariables(1), nullptr);
    controller.AddLocalVariable({1, 0, 2, qkString("count")});
    controller.AddLocalVariable({1, 0, 2, qkString("count")});
    controller.AddLocalVariable({1, 2, 2, qkString("count")});
    controller.AddLocalVariable({1, 4, 4, qkString("Count")});
    ASSERT_NE(controller.GetLocalVariables(1), nullptr);
    EXPECT_EQ(controller.GetLocalVariables(1)->size(), 3u);
    controller.ClearLocalVariables(1);
    // Clearing leaves an empty list, not the null pointer of a function that never had variables,
    // so callers must be ready for both.
    EXPECT_TRUE(controller.GetLocalVariables(1)->empty());
}

// Everything the debug block carries, compared table by table.
void ExpectSameTables(const qscBreakPointsCtrl& a, const qscBreakPointsCtrl& b, const std::vector<int32_t>& functions,
                      const std::vector<std::pair<const char*, uint16_t>>& breakPoints)
{
    // An ASSERT in a helper leaves only the helper, and the calling test goes on. Here it keeps
    // the loop from reading past the end of the shorter table.
    ASSERT_EQ(a.GetLineCount(), b.GetLineCount());
    for (uint32_t i = 0; i < a.GetLineCount(); ++i)
    {
        EXPECT_EQ(a.GetLineInfo(i).m_Line, b.GetLineInfo(i).m_Line) << i;
        // Compares the names that the records lead to instead of file indices, so the two
        // controllers may number their files differently.
        EXPECT_STREQ(a.GetFileName(a.GetLineInfo(i)).c_str(), b.GetFileName(b.GetLineInfo(i)).c_str()) << i;
        EXPECT_EQ(a.GetLineInfo(i).m_BreakPoint, b.GetLineInfo(i).m_BreakPoint) << i;
    }
    ASSERT_EQ(a.GetScriptFiles().size(), b.GetScriptFiles().size());
    for (int32_t f : functions)
    {
        qkString fileA, fileB;
        int32_t lineA = 0, lineB = 0;
        EXPECT_EQ(a.GetFunctionPlace(f, fileA, lineA), b.GetFunctionPlace(f, fileB, lineB)) << f;
        EXPECT_STREQ(fileA.c_str(), fileB.c_str());
        EXPECT_EQ(lineA, lineB);
        const auto* localsA = a.GetLocalVariables(f);
        const auto* localsB = b.GetLocalVariables(f);
        // Both must have a list or both must lack one; after that, testing one pointer is enough
        // before either is dereferenced.
        ASSERT_EQ(localsA == nullptr, localsB == nullptr) << f;
        if (localsA == nullptr)
            continue;
        ASSERT_EQ(localsA->size(), localsB->size());
        for (size_t i = 0; i < localsA->size(); ++i)
        {
            EXPECT_EQ((*localsA)[i].m_Slot, (*localsB)[i].m_Slot);
            EXPECT_EQ((*localsA)[i].m_Type, (*localsB)[i].m_Type);
            EXPECT_STREQ((*localsA)[i].m_Name.c_str(), (*localsB)[i].m_Name.c_str());
        }
    }
    for (const auto& [file, line] : breakPoints)
        EXPECT_EQ(a.HasBreakPoint(file, line), b.HasBreakPoint(file, line)) << file << ":" << line;
    EXPECT_EQ(a.GetFailedFiles().size(), 0u);
}

class qscDebugBlockTest : public testing::Test
{
protected:
    qscDebugBlockTest()
    {
        m_Source.SetFunctionPlace(0, 3, kMain);
        m_Source.SetFunctionPlace(7, 40, kLib);
        m_Source.SetFunctionPlace(300, 1, kLib);
        m_Source.AddLocalVariable({0, 0, 2, qkString("i")});
        m_Source.AddLocalVariable({0, 2, 4, qkString("name")});
        m_Source.AddLocalVariable({7, 0, 1, qkString("x")});
        m_Source.AddLineInfo(qscLineInfo());
        for (uint16_t line : {3, 4, 4, 5})
            m_Source.AddLineInfo(m_Source.MakeLineInfo(line, kMain));
        m_Source.AddLineInfo(m_Source.MakeLineInfo(40, kLib));
        m_Source.AddBreakPoint(kMain, 4);
        m_Source.AddBreakPoint(kLib, 41);
        m_Source.AddBreakPoint(kLib, 40);
    }

    // Function 5 was never given a place or variables, and 300 has a place but no variables, so
    // absent entries are compared as well.
    const std::vector<int32_t> m_FunctionsToCompare = {0, 7, 300, 5};
    // The last two pairs were never set; they would show a breakpoint that came back under the
    // wrong file or line.
    const std::vector<std::pair<const char*, uint16_t>> m_BreakPoints = {
        {kMain, 4}, {kLib, 40}, {kLib, 41}, {kMain, 5}, {kLib, 4}};
    qscBreakPointsCtrl m_Source;
};

TEST_F(qscDebugBlockTest, RoundTripIntoAnEmptyControllerGivesTheSameTables)
{
    qscBlockStream block;
    ASSERT_TRUE(m_Source.Serialize(block.Stream()));
    qscBreakPointsCtrl back;
    ASSERT_TRUE(back.Serialize(block.Rewind()));
    // Reading must end exactly at the block's end; stopping short would leave bytes for whatever
    // is read next from the same stream.
    EXPECT_EQ(block.Stream().Tell(), block.Stream().GetLength());
    ExpectSameTables(m_Source, back, m_FunctionsToCompare, m_BreakPoints);
    EXPECT_EQ(back.GetLineInfo(2).m_BreakPoint, 1);
    EXPECT_EQ(back.GetLineInfo(5).m_BreakPoint, 1);
    EXPECT_EQ(back.GetLineInfo(4).m_BreakPoint, 0);

    // Written again, the block has the same length (the tables hold the same entries).
    qscBlockStream again;
    ASSERT_TRUE(back.Serialize(again.Stream()));
    EXPECT_EQ(again.Bytes().size(), block.Bytes().size());
}

TEST_F(qscDebugBlockTest, ResetEmptiesEveryTable)
{
    // Gives the failed files an entry first, as the fixture leaves that list empty and the check
    // after Reset would prove nothing.
    m_Source.MarkFileFailed(kMain);
    m_Source.Reset();
    EXPECT_EQ(m_Source.GetLineCount(), 0u);
    EXPECT_TRUE(m_Source.GetScriptFiles().empty());
    EXPECT_TRUE(m_Source.GetFailedFiles().empty());
    EXPECT_FALSE(m_Source.HasBreakPoint(kMain, 4));
    EXPECT_EQ(m_Source.GetLocalVariables(0), nullptr);
    EXPECT_TRUE(m_Source.IsFunctionBlocked(0));
    qscBlockStream block;
    ASSERT_TRUE(m_Source.Serialize(block.Stream()));
    // With its tables empty the controller still writes 20 bytes, five values of four bytes each.
    EXPECT_EQ(block.Bytes().size(), 5u * 4u);
}

TEST_F(qscDebugBlockTest, DamagedDebugBlocksAreRefusedAndChangeNothing)
{
    qscBlockStream block;
    ASSERT_TRUE(m_Source.Serialize(block.Stream()));
    const std::vector<uint8_t> whole = block.Bytes();
    std::vector<std::vector<uint8_t>> damaged;
    // Cuts the block at each length from 0 to one byte short of the whole, so the end falls once
    // at each position inside every table, and the empty block is tried as well.
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<long>(n));
    std::vector<uint8_t> hugePlaces = whole;
    // Byte 3 is the high byte of the block's first 32-bit value in little-endian order, so 0x10
    // there adds 0x10000000, about 268 million, far beyond what the remaining bytes could hold.
    hugePlaces[3] = 0x10;
    damaged.push_back(hugePlaces);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        qscBreakPointsCtrl target;
        // Gives the target one record and one file of its own, so a refused block that had
        // replaced or extended the tables would show in the counts below.
        target.AddLineInfo(target.MakeLineInfo(9, "c:\\kept.scp"));
        qscDefaultCatch reports;
        qscBytesStream input(damaged[i]);
        EXPECT_FALSE(target.Serialize(input.Stream())) << "case " << i;
        EXPECT_FALSE(reports.Messages().empty()) << "case " << i;
        EXPECT_EQ(target.GetLineCount(), 1u) << "case " << i;
        EXPECT_EQ(target.GetScriptFiles().size(), 1u) << "case " << i;
        // The source block has a place for function 0, so the function would no longer be blocked
        // if the places had been taken over before the damage was met.
        EXPECT_TRUE(target.IsFunctionBlocked(0)) << "case " << i;
    }
}

TEST_F(qscDebugBlockTest, RecordsNamingAFileOutsideTheTableAreRefused)
{
    qscBreakPointsCtrl source;
    source.AddLineInfo(qscLineInfo(5, 3)); // file 3 of an empty table
    qscBlockStream block;
    // Writing does not check the file index, so the bad record reaches the block; it is the
    // reading side that refuses it.
    ASSERT_TRUE(source.Serialize(block.Stream()));
    qscBreakPointsCtrl target;
    qscDefaultCatch reports;
    EXPECT_FALSE(target.Serialize(block.Rewind()));
    // One bad record gives exactly one report, and the target keeps no line from the refused
    // block.
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("names file 3 of 0"), std::string::npos) << reports.Messages()[0];
    EXPECT_EQ(target.GetLineCount(), 0u);
}

} // namespace
