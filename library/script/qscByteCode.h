// qscByteCode: the code store, one vector of 32-bit words holding every compiled script function.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qscLineInfo.h"

#include <cstdint>
#include <memory>

class qscBreakPointsCtrl;

// What the code store needs to know of the syntax node a word is emitted for: its source line and, for a
// local variable operand, what the debugger lists of it. The code generator fills it from its node.
struct qscEmitNode
{
    int32_t m_Line = 0;
    bool m_IsLocal = false; // a variable operand resolved to a local of the function
    bool m_IsCall = false;
    int32_t m_Type = 0;
    const char* m_Name = nullptr;
};

// The array descriptor word (d1 << 16) | d2 of a local or global array.
constexpr uint32_t qscArrayDescriptor(uint32_t d1, uint32_t d2)
{
    return (d1 << 16) | d2;
}

// The element number k of (i, j) in declaration order for an array's descriptor; a local one-dimensional
// array has d2 = 0, a global one d2 = 1. False for an index below 0 or not below its dimension, which the
// interpreter refuses instead of reading beside the array.
bool qscArrayElementNumber(uint32_t descriptor, bool global, int32_t i, int32_t j, uint32_t& k);

// Whether an element selection of that descriptor reads a second index operand.
constexpr bool qscArrayHasSecondIndex(uint32_t descriptor, bool global)
{
    return global ? (descriptor & 0xFFFF) > 1 : (descriptor & 0xFFFF) != 0;
}

// Every compiled function of every script file, appended in compile order. The function table records where
// each body starts; the breakpoint controller keeps one line record per word, so that a word's index is
// also its index in the line table. The words are kept in chunks that never move: frames of running calls
// and suspended processes hold addresses of words (their constant slots), so appending may happen while
// scripts run; only Reset gives the chunks back.
class qscByteCode
{
public:
    // Words per chunk: a power of two, so that a word's place is a shift and a mask.
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkWords = 1u << kChunkBits;

    explicit qscByteCode(qscBreakPointsCtrl& breakPoints);
    qscByteCode(const qscByteCode&) = delete;
    qscByteCode& operator=(const qscByteCode&) = delete;

    void SetCurrentFunction(int32_t function) { m_CurrentFunction = function; }
    int32_t GetCurrentFunction() const { return m_CurrentFunction; }
    void SetDeclarationPending(bool pending) { m_DeclarationPending = pending; }
    bool IsDeclarationPending() const { return m_DeclarationPending; }
    // The normalized path of the file being compiled, which the line records of words with a node name.
    void SetCurrentFile(const char* path);

    // Appends the word and its line record: with a node, its line in the current file, else an empty record.
    // A local variable operand emitted while a declaration is pending is also handed to the debugger's
    // local table, and the pending declaration ends.
    void Emit(uint32_t word, const qscEmitNode* node = nullptr);
    // OP_NAME, the name packed four characters a word (little-endian, the last word padded with spaces),
    // OP_NAME_END; returns the size afterwards, the function's entry point.
    int32_t EmitName(const qkString& name);
    int32_t Size() const { return m_Size + m_Discarded; }
    uint32_t GetWord(int32_t index) const { return *Word(index); }
    void SetWord(int32_t index, uint32_t word)
    {
        if (index >= m_Size)
            return; // a discarded word
        *Word(index) = word;
        ++m_Generation;
    }
    // While discarding, emitted words are counted (Size grows, so that jumps are patched as ever) but kept
    // nowhere: the compiler walks the code of a function that failed for its reports and keeps none of it.
    void BeginDiscarding()
    {
        m_Discarded = 0;
        m_Discarding = true;
    }
    void EndDiscarding()
    {
        m_Discarding = false;
        m_Discarded = 0;
    }
    // The word's address, which stays the same until Reset.
    uint32_t* WordAddress(int32_t index) { return Word(index); }
    const qscLineInfo& LineRecord(int32_t index) const;
    // The breakpoint controller's Reset, then the words emptied.
    void Reset();
    // Changes whenever a word is appended, overwritten or emptied: the interpreter keeps what it decoded of
    // the words while this stays the same.
    uint32_t GetGeneration() const { return m_Generation; }

private:
    uint32_t* Word(int32_t index) const
    {
        const uint32_t at = static_cast<uint32_t>(index);
        return m_Chunks[at >> kChunkBits].get() + (at & (kChunkWords - 1));
    }

    qscBreakPointsCtrl& m_BreakPoints;
    qkVector<std::unique_ptr<uint32_t[]>> m_Chunks;
    int32_t m_Size = 0;
    int32_t m_Discarded = 0;
    bool m_Discarding = false;
    uint32_t m_Generation = 0;
    int32_t m_CurrentFunction = -1;
    bool m_DeclarationPending = false;
    qkString m_CurrentFile;
    // The current file's index in the breakpoint controller's file table, looked up once per file rather
    // than once per word; checked against the table, which a reset empties.
    qkString m_NormalizedFile;
    int32_t m_FileIndex = -1;
};
