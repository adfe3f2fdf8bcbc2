// Tests of the code store: function headers, line records and local variables of emitted words, jump
// patching, array element numbers, and the instruction codes.
#include "qscByteCode.h"
#include "qscBreakPointsCtrl.h"
#include "qscOpCode.h"
#include "qscTypes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The code store writes its line records and local variables into the break point controller it is
// given, so the tests emit through one object and read the effects back from the other.
class qscCodeStoreTest : public testing::Test
{
protected:
    // Must stay declared before the code store: members are constructed in declaration order, and
    // the store's initializer uses this one.
    qscBreakPointsCtrl m_BreakPoints;
    qscByteCode m_Code{m_BreakPoints};
};

// Copies the characters in memory order, so the expected word has the same byte order as the
// machine's own. The text must hold at least four characters.
uint32_t Packed(const char* four)
{
    uint32_t word = 0;
    std::memcpy(&word, four, 4);
    return word;
}

TEST_F(qscCodeStoreTest, HeaderPacksTheMangledNameFourCharactersAWord)
{
    // One word ahead of the header shows that the returned entry index counts from the start of
    // the store, not from the header.
    m_Code.Emit(OP_HALT);
    const int32_t entry = m_Code.EmitName(qkString("F_R_s32_s32"));
    // The name has 11 characters and fills three words, the last padded with a space. With the
    // leading OP_HALT, OP_NAME and OP_NAME_END this makes six words, and the function's code
    // starts at index 6.
    ASSERT_EQ(m_Code.Size(), 1 + 1 + 3 + 1);
    EXPECT_EQ(entry, m_Code.Size());
    EXPECT_EQ(m_Code.GetWord(1), OP_NAME);
    EXPECT_EQ(m_Code.GetWord(2), Packed("F_R_"));
    EXPECT_EQ(m_Code.GetWord(3), Packed("s32_"));
    EXPECT_EQ(m_Code.GetWord(4), Packed("s32 "));
    EXPECT_EQ(m_Code.GetWord(5), OP_NAME_END);
    // Fixes the byte order inside a word: the first character sits in the lowest byte.
    EXPECT_EQ(m_Code.GetWord(2) & 0xFF, static_cast<uint32_t>('F'));
    // An empty name gives no name words; every word has its (empty) line record.
    EXPECT_EQ(m_Code.EmitName(qkString()), 8);
    // Six words came before, and the empty header added OP_NAME and OP_NAME_END. Line records run
    // parallel to the words, so both counts must agree.
    EXPECT_EQ(m_BreakPoints.GetLineCount(), 8u);
    for (int32_t i = 0; i < m_Code.Size(); ++i)
        EXPECT_EQ(m_Code.LineRecord(i).m_Line, 0);
}

TEST_F(qscCodeStoreTest, WordsWithANodeCarryItsLineInTheCurrentFile)
{
    m_Code.SetCurrentFile("c:\\game\\data\\main.scp");
    qscEmitNode node;
    node.m_Line = 14;
    m_Code.Emit(OP_CALL_NATIVE, &node);
    m_Code.Emit(OP_END_ARGS);
    EXPECT_EQ(m_Code.LineRecord(0).m_Line, 14);
    EXPECT_STREQ(m_BreakPoints.GetFileName(m_Code.LineRecord(0)).c_str(), "c:\\game\\data\\main.scp");
    EXPECT_EQ(m_Code.LineRecord(1).m_Line, 0);
    EXPECT_EQ(m_Code.WordAddress(1), m_Code.WordAddress(0) + 1);
    EXPECT_EQ(*m_Code.WordAddress(1), OP_END_ARGS);
}

// A local is recorded when three things meet: a declaration is pending, the word is a slot number,
// and the node is not a call. The emits below break one condition at a time before meeting all of
// them, and only that last emit clears the pending state.
TEST_F(qscCodeStoreTest, PendingDeclarationsOfLocalsReachTheDebugger)
{
    m_Code.SetCurrentFunction(4);
    qscEmitNode local;
    local.m_Line = 3;
    local.m_IsLocal = true;
    local.m_Type = 2;
    local.m_Name = "count";
    m_Code.Emit(0, &local); // no declaration pending
    m_Code.SetDeclarationPending(true);
    m_Code.Emit(OP_GLOBAL, &local); // an instruction code is no slot
    EXPECT_TRUE(m_Code.IsDeclarationPending());
    // The copy is still marked as a local with the same name and type, so the call flag alone must
    // keep it from being recorded.
    qscEmitNode call = local;
    call.m_IsCall = true;
    m_Code.Emit(6, &call);
    EXPECT_TRUE(m_Code.IsDeclarationPending());
    m_Code.Emit(6, &local);
    EXPECT_FALSE(m_Code.IsDeclarationPending());
    const auto* locals = m_BreakPoints.GetLocalVariables(4);
    ASSERT_NE(locals, nullptr);
    ASSERT_EQ(locals->size(), 1u);
    EXPECT_EQ((*locals)[0].m_Function, 4);
    EXPECT_EQ((*locals)[0].m_Slot, 6);
    EXPECT_EQ((*locals)[0].m_Type, 2);
    EXPECT_STREQ((*locals)[0].m_Name.c_str(), "count");
}

TEST_F(qscCodeStoreTest, ForwardJumpsArePatchedToTheirTarget)
{
    // if (c) a = 1;
    m_Code.Emit(OP_JUMP_IF_FALSE);
    m_Code.Emit(0); // the condition's slot
    // The index is remembered because the target is unknown until the body has been emitted. The
    // placeholder is word 2, the body fills words 3 to 7, and the patch writes 8, where OP_RETURN
    // then lands.
    const int32_t placeholder = m_Code.Size();
    m_Code.Emit(qscJUMP_PLACEHOLDER);
    for (uint32_t word : {static_cast<uint32_t>(OP_CALL_NATIVE), 12u, 2u, 1u, static_cast<uint32_t>(OP_END_ARGS)})
        m_Code.Emit(word);
    m_Code.SetWord(placeholder, static_cast<uint32_t>(m_Code.Size()));
    m_Code.Emit(OP_RETURN);
    for (int32_t i = 0; i < m_Code.Size(); ++i)
        EXPECT_NE(m_Code.GetWord(i), qscJUMP_PLACEHOLDER);
    EXPECT_EQ(m_Code.GetWord(m_Code.GetWord(placeholder)), OP_RETURN);
}

TEST_F(qscCodeStoreTest, ResetEmptiesTheWordsAndTheLineTable)
{
    m_Code.SetCurrentFile("a.scp");
    qscEmitNode node;
    node.m_Line = 2;
    m_Code.Emit(OP_RETURN, &node);
    // Break points are dropped along with the line table, so one set before a reset has to be set
    // again.
    m_BreakPoints.AddBreakPoint("a.scp", 2);
    m_Code.Reset();
    EXPECT_EQ(m_Code.Size(), 0);
    EXPECT_EQ(m_BreakPoints.GetLineCount(), 0u);
    EXPECT_FALSE(m_BreakPoints.HasBreakPoint("a.scp", 2));
    // The current file stays for the compile under way.
    m_Code.Emit(OP_RETURN, &node);
    EXPECT_STREQ(m_BreakPoints.GetFileName(m_Code.LineRecord(0)).c_str(), "a.scp");
}

TEST(qscArrays, ElementNumbersFollowTheDeclarationOrder)
{
    struct Case
    {
        uint32_t m_D1, m_D2;
        bool m_Global;
        int32_t m_I, m_J;
        bool m_Valid;
        uint32_t m_K;
    };
    // The element number is i * d2 + j: for [3][4], element [2][1] is 2 * 4 + 1 = 9.
    // One-dimensional arrays differ by kind: a local one stores 0 as its second dimension and the
    // number is i alone, while a global one stores 1.
    const Case cases[] = {
        {3, 4, false, 2, 1, true, 9},   // local [3][4], element [2][1]
        {5, 0, false, 4, 0, true, 4},   // local one-dimensional
        {5, 1, true, 4, 0, true, 4},    // global [5]: descriptor (5 << 16) | 1
        {2, 3, true, 1, 2, true, 5},    // global [2][3], element [1][2]
        {2, 3, true, 2, 0, false, 0},   // first index not below its dimension
        {2, 3, true, 0, 3, false, 0},   // second index not below its dimension
        {5, 0, false, -1, 0, false, 0}, // below 0
        {2, 3, false, 1, -1, false, 0},
    };
    for (const Case& c : cases)
    {
        const uint32_t descriptor = qscArrayDescriptor(c.m_D1, c.m_D2);
        EXPECT_EQ(descriptor, (c.m_D1 << 16) | c.m_D2);
        uint32_t k = 0;
        EXPECT_EQ(qscArrayElementNumber(descriptor, c.m_Global, c.m_I, c.m_J, k), c.m_Valid)
            << c.m_D1 << "x" << c.m_D2 << " [" << c.m_I << "][" << c.m_J << "]";
        // The output is compared for valid indexes alone; for a refused one the test asks nothing
        // of it.
        if (c.m_Valid)
        {
            EXPECT_EQ(k, c.m_K);
        }
    }
    // Whether a second index follows depends on the kind of array as well as on the descriptor.
    // (5, 1) means one dimension for a global but two for a local, where 0 marks the missing one.
    // Reading a descriptor with the wrong kind would miscount the index operands.
    EXPECT_TRUE(qscArrayHasSecondIndex(qscArrayDescriptor(2, 3), true));
    EXPECT_FALSE(qscArrayHasSecondIndex(qscArrayDescriptor(5, 1), true));
    EXPECT_TRUE(qscArrayHasSecondIndex(qscArrayDescriptor(5, 1), false));
    EXPECT_FALSE(qscArrayHasSecondIndex(qscArrayDescriptor(5, 0), false));
}

TEST(qscOpCodes, CodesAreFixedAndAboveEverySlot)
{
    EXPECT_EQ(OP_HALT, 2049u);
    EXPECT_EQ(OP_CALL_NATIVE, 0x80Cu);
    EXPECT_EQ(OP_YIELD, 2068u);
    // Slot numbers and instruction codes share the same word stream. Codes that start above the
    // stack size can be told from a slot by value alone.
    EXPECT_GT(static_cast<uint32_t>(OP_HALT), static_cast<uint32_t>(qscSTACK_ENTRIES));
    EXPECT_STREQ(qscOpCodeName(OP_JUMP_REL_IF_FALSE), "OP_JUMP_REL_IF_FALSE");
    EXPECT_STREQ(qscOpCodeName(OP_HALT), "OP_HALT");
    // Numbers without an instruction give null, so a caller must test the name before printing it.
    EXPECT_EQ(qscOpCodeName(2048), nullptr);
    EXPECT_EQ(qscOpCodeName(5000), nullptr);
    // A stack entry is as wide as a pointer because it holds addresses: natives receive their
    // operands that way.
    EXPECT_EQ(sizeof(qscStackEntry), sizeof(void*));
}

} // namespace
