// sgForceField: the force object's ownership and the links to particle nodes.
#include "sgForceField.h"

#include "qkMem.h"
#include "sgParticle.h"
#include "sysGravityForce.h"

#include <algorithm>

sgForceField::~sgForceField()
{
    // A particle node that outlives the node must not apply a freed force.
    while (!m_Linked.empty())
        m_Linked.back()->RemoveForceField(this);
    if (m_Forget != nullptr)
        m_Forget(m_Lender, this);
    SetForce(nullptr);
}

void sgForceField::NoteUnlinked(sgParticle* particle)
{
    auto found = std::find(m_Linked.begin(), m_Linked.end(), particle);
    if (found != m_Linked.end())
        m_Linked.erase(found);
}

void sgForceField::SetForce(sysGravityForce* force)
{
    if (m_Force != nullptr && m_Force != force)
        qkDELETE(m_Force);
    m_Force = force;
}
