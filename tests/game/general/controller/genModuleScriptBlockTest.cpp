// Tests of the script module's situation block: the round trip of version 8, older versions' fields, the compile
// list's entries, the checks of a damaged block and ForbidProto.ini.
#include "genFuncScript.h"
#include "genModuleScript.h"
#include "genScriptTimedCall.h"
#include "pfDesktopFileDialog.h"
#include "pfFile.h"
#include "proPrototype.h"
#include "qkCString.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the block as Serialize writes it. The bytes are copied out because the stream and its
// buffer end with this function.
std::vector<uint8_t> Written(genModuleScript& script)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(script.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// Feeds the bytes through the same Serialize as Written, with the stream in read mode. The result
// is false both when the stream cannot be made and when the module refuses the block.
bool Read(genModuleScript& script, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    if (!in.CreateCopy(bytes.data(), uint32_t(bytes.size())))
        return false;
    in.SetMode(qkSTREAM_MODE_READ);
    return script.Serialize(in);
}

// Writes the fields of an older block by hand, as that version's program wrote them.
class OldBlock
{
public:
    // The tag carries the version and must be opened before the first field, so that the reader
    // meets the version first and can choose the fields to expect.
    explicit OldBlock(uint32_t version)
    {
        m_Out.SetMode(qkSTREAM_MODE_WRITE);
        m_Tag = std::make_unique<qkSerializeTag>(m_Out, version);
    }
    // Writes one list through qkVString, the same class the module's lists use.
    void Strings(std::initializer_list<const char*> items)
    {
        qkVString list;
        for (const char* item : items)
            list.emplace_back(item);
        list.Serialize(m_Out);
    }
    // Writes the raw bytes of T, so the type given by the caller sets the width in the block. A
    // wrong type moves all fields after it: a uint32_t where the reader takes a uint8_t would
    // leave three bytes to be read as the next field.
    template <typename T> void Value(T value) { m_Out.Write(&value, sizeof(T), 1); }
    void String(const char* text)
    {
        qkString value(text);
        value.Serialize(m_Out);
    }
    std::vector<uint8_t> Bytes()
    {
        // The tag is ended before the bytes are copied, so that they form a closed block. No field
        // may be added after this call.
        m_Tag.reset();
        return std::vector<uint8_t>(m_Out.GetBuffer(), m_Out.GetBuffer() + m_Out.GetLength());
    }

private:
    // Declared before the tag, which refers to it: members are destroyed in reverse order, so the
    // tag goes first.
    qkStreamBin m_Out;
    std::unique_ptr<qkSerializeTag> m_Tag;
};

TEST(genModuleScriptBlockTest, AVersionEightBlockReadsBackWhole)
{
    genModuleScript written(nullptr);
    qkVString list;
    list.emplace_back("Sample.spj");
    written.SetCompileList(list);
    written.SetRunInitScripts(true);
    written.SetObjectiveText(0, qkString("OBJ_ONE"), qkString());
    written.SetObjectiveText(4, qkString("OBJ_FIVE"), qkString());
    written.SetObjectiveState(0, true, false);
    written.SetObjectiveState(4, false, true);
    written.SetPendingPrototypeName(qkString("CityHall"));
    written.AddForbiddenPrototype(qkString("Stadium"));
    written.BindWidgetScript(qkString("BUT_OK"), qkString("OnOk"));
    genScriptTimedCall call;
    call.m_DueTime = 5000;
    call.m_Period = 1000;
    call.m_FunctionName = "Tick";
    // Zero is the telling value: a block without this field reads back as 1, as the version 3 and
    // 4 test shows.
    call.m_Counting = 0;
    written.AddTimedCall(call);
    // Names and values are parallel lists, matched by position; both must get an entry.
    written.GetSavedF32Names().emplace_back("Ratio");
    written.GetSavedF32Values().push_back(0.75f);
    written.GetSavedS32Names().emplace_back("Step");
    written.GetSavedS32Values().push_back(12);
    const std::vector<uint8_t> bytes = Written(written);

    genModuleScript read(nullptr);
    ASSERT_TRUE(Read(read, bytes));
    ASSERT_EQ(read.GetCompileList().size(), 1u);
    EXPECT_STREQ(read.GetCompileList()[0].c_str(), "Sample.spj");
    // Reading a block with a compile list does not compile; it marks the compile as waiting for
    // Process.
    EXPECT_TRUE(read.IsCompilePending());
    EXPECT_TRUE(read.IsJustLoaded());
    EXPECT_TRUE(read.IsRunInitScripts());
    EXPECT_STREQ(read.GetObjectiveText(0).c_str(), "OBJ_ONE");
    EXPECT_STREQ(read.GetObjectiveText(4).c_str(), "OBJ_FIVE");
    // The objectives' marks: line 1 succeeded, line 5 failed, the others neither.
    for (int32_t line = 0; line < genModuleScript::OBJECTIVE_COUNT; ++line)
    {
        EXPECT_EQ(read.IsObjectiveSucceeded(line), line == 0) << line;
        EXPECT_EQ(read.IsObjectiveFailed(line), line == 4) << line;
    }
    EXPECT_STREQ(read.GetPendingPrototypeName().c_str(), "CityHall");
    // Added as "Stadium" and asked as "STADIUM": the case of the name does not matter.
    EXPECT_TRUE(read.IsPrototypeForbidden(qkString("STADIUM")));
    EXPECT_EQ(read.GetWidgetScriptCount(), 1u);
    ASSERT_EQ(read.GetTimedCalls().size(), 1u);
    EXPECT_EQ(read.GetTimedCalls()[0].m_DueTime, 5000);
    EXPECT_EQ(read.GetTimedCalls()[0].m_Period, 1000);
    EXPECT_EQ(read.GetTimedCalls()[0].m_Counting, 0);
    EXPECT_STREQ(read.GetTimedCalls()[0].m_FunctionName.c_str(), "Tick");
    ASSERT_EQ(read.GetSavedF32Values().size(), 1u);
    EXPECT_FLOAT_EQ(read.GetSavedF32Values()[0], 0.75f);
    ASSERT_EQ(read.GetSavedS32Values().size(), 1u);
    EXPECT_EQ(read.GetSavedS32Values()[0], 12);
    // Writing the module that was read must give the same bytes. This catches a field that is lost
    // or changed on the way even where no getter above looks at it.
    EXPECT_EQ(Written(read), bytes);
}

// Version 7, as the program before the objectives' marks wrote it: read whole, every mark cleared, the held flags
// of the timed calls kept.
TEST(genModuleScriptBlockTest, AVersionSevenBlockReadsWithoutMarks)
{
    OldBlock block(7);
    // The click registrations are stored as two lists, the functions first and then the widgets,
    // paired by position: OnOk belongs to BUT_OK.
    block.Strings({"OnOk"});
    block.Strings({"BUT_OK"});
    block.Strings({"stadium"});
    block.Strings({"Ratio"});
    // The number of values is stored on its own, apart from the number of names, so the two can
    // differ in a damaged block.
    block.Value<uint32_t>(1);
    block.Value<float>(0.5f);
    block.Strings({});
    block.Value<uint32_t>(0);
    block.String("");
    block.Strings({"Sample.spj"});
    block.Strings({"OBJ_ONE"});
    // One timed call follows: due time, period, two 32-bit values and the function's name.
    block.Value<uint32_t>(1);
    block.Value<int64_t>(4000);
    block.Value<int64_t>(2000);
    block.Value<int32_t>(0);
    block.Value<int32_t>(0);
    block.String("CheckGoals");
    // The flag for the init scripts comes after the timed calls. The byte after it is the counting
    // flag of the one call, which version 4 does not have.
    block.Value<uint8_t>(1);
    block.Value<uint8_t>(0);
    genModuleScript read(nullptr);
    // Marks are set before the read, so the loop below fails if the read merely leaves them alone
    // instead of clearing them.
    read.SetObjectiveState(0, true, false);
    read.SetObjectiveState(2, false, true);
    ASSERT_TRUE(Read(read, block.Bytes()));
    EXPECT_STREQ(read.GetObjectiveText(0).c_str(), "OBJ_ONE");
    for (int32_t line = 0; line < genModuleScript::OBJECTIVE_COUNT; ++line)
    {
        EXPECT_FALSE(read.IsObjectiveSucceeded(line)) << line;
        EXPECT_FALSE(read.IsObjectiveFailed(line)) << line;
    }
    EXPECT_EQ(read.GetWidgetScriptCount(), 1u);
    EXPECT_TRUE(read.IsPrototypeForbidden(qkString("Stadium")));
    ASSERT_EQ(read.GetTimedCalls().size(), 1u);
    EXPECT_EQ(read.GetTimedCalls()[0].m_Counting, 0);
    EXPECT_EQ(read.GetTimedCalls()[0].m_Period, 2000);
    EXPECT_TRUE(read.IsRunInitScripts());
}

// Version 4: the globals, the prototype name, the objectives and the timed calls, but no forbidden prototypes
// and no click registrations (a block of version 3 carries two further lists, read and dropped).
TEST(genModuleScriptBlockTest, OlderVersionsReadTheFieldsTheyHold)
{
    for (uint32_t version : {3u, 4u})
    {
        OldBlock block(version);
        block.Strings({"Ratio"});
        block.Value<uint32_t>(1);
        block.Value<float>(2.5f);
        block.Strings({"Step", "Count"});
        block.Value<uint32_t>(2);
        block.Value<int32_t>(7);
        block.Value<int32_t>(-3);
        // The two extra lists of version 3 stand between the saved integers and the prototype
        // name. A reader that did not step over them would take the first list for the prototype
        // name.
        if (version == 3)
        {
            block.Strings({"old", "lists"});
            block.Strings({"dropped"});
        }
        block.String("Farm");
        block.Strings({"Sample.spj"});
        block.Strings({"OBJ_A", "OBJ_B"});
        block.Value<uint32_t>(1);
        block.Value<int64_t>(9000);
        block.Value<int64_t>(0);
        block.Value<int32_t>(0);
        block.Value<int32_t>(0);
        block.String("Once");
        block.Value<uint8_t>(1);
        genModuleScript read(nullptr);
        // Filled before the read to show that lists missing from an old block are emptied, and
        // that nothing of the situation before stays in force.
        read.AddForbiddenPrototype(qkString("before"));
        read.BindWidgetScript(qkString("W"), qkString("F"));
        ASSERT_TRUE(Read(read, block.Bytes())) << version;
        EXPECT_EQ(read.GetForbiddenPrototypeCount(), 0u) << version;
        EXPECT_EQ(read.GetWidgetScriptCount(), 0u) << version;
        ASSERT_EQ(read.GetSavedS32Values().size(), 2u) << version;
        // The second value belongs to the second name, "Count"; its sign shows that it was read as
        // a signed number.
        EXPECT_EQ(read.GetSavedS32Values()[1], -3) << version;
        EXPECT_FLOAT_EQ(read.GetSavedF32Values()[0], 2.5f) << version;
        EXPECT_STREQ(read.GetPendingPrototypeName().c_str(), "Farm") << version;
        EXPECT_STREQ(read.GetObjectiveText(1).c_str(), "OBJ_B") << version;
        ASSERT_EQ(read.GetTimedCalls().size(), 1u) << version;
        // Without a stored flag a call is taken as counting.
        EXPECT_EQ(read.GetTimedCalls()[0].m_Counting, 1) << version;
        EXPECT_TRUE(read.IsRunInitScripts()) << version;
        EXPECT_TRUE(read.IsCompilePending()) << version;
    }
}

// The extension is compared without regard to case, and a name must stand before it. Dash and
// underscore are allowed; a space, a trailing carriage return, a slash of either kind and a drive
// colon are not.
TEST(genModuleScriptBlockTest, OnlyBareProjectsOfTheScriptFolderAreCompileListEntries)
{
    const struct
    {
        const char* m_Entry;
        bool m_Kept;
    } cases[] = {
        {"Sample.spj", true},  {"Sample-2_b.SPJ", true}, {"..\\x.spj", false}, {"../x.spj", false},
        {"a\\b.spj", false},   {"a/b.spj", false},       {"c:x.spj", false},   {".spj", false},
        {"Sample.scp", false}, {"Sample.spj\r", false},  {"", false},          {"x y.spj", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genModuleScript::IsCompileListEntry(qkString(c.m_Entry)), c.m_Kept) << c.m_Entry;
    // A block naming files elsewhere compiles only what the folder holds.
    OldBlock block(1);
    block.Strings({"..\\x.spj", "Sample.spj", "/etc/x.spj"});
    block.Strings({});
    block.Value<uint32_t>(0);
    block.Value<uint8_t>(0);
    genModuleScript read(nullptr);
    ASSERT_TRUE(Read(read, block.Bytes()));
    // The read succeeds and the two entries with a path are dropped, so one bad name does not cost
    // the player the whole situation.
    ASSERT_EQ(read.GetCompileList().size(), 1u);
    EXPECT_STREQ(read.GetCompileList()[0].c_str(), "Sample.spj");
}

TEST(genModuleScriptBlockTest, ADamagedBlockIsRefusedAndKeepsNothingToRun)
{
    // A version above 8 fails.
    {
        OldBlock block(9);
        block.Strings({});
        genModuleScript read(nullptr);
        EXPECT_FALSE(Read(read, block.Bytes()));
    }
    // A count of values longer than the block.
    {
        OldBlock block(4);
        block.Strings({"Ratio"});
        // 0x40000000 floats of four bytes are 0x100000000 bytes, which is 0 in 32 bits. A size
        // check done in 32 bits would let this count through, so the count has to be compared with
        // what is left of the block without overflow.
        block.Value<uint32_t>(0x40000000u);
        genModuleScript read(nullptr);
        EXPECT_FALSE(Read(read, block.Bytes()));
        EXPECT_TRUE(read.GetSavedF32Values().empty());
    }
    // Unequal names and values are dropped; a negative period is refused.
    {
        // Two names against one value: there is no telling which name the value belongs to, so
        // both lists are emptied while the rest of the block is still read.
        OldBlock block(4);
        block.Strings({"A", "B"});
        block.Value<uint32_t>(1);
        block.Value<float>(1.0f);
        block.Strings({});
        block.Value<uint32_t>(0);
        block.String("");
        block.Strings({"Sample.spj"});
        block.Strings({});
        block.Value<uint32_t>(2);
        // The call with period -5 comes first. Its remaining fields still have to be read, or the
        // second call would start at the wrong byte; the one call left has the period 100.
        for (int64_t period : {int64_t(-5), int64_t(100)})
        {
            block.Value<int64_t>(10);
            block.Value<int64_t>(period);
            block.Value<int32_t>(0);
            block.Value<int32_t>(0);
            block.String("Call");
        }
        block.Value<uint8_t>(0);
        genModuleScript read(nullptr);
        ASSERT_TRUE(Read(read, block.Bytes()));
        EXPECT_TRUE(read.GetSavedF32Names().empty());
        EXPECT_TRUE(read.GetSavedF32Values().empty());
        ASSERT_EQ(read.GetTimedCalls().size(), 1u);
        EXPECT_EQ(read.GetTimedCalls()[0].m_Period, 100);
    }
    // A block cut inside the timed calls keeps no compile to run.
    {
        // The count promises one call but the block ends after its due time. The compile list was
        // read before that point, so the failure has to take it back, or Process would compile the
        // project of a refused block.
        OldBlock block(2);
        block.String("");
        block.Strings({"Sample.spj"});
        block.Strings({});
        block.Value<uint32_t>(1);
        block.Value<int64_t>(10);
        std::vector<uint8_t> bytes = block.Bytes();
        genModuleScript read(nullptr);
        EXPECT_FALSE(Read(read, bytes));
        EXPECT_FALSE(read.IsCompilePending());
        EXPECT_TRUE(read.GetTimedCalls().empty());
    }
}

} // namespace

namespace {

// The compile after a load, in a program folder beside a data folder with the scenario project Sample.spj.
class genModuleScriptLoadTest : public testing::Test
{
protected:
    // Builds the folders before the module starts: the scripts under DATA/General/Script and,
    // beside DATA, an empty program folder that becomes the current one.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("genModuleScriptLoadTest"));
        const std::filesystem::path scripts = m_Folder.Path() / "DATA" / "General" / "Script";
        std::filesystem::create_directories(scripts / "Sample");
        std::filesystem::create_directories(m_Folder.Path() / "program");
        // Four lines, of which the first is usable: it ends in a carriage return and line feed,
        // then come an empty line, a path that climbs out of the folder and a line of two
        // characters.
        std::ofstream(scripts / "Sample.spj", std::ios::binary) << "Sample\\Sample.scp\r\n\n..\\outside.scp\nab\n";
        // The counters show how often the init functions ran, and SeenStep records the value Step
        // had at the moment InitGame ran.
        std::ofstream(scripts / "Sample" / "Sample.scp", std::ios::binary)
            << "s32 Step;\nf32 Ratio;\ns32 InitCount;\ns32 ObjectiveCount;\ns32 SeenStep;\n"
               "s32 InitGame() { InitCount = InitCount + 1; SeenStep = Step; return 0; }\n"
               "s32 InitObjectifs() { ObjectiveCount = ObjectiveCount + 1; return 0; }\n";
        // This file really exists, so the missing global Outside in the test means that the line
        // was refused and not that the file was not found.
        std::ofstream(m_Folder.Path() / "DATA" / "General" / "outside.scp", std::ios::binary)
            << "s32 Outside;\ns32 InitGame() { Outside = 1; return 0; }\n";
        // Made before the scripts start: a module with a runtime collects its own globals when it writes.
        m_Block = Block(true);
        genModuleScript none(nullptr);
        // Asks for the init scripts without naming a project, so the tests can see what becomes of
        // a request that has no scenario to start.
        none.SetRunInitScripts(true);
        m_NoProject = Written(none);
        m_Previous = pfGetCurrentFolder();
        // Set before Ignite, which needs the program folder as the current one to find the scripts
        // beside it.
        ASSERT_TRUE(pfSetCurrentFolder((m_Folder.Path() / "program").c_str()));
        m_Script.Ignite("");
    }
    void TearDown() override
    {
        // The edit switch is set on the class and would carry over to the next test.
        genModuleScript::SetEditMap(false);
        m_Script.Shutdown();
        // Done after Shutdown, and before the members are destroyed, so the process is no longer
        // inside the temporary folder when that folder goes.
        pfSetCurrentFolder(m_Previous.c_str());
    }
    // A version 7 block that names Sample.spj and carries the two globals.
    static std::vector<uint8_t> Block(bool runInit)
    {
        genModuleScript saved(nullptr);
        qkVString list;
        list.emplace_back("Sample.spj");
        saved.SetCompileList(list);
        saved.SetRunInitScripts(runInit);
        saved.GetSavedF32Names().emplace_back("Ratio");
        saved.GetSavedF32Values().push_back(0.75f);
        // Saved as "step" while the script declares "Step", so restoring the value depends on a
        // comparison that ignores case.
        saved.GetSavedS32Names().emplace_back("step");
        saved.GetSavedS32Values().push_back(12);
        return Written(saved);
    }
    template <typename T> static T Global(const char* name)
    {
        const qscRuntime* runtime = qscGetRuntime();
        const int32_t index = runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        // T must match the script's type, int32_t for s32 and float for f32, because the storage
        // is read as it lies. A global that is missing fails the EXPECT and gives zero, so the
        // test goes on without reading a bad index.
        return index >= 0 ? *static_cast<const T*>(runtime->m_Globals.GetStorage(index)) : T();
    }

    // The function of that name has compiled code.
    static bool HasCode(const char* name)
    {
        const int32_t index = FindScriptFunction(name);
        return index >= 0 && qscGetRuntime()->m_Functions.IsScriptFunction(index);
    }

    vhTempFolder m_Folder;
    std::string m_Previous;
    std::vector<uint8_t> m_Block;
    // A block naming no project that asks for the init scripts.
    std::vector<uint8_t> m_NoProject;
    genModuleScript m_Script{nullptr};
};

TEST_F(genModuleScriptLoadTest, ALoadedBlockCompilesItsProjectNextFrameAndRunsTheInitScriptsOnce)
{
    ASSERT_TRUE(Read(m_Script, m_Block));
    EXPECT_TRUE(m_Script.IsCompilePending());
    // Nothing is compiled during the read itself; -1 means that no function of that name exists
    // yet.
    EXPECT_EQ(FindScriptFunction("InitObjectifs"), -1);
    // One call does the whole sequence: compile the project, put the saved globals in place, then
    // run InitGame and InitObjectifs.
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 1u);
    EXPECT_FALSE(m_Script.IsCompilePending());
    // The request is used up once the scripts have run, so a situation saved from here on does not
    // start the game again when loaded.
    EXPECT_FALSE(m_Script.IsRunInitScripts());
    EXPECT_EQ(Global<int32_t>("Step"), 12);
    EXPECT_FLOAT_EQ(Global<float>("Ratio"), 0.75f);
    EXPECT_EQ(Global<int32_t>("InitCount"), 1);
    EXPECT_EQ(Global<int32_t>("ObjectiveCount"), 1);
    // The globals were restored before InitGame ran.
    EXPECT_EQ(Global<int32_t>("SeenStep"), 12);
    // The line climbing out of the script folder was not compiled.
    EXPECT_EQ(qscGetRuntime()->m_Globals.FindGlobal("Outside"), -1);
    // A further frame finds nothing waiting: the compile count and InitCount both stay at 1.
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 1u);
    EXPECT_EQ(Global<int32_t>("InitCount"), 1);
}

// A situation naming no project after one that named Sample.spj compiles the base scripts alone again, the frame
// after its load, and runs no init script; a second such load, the code being the base scripts' already, and a load
// at the start compile nothing.
TEST_F(genModuleScriptLoadTest, ASituationNamingNoProjectLeavesOnlyTheBaseScripts)
{
    // At the start no scenario's code is in place, so there is nothing to take away and no compile
    // is marked.
    ASSERT_TRUE(Read(m_Script, m_NoProject));
    EXPECT_FALSE(m_Script.IsCompilePending());
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 0u);
    ASSERT_TRUE(Read(m_Script, m_Block));
    m_Script.Process();
    ASSERT_EQ(m_Script.GetCompileCount(), 1u);
    ASSERT_TRUE(HasCode("InitObjectifs"));
    ASSERT_TRUE(Read(m_Script, m_NoProject));
    // The compile list is empty and a compile waits all the same: it is there to remove the code
    // of Sample.spj.
    EXPECT_TRUE(m_Script.IsCompilePending());
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 2u);
    EXPECT_FALSE(m_Script.IsCompilePending());
    // The scenario's functions keep their entries (calls decoded before point at them) without code.
    EXPECT_FALSE(HasCode("InitGame"));
    EXPECT_FALSE(HasCode("InitObjectifs"));
    // Unlike the functions, the scenario's globals are gone by name after the compile.
    EXPECT_EQ(qscGetRuntime()->m_Globals.FindGlobal("InitCount"), -1);
    // With no project compiled the request for the init scripts is left standing.
    EXPECT_TRUE(m_Script.IsRunInitScripts());
    ASSERT_TRUE(Read(m_Script, m_NoProject));
    EXPECT_FALSE(m_Script.IsCompilePending());
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 2u);
    // The scenario named again compiles on top of the base scripts and starts its game.
    ASSERT_TRUE(Read(m_Script, m_Block));
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 3u);
    EXPECT_TRUE(HasCode("InitObjectifs"));
    // InitCount is 1 and not 2, because the global was made anew with this compile and does not
    // carry on from the first game.
    EXPECT_EQ(Global<int32_t>("InitCount"), 1);
}

// A situation written again before its projects compiled keeps the saved globals no compiled script declares yet
// (a level's starting values, which InitGame reads), after the runtime's own; once compiled, they are the scripts'.
TEST_F(genModuleScriptLoadTest, AWriteBeforeTheCompileKeepsTheGlobalsThatWait)
{
    ASSERT_TRUE(Read(m_Script, m_Block));
    // Written after the read but before Process, while the saved globals are still waiting for the
    // scripts that declare them.
    const std::vector<uint8_t> early = Written(m_Script);
    genModuleScript again(nullptr);
    ASSERT_TRUE(Read(again, early));
    ASSERT_EQ(again.GetSavedS32Names().size(), 1u);
    // The name comes back as it was saved, in lower case, since no script has yet supplied its own
    // spelling.
    EXPECT_STREQ(again.GetSavedS32Names()[0].c_str(), "step");
    EXPECT_EQ(again.GetSavedS32Values()[0], 12);
    ASSERT_EQ(again.GetSavedF32Values().size(), 1u);
    EXPECT_FLOAT_EQ(again.GetSavedF32Values()[0], 0.75f);
    m_Script.Process();
    // The compile has handed the values to the scripts, and the waiting list must be empty or the
    // next write would store them twice.
    EXPECT_TRUE(m_Script.GetSavedS32Names().empty());
    genModuleScript late(nullptr);
    ASSERT_TRUE(Read(late, Written(m_Script)));
    // The block now holds whatever globals the runtime has, so the test searches for the name
    // without regard to case and counts the hits. Two would mean that both the waiting value and
    // the script's own were written.
    size_t steps = 0;
    for (size_t i = 0; i < late.GetSavedS32Names().size(); ++i)
        if (qkStrICmp(late.GetSavedS32Names()[i].c_str(), "step") == 0)
        {
            ++steps;
            EXPECT_EQ(late.GetSavedS32Values()[i], 12);
        }
    EXPECT_EQ(steps, 1u);
}

TEST_F(genModuleScriptLoadTest, TheInitScriptsWaitWhileTheMapIsEdited)
{
    genModuleScript::SetEditMap(true);
    ASSERT_TRUE(Read(m_Script, m_Block));
    m_Script.Process();
    EXPECT_EQ(m_Script.GetCompileCount(), 1u);
    // Compiling and restoring go on as usual while editing: Step is 12, but InitGame has not run.
    EXPECT_EQ(Global<int32_t>("InitCount"), 0);
    EXPECT_EQ(Global<int32_t>("Step"), 12);
    // The request stays set, so it is still there to be saved with the edited map.
    EXPECT_TRUE(m_Script.IsRunInitScripts());
}

TEST(genModuleScriptForbidTest, APrototypeTheScriptsForbidIsLockedAndNotAvailableWhileTheModuleRuns)
{
    proPrototype stadium;
    stadium.SetName(qkString("STADIUM"));
    proPrototype farm;
    farm.SetName(qkString("Farm"));
    {
        genModuleScript script(nullptr);
        // The prototypes are asked without being given the module, so it has to be ignited first
        // to be found by them.
        ASSERT_TRUE(script.Ignite("genModuleScript"));
        script.AddForbiddenPrototype(qkString("Stadium"));
        EXPECT_TRUE(stadium.IsLocked()) << "the name is compared in lower case";
        EXPECT_FALSE(stadium.IsAvailable());
        EXPECT_FALSE(farm.IsLocked());
        // The prototypes outlive the module on purpose: the last check asks the same object again
        // after the module has shut down.
        script.Shutdown();
    }
    EXPECT_FALSE(stadium.IsLocked()) << "without the module nothing is forbidden";
}

// Here folders are allowed, with either slash, unlike in a compile list entry. A part made of two
// dots is refused even where the path would end inside the folder ("a/../b.scp"), while dots
// within a name pass ("a..b.scp"). A leading slash, a drive and a two-character line are refused.
TEST(genModuleScriptProjectTest, AProjectLineIsAPathInsideTheScriptFolder)
{
    const struct
    {
        const char* m_Line;
        bool m_Kept;
    } cases[] = {
        {"Sample\\Sample.scp", true}, {"a/b/c.scp", true},         {"x.scp", true},
        {"..\\x.scp", false},         {"a\\..\\..\\x.scp", false}, {"/etc/passwd", false},
        {"\\x.scp", false},           {"c:\\x.scp", false},        {"ab", false},
        {"a..b.scp", true},           {"a/../b.scp", false},       {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genModuleScript::IsProjectLine(qkString(c.m_Line)), c.m_Kept) << c.m_Line;
}

} // namespace

namespace {

TEST_F(genModuleScriptLoadTest, TheEditorListsTheProjectsAndTheCurrentProjectsFilesAndSetsTheCompileList)
{
    const std::filesystem::path scripts = m_Folder.Path() / "DATA" / "General" / "Script";
    std::ofstream(scripts / "Another.spj", std::ios::binary) << "x.scp\n";
    std::ofstream(scripts / "notes.txt", std::ios::binary) << "x";
    m_Script.ListProjects();
    EXPECT_TRUE(m_Script.AreProjectsListed());
    // The text file is left out, and the names come without extension in alphabetical order, so
    // index 1 below means Sample.
    ASSERT_EQ(m_Script.GetProjectNames().size(), 2u);
    EXPECT_STREQ(m_Script.GetProjectNames()[0].c_str(), "Another");
    EXPECT_STREQ(m_Script.GetProjectNames()[1].c_str(), "Sample");
    m_Script.SelectProject(1);
    EXPECT_TRUE(m_Script.AreFilesListed());
    // The blank, the two-character and the climbing lines are left out.
    ASSERT_EQ(m_Script.GetProjectFilePaths().size(), 1u);
    EXPECT_STREQ(m_Script.GetProjectFilePaths()[0].c_str(), "Sample\\Sample.scp");
    // Paths and names are parallel lists; the name is the path without its folder and extension.
    EXPECT_STREQ(m_Script.GetProjectFileNames()[0].c_str(), "Sample");
    m_Script.SetCompiledProject();
    ASSERT_EQ(m_Script.GetCompileList().size(), 1u);
    EXPECT_STREQ(m_Script.GetCompileList()[0].c_str(), "Sample.spj");
    // Choosing the project to compile also asks for its init scripts.
    EXPECT_TRUE(m_Script.IsRunInitScripts());
    // The project is named without extension and in another case than its entry "Sample.spj", and
    // is still found.
    m_Script.RemoveProjectFromCompileList(qkString("SAMPLE"));
    EXPECT_TRUE(m_Script.GetCompileList().empty());
}

// The editor's operations on the projects, with the file dialogs answered in turn: a new project, scripts added
// (an extension added, a new file made empty, a name already there and a file outside the folder refused), a file
// removed, and Reset listing what the folder holds.
TEST_F(genModuleScriptLoadTest, TheEditorMakesProjectsAndAddsAndRemovesTheirFiles)
{
    const std::filesystem::path scripts = m_Folder.Path() / "DATA" / "General" / "Script";
    // Binary reading lets the checks see the line ends that the editor wrote.
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    pfDesktopFileDialog::ClearAnswers();
    pfDesktopFileDialog::PushAnswer((scripts / "Town").string());
    m_Script.CreateProject();
    // The answer had no extension; the project file gets ".spj" added.
    ASSERT_TRUE(std::filesystem::exists(scripts / "Town.spj"));
    EXPECT_EQ(read(scripts / "Town.spj"), "");
    ASSERT_EQ(m_Script.GetProjectNames().size(), 2u);
    EXPECT_STREQ(m_Script.GetProjectNames()[1].c_str(), "Town");
    // A cancelled dialog makes nothing.
    pfDesktopFileDialog::PushAnswer("");
    m_Script.CreateProject();
    EXPECT_EQ(m_Script.GetProjectNames().size(), 2u);

    m_Script.SelectProject(1);
    std::filesystem::create_directories(scripts / "Town");
    std::ofstream(scripts / "Town" / "Old.scp", std::ios::binary) << "s32 g_Old;\n";
    // The rows build on one project, so the last number is the size of the list after that row: 1,
    // 2, then 2 twice for the refused ones. The third row has a different path from the first but
    // the same name, which is enough to refuse it.
    const struct
    {
        const char* m_Name;
        std::string m_Answer;
        size_t m_Files;
    } adds[] = {
        {"a new script, its extension added", (scripts / "Town" / "Streets").string(), 1},
        {"an existing script", (scripts / "Town" / "Old.scp").string(), 2},
        {"a name already in the project", (scripts / "Streets.scp").string(), 2},
        {"a script outside the folder", (m_Folder.Path() / "DATA" / "Outside.scp").string(), 2},
    };
    for (const auto& add : adds)
    {
        SCOPED_TRACE(add.m_Name);
        pfDesktopFileDialog::PushAnswer(add.m_Answer);
        m_Script.AddFileToProject();
        EXPECT_EQ(m_Script.GetProjectFilePaths().size(), add.m_Files);
    }
    EXPECT_TRUE(std::filesystem::exists(scripts / "Town" / "Streets.scp"));
    // Adding a script that exists must not empty it, as making a new one would.
    EXPECT_EQ(read(scripts / "Town" / "Old.scp"), "s32 g_Old;\n");
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "DATA" / "Outside.scp"));
    // The project file is written at once, in the order the scripts were added, with paths
    // relative to the script folder, backslashes and a plain line feed.
    EXPECT_EQ(read(scripts / "Town.spj"), "Town\\Streets.scp\nTown\\Old.scp\n");
    ASSERT_EQ(m_Script.GetProjectFileNames().size(), 2u);
    EXPECT_STREQ(m_Script.GetProjectFileNames()[0].c_str(), "Streets");

    m_Script.SelectFile(0);
    m_Script.RemoveFileFromProject();
    EXPECT_EQ(read(scripts / "Town.spj"), "Town\\Old.scp\n");
    // The list in memory and the project file are changed together.
    ASSERT_EQ(m_Script.GetProjectFilePaths().size(), 1u);
    // Without a current file nothing is removed.
    m_Script.RemoveFileFromProject();
    EXPECT_EQ(m_Script.GetProjectFilePaths().size(), 1u);

    // Put in the folder behind the module's back; it is listed once Reset reads the folder again.
    std::ofstream(scripts / "Later.spj", std::ios::binary) << "Later.scp\n";
    m_Script.Reset();
    ASSERT_EQ(m_Script.GetProjectNames().size(), 3u);
    // Three projects in alphabetical order, Later, Sample and Town, so the indices used before
    // Reset no longer mean the same projects.
    EXPECT_STREQ(m_Script.GetProjectNames()[0].c_str(), "Later");
    pfDesktopFileDialog::ClearAnswers();
}

} // namespace
