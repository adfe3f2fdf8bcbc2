// Tests of the camera actions: every one declared, the widget under the cursor blocking the zooms only, a modal
// screen blocking every action, the first-person shooter's own operations, the placing state, and the one-shot
// script hooks run once.
#include "genCameraCommands.h"
#include "../genCameraTestWorld.h"
#include "genModuleEvent.h"
#include "genModuleScript.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"

namespace {

// The hook lambdas capture nothing and read these variables, so a test changes a hook's answer by
// assigning here. SetUp puts all four back, which keeps one test's values out of the next.
bool s_NoModalScreen = true;
bool s_Placing = false;
bool s_Pending = false;
int s_PanelCloses = 0;

// Binds the camera actions to a real event module and widget manager, with the game's answers
// supplied through replaced hooks. Each test starts in the game camera type, with the cursor over
// a plain widget, no modal screen and nothing being placed.
class genCameraCommandsTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        s_NoModalScreen = true, s_Placing = false, s_Pending = false, s_PanelCloses = 0;
        genCameraCommandHooks& hooks = genGetCameraCommandHooks();
        hooks.m_IsNoModalScreenVisible = [] { return s_NoModalScreen; };
        hooks.m_IsPlacing = [] { return s_Placing; };
        hooks.m_HasPendingConstruction = [] { return s_Pending; };
        hooks.m_CloseConstructionPanel = [] { ++s_PanelCloses; };
        InitCameraModule(m_Module);
        m_Event.SetInputModifier(genModuleEvent::MODIFIER_NONE);
        m_List = qkNEW(0, qoWidgetListBox);
        m_List->SetName("LIST");
        m_Manager.AddWidget(m_List);
        // The cursor is later put on this child, not on the list box itself, so the zooms are
        // blocked only if the check also looks at the hovered widget's parents.
        m_Inside = qkNEW(0, qoWidget);
        m_Inside->SetName("LIST_LINE");
        m_List->AddChild(m_Inside);
        m_Plain = qkNEW(0, qoWidget);
        m_Plain->SetName("INGAMESCREEN");
        m_Manager.AddWidget(m_Plain);
        m_Manager.SetHoveredWidget(m_Plain);
        genCameraTestWorld::s_Seconds = 0.5f;
        Set(GCM_CAMERA_GAME).m_RotateSpeed = 1.0f;
        Arrive(GCM_CAMERA_GAME);
    }
    void TearDown() override
    {
        // The hover is cleared while the widgets still exist. The hooks are global, so they go
        // back to their default state here; otherwise this fixture's lambdas would stay installed
        // for later tests.
        m_Manager.SetHoveredWidget(nullptr);
        genGetCameraCommandHooks() = genCameraCommandHooks();
        genCameraModuleFixture::TearDown();
    }
    // Every action is driven through the same wheel event, bound just before the dispatch, so a
    // test needs only the action's name. The result is the one Dispatch gives, which is separate
    // from whether the camera moved.
    bool Run(const char* action, const void* data = nullptr)
    {
        m_Event.BindAction(action, genModuleEvent::EVENT_WHEELFORWARD, genModuleEvent::MODIFIER_NONE);
        return m_Event.Dispatch(genModuleEvent::EVENT_WHEELFORWARD, 0, data);
    }
    // Whether an action moved the camera or changed its type.
    bool Moves(const char* action, const void* data = nullptr)
    {
        // Arriving again gives each call the same starting view, so results do not depend on the
        // actions run before. It also means this helper cannot test another camera type. The goal
        // position is compared, and a change of type counts as a move even if the goal stays put.
        Arrive(GCM_CAMERA_GAME);
        const P3f eye = m_Camera->GetGoalPosition();
        Run(action, data);
        return !(m_Camera->GetGoalPosition() == eye) || m_Controller->GetCurrentType() != GCM_CAMERA_GAME;
    }

    genModuleEvent m_Event{nullptr};
    genModuleScript m_Script{nullptr};
    qoWidgetManager m_Manager;
    qoWidgetListBox* m_List = nullptr;
    qoWidget* m_Inside = nullptr;
    qoWidget* m_Plain = nullptr;
};

// The order matters: the first test requires each name's index to be greater than the one before
// it, so a new action belongs at the place where it is declared.
const char* const s_Actions[] = {
    "CameraZoomIn",       "CameraZoomIn2",         "CameraZoomInChangeMode", "CameraZoomOut",
    "CameraZoomOut2",     "CameraRotateLeft",      "CameraRotateRight",      "CameraRotateUp",
    "CameraRotateDown",   "CameraZoomInElastic",   "CameraZoomOutElastic",   "CameraZoomInQuick",
    "CameraZoomOutQuick", "CameraRotateLeftQuick", "CameraRotateRightQuick", "CameraRotateQuick",
    "CameraMoveForward",  "CameraMoveBackward",    "CameraMoveLeft",         "CameraMoveRight",
    "CameraTurnLeft",     "CameraTurnRight",
};

TEST_F(genCameraCommandsTest, TheTwentyTwoActionsAreDeclaredInOrder)
{
    // Starting from -1 accepts index 0 for the first action and rejects any negative index. Only a
    // rising order is required, so gaps between the indices would pass.
    int32_t previous = -1;
    for (const char* action : s_Actions)
    {
        const int32_t index = m_Event.FindAction(action);
        EXPECT_GT(index, previous) << action;
        previous = index;
    }
}

TEST_F(genCameraCommandsTest, AListBoxUnderTheCursorBlocksTheZoomsButNotTheTurns)
{
    struct Row
    {
        const char* m_Action;
        bool m_OverList;
        bool m_Moves;
    };
    // The last three rows do not move the camera even over the plain widget, so their false comes
    // from the action itself and not from the list box. CameraRotateQuick gets no drag here and
    // runs in the game type.
    const Row rows[] = {
        {"CameraZoomIn", false, true},     {"CameraZoomIn", true, false},
        {"CameraZoomOut", true, false},    {"CameraZoomInQuick", true, false},
        {"CameraRotateLeft", true, true},  {"CameraRotateRightQuick", true, true},
        {"CameraMoveForward", true, true}, {"CameraZoomInChangeMode", false, false},
        {"CameraTurnLeft", false, false},  {"CameraRotateQuick", false, false},
    };
    for (const Row& row : rows)
    {
        m_Manager.SetHoveredWidget(row.m_OverList ? m_Inside : m_Plain);
        EXPECT_EQ(Moves(row.m_Action), row.m_Moves) << row.m_Action << (row.m_OverList ? " over the list" : "");
    }
    // The free player's boxes block as the list boxes do.
    m_Plain->SetName("BOX_FREEPLAYER_MSG");
    m_Manager.SetHoveredWidget(m_Plain);
    // The check is called directly here, without an action; renaming the plain widget is enough to
    // turn it from harmless to blocking.
    EXPECT_TRUE(IsCameraInputBlockedByWidget());
}

TEST_F(genCameraCommandsTest, AModalScreenBlocksEveryAction)
{
    s_NoModalScreen = false;
    for (const char* action : s_Actions)
    {
        // Every action is given a drag whose points differ by 40 and -10, so a missing drag is not
        // what keeps the camera still.
        const genEventDrag drag{{100, 100}, {140, 90}};
        EXPECT_FALSE(Moves(action, &drag)) << action;
    }
}

TEST_F(genCameraCommandsTest, TheFirstPersonShooterPitchesInsteadOfZoomingAndKeepsTheZoomHook)
{
    // The hook set here has to outlive the zoom in the shooter type and is consumed only by the
    // later zoom in the game type.
    m_Script.SetCameraHook(GEN_CAMERA_HOOK_ZOOM, qkString("OnZoom"));
    Arrive(GCM_CAMERA_FPS);
    const float pitch = m_Controller->GetPitchOffset();
    // Run is used because Moves would first return the camera to the game type. Here the zoom
    // lowers the pitch offset and leaves the type alone.
    Run("CameraZoomIn");
    EXPECT_LT(m_Controller->GetPitchOffset(), pitch);
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_FPS);
    EXPECT_STREQ(m_Script.GetCameraHook(GEN_CAMERA_HOOK_ZOOM).c_str(), "OnZoom");
    // The drag turns only in this type.
    const genEventDrag drag{{100, 100}, {140, 100}};
    const P3f eye = m_Camera->GetGoalPosition();
    Run("CameraRotateQuick", &drag);
    EXPECT_FALSE(m_Camera->GetGoalPosition() == eye);
    Arrive(GCM_CAMERA_GAME);
    // From the game type the same action steps to the neighbour camera, and this time it empties
    // the waiting zoom hook.
    Run("CameraZoomIn");
    EXPECT_EQ(m_Controller->GetCurrentType(), GCM_CAMERA_NEIGHBOUR);
    EXPECT_TRUE(m_Script.GetCameraHook(GEN_CAMERA_HOOK_ZOOM).IsEmpty());
}

TEST_F(genCameraCommandsTest, AWaitingMoveHookRunsOnceAndTheTurnsNeverMove)
{
    // Both hooks wait at once to show that an action uses up only its own: the move to the left
    // empties the move hook and leaves the turn hook. The turn then empties its hook although the
    // camera stays where it is.
    m_Script.SetCameraHook(GEN_CAMERA_HOOK_MOVE, qkString("OnMove"));
    m_Script.SetCameraHook(GEN_CAMERA_HOOK_TURN, qkString("OnTurn"));
    EXPECT_TRUE(Moves("CameraMoveLeft"));
    EXPECT_TRUE(m_Script.GetCameraHook(GEN_CAMERA_HOOK_MOVE).IsEmpty());
    EXPECT_STREQ(m_Script.GetCameraHook(GEN_CAMERA_HOOK_TURN).c_str(), "OnTurn");
    EXPECT_FALSE(Moves("CameraTurnLeft"));
    EXPECT_TRUE(m_Script.GetCameraHook(GEN_CAMERA_HOOK_TURN).IsEmpty());
    // "CameraZoomInChangeMode" runs no hook.
    m_Script.SetCameraHook(GEN_CAMERA_HOOK_ZOOM, qkString("OnZoom"));
    EXPECT_FALSE(Moves("CameraZoomInChangeMode"));
    EXPECT_STREQ(m_Script.GetCameraHook(GEN_CAMERA_HOOK_ZOOM).c_str(), "OnZoom");
}

TEST_F(genCameraCommandsTest, PlacingBlocksTheZoomOutsAndClosesThePanelBeforeAZoomIn)
{
    s_Placing = true;
    EXPECT_FALSE(Moves("CameraZoomOut"));
    // The elastic zoom in is held still while placing too, unlike the plain zoom in below.
    EXPECT_FALSE(Moves("CameraZoomInElastic"));
    // With a construction pending the zoom in is refused before the panel is touched, so the count
    // stays 0. Once nothing is pending, the same action closes the panel once and then moves the
    // camera; turning works throughout.
    s_Pending = true;
    EXPECT_FALSE(Moves("CameraZoomIn"));
    EXPECT_EQ(s_PanelCloses, 0);
    s_Pending = false;
    EXPECT_TRUE(Moves("CameraZoomIn"));
    EXPECT_EQ(s_PanelCloses, 1);
    EXPECT_TRUE(Moves("CameraRotateLeft"));
}

TEST_F(genCameraCommandsTest, NothingHappensWithoutAControlledCamera)
{
    // Without a controlled camera the dispatch itself must report false for every action, so Run's
    // result is checked here instead of the camera's movement.
    m_Module.SetControlledCamera(nullptr);
    for (const char* action : s_Actions)
        EXPECT_FALSE(Run(action)) << action;
}

} // namespace
