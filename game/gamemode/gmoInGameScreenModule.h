// gmoInGameScreenModule: the in-game screen, so far the owner of the city, the caller of its update and its block.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The screen of a game in progress. It makes the city when it is ignited and deletes it at its shutdown; each
// frame in game state 13 it runs the city's update with the game clock's in-game real time. Its situation block
// is a word 0 followed by the city block; the panels come with the game-mode interface.
class gmoInGameScreenModule : public wdModuleBase
{
public:
    explicit gmoInGameScreenModule(wdControllerBase* controller);
    ~gmoInGameScreenModule() override;

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Process() override;
    // The word 0, then the city block; a non-zero word read fails the block and leaves the city unread.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "gmoInGameScreenModule"; }

    uint32_t GetUpdateCount() const { return m_Updates; }

private:
    void DeleteCity();

    uint32_t m_Updates = 0;
};
