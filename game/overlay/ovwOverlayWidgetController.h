// ovwOverlayWidgetController: the world controller of the game's overlay: its manager, modules, frame and lists.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <list>

class ovw2ndViewportModule;
class ovwBookmarkCitizensModule;
class ovwCursor;
class ovwLightmessageModule;
class ovwModuleConsole;
class ovwOrderModule;
class ovwMediaReportPanelModule;
class ovwMinimapModule;
class ovwOverlaySceneList;
class ovwYesNoBoxModule;
class ovwOverlayWidgetManager;
class qkFileZipDir;
class qoWidget;
struct qoMouseState;

// The controller of the 2-D overlay, the third of the world's controllers. At Ignite it makes the game's widget
// manager, which loads the overlay, and the overlay modules; each frame it runs the overlay first (the delayed
// script calls, the widget effects, the widgets, the modules and the pause box) and draws it last, the 3-D world
// inside it through the VIEWPORT widget. It keeps the list of modal widgets, which decides which mouse buttons
// reach the widget manager, the hide-on-load list, the click listeners of the scripts, the mouse position that
// the frame stores and the cursor object that follows the mouse. There is one at a time: from its Ignite to
// its Shutdown it answers the frame's calls through the overlay's hooks table.
class ovwOverlayWidgetController : public wdControllerBase
{
public:
    // The root module folder of the game's overlay.
    static constexpr const char* s_OverlayFolder = "../Data/Overlay/";

    ovwOverlayWidgetController();
    // Empties the lists and takes its calls out of the hooks table; it deletes no widget or cursor (the manager
    // and the console that a missing Shutdown left are deleted).
    ~ovwOverlayWidgetController() override;

    // The program's controller, or null.
    static ovwOverlayWidgetController* Get();
    // The maker that the world calls for its third controller, and its place in the program's table.
    static wdControllerBase* Create();
    static void Register();
    // The overlay folder of the next controllers (the tests' copy of the data; the game's by default).
    static void SetOverlayFolder(const qkString& folder);
    static const qkString& GetOverlayFolder();

    // The manager with the overlay loaded, the console, the static button callbacks, the pause box and the
    // black screen; its calls into the hooks table. Shutdown deletes what Ignite made and takes them out.
    bool Ignite(const char* name) override;
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override;
    // The frame's overlay work: the delayed script calls, the widget effects and the widgets (while the
    // manager runs), the modules, then the pause box rule.
    void Process() override;
    // The frame's overlay drawing: the one-pixel back-buffer write, the scene begun, the widget tree (the world
    // inside VIEWPORT), the modules, the frame's counts, the scene ended.
    bool PrepareRender() override;
    // The 3-D world is drawn by the VIEWPORT widget.
    void Render() override {}
    // Empties the modal list, hides the script widgets, then the modules' situation.
    bool m_bLoadSituation(qkFileZipDir& archive) override;

    ovwOverlayWidgetManager* GetManager() const { return m_Manager; }
    ovwModuleConsole* GetConsole() const { return m_Console; }
    ovwLightmessageModule* GetLightMessages() const { return m_LightMessages; }
    ovwYesNoBoxModule* GetYesNoBox() const { return m_YesNoBox; }
    ovwOrderModule* GetOrder() const { return m_Order; }
    ovwOverlaySceneList* GetSceneList() const { return m_SceneList; }
    ovwMediaReportPanelModule* GetMediaReportPanel() const { return m_MediaReport; }
    ovwMinimapModule* GetMinimap() const { return m_Minimap; }
    ovw2ndViewportModule* GetSecondViewport() const { return m_SecondViewport; }
    ovwBookmarkCitizensModule* GetBookmarks() const { return m_Bookmarks; }
    uint32_t GetTriangleCount() const { return m_Triangles; }
    uint32_t GetPrimitiveCount() const { return m_Primitives; }

    // The modal widgets (not owned): while the list is not empty, a click goes through only over one of them.
    qkVector<qoWidget*>& GetModalWidgets() { return m_ModalWidgets; }
    // The click decision: for each modal widget in order, outside the game state 13, or while the widget under
    // the cursor is named "INGAMESCREEN", the click goes through over no widget; over a modal widget that is
    // shown it goes through over that widget. In game, the tutorial box's button "BOXTUTORIAL_RETURN" takes its
    // clicks whatever the list holds. False, with no widget, when none matched.
    bool PickModalWidget(qoWidget*& widget) const;

    // The hide-on-load list (not owned), filled by the scripts: hidden and emptied by HideScriptWidgets.
    void AddHideOnLoadWidget(qoWidget* widget) { m_HideOnLoad.push_back(widget); }
    // Every entry of the widget taken out of the hide-on-load list.
    void RemoveHideOnLoadWidget(qoWidget* widget) { m_HideOnLoad.remove(widget); }
    const std::list<qoWidget*>& GetHideOnLoadWidgets() const { return m_HideOnLoad; }
    void HideScriptWidgets();
    // A widget destroyed leaves both lists.
    void ForgetWidget(qoWidget* widget);

    // The click listeners of the scripts: names with a clicked flag, duplicates allowed, names compared without
    // regard to case. WasClicked reads the first entry of the name; Remove takes the first away.
    void AddClickListener(const qkString& name);
    bool WasClicked(const qkString& name) const;
    void RemoveClickListener(const qkString& name);
    size_t GetClickListenerCount() const { return m_ListenerNames.size(); }
    // The static callbacks of every widget's presses and releases: a release marks the listeners of the
    // widget's name; both run the script bound to that name. False, so that the widget's own callbacks run.
    static bool OnStaticButtonDown(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnStaticButtonUp(qoWidget* widget, int32_t button, const qoMouseState* state);

    // The pause box ("BOX_PAUSE") and the black screen ("SAUVEGARDE_ECRAN_BLACK") found at Ignite, or null.
    static qoWidget* GetPauseBox();
    static qoWidget* GetBlackScreen();

    // The mouse position in screen pixels, as the frame's mouse move stores it.
    void SetMousePosition(int32_t x, int32_t y)
    {
        m_MouseX = x;
        m_MouseY = y;
    }
    int32_t GetMouseX() const { return m_MouseX; }
    int32_t GetMouseY() const { return m_MouseY; }

    // The cursor object (owned by the overlay module that makes it); null while there is none.
    ovwCursor* GetCursor() const { return m_Cursor; }
    void SetCursor(ovwCursor* cursor) { m_Cursor = cursor; }
    // Chooses the cursor image by its index in the overlay's cursor set (placement's 0, 1, 2, 6 and 7); the
    // choice is kept for a cursor object that arrives later.
    void SelectCursor(int32_t image);
    int32_t GetSelectedCursor() const { return m_SelectedCursor; }

private:
    static void EmptyHooks();
    void ApplyPauseBoxRule();
    // The one-pixel write into the back buffer that begins the overlay's frame.
    static void TouchBackBuffer();
    static void DestroyedWidget(qoWidget* widget);

    uint32_t m_Triangles = 0;
    uint32_t m_Primitives = 0;
    qkVector<qoWidget*> m_ModalWidgets;
    int32_t m_MouseX = 0;
    int32_t m_MouseY = 0;
    std::list<qoWidget*> m_HideOnLoad;
    ovwOverlayWidgetManager* m_Manager = nullptr;
    ovwModuleConsole* m_Console = nullptr;
    ovwLightmessageModule* m_LightMessages = nullptr;
    ovwYesNoBoxModule* m_YesNoBox = nullptr;
    qkVector<qkString> m_ListenerNames;
    qkVector<uint8_t> m_ListenerClicked;
    ovwCursor* m_Cursor = nullptr;
    int32_t m_SelectedCursor = 0;
    // The order module (scripts' clicks and the cursor) and the screens' scene list.
    ovwOrderModule* m_Order = nullptr;
    ovwOverlaySceneList* m_SceneList = nullptr;
    ovwMediaReportPanelModule* m_MediaReport = nullptr;
    ovwMinimapModule* m_Minimap = nullptr;
    ovw2ndViewportModule* m_SecondViewport = nullptr;
    ovwBookmarkCitizensModule* m_Bookmarks = nullptr;
    // The modules stopped and given back, the console's and the manager's aside.
    void StopModules();
};
