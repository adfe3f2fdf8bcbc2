// fvComposition: the programs' composition: the real controllers, and stand-ins for those not built yet.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>
#include <string>

class qkStreamIO;

// What the composition is told by the program that fills it.
struct fvCompositionSettings
{
    // The name before the lines the stand-ins print ("Varnholm: ...").
    const char* m_Program = "Varnholm";
    // The frame draws the world's 3-D view itself through a camera over the map's centre, which the general
    // stand-in places once a frame; the loading screen stands only while a situation loads.
    bool m_View = false;
    // False: the environment controller runs without its weather module (the world's frame measured without
    // the weather: no sky, fog, clouds, sun or impostors).
    bool m_Weather = true;
};

// A module that counts the frames it was processed in and keeps a reference to a module, so that a save and
// a load show its block and its relinked reference.
class fvStandInModule : public wdModuleBase
{
public:
    fvStandInModule(wdControllerBase* controller, std::string name) : wdModuleBase(controller), m_Name(std::move(name))
    {
    }
    const char* GetName() override { return m_Name.c_str(); }
    void Process() override { ++m_Frames; }
    void Reset() override { m_Frames = 0; }
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;

    std::string m_Name;
    uint32_t m_Frames = 0;
    void* m_Partner = nullptr;
};

// Fills the program hooks: the general, entity, overlay widget, terrain, sector, game-mode, prototype, unit and
// simulation controllers are the real ones (with the roads, the street furniture and the game shader set; the
// general controller's game clock reads a clock stepping the fixed frame time a world frame); so is the
// environment controller, which here also holds one counting module, counts the world's frames and, with a
// view, places the current camera.
void fvComposeWorld(const fvCompositionSettings& settings);
// The counting module of a controller kind while its stand-in runs (the environment's), else null.
fvStandInModule* fvGetStandInModule(int kind);
// Whether the scripts could not start, or a script run ended on a fault of the interpreter (told once on the
// error output); also true when no script module runs.
bool fvStandInScriptsFailed();
// Whether a situation is loading (the loading screen of a view stands while it does).
void fvSetSituationLoading(bool loading);
// The camera of a view: south of the map's centre and above it, looking down at the centre.
void fvPlaceViewCamera();
// The time a frame advances the stand-ins' clocks by, in milliseconds: a fixed step keeps the runs alike.
constexpr int32_t fvSTAND_IN_FRAME_TIME = 40;
