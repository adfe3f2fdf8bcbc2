// sgForceField: the base of the nodes that place a force (gravity, wind) pushing the particles of linked systems.
#pragma once

#include "qkVector.h"
#include "sgNode.h"

class sgParticle;
class sysGravityForce;

// A node owning one force object (none in the base). The particle nodes linked to it take its force into their
// systems and, before each of their updates, ask the node to bring its force in step with its world transform.
// The node knows the particle nodes it is linked to, so that either side going first undoes the link.
class sgForceField : public sgNode
{
public:
    sgForceField() = default;
    // Unlinks the node from its particle nodes and tells its lender, then frees the force object.
    ~sgForceField() override;

    int32_t GetType() const override { return Type_ForceField; }
    bool IsType(int32_t type) const override { return type == Type_ForceField || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgForceField"; }

    sysGravityForce* GetForce() const { return m_Force; }
    // The force's direction and position from the node's world transform; the base has nothing to refresh.
    virtual void UpdateForce() {}

    // Whoever keeps the node (a game manager holding a node that a graph owns) is told when it is destroyed.
    using ForgetFunction = void (*)(void* lender, sgForceField* node);
    void SetLender(ForgetFunction forget, void* lender)
    {
        m_Forget = forget;
        m_Lender = lender;
    }

    // The particle nodes that took this node's force (kept by sgParticle::AddForceField and its undoing).
    const qkVector<sgParticle*>& GetLinkedParticles() const { return m_Linked; }
    void NoteLinked(sgParticle* particle) { m_Linked.push_back(particle); }
    void NoteUnlinked(sgParticle* particle);

protected:
    // Takes the force object (made with qkNEW), freeing the previous one.
    void SetForce(sysGravityForce* force);

private:
    sysGravityForce* m_Force = nullptr;
    qkVector<sgParticle*> m_Linked;
    ForgetFunction m_Forget = nullptr;
    void* m_Lender = nullptr;
};
