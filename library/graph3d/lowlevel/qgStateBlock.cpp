// qgStateBlock: the list of pending texture-stage states.
#include "qgStateBlock.h"

#include "qgTextureStageStates.h"
#include "qkReportError.h"

#include <new>

// Keeps the texture-stage values that differ from the current table, at most one entry for each
// stage and state. SetTextureStageState adds, overwrites or erases that entry, reading the table
// through m_Current at each call.
qgStateBlock::qgStateBlock(const qgTextureStageStates* current) : m_Current(current) {}

qgStateBlock::~qgStateBlock() = default;

void qgStateBlock::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (!qgTextureStageStates::IsValid(stage, state))
    {
        qkREPORT(qkERR_FAILED, "qgStateBlock::SetTextureStageState: stage %u state %u is outside the table", stage,
                 state);
        return;
    }
    // The list size stands for "not found", so an entry exists exactly when found ends below it.
    size_t found = m_TextureStageEntries.size();
    for (size_t i = 0; i < m_TextureStageEntries.size(); ++i)
    {
        if (m_TextureStageEntries[i].m_Stage == stage && m_TextureStageEntries[i].m_State == state)
        {
            m_TextureStageEntries[i].m_Value = value;
            found = i;
            break;
        }
    }
    const bool hadEntry = found < m_TextureStageEntries.size();
    // Without a table 0 counts as current, so a first value of 0 gets no entry.
    const uint32_t current = m_Current != nullptr ? m_Current->Get(stage, state) : 0;
    // With 4 current, setting 2 appends an entry, 3 overwrites it and 4 erases it.
    if (value != current && !hadEntry)
    {
        try
        {
            m_TextureStageEntries.push_back(TextureStageEntry{stage, state, value});
        }
        catch (const std::bad_alloc&)
        {
            qkREPORT(qkERR_OUT_OF_MEMORY, "qgStateBlock::SetTextureStageState: no room for a new entry");
        }
    }
    else if (value == current && hadEntry)
        m_TextureStageEntries.erase(m_TextureStageEntries.begin() + static_cast<std::ptrdiff_t>(found));
}
