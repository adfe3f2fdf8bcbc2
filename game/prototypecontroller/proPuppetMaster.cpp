// proPuppetMaster: a puppet walker: its node, its path and walking, its waits and its stack of states.
#include "proPuppetMaster.h"

#include "genModuleChrono.h"
#include "proPlacedEntity.h"
#include "proPuppetState.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "sgNode.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// Runs a walker by a stack of states and by attaching its node to, or detaching it from, a shared
// root. Walking and visible waiting put the node under the root and hidden waiting takes it out,
// so having a father stands for being shown. The wait calls only record a mode and a wake time in
// game time. States are entered after they are stored, so they already see themselves as current.
sgNode* s_SectorRoot = nullptr;
constexpr float kPi = 3.14159265358979f;

} // namespace

// Set the root before walkers are shown: a node takes the root of that moment, and nodes already
// attached are not moved.
void proPuppetMaster::SetSectorRoot(sgNode* root)
{
    s_SectorRoot = root;
}

sgNode* proPuppetMaster::GetSectorRoot()
{
    return s_SectorRoot;
}

int64_t proPuppetMaster::GetGameTime()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetGameTime() : 0;
}

void proPuppetMaster::PushState(proPuppetState* state)
{
    // The stack holds eight states; a ninth would write past it.
    if (m_Depth + 1 >= STACK_SIZE)
    {
        qkREPORT(wdMSG_WARNING, "[proPuppetMaster] the state stack is full (%d states)", STACK_SIZE);
        return;
    }
    // The depth moves first, so pushes fill slots 1 to 7 and slot 0 is set by ResetStates alone.
    // The step is cleared before Enter, which may therefore change it.
    ++m_Depth;
    m_States[m_Depth] = state;
    m_Steps[m_Depth] = 0;
    if (state != nullptr)
        state->Enter(*this);
}

// Do not pass a temporary state that is still on the stack, since the loop deletes it before it
// would be stored.
void proPuppetMaster::ResetStates(proPuppetState* state)
{
    for (int32_t i = 0; i < STACK_SIZE; ++i)
    {
        if (m_States[i] != nullptr && m_States[i]->IsTemporary())
        {
            // A state is shared by the slots it was pushed into; it is deleted once.
            proPuppetState* temporary = m_States[i];
            // If slots 1 and 3 share a temporary state, both are nulled at i = 1, so i = 3 does
            // not touch the deleted object.
            for (int32_t j = i; j < STACK_SIZE; ++j)
                if (m_States[j] == temporary)
                    m_States[j] = nullptr;
            qkDELETE(temporary);
        }
        m_States[i] = nullptr;
        m_Steps[i] = 0;
    }
    m_Depth = 0;
    m_States[0] = state;
    if (state != nullptr)
        state->Enter(*this);
}

void proPuppetMaster::PopState()
{
    // Slot 0 is never popped. The state below resumes with its own step counter and is not entered
    // again.
    if (m_Depth > 0)
    {
        m_States[m_Depth] = nullptr;
        --m_Depth;
    }
}

void proPuppetMaster::Walk(float speed, float radius, int32_t argument)
{
    if (speed != 0.0f)
        m_Speed = speed;
    // Kept squared, so a radius of 50 is stored as 2500.
    if (radius != 0.0f)
        m_ArrivalRadiusSquared = radius * radius;
    m_WalkArgument = argument;
    m_Mode = proWALKER_WALKING;
    if (m_Node == nullptr || m_Node->HasFather())
        return;
    m_Node->SetFather(s_SectorRoot);
    m_Node->Show();
}

void proPuppetMaster::WaitVisible(int64_t milliseconds)
{
    m_WakeTime = GetGameTime() + milliseconds;
    m_Mode = proWALKER_VISIBLE;
    if (m_Node != nullptr && !m_Node->HasFather())
    {
        m_Node->SetFather(s_SectorRoot);
        m_Node->Show();
    }
}

void proPuppetMaster::WaitHidden(int64_t milliseconds)
{
    m_WakeTime = GetGameTime() + milliseconds;
    m_Mode = proWALKER_HIDDEN;
    if (m_Node != nullptr && m_Node->HasFather())
    {
        m_Node->SetFather(nullptr);
        m_Node->Hide();
    }
}

void proPuppetMaster::TurnTowards(const P3f& point)
{
    if (m_Node == nullptr)
        return;
    const P3f position = GetPosition();
    const float a = std::atan2(point.y - position.y, point.x - position.x);
    const P3f v = m_Node->GetMatrix().GetAxisYNegated();
    const float h = std::atan2(v.y, v.x);
    // Wraps the heading error into -pi to pi so that the turn takes the short way. For h = 3.0 and
    // a = -3.0 the raw 6.0 becomes about -0.283, and the node turns by +0.283.
    float d = std::fmod(h - a + kPi, 2.0f * kPi);
    // fmod keeps the sign of its first operand, so a negative remainder is lifted by a full turn.
    if (d < 0.0f)
        d += 2.0f * kPi;
    d -= kPi;
    if (std::fabs(d) <= 0.01f)
        return;
    qmMatrix matrix = m_Node->GetMatrix();
    matrix.PreRotateZ(-d);
    m_Node->SetMatrix(matrix);
}

void proPuppetMaster::RequestAnimation(const char* name)
{
    ++m_AnimationRequests;
    m_LastAnimation = name;
}

P3f proPuppetMaster::GetPosition() const
{
    return m_Node != nullptr ? m_Node->GetWorldPosition() : P3f();
}

bool proPuppetMaster::GetHomeGraphicAndDoor(P3f& graphic, P3f& door) const
{
    sgNode* node = m_Home != nullptr ? m_Home->GetPlacedGraphic() : nullptr;
    sgNode* dummy = node != nullptr ? node->FindNode("dum_door") : nullptr;
    // On failure both output points are left as the caller had them.
    if (dummy == nullptr)
        return false;
    graphic = node->GetWorldPosition();
    door = dummy->GetWorldPosition();
    return true;
}
