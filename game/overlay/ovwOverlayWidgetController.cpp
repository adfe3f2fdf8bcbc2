// ovwOverlayWidgetController: the overlay's lifecycle, frame, drawing, lists and answers to the frame.
#include "ovwOverlayWidgetController.h"

#include "fvWorldInstance.h"
#include "genModuleChrono.h"
#include "ovw2ndViewportModule.h"
#include "ovwBookmarkCitizensModule.h"
#include "ovwCursor.h"
#include "ovwLightmessageModule.h"
#include "ovwMediaReportPanelModule.h"
#include "ovwMinimapModule.h"
#include "ovwModuleConsole.h"
#include "ovwOrderModule.h"
#include "ovwOverlaySceneList.h"
#include "ovwOverlayWidgetManager.h"
#include "ovwYesNoBoxModule.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkCString.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qoGraphicCtrl.h"
#include "qoTexturePageSettings.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qvVideoEngine.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"

#include <algorithm>

namespace {

ovwOverlayWidgetController* s_Controller = nullptr;
qoWidget* s_PauseBox = nullptr;
qoWidget* s_BlackScreen = nullptr;
// The overlay folder of the next controllers.
qkString& Folder()
{
    static qkString folder = ovwOverlayWidgetController::s_OverlayFolder;
    return folder;
}

// The game-mode state in which the modal widgets hold the clicks: in game.
constexpr int s_InGameState = 13;
// The main screen's state, whose film plays behind its widgets.
constexpr int s_MainMenuState = 4;
// The texture page format selector the world asks for.
constexpr int32_t s_PageFormat = 27;

bool SameName(const qkString& a, const qkString& b)
{
    return qkStrICmp(a.c_str(), b.c_str()) == 0;
}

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

void SelectCursorImage(int image)
{
    if (s_Controller != nullptr)
        s_Controller->SelectCursor(image);
}

void HideCursor()
{
    if (s_Controller != nullptr && s_Controller->GetCursor() != nullptr)
        s_Controller->GetCursor()->Hide();
}

// The world's page step: the settings it read, handed to the game's manager.
void SetUpTexturePages(const char* file, int width, int height, int largestArea)
{
    ovwOverlayWidgetManager* manager = s_Controller != nullptr ? s_Controller->GetManager() : nullptr;
    if (manager == nullptr)
        return;
    // The definition file lies beside the widget files of the overlay folder (the game's is the world's own).
    qkString bare;
    qkGetFileName(bare, qkString(file != nullptr ? file : ""));
    qoTexturePageSettings settings;
    if (!bare.IsEmpty())
        settings.m_DefinitionFile = Folder() + bare;
    settings.m_Format = s_PageFormat;
    settings.m_PageWidth = width;
    settings.m_PageHeight = height;
    settings.m_LargestArea = largestArea;
    manager->BuildTexturePages(settings);
}

// The world's default-handler step after every controller's PostIgnite.
void GiveWidgetsDefaultHandlers()
{
    if (s_Controller != nullptr && s_Controller->GetManager() != nullptr)
        s_Controller->GetManager()->SwallowButtonDowns(nullptr);
}

} // namespace

ovwOverlayWidgetController::ovwOverlayWidgetController()
{
    s_Controller = this;
}

namespace {

// A module of the controller, made and started once.
template <class Module> void StartModule(Module*& module, ovwOverlayWidgetController* owner)
{
    if (module != nullptr)
        return;
    module = new Module(owner);
    module->Ignite("");
}

// A module stopped and given back; its slot is emptied.
template <class Module> void StopModule(Module*& module)
{
    if (module == nullptr)
        return;
    module->Shutdown();
    delete module;
    module = nullptr;
}

} // namespace

ovwOverlayWidgetController::~ovwOverlayWidgetController()
{
    // A controller that was not shut down still gives back what its Ignite made.
    StopModules();
    StopModule(m_Console);
    if (m_Manager != nullptr)
    {
        m_Manager->m_bGlobalReset();
        delete m_Manager;
        m_Manager = nullptr;
    }
    m_ModalWidgets.clear();
    m_HideOnLoad.clear();
    m_ListenerNames.clear();
    m_ListenerClicked.clear();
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

void ovwOverlayWidgetController::SetOverlayFolder(const qkString& folder)
{
    Folder() = folder;
}

const qkString& ovwOverlayWidgetController::GetOverlayFolder()
{
    return Folder();
}

ovwOverlayWidgetController* ovwOverlayWidgetController::Get()
{
    return s_Controller;
}

qoWidget* ovwOverlayWidgetController::GetPauseBox()
{
    return s_PauseBox;
}

qoWidget* ovwOverlayWidgetController::GetBlackScreen()
{
    return s_BlackScreen;
}

bool ovwOverlayWidgetController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    if (m_Manager == nullptr)
    {
        // A failed load is told by the manager; the modules then find no widgets.
        m_Manager = new ovwOverlayWidgetManager();
        m_Manager->Init(Folder());
    }
    StartModule(m_Console, this);
    StartModule(m_LightMessages, this);
    StartModule(m_Order, this);
    if (m_SceneList == nullptr)
        m_SceneList = new ovwOverlaySceneList();
    StartModule(m_Minimap, this);
    StartModule(m_YesNoBox, this);
    StartModule(m_SecondViewport, this);
    StartModule(m_MediaReport, this);
    StartModule(m_Bookmarks, this);
    qoWidgetCallbacks& statics = qoWidgetCallbacks::GetStatic();
    statics.m_OnButtonDown = OnStaticButtonDown;
    statics.m_OnButtonUp = OnStaticButtonUp;
    s_PauseBox = m_Manager->FindWidget("BOX_PAUSE");
    s_BlackScreen = m_Manager->FindWidget("SAUVEGARDE_ECRAN_BLACK");
    if (s_Controller != this)
        return true;
    qoWidgetManager::SetForgetListener(DestroyedWidget);
    wdOverlayHooks& hooks = wdGetOverlayHooks();
    hooks.m_HasModalWidgets = HasModalWidgets;
    hooks.m_ModalClickGoesThrough = ModalClickGoesThrough;
    hooks.m_StoreMousePosition = StoreMousePosition;
    hooks.m_SetCursorPosition = SetCursorPosition;
    hooks.m_CursorOnSetCursor = CursorOnSetCursor;
    hooks.m_HideCursor = HideCursor;
    hooks.m_SelectCursor = SelectCursorImage;
    hooks.m_SetUpTexturePages = SetUpTexturePages;
    hooks.m_GiveWidgetsDefaultHandlers = GiveWidgetsDefaultHandlers;
    // The snapshots of the saves and the bookmarks are the media report panel's (filled by its Ignite).
    return true;
}

bool ovwOverlayWidgetController::PostIgnite()
{
    // Of the modules' post-ignite steps only the second viewport's does work: its camera.
    if (m_SecondViewport != nullptr)
        m_SecondViewport->PostIgnite();
    return true;
}

void ovwOverlayWidgetController::Shutdown()
{
    if (s_Controller == this)
        EmptyHooks();
    // The modules let the manager's widgets go before the manager goes; an open question gives the clock its
    // speed back while its widgets still exist.
    StopModules();
    if (m_Manager != nullptr)
    {
        m_Manager->m_bGlobalReset();
        delete m_Manager;
        m_Manager = nullptr;
    }
    StopModule(m_Console);
    qoWidgetCallbacks& statics = qoWidgetCallbacks::GetStatic();
    if (statics.m_OnButtonDown == OnStaticButtonDown)
        statics.m_OnButtonDown = nullptr;
    if (statics.m_OnButtonUp == OnStaticButtonUp)
        statics.m_OnButtonUp = nullptr;
    s_PauseBox = s_BlackScreen = nullptr;
    m_ModalWidgets.clear();
    m_HideOnLoad.clear();
    wdControllerBase::Shutdown();
}

void ovwOverlayWidgetController::Reset()
{
    if (m_SecondViewport != nullptr)
        m_SecondViewport->Reset();
    if (m_Minimap != nullptr)
        m_Minimap->Reset();
}

void ovwOverlayWidgetController::StopModules()
{
    StopModule(m_LightMessages);
    StopModule(m_MediaReport);
    StopModule(m_Minimap);
    StopModule(m_Order);
    delete m_SceneList;
    m_SceneList = nullptr;
    StopModule(m_YesNoBox);
    StopModule(m_SecondViewport);
    StopModule(m_Bookmarks);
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
    hooks.m_SelectCursor = nullptr;
    hooks.m_SetUpTexturePages = nullptr;
    hooks.m_GiveWidgetsDefaultHandlers = nullptr;
    hooks.m_RenderSnapshot = nullptr;
    qoWidgetManager::SetForgetListener(nullptr);
}

void ovwOverlayWidgetController::DestroyedWidget(qoWidget* widget)
{
    if (s_Controller != nullptr)
        s_Controller->ForgetWidget(widget);
}

void ovwOverlayWidgetController::ForgetWidget(qoWidget* widget)
{
    m_ModalWidgets.erase(std::remove(m_ModalWidgets.begin(), m_ModalWidgets.end(), widget), m_ModalWidgets.end());
    m_HideOnLoad.remove(widget);
    if (s_PauseBox == widget)
        s_PauseBox = nullptr;
    if (s_BlackScreen == widget)
        s_BlackScreen = nullptr;
}

void ovwOverlayWidgetController::Process()
{
    if (m_Manager != nullptr && m_Manager->IsRunning())
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        const float real = clock != nullptr ? float(clock->GetRealFrameTime()) * 0.001f : 0.0f;
        const float game = clock != nullptr ? float(clock->GetGameFrameTime()) * 0.001f : 0.0f;
        // The delayed script calls, then the widget effects.
        m_Manager->UpdateAnimations(real, game);
        m_Manager->Process();
    }
    // The open films advance with the overlay's frame: the video widgets' and the screens' back-buffer films.
    if (qvVideoEngine* video = qvVideoEngine::Get())
        video->UpdateAll();
    if (m_Console != nullptr)
        m_Console->Process();
    if (m_LightMessages != nullptr)
        m_LightMessages->Process();
    if (m_Minimap != nullptr)
        m_Minimap->Process();
    if (m_SecondViewport != nullptr)
        m_SecondViewport->Process();
    if (m_MediaReport != nullptr)
        m_MediaReport->Process();
    ApplyPauseBoxRule();
}

void ovwOverlayWidgetController::ApplyPauseBoxRule()
{
    if (s_PauseBox == nullptr)
        return;
    const genModuleChrono* clock = genModuleChrono::Get();
    const int32_t speedMode = clock != nullptr ? clock->GetSpeedMode() : 0;
    const int64_t stamp = wdGetGameModeHooks().m_GetUserMessageStamp();
    // An open question pauses the game by itself: the pause box stays hidden under it.
    const bool question = m_YesNoBox != nullptr && m_YesNoBox->IsOpen();
    if (speedMode != 0 || question || (s_BlackScreen != nullptr && s_BlackScreen->IsVisible()))
    {
        if (s_PauseBox->IsVisible())
            s_PauseBox->SetVisibleAndEnable(false);
    }
    else if (!s_PauseBox->IsVisible() && stamp < 0)
        s_PauseBox->SetVisibleAndEnable(true);
    if (stamp > 0)
        s_PauseBox->SetVisibleAndEnable(false);
}

void ovwOverlayWidgetController::TouchBackBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsDeviceReady())
        return;
    pfRenderSurface* back = engine->GetDevice().GetBackBuffer(0, 0);
    if (back == nullptr)
        return;
    // One pixel, written only: the lock reads nothing back from the device.
    const pfRECT rect{0, 0, 1, 1};
    pfD3DLOCKED_RECT locked{};
    if (back->LockRect(locked, &rect, pfD3DLOCK_DISCARD) == pfD3D_OK)
    {
        if (locked.pBits != nullptr)
            *static_cast<uint32_t*>(locked.pBits) = 0xFFFFFFFFu;
        back->UnlockRect();
    }
}

bool ovwOverlayWidgetController::PrepareRender()
{
    qkPROBASE_SCOPE("PrepareRender Overlay");
    qgEngineDx* engine = qgEngineDx::Get();
    TouchBackBuffer();
    if (engine != nullptr)
        engine->BeginScene();
    if (m_Manager != nullptr && m_Manager->IsRunning() && m_Manager->HasServices())
    {
        // The films are drawn under the widgets in the main menu's state, over them in every other state.
        qkPROBASE_SCOPE("Overlay ondraw");
        qvVideoEngine* video = qvVideoEngine::Get();
        const bool filmsUnder = wdGetGameModeHooks().m_GetGameState() == s_MainMenuState;
        if (video != nullptr && filmsUnder)
            video->RenderAll();
        qoGraphicCtrl& graphics = m_Manager->GetGraphicCtrl();
        graphics.BeginFrame();
        m_Manager->Render();
        graphics.EndFrame();
        // A cursor drawn by the overlay lies over every widget, in a frame of its own: the manager's Render ends
        // and draws the widgets' frame, after which the cursor found no frame open and was never drawn.
        if (m_Cursor != nullptr)
        {
            graphics.BeginFrame();
            m_Cursor->Draw(graphics);
            graphics.EndFrame();
            graphics.Flush();
        }
        if (video != nullptr && !filmsUnder)
            video->RenderAll();
    }
    if (m_Console != nullptr)
        m_Console->PrepareRender();
    if (m_Bookmarks != nullptr)
    {
        qkPROBASE_SCOPE("Bookmark");
        m_Bookmarks->PrepareRender();
    }
    if (m_SecondViewport != nullptr)
        m_SecondViewport->Draw();
    m_Primitives = engine != nullptr ? engine->GetPrimitiveCount() : 0;
    m_Triangles = m_Primitives;
    if (engine != nullptr)
        engine->EndScene();
    return true;
}

bool ovwOverlayWidgetController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkPROBASE_SCOPE("OVW_load");
    m_ModalWidgets.clear();
    HideScriptWidgets();
    const bool loaded = LoadModulesSituation(archive);
    if (m_LightMessages != nullptr)
        m_LightMessages->Reset();
    if (m_Bookmarks != nullptr)
        m_Bookmarks->Reset();
    return loaded;
}

void ovwOverlayWidgetController::HideScriptWidgets()
{
    for (qoWidget* widget : m_HideOnLoad)
        if (widget != nullptr)
            widget->SetVisibleAndEnable(false);
    m_HideOnLoad.clear();
}

void ovwOverlayWidgetController::AddClickListener(const qkString& name)
{
    m_ListenerNames.push_back(name);
    m_ListenerClicked.push_back(0);
}

bool ovwOverlayWidgetController::WasClicked(const qkString& name) const
{
    for (size_t i = 0; i < m_ListenerNames.size(); ++i)
        if (SameName(m_ListenerNames[i], name))
            return m_ListenerClicked[i] != 0;
    return false;
}

void ovwOverlayWidgetController::RemoveClickListener(const qkString& name)
{
    for (size_t i = 0; i < m_ListenerNames.size(); ++i)
        if (SameName(m_ListenerNames[i], name))
        {
            m_ListenerNames.erase(m_ListenerNames.begin() + ptrdiff_t(i));
            m_ListenerClicked.erase(m_ListenerClicked.begin() + ptrdiff_t(i));
            return;
        }
}

bool ovwOverlayWidgetController::OnStaticButtonDown(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (widget != nullptr)
        wdGetOverlayHooks().m_CheckWidgetScript(widget->GetName().c_str());
    return false;
}

bool ovwOverlayWidgetController::OnStaticButtonUp(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (widget == nullptr)
        return false;
    if (s_Controller != nullptr)
        for (size_t i = 0; i < s_Controller->m_ListenerNames.size(); ++i)
            if (SameName(s_Controller->m_ListenerNames[i], widget->GetName()))
                s_Controller->m_ListenerClicked[i] = 1;
    wdGetOverlayHooks().m_CheckWidgetScript(widget->GetName().c_str());
    return false;
}

bool ovwOverlayWidgetController::PickModalWidget(qoWidget*& widget) const
{
    widget = nullptr;
    const float x = float(m_MouseX);
    const float y = float(m_MouseY);
    // The in-game screen's main window always takes its clicks, whatever box is modal.
    if (qoWidget* window = wdGetGameModeHooks().m_GetInGameMainWindow())
        if (window->IsVisible() && window->HitTest(x, y))
        {
            widget = window;
            return true;
        }
    const int state = wdGetGameModeHooks().m_GetGameState();
    const qoWidgetManager* manager = qoWidgetManager::Get();
    const qoWidget* hovered = manager != nullptr ? manager->GetHoveredWidget() : nullptr;
    // The tutorial box's way back stays usable while a tutorial step holds the interface.
    if (state == s_InGameState && !m_ModalWidgets.empty() && manager != nullptr)
        if (qoWidget* back = manager->FindWidget(qkString("BOXTUTORIAL_RETURN")))
            if (back->IsVisible() && back->HitTest(x, y))
            {
                widget = back;
                return true;
            }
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
