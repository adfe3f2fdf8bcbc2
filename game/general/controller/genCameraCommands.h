// genCameraCommands: the camera's named actions for the input bindings, with their checks and script hooks.
#pragma once

#include "qkHook.h"

class genCameraModule;

// What the actions ask of the game-mode interface: whether no modal screen (options, save, objectives, yes/no
// box) is shown, whether the in-game selection is placing something, whether the construction panel holds a
// pending choice, and closing that panel. The game-mode interface fills this table; empty, no screen is shown
// and nothing is being placed.
struct genCameraCommandHooks
{
    static constexpr const char* TABLE = "genCameraCommandHooks";

    qkHook<bool()> m_IsNoModalScreenVisible{TABLE, "IsNoModalScreenVisible", true};
    qkHook<bool()> m_IsPlacing{TABLE, "IsPlacing", false};
    qkHook<bool()> m_HasPendingConstruction{TABLE, "HasPendingConstruction", false};
    qkHook<void()> m_CloseConstructionPanel{TABLE, "CloseConstructionPanel"};
};

// The program's one table.
genCameraCommandHooks& genGetCameraCommandHooks();

// The script module's one-shot camera hooks, by the group of the action that runs them.
enum genCameraHookGroup : int
{
    GEN_CAMERA_HOOK_ZOOM = 0,
    GEN_CAMERA_HOOK_TURN = 1,
    GEN_CAMERA_HOOK_MOVE = 2,
    GEN_CAMERA_HOOK_COUNT = 3,
};

// Declares the twenty-two camera actions ("CameraZoomIn" ... "CameraTurnRight") with the input bindings.
// Each checks, in this order, the widget under the cursor (for the zooms: a list box, a combo box or one of
// the free-player boxes up its parents blocks them), that no modal screen is shown, that a controlled camera
// with a controller exists, the first-person shooter's own operation, the placing state, then runs its
// group's waiting script hook once and calls the controller.
void InitCameraModule(genCameraModule& module);

// Runs the camera action of that name as its binding would, through the same checks, without event data (an
// elastic zoom then starts at the screen's top-left corner). -1 when no camera action has that name, 0 when
// a check stopped it, 1 when it ran.
int RunCameraAction(const char* name);

// Whether the widget under the cursor, or one of its parents, keeps the wheel for itself.
bool IsCameraInputBlockedByWidget();

// The camera controllers' calls into the terrain, the frontier, the engine, the bindings and the widgets,
// filled at the general controller's Ignite and emptied at its Shutdown.
void genFillCameraWorldHooks();
void genEmptyCameraWorldHooks();

// The simulation's on-screen message lines and debug drawings (spheres, texts, labels at buildings), drawn by
// the render engine, filled and emptied with the camera's.
void genFillRenderDebugHooks();
void genEmptyRenderDebugHooks();
