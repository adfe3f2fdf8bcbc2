// ovwOverlayWidgetController: the modal widgets' click decision and the controller's answers to the frame.
#include "ovwOverlayWidgetController.h"

#include "fvWorldInstance.h"
#include "ovwCursor.h"
#include "qkCString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"

namespace {

ovwOverlayWidgetController* s_Controller = nullptr;

// The game-mode state in which the modal widgets hold the clicks: in game.
constexpr int s_InGameState = 13;

bool HasModalWidgets()
{
    return s_Controller != nullptr && !s_Controller->GetModalWidgets().empty();
}

bool ModalClickGoesThrough(const void*& widgetUnderCursor)
{
    qoWidget* widget = nullptr;
    const bool through = s_Controller != nullptr && s_Controller->PickModalWidget(widget);
    widgetUnderCursor = widget;
    return through;
}

void StoreMousePosition(int x, int y)
{
    if (s_Controller != nullptr)
        s_Controller->SetMousePosition(x, y);
}

void SetCursorPosition(float x, float y)
{
    if (s_Controller != nullptr && s_Controller->GetCursor() != nullptr)
        s_Controller->GetCursor()->SetPosition(x, y);
}

bool CursorOnSetCursor()
{
    return s_Controller != nullptr && s_Controller->GetCursor() != nullptr && s_Controller->GetCursor()->OnSetCursor();
}

void HideCursor()
{
    if (s_Controller != nullptr && s_Controller->GetCursor() != nullptr)
        s_Controller->GetCursor()->Hide();
}

} // namespace

ovwOverlayWidgetController::ovwOverlayWidgetController()
{
    s_Controller = this;
}

ovwOverlayWidgetController::~ovwOverlayWidgetController()
{
    m_ModalWidgets.clear();
    if (s_Controller != this)
        return;
    s_Controller = nullptr;
    EmptyHooks();
}

wdControllerBase* ovwOverlayWidgetController::Create()
{
    return new ovwOverlayWidgetController();
}

void ovwOverlayWidgetController::Register()
{
    wdGetProgramHooks().m_CreateController[wdCTRL_OVERLAY_WIDGET] = &ovwOverlayWidgetController::Create;
}

bool ovwOverlayWidgetController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    if (s_Controller != this)
        return true;
    wdOverlayHooks& hooks = wdGetOverlayHooks();
    hooks.m_HasModalWidgets = HasModalWidgets;
    hooks.m_ModalClickGoesThrough = ModalClickGoesThrough;
    hooks.m_StoreMousePosition = StoreMousePosition;
    hooks.m_SetCursorPosition = SetCursorPosition;
    hooks.m_CursorOnSetCursor = CursorOnSetCursor;
    hooks.m_HideCursor = HideCursor;
    // The snapshots of the saves and the bookmarks: the world's scene drawn into an offscreen picture.
    hooks.m_RenderSnapshot = fvWorldInstance::RenderCurrentSnapshot;
    return true;
}

void ovwOverlayWidgetController::Shutdown()
{
    if (s_Controller == this)
        EmptyHooks();
    wdControllerBase::Shutdown();
}

void ovwOverlayWidgetController::EmptyHooks()
{
    wdOverlayHooks& hooks = wdGetOverlayHooks();
    hooks.m_HasModalWidgets = nullptr;
    hooks.m_ModalClickGoesThrough = nullptr;
    hooks.m_StoreMousePosition = nullptr;
    hooks.m_SetCursorPosition = nullptr;
    hooks.m_CursorOnSetCursor = nullptr;
    hooks.m_HideCursor = nullptr;
    hooks.m_RenderSnapshot = nullptr;
}

ovwOverlayWidgetController* ovwOverlayWidgetController::Get()
{
    return s_Controller;
}

void ovwOverlayWidgetController::Process()
{
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->Process();
}

bool ovwOverlayWidgetController::PickModalWidget(qoWidget*& widget) const
{
    widget = nullptr;
    const int state = wdGetGameModeHooks().m_GetGameState();
    const qoWidgetManager* manager = qoWidgetManager::Get();
    const qoWidget* hovered = manager != nullptr ? manager->GetHoveredWidget() : nullptr;
    const float x = float(m_MouseX);
    const float y = float(m_MouseY);
    for (qoWidget* modal : m_ModalWidgets)
    {
        // A hovered widget without a name never matches.
        if (state != s_InGameState || (hovered != nullptr && !hovered->GetName().IsEmpty() &&
                                       qkStrICmp(hovered->GetName().c_str(), "INGAMESCREEN") == 0))
            return true;
        if (modal != nullptr && modal->IsVisible() && modal->HitTest(x, y))
        {
            widget = modal;
            return true;
        }
    }
    return false;
}

void ovwOverlayWidgetController::SelectCursor(int32_t image)
{
    m_SelectedCursor = image;
    if (m_Cursor != nullptr)
        m_Cursor->Select(image);
}
