// sgForceField: the base of the nodes that place a force (gravity, wind) pushing the particles of linked systems.
#pragma once

#include "sgNode.h"

class sysGravityForce;

// A node owning one force object (none in the base). The particle nodes linked to it take its force into their
// systems and, before each of their updates, ask the node to bring its force in step with its world transform.
class sgForceField : public sgNode
{
public:
    sgForceField() = default;
    ~sgForceField() override;

    int32_t GetType() const override { return Type_ForceField; }
    bool IsType(int32_t type) const override { return type == Type_ForceField || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgForceField"; }

    sysGravityForce* GetForce() const { return m_Force; }
    // The force's direction and position from the node's world transform; the base has nothing to refresh.
    virtual void UpdateForce() {}

protected:
    // Takes the force object (made with qkNEW), freeing the previous one.
    void SetForce(sysGravityForce* force);

private:
    sysGravityForce* m_Force = nullptr;
};
