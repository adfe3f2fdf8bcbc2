// qgEngineBank: the engine's banks of shared named resources, with their flush and device-loss forwarding.
#include "qgEngineBank.h"

#include "motActorMotionBank.h"
#include "qgBank.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"

namespace {

constexpr uint32_t s_MaxAdoptSteps = 8;
// Constant initialisers fill this list and its count before any constructor of a global runs, so a
// step added that early is not wiped out later.
qgEngineBank::AdoptStep s_AdoptSteps[s_MaxAdoptSteps] = {};
uint32_t s_AdoptStepCount = 0;

} // namespace

void qgEngineBank::AddAdoptStep(AdoptStep step)
{
    if (step == nullptr)
        return;
    // A step already listed is passed over before the room is checked, so adding it again to a
    // full list reports nothing; a ninth different step is reported and dropped.
    for (uint32_t i = 0; i < s_AdoptStepCount; ++i)
        if (s_AdoptSteps[i] == step)
            return;
    if (s_AdoptStepCount == s_MaxAdoptSteps)
    {
        qkREPORT(qkERR_FAILED, "qgEngineBank: no room for a bank's step");
        return;
    }
    s_AdoptSteps[s_AdoptStepCount++] = step;
}

void qgEngineBank::RunAdoptSteps()
{
    // Steps run in the order they were added and stay listed, so a second run calls each of them
    // again.
    for (uint32_t i = 0; i < s_AdoptStepCount; ++i)
        s_AdoptSteps[i]();
}

uint32_t qgEngineBank::GetAdoptStepCount()
{
    return s_AdoptStepCount;
}

qgEngineBank::qgEngineBank() : m_MotionBank(qkNEW(qkMEM_CAT_DEFAULT, motActorMotionBank)) {}

qgEngineBank::~qgEngineBank()
{
    // The order of destruction: mesh, effect, particle shaders, motions, shader objects, pixel shaders.
    static constexpr Slot s_Order[] = {SLOT_MESH, SLOT_EFFECT, SLOT_PARTICLE_SHADER};
    for (Slot slot : s_Order)
        if (m_Banks[slot] != nullptr)
            qkDELETE(m_Banks[slot]);
    qkDELETE(m_MotionBank);
    for (Slot slot : {SLOT_SHADER_OBJECT, SLOT_PIXEL_SHADER})
        if (m_Banks[slot] != nullptr)
            qkDELETE(m_Banks[slot]);
}

bool qgEngineBank::Adopt(Slot slot, qgBankBase* bank)
{
    if (slot >= SLOT_COUNT)
    {
        // Ownership passes even on failure: the bank is deleted here, so the caller must not use
        // it after a false result.
        qkREPORT(qkERR_FAILED, "qgEngineBank: no bank slot %u", uint32_t(slot));
        if (bank != nullptr)
            qkDELETE(bank);
        return false;
    }
    // Handing over the bank the slot already holds must not delete it, or the slot would keep a
    // dead pointer. A null bank empties the slot and still returns true.
    if (m_Banks[slot] != nullptr && m_Banks[slot] != bank)
        qkDELETE(m_Banks[slot]);
    m_Banks[slot] = bank;
    return true;
}

void qgEngineBank::RemoveUnused()
{
    qkPROBASE_SCOPE("qgEngineBank::RemoveUnused");
    for (Slot slot : {SLOT_MESH, SLOT_SHADER_OBJECT, SLOT_PIXEL_SHADER, SLOT_PARTICLE_SHADER})
        if (m_Banks[slot] != nullptr)
            m_Banks[slot]->RemoveUnused();
    // No null check is needed: the constructor makes this bank and only the destructor deletes it.
    m_MotionBank->RemoveUnused();
    if (m_Banks[SLOT_EFFECT] != nullptr)
        m_Banks[SLOT_EFFECT]->RemoveUnused();
}

void qgEngineBank::OnLostDevice()
{
    for (Slot slot : {SLOT_SHADER_OBJECT, SLOT_EFFECT})
        if (m_Banks[slot] != nullptr)
            m_Banks[slot]->OnLostDevice();
}

void qgEngineBank::OnResetDevice()
{
    for (Slot slot : {SLOT_SHADER_OBJECT, SLOT_EFFECT})
        if (m_Banks[slot] != nullptr)
            m_Banks[slot]->OnResetDevice();
}
