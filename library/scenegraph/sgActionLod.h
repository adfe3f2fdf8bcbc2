// sgActionLod: the action that lets the level-of-detail nodes of a subtree choose their son.
#pragma once

#include "P3f.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

// Holds the reference position and the squared distance factor that the callbacks choose with.
class sgActionLod : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, const P3f& position, float squaredFactor, sgActionLod& action);

    explicit sgActionLod(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    // The reference position, and the distance factor, which is kept squared.
    void SetReference(const P3f& position, float factor)
    {
        m_Position = position;
        m_SquaredFactor = factor * factor;
    }
    const P3f& GetPosition() const { return m_Position; }
    float GetSquaredFactor() const { return m_SquaredFactor; }

private:
    sgCallbackTable<Callback> m_Callbacks;
    P3f m_Position;
    float m_SquaredFactor = 1.0f;
};
