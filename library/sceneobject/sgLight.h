// sgLight: a light node, which owns its light and an active flag.
#pragma once

#include "lgtLight.h"
#include "sgNode.h"

// A light in the scene graph; its colours and type are those of the light it owns, which the device wrapper
// lists as a light model.
class sgLight : public sgNode
{
public:
    int32_t GetType() const override { return Type_Light; }
    bool IsType(int32_t type) const override { return type == Type_Light || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgLight"; }

    lgtLight& GetModel() { return m_Model; }
    const lgtLight& GetModel() const { return m_Model; }
    // Each sets the model's colour and its changed flag.
    void SetDiffuse(uint32_t colour) { m_Model.SetDiffuse(colour); }
    void SetAmbient(uint32_t colour) { m_Model.SetAmbient(colour); }
    void SetSpecular(uint32_t colour) { m_Model.SetSpecular(colour); }

    uint8_t m_Active = 1;

private:
    lgtLight m_Model;
};
