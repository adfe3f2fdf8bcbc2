// proPuppetIA: one puppet: its model, its animation player, its owner and where it stands.
#include "proPuppetIA.h"

#include "proAnimPlayer.h"
#include "proPuppetModel.h"
#include "qkMem.h"

// Keeps a puppet's model, its current and previous position, and an animation player that it
// creates and deletes itself, while the owner and the model are borrowed pointers that the
// destructor leaves alone.
proPuppetIA::proPuppetIA(proPlacedEntity* owner, int32_t value)
    : m_Player(qkNEW(qkMEM_CAT_DEFAULT, proAnimPlayer, this)), m_Owner(owner), m_Value(value)
{
}

proPuppetIA::~proPuppetIA()
{
    qkDELETE(m_Player);
}

void proPuppetIA::SetModel(proPuppetModel* model)
{
    m_Model = model;
    if (model != nullptr)
        model->Load();
}

bool proPuppetIA::HasAction(int32_t action) const
{
    return m_Model != nullptr && m_Model->HasMotion(action);
}

void proPuppetIA::PlayAction(int32_t action, int32_t value)
{
    (void)value;
    if (m_Locked != 0 || action == m_Player->m_Action)
        return;
    if (m_Model != nullptr)
        (void)m_Model->HasMotion(action);
}

void proPuppetIA::SetPosition(float x, float y, float z)
{
    // The old position must be saved before it is overwritten: after calls with x 1 and then x 4,
    // m_PreviousPosition[0] is 1 and m_Position[0] is 4.
    m_PreviousPosition[0] = m_Position[0];
    m_PreviousPosition[1] = m_Position[1];
    m_PreviousPosition[2] = m_Position[2];
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
}
