// proPuppetIA: one puppet: its model, its animation player, its owner and where it stands.
#pragma once

#include <cstdint>

class proPlacedEntity;
class proAnimPlayer;
class proPuppetModel;

// One of the small animated people around buildings. A scene instance or the puppet manager owns it; it
// owns its animation player.
class proPuppetIA
{
public:
    proPuppetIA(proPlacedEntity* owner, int32_t value);
    ~proPuppetIA();
    proPuppetIA(const proPuppetIA&) = delete;
    proPuppetIA& operator=(const proPuppetIA&) = delete;

    // Stores the model (or none) and runs its load hook.
    void SetModel(proPuppetModel* model);
    bool HasAction(int32_t action) const;
    // Does nothing while locked or when the action already plays; otherwise only looks at the model's
    // motion of the action, since the drawing of puppets is not part of the puppets yet.
    void PlayAction(int32_t action, int32_t value);
    // The release hook of the manager's Release: nothing to free early.
    void OnRelease() {}

    void SetPosition(float x, float y, float z);

    proAnimPlayer* m_Player;
    proPuppetModel* m_Model = nullptr;
    proPlacedEntity* m_Owner;
    int32_t m_Value;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_PreviousPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_CameraDistance = 0.0f;
    float m_RandomOffset = 0.0f;
    uint32_t m_Word1 = 0;
    uint32_t m_Word2 = 0;
    float m_Heading = 0.0f;
    uint8_t m_ActionCode = 0;
    uint8_t m_Released = 0;
    uint8_t m_Locked = 0;
    int32_t m_IdleAction = 0;
    int32_t m_Id = 0;
};
