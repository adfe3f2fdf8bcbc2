// qscByteCode: emitting words with their line records, function headers, and array element numbers.
#include "qscByteCode.h"

#include "qkVString.h"
#include "qscBreakPointsCtrl.h"
#include "qscOpCode.h"

#include <cstring>

// Appends compiled words to a chunked store and hands the breakpoint controller one line record
// for each word kept, so word and line indexes stay equal. SetCurrentFile and SetCurrentFunction
// set the context that Emit puts into its records, and EmitName builds a function header out of
// Emit calls. While discarding, Emit only counts. qscArrayElementNumber stands apart: it checks
// array indexes against a descriptor and turns them into an element number.
bool qscArrayElementNumber(uint32_t descriptor, bool global, int32_t i, int32_t j, uint32_t& k)
{
    const uint32_t d1 = descriptor >> 16;
    const uint32_t d2 = descriptor & 0xFFFF;
    if (i < 0 || static_cast<uint32_t>(i) >= d1)
        return false;
    if (!qscArrayHasSecondIndex(descriptor, global))
    {
        k = static_cast<uint32_t>(i);
        return true;
    }
    if (j < 0 || static_cast<uint32_t>(j) >= d2)
        return false;
    // With d1 = 3 and d2 = 4, (2, 1) gives 2 * 4 + 1 = 9. Without the check on j, (0, 5) would
    // land on the element of (1, 1).
    k = static_cast<uint32_t>(i) * d2 + static_cast<uint32_t>(j);
    return true;
}

qscByteCode::qscByteCode(qscBreakPointsCtrl& breakPoints) : m_BreakPoints(breakPoints) {}

void qscByteCode::SetCurrentFile(const char* path)
{
    m_CurrentFile = path;
    m_NormalizedFile = qscBreakPointsCtrl::NormalizeScriptPath(path);
    m_FileIndex = -1;
}

void qscByteCode::Emit(uint32_t word, const qscEmitNode* node)
{
    if (m_Discarding)
    {
        ++m_Discarded;
        return;
    }
    const uint32_t at = static_cast<uint32_t>(m_Size);
    // A chunk is added only at a multiple of 4096: word 4096 is the first word of chunk 1.
    if ((at & (kChunkWords - 1)) == 0 && (at >> kChunkBits) == m_Chunks.size())
        m_Chunks.push_back(std::make_unique<uint32_t[]>(kChunkWords));
    *Word(m_Size++) = word;
    ++m_Generation;
    if (node == nullptr)
    {
        m_BreakPoints.AddLineInfo(qscLineInfo());
        return;
    }
    const qkVString& files = m_BreakPoints.GetScriptFiles();
    const qkString* known = m_FileIndex >= 0 && static_cast<size_t>(m_FileIndex) < files.size()
                                ? &files[static_cast<size_t>(m_FileIndex)]
                                : nullptr;
    if (known == nullptr || known->GetLength() != m_NormalizedFile.GetLength() ||
        std::memcmp(known->c_str(), m_NormalizedFile.c_str(), m_NormalizedFile.GetLength()) != 0)
    {
        const qscLineInfo record = m_BreakPoints.MakeLineInfo(node->m_Line, m_CurrentFile.c_str());
        m_FileIndex = record.m_Line != 0 ? record.m_File : -1;
        m_BreakPoints.AddLineInfo(record);
    }
    else if (node->m_Line <= 0 || node->m_Line > 0xFFFF)
        m_BreakPoints.AddLineInfo(qscLineInfo());
    else
        m_BreakPoints.AddLineInfo(qscLineInfo(static_cast<uint16_t>(node->m_Line), static_cast<uint16_t>(m_FileIndex)));
    // A negative slot is a huge unsigned word and fails the qscSTACK_ENTRIES test, which leaves
    // the declaration pending.
    if (m_DeclarationPending && node->m_IsLocal && node->m_Name != nullptr && node->m_Name[0] != 0 &&
        word < qscSTACK_ENTRIES && !node->m_IsCall)
    {
        qscLocalVariable local;
        local.m_Function = m_CurrentFunction;
        local.m_Slot = static_cast<int32_t>(word);
        local.m_Type = node->m_Type;
        local.m_Name = node->m_Name;
        m_BreakPoints.AddLocalVariable(local);
        m_DeclarationPending = false;
    }
}

int32_t qscByteCode::EmitName(const qkString& name)
{
    Emit(OP_NAME);
    const uint32_t length = name.GetLength();
    for (uint32_t at = 0; at < length; at += 4)
    {
        uint32_t word = 0;
        for (uint32_t b = 0; b < 4; ++b)
        {
            // "main1" becomes 0x6E69616D and 0x20202031; an empty name gives no words between the
            // two markers.
            const uint8_t c = at + b < length ? static_cast<uint8_t>(name[at + b]) : 0x20;
            word |= static_cast<uint32_t>(c) << (8 * b);
        }
        Emit(word);
    }
    Emit(OP_NAME_END);
    return Size();
}

const qscLineInfo& qscByteCode::LineRecord(int32_t index) const
{
    return m_BreakPoints.GetLineInfo(static_cast<uint32_t>(index));
}

void qscByteCode::Reset()
{
    m_BreakPoints.Reset();
    m_Chunks.clear();
    m_Size = 0;
    ++m_Generation;
}
