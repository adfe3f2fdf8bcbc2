// qgStateBlock: a block of render states recorded against the render engine's current ones.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qgTextureStageStates;

// Records the texture-stage states that a draw needs and that differ from what the engine currently holds,
// so that only those are set on the device.
class qgStateBlock
{
public:
    // One pending texture-stage state.
    struct TextureStageEntry
    {
        uint32_t m_Stage = 0;
        uint32_t m_State = 0;
        uint32_t m_Value = 0;
    };

    // The engine's current states; the block does not own them.
    explicit qgStateBlock(const qgTextureStageStates* current);
    ~qgStateBlock();

    // Records a value: an entry of (stage, state) takes the value; a value that differs from the engine's
    // current one and had no entry gets one appended; a value equal to the current one removes the entry it
    // had. A stage or state outside the engine's table is reported and ignored.
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);

    const qkVector<TextureStageEntry>& GetTextureStageEntries() const { return m_TextureStageEntries; }

private:
    const qgTextureStageStates* m_Current;
    qkVector<TextureStageEntry> m_TextureStageEntries;
};
