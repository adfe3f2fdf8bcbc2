// sgForceField: the force object's ownership.
#include "sgForceField.h"

#include "qkMem.h"
#include "sysGravityForce.h"

sgForceField::~sgForceField()
{
    SetForce(nullptr);
}

void sgForceField::SetForce(sysGravityForce* force)
{
    if (m_Force != nullptr && m_Force != force)
        qkDELETE(m_Force);
    m_Force = force;
}
