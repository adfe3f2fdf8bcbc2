// sgActionBoneNames: the action that collects an actor's marked bones and the drawables that make up its body.
#pragma once

#include "qkString.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>
#include <vector>

// A node named like one of the twelve bones is collected and marked (the low word of its user value becomes 1);
// then the callback of its type decides (the graphic nodes are collected, the meshes unless skinned, the actors
// only passed); a node without one is passed through. Collect appends a node unless it is excluded, without a
// test for duplicates. The engine walks a copy, whose output and exclusion list it sets.
class sgActionBoneNames : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, sgActionBoneNames& action);
    using NodeList = qkVector<sgNode*>;

    explicit sgActionBoneNames(uint32_t typeCount);
    sgActionBoneNames(const sgActionBoneNames&) = default;
    sgActionBoneNames& operator=(const sgActionBoneNames&) = delete;

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    // The action's own registration of a type's callback.
    bool RegisterTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    void SetOutput(NodeList* output) { m_Output = output; }
    NodeList& GetExclusions() { return m_Exclusions; }
    const qkVector<qkString>& GetBoneNames() const { return m_BoneNames; }
    bool IsBoneName(const qkString& name) const;
    void Collect(sgNode* node);

    // The default callbacks: a graphic node is collected; an actor is passed through.
    static bool CollectGraphic(sgNode* node, sgActionBoneNames& action);
    static bool PassActor(sgNode* node, sgActionBoneNames& action);

private:
    sgCallbackTable<Callback> m_Callbacks;
    qkVector<qkString> m_BoneNames;
    NodeList m_Exclusions;
    NodeList* m_Output = nullptr;
};
