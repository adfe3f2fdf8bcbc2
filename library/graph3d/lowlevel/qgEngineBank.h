// qgEngineBank: the engine's banks of shared named resources, with their flush and device-loss forwarding.
#pragma once

#include <cstdint>

class motActorMotionBank;
class qgBankBase;

// Groups the engine's banks. The actor-motion bank is the engine's own; the mesh, shader-object, pixel-shader,
// particle-shader and effect banks belong to the libraries above the engine, which hand each one over with
// Adopt, so that the engine flushes them and tells them of device loss without linking their libraries.
class qgEngineBank
{
public:
    // The banks that libraries above the engine hand over, in the order RemoveUnused visits them.
    enum Slot : uint32_t
    {
        SLOT_MESH = 0,
        SLOT_SHADER_OBJECT = 1,
        SLOT_PIXEL_SHADER = 2,
        SLOT_PARTICLE_SHADER = 3,
        SLOT_EFFECT = 4,
        SLOT_COUNT = 5,
    };

    qgEngineBank();
    ~qgEngineBank();
    qgEngineBank(const qgEngineBank&) = delete;
    qgEngineBank& operator=(const qgEngineBank&) = delete;

    // The steps that hand the banks of the libraries above over, which the composition root registers at the
    // program's start (each once) and Begin3D runs, so that the engine starts with all six banks.
    using AdoptStep = void (*)();
    static void AddAdoptStep(AdoptStep step);
    static void RunAdoptSteps();
    static uint32_t GetAdoptStepCount();

    motActorMotionBank& GetMotionBank() { return *m_MotionBank; }
    // The bank of a slot, or null while none was handed over.
    qgBankBase* GetBank(Slot slot) const { return slot < SLOT_COUNT ? m_Banks[slot] : nullptr; }
    // Takes the bank over (deleting one the slot held before); false, with a report, for an unknown slot,
    // whose bank is deleted.
    bool Adopt(Slot slot, qgBankBase* bank);

    // Every bank drops what only it holds: mesh, shader objects, pixel shaders, particle shaders, motions,
    // effects.
    void RemoveUnused();
    // The device-memory banks (shader objects, then effects) release and recreate their resources.
    void OnLostDevice();
    void OnResetDevice();

private:
    motActorMotionBank* m_MotionBank = nullptr;
    qgBankBase* m_Banks[SLOT_COUNT] = {};
};
