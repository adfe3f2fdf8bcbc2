// Tests of the instructions that the compiler never emits, run from hand-assembled functions as processes:
// halt, pop, the relative jumps, yield and free.
#include "qkMem.h"
#include "qkVString.h"
#include "qscOpCode.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the native Note was given, in call order.
std::vector<int32_t> g_Notes;

void Note(qscStackEntry* P)
{
    g_Notes.push_back(*static_cast<int32_t*>(P[-1]));
}

// The frame every hand-assembled function lays out first: constant slots 0 to 3 holding 1, 2, 3 and 0, so
// that slot 0 is a true condition and slot 3 a false one.
constexpr int32_t kSlotOne = 0;
constexpr int32_t kSlotTwo = 1;
constexpr int32_t kSlotThree = 2;
constexpr int32_t kSlotFalse = 3;
constexpr uint32_t kFirstParameter = static_cast<uint32_t>(-2);

// A word of a case: an instruction or operand as written, or a call of Note with a constant slot.
struct Word
{
    bool m_Note = false;
    uint32_t m_Value = 0;
};
Word W(uint32_t value)
{
    return {false, value};
}
Word NoteSlot(int32_t slot)
{
    return {true, static_cast<uint32_t>(slot)};
}

struct Case
{
    const char* m_Name;
    std::vector<Word> m_Body;
    std::vector<int32_t> m_AfterFirstRun; // the notes once the process has run once
    std::vector<int32_t> m_AtEnd;         // the notes once it has ended
    bool m_Fails;                         // it ends on a fault of the interpreter
    bool m_FreesTheBlock;                 // the block handed to it as its parameter is freed
};

class qscInstructionTest : public testing::Test
{
protected:
    qscInstructionTest()
    {
        const int32_t note = m_Runtime.m_Functions.DeclareFunction1("Note", "void", "s32", 0);
        m_Runtime.m_Functions.SetNativeFunction(note, Note);
        m_Note = static_cast<uint32_t>(note);
    }

    // Declares the function, lays out its frame and body, and gives it a place so that it may run.
    int32_t Assemble(const Case& c)
    {
        qscFunctionCtrl& functions = m_Runtime.m_Functions;
        qscByteCode& code = m_Runtime.m_Code;
        const int32_t f =
            functions.DeclareScriptFunction(c.m_Name, "void", qscNames({"s32"}), qscNames({"block"}), 0, 1, nullptr);
        const int32_t entry = code.EmitName(functions.GetMangledName(f));
        functions.SetScriptFunction(f, entry);
        m_Runtime.m_BreakPoints.SetFunctionPlace(f, 1, "c:\\scripts\\hand.scp");
        for (uint32_t value : {1u, 2u, 3u, 0u})
        {
            code.Emit(OP_CONST);
            code.Emit(value);
        }
        for (const Word& word : c.m_Body)
        {
            if (!word.m_Note)
            {
                code.Emit(word.m_Value);
                continue;
            }
            code.Emit(OP_CALL_NATIVE);
            code.Emit(m_Note);
            code.Emit(word.m_Value);
            code.Emit(OP_END_ARGS);
        }
        code.Emit(OP_RETURN);
        return f;
    }

    qscRuntime m_Runtime;
    uint32_t m_Note = 0;
};

// A call of Note is four words: an offset of 4 skips one.
constexpr uint32_t kSkipNote = 4;

TEST_F(qscInstructionTest, HandAssembledInstructionsRunAsTheInstructionTableSays)
{
    const Case cases[] = {
        {"Halt", {NoteSlot(kSlotOne), W(OP_HALT), NoteSlot(kSlotTwo)}, {1}, {1}, false, false},
        // The pop drops the top entry, slot 3: slot 2 is still read, slot 3 no longer is.
        {"Pop", {W(OP_POP), NoteSlot(kSlotThree), NoteSlot(kSlotFalse), NoteSlot(kSlotOne)}, {3}, {3}, true, false},
        {"JumpRel", {W(OP_JUMP_REL), W(kSkipNote), NoteSlot(kSlotOne), NoteSlot(kSlotTwo)}, {2}, {2}, false, false},
        // Forwards to the third jump, which goes back to the first note; the second jump then leaves.
        {"JumpRelBack",
         {W(OP_JUMP_REL), W(10), NoteSlot(kSlotOne), W(OP_JUMP_REL), W(10), NoteSlot(kSlotTwo), W(OP_JUMP_REL),
          W(static_cast<uint32_t>(-12)), NoteSlot(kSlotThree)},
         {1},
         {1},
         false,
         false},
        {"JumpRelIfFalseOnFalse",
         {W(OP_JUMP_REL_IF_FALSE), W(kSlotFalse), W(kSkipNote), NoteSlot(kSlotOne), NoteSlot(kSlotTwo)},
         {2},
         {2},
         false,
         false},
        {"JumpRelIfFalseOnTrue",
         {W(OP_JUMP_REL_IF_FALSE), W(kSlotOne), W(kSkipNote), NoteSlot(kSlotOne), NoteSlot(kSlotTwo)},
         {1, 2},
         {1, 2},
         false,
         false},
        {"Yield", {NoteSlot(kSlotOne), W(OP_YIELD), NoteSlot(kSlotTwo)}, {1}, {1, 2}, false, false},
        // The second free finds the slot emptied by the first and does nothing; a later read of it is refused.
        {"Free",
         {W(OP_FREE), W(kFirstParameter), W(OP_FREE), W(kFirstParameter), NoteSlot(kSlotOne)},
         {1},
         {1},
         false,
         true},
        {"FreeThenUse", {W(OP_FREE), W(kFirstParameter), NoteSlot(-2)}, {}, {}, true, true},
        {"FreeOutsideTheStack", {W(OP_FREE), W(qscSTACK_ENTRIES - 1), NoteSlot(kSlotOne)}, {}, {}, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        g_Notes.clear();
        const int32_t f = Assemble(c);
        qkMem* memory = qkMem::Get();
        void* block = memory->Alloc(16, 1, qkMEM_CAT_SCRIPT, qkMEM_KIND_RAW, "qscInstructionTest", __LINE__);
        ASSERT_NE(block, nullptr);
        const uint32_t blocksBefore = memory->GetCategoryBlocks(qkMEM_CAT_SCRIPT);
        const uint32_t failuresBefore = m_Runtime.m_Runner.GetFailedRunCount();
        const int32_t id = m_Runtime.m_Runner.AddLatent(f, nullptr, block);
        ASSERT_NE(id, 0);
        qscLogCatch log;
        m_Runtime.m_Runner.RunLatents(1);
        EXPECT_EQ(g_Notes, c.m_AfterFirstRun);
        for (int32_t run = 2; run < 10 && m_Runtime.m_Runner.IsLatentRunning(id); ++run)
            m_Runtime.m_Runner.RunLatents(run);
        EXPECT_FALSE(m_Runtime.m_Runner.IsLatentRunning(id));
        EXPECT_EQ(g_Notes, c.m_AtEnd);
        EXPECT_EQ(m_Runtime.m_Runner.GetFailedRunCount() - failuresBefore, c.m_Fails ? 1u : 0u);
        if (c.m_Fails)
        {
            EXPECT_NE(m_Runtime.m_Runner.GetLastFailure().c_str(), std::string());
        }
        EXPECT_EQ(memory->GetCategoryBlocks(qkMEM_CAT_SCRIPT), blocksBefore - (c.m_FreesTheBlock ? 1u : 0u));
        if (!c.m_FreesTheBlock)
            memory->Free(block, qkMEM_KIND_RAW, "qscInstructionTest", __LINE__);
    }
}

} // namespace
