// simPlayerManager: the player manager: the players of the game (slot 4 of the simulation controller).
#include "simPlayerManager.h"
#include "simPlayer.h"

namespace {

simPlayerManager* s_Instance = nullptr;

} // namespace

simPlayerManager::simPlayerManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simPlayerManager::~simPlayerManager()
{
    DeleteAllPlayers();
    if (s_Instance == this)
        s_Instance = nullptr;
}

simPlayerManager* simPlayerManager::Get()
{
    return s_Instance;
}

simPlayer* simPlayerManager::AddPlayer()
{
    simPlayer* player = new simPlayer();
    m_Players.push_back(player);
    return player;
}

void simPlayerManager::DeleteAllPlayers()
{
    for (simPlayer* player : m_Players)
        delete player;
    m_Players.clear();
}
