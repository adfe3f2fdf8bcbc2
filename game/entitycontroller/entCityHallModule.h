// entCityHallModule: the city hall module of the entity controller and its saved state.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The city hall module: registered with the entity controller, reset, linked and shut down with it. Its state
// (the level of the city hall in use) is written in its own block and after the entity controller's blocks in
// "entController.situation", where it is never read back. The city hall's display and prototypes come with
// the city hall.
class entCityHallModule : public wdModuleBase
{
public:
    static constexpr uint32_t STATE_VERSION = 0;

    explicit entCityHallModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    ~entCityHallModule() override = default;

    const char* GetName() override { return "entCityHallModule"; }
    void Reset() override { m_Level = 0; }
    bool Serialize(qkStreamIO& stream) override { return SerializeState(stream); }
    // A tagged section of version 0 with the level.
    bool SerializeState(qkStreamIO& stream);

    uint32_t GetLevel() const { return m_Level; }
    void SetLevel(uint32_t level) { m_Level = level; }

private:
    uint32_t m_Level = 0;
};
