// simPlayerManager: the player manager: the players of the game (slot 4 of the simulation controller).
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

class simPlayer;

// Owns the players. The current player is the one the local panels, cheats and debug commands act for; the simulation
// itself never reads it and takes the player as a parameter. The one instance is published through a global pointer
// while it lives.
class simPlayerManager : public wdModuleBase
{
public:
    explicit simPlayerManager(wdControllerBase* controller);
    ~simPlayerManager() override;

    // The published instance, or null.
    static simPlayerManager* Get();

    const char* GetName() override { return "simPlayerManager"; }

    // The players, in index order; a player is owned by the manager.
    uint32_t GetPlayerCount() const { return static_cast<uint32_t>(m_Players.size()); }
    simPlayer* GetPlayer(uint32_t index) const { return index < m_Players.size() ? m_Players[index] : nullptr; }
    // Appends a new player and gives it.
    simPlayer* AddPlayer();
    void DeleteAllPlayers();
    // The player the local interface acts for; only panels, cheats and debug commands read it, and they hand it
    // to the simulation as a parameter.
    uint32_t GetCurrentPlayer() const { return m_CurrentPlayer; }
    void SetCurrentPlayer(uint32_t index) { m_CurrentPlayer = index; }

private:
    qkVector<simPlayer*> m_Players;
    uint32_t m_CurrentPlayer = 0;
};
