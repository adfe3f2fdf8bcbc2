// genCameraCommands: the camera's named actions for the input bindings, with their checks and script hooks.
#include "genCameraCommands.h"

#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleEvent.h"
#include "genModuleScript.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <cstring>

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] genCameraCommandHooks& s_ListedCameraCommandHooks = genGetCameraCommandHooks();

// Maps camera action names to controller operations through one table. InitCameraModule registers
// each entry with the input bindings, passing the entry as user data, and RunCameraAction looks
// one up by name; both end in RunCommand. There the entry's fields decide which checks apply,
// which script hook runs and what is called on the controller. Questions about screens and placing
// go through the shared hook table, so this code needs no direct call into the interface.
enum Placing : int
{
    PLACING_NONE = 0,
    PLACING_ZOOM_IN = 1,
    PLACING_BLOCKED = 2,
};

// The event data an action expects: none, a genEventPosition or a genEventDrag. It also selects
// the registration call, so a wrong form would make RunCommand read the data as the wrong type.
enum Form : int
{
    FORM_PLAIN = 0,
    FORM_POSITION = 1,
    FORM_DRAG = 2,
};

using Operation = void (genCameraControllerEx::*)(genCameraEx&);

struct Command
{
    const char* m_Name;
    Form m_Form;
    bool m_WidgetCheck;
    Placing m_Placing;
    // Run instead in the first-person shooter's type (no hook, no placing rule for the zoom-ins).
    Operation m_InFps;
    // A genCameraHookGroup value, or -1 to run no script hook.
    int m_Hook;
    // Null for the drag, which calls RotateDrag, and for the elastic zoom-in, which calls
    // BeginElasticZoom; both need arguments this pointer type cannot carry.
    Operation m_Operation;
};

const Command s_Commands[] = {
    {"CameraZoomIn", FORM_PLAIN, true, PLACING_ZOOM_IN, &genCameraControllerEx::PitchUp, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomIn},
    {"CameraZoomIn2", FORM_PLAIN, true, PLACING_ZOOM_IN, &genCameraControllerEx::MoveUp, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomIn},
    {"CameraZoomInChangeMode", FORM_PLAIN, false, PLACING_NONE, nullptr, -1, &genCameraControllerEx::ZoomInChangeMode},
    {"CameraZoomOut", FORM_PLAIN, true, PLACING_BLOCKED, &genCameraControllerEx::PitchDown, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomOut},
    {"CameraZoomOut2", FORM_PLAIN, true, PLACING_BLOCKED, &genCameraControllerEx::MoveDown, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomOut},
    {"CameraRotateLeft", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::RotateLeft},
    {"CameraRotateRight", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::RotateRight},
    {"CameraRotateUp", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN, &genCameraControllerEx::PitchUp},
    {"CameraRotateDown", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::PitchDown},
    {"CameraZoomInElastic", FORM_POSITION, true, PLACING_BLOCKED, nullptr, GEN_CAMERA_HOOK_ZOOM, nullptr},
    {"CameraZoomOutElastic", FORM_POSITION, true, PLACING_BLOCKED, nullptr, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::EndElasticZoom},
    {"CameraZoomInQuick", FORM_PLAIN, true, PLACING_ZOOM_IN, nullptr, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomIn},
    {"CameraZoomOutQuick", FORM_PLAIN, true, PLACING_BLOCKED, nullptr, GEN_CAMERA_HOOK_ZOOM,
     &genCameraControllerEx::ZoomOut},
    {"CameraRotateLeftQuick", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::RotateLeftQuick},
    {"CameraRotateRightQuick", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::RotateRightQuick},
    {"CameraRotateQuick", FORM_DRAG, false, PLACING_NONE, nullptr, -1, nullptr},
    {"CameraMoveForward", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_MOVE,
     &genCameraControllerEx::MoveForward},
    {"CameraMoveBackward", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_MOVE,
     &genCameraControllerEx::MoveBackward},
    {"CameraMoveLeft", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_MOVE,
     &genCameraControllerEx::MoveLeft},
    {"CameraMoveRight", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_MOVE,
     &genCameraControllerEx::MoveRight},
    {"CameraTurnLeft", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::TurnLeft},
    {"CameraTurnRight", FORM_PLAIN, false, PLACING_NONE, nullptr, GEN_CAMERA_HOOK_TURN,
     &genCameraControllerEx::TurnRight},
};

// Returns true only when an operation was called. A check that fails returns before the script
// hook and the controller are reached.
bool RunCommand(const void* data, void* user)
{
    const Command& command = *static_cast<const Command*>(user);
    if (command.m_WidgetCheck && IsCameraInputBlockedByWidget())
        return false;
    genCameraCommandHooks& hooks = genGetCameraCommandHooks();
    if (!hooks.m_IsNoModalScreenVisible())
        return false;
    genCameraModule* module = genCameraModule::Get();
    genCameraEx* camera = module != nullptr ? module->GetControlledCamera() : nullptr;
    genCameraControllerEx* controller = camera != nullptr ? camera->GetController() : nullptr;
    if (controller == nullptr)
        return false;
    // A controller without parameters counts as not first-person.
    const genCameraParams* set = controller->GetParams();
    const bool fps = set != nullptr && set->GetType() == GCM_CAMERA_FPS;
    // The zoom-outs test the placing state before the first-person shooter's own operation.
    if (command.m_Placing == PLACING_BLOCKED && hooks.m_IsPlacing())
        return false;
    // Returning here skips the zoom-in's placing rule and the script hook. Actions with no
    // operation of their own for this type carry on below with the normal one.
    if (fps && command.m_InFps != nullptr)
    {
        (controller->*command.m_InFps)(*camera);
        return true;
    }
    // The drag rotation works only in the first-person type.
    if (command.m_Form == FORM_DRAG && !fps)
        return false;
    // While placing, a zoom-in is refused if a construction choice is pending; otherwise the panel
    // is closed and the zoom goes ahead.
    if (command.m_Placing == PLACING_ZOOM_IN && hooks.m_IsPlacing())
    {
        if (hooks.m_HasPendingConstruction())
            return false;
        hooks.m_CloseConstructionPanel();
    }
    // Run after every check, so a refused action does not use up a waiting hook.
    if (command.m_Hook >= 0)
        if (genModuleScript* script = genModuleScript::GetInstance())
            script->RunCameraHook(command.m_Hook);
    // Tested before the null operation, because the drag's entry has a null operation too and
    // would otherwise start an elastic zoom with drag data.
    if (command.m_Form == FORM_DRAG)
    {
        const genEventDrag drag = data != nullptr ? *static_cast<const genEventDrag*>(data) : genEventDrag();
        controller->RotateDrag(*camera, drag.m_From.m_X, drag.m_From.m_Y, drag.m_To.m_X, drag.m_To.m_Y);
    }
    else if (command.m_Operation == nullptr)
    {
        // Data is null when the call comes from RunCameraAction; a default position then stands in
        // for the event's.
        const genEventPosition at = data != nullptr ? *static_cast<const genEventPosition*>(data) : genEventPosition();
        controller->BeginElasticZoom(*camera, at.m_X, at.m_Y);
    }
    else
        (controller->*command.m_Operation)(*camera);
    return true;
}

} // namespace

genCameraCommandHooks& genGetCameraCommandHooks()
{
    // Built on the first call, so static initialisers in other source files can use the table
    // whatever order they run in.
    static genCameraCommandHooks s_Hooks;
    return s_Hooks;
}

bool IsCameraInputBlockedByWidget()
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    // Climbs from the hovered widget to the root, since the cursor may be over a child of the list
    // or box that blocks. With no manager or nothing hovered, the input is not blocked.
    for (const qoWidget* widget = manager != nullptr ? manager->GetHoveredWidget() : nullptr; widget != nullptr;
         widget = widget->GetParent())
    {
        if (widget->GetType() == qoWidget::Type_List || widget->GetType() == qoWidget::Type_Combo)
            return true;
        const char* name = widget->GetName().c_str();
        if (name != nullptr &&
            (std::strcmp(name, "BOX_FREEPLAYER_MSG") == 0 || std::strcmp(name, "BOX_FREEPLAYER_VALID_MSG") == 0))
            return true;
    }
    return false;
}

int RunCameraAction(const char* name)
{
    // A null name matches no entry and gives -1. The table is read directly, so this works without
    // any registered binding.
    for (const Command& command : s_Commands)
        if (name != nullptr && std::strcmp(command.m_Name, name) == 0)
            return RunCommand(nullptr, const_cast<Command*>(&command)) ? 1 : 0;
    return -1;
}

void InitCameraModule(genCameraModule&)
{
    genModuleEvent* event = genModuleEvent::Get();
    if (event == nullptr)
        return;
    for (const Command& command : s_Commands)
    {
        // The cast only satisfies the callback's void pointer; RunCommand turns it back to const
        // and never writes to it. The table is static, so the pointer stays valid for as long as
        // the binding is kept.
        void* user = const_cast<Command*>(&command);
        if (command.m_Form == FORM_PLAIN)
            event->SetActionCallback(command.m_Name, RunCommand, user);
        else
            event->SetActionEventCallback(command.m_Name, RunCommand, user);
    }
}
