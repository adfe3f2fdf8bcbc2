// entPlayerActionModule: the player action module of the entity controller and its action label keys.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

// Holds the label keys of the gameplay actions a selected building offers, by action number (0 destroy, 1 close,
// 2 open, 3 repair, 4 to 8 the prototype's own actions), and the label key of an enemy's name. Created by the
// entity controller after the placement object; one instance, published while it lives; it has nothing to save.
class entPlayerActionModule : public wdModuleBase
{
public:
    static constexpr uint32_t ACTION_COUNT = 9;

    explicit entPlayerActionModule(wdControllerBase* controller);
    ~entPlayerActionModule() override;

    static entPlayerActionModule* Get();

    // Registers the module and fills both key lists.
    bool Ignite(const char* name) override;
    const char* GetName() override { return "entPlayerActionModule"; }

    // The label key of an action number, null outside 0 to 8 or before Ignite.
    const char* GetActionKey(int32_t action) const;
    const qkVector<qkString>& GetActionKeys() const { return m_ActionKeys; }
    const qkVector<qkString>& GetEnemyKeys() const { return m_EnemyKeys; }

private:
    qkVector<qkString> m_ActionKeys;
    qkVector<qkString> m_EnemyKeys;
};
