// sgCamera: a camera node with its field of view and the node it looks at.
#pragma once

#include "sgNode.h"

// A camera in the scene graph. The target is a node of the same graph; it is not owned.
class sgCamera : public sgNode
{
public:
    int32_t GetType() const override { return Type_Camera; }
    bool IsType(int32_t type) const override { return type == Type_Camera || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgCamera"; }

    float GetFov() const { return m_Fov; }
    void SetFov(float fov) { m_Fov = fov; }
    sgNode* GetTarget() const { return m_Target; }
    void SetTarget(sgNode* target) { m_Target = target; }

private:
    float m_Fov = 0.785398163f;
    sgNode* m_Target = nullptr;
};
