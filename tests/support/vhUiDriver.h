// vhUiDriver: the game-mode interface driven by widget names over the sample overlay, headless, on a test clock.
#pragma once

#include "genModuleChrono.h"
#include "gmoGameModeController.h"
#include "gmoGameState.h"
#include "gmoPannelManager.h"
#include "gmoScreenModule.h"
#include "lcDataHandlerL.h"
#include "ovwYesNoBoxModule.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Loads the overlay's definitions into a widget manager of its own, ignites the real game-mode controller over
// it and plays input by widget name: the pointer moves to the middle of the named widget, the frame runs, then
// the button goes down and up, as the frame window hands them to the widget manager. The hints and the game
// clock read the driver's clock, which only frames advance. Reads say what a player would see: a widget's
// visibility with its parents, its text, a button's state, the screens shown. Started drawn (StartDrawn, with the
// engine's GL device running), the widgets' graphics and fonts are loaded as the game loads them and Shot reads the
// overlay's picture back from the device.
class vhUiDriver
{
public:
    vhUiDriver() = default;
    ~vhUiDriver() { Stop(); }
    vhUiDriver(const vhUiDriver&) = delete;
    vhUiDriver& operator=(const vhUiDriver&) = delete;

    // The overlay folder holds overlay.ini (and what it includes) and texts/overlay_uk.loc; false when the
    // definitions cannot be read or the controller does not start.
    bool Start(const std::string& overlayFolder) { return StartWith(overlayFolder, false); }

    // The same over the sample data folder, drawn: the working folder becomes a program folder beside the data (the
    // graphics file names its pictures "..\\Data\\Overlay\\..."), given back at Stop; the engine runs already.
    bool StartDrawn(const std::string& dataFolder)
    {
        Stop();
        if (qgEngineDx::Get() == nullptr || !m_Folder.Make("vhUiDriver"))
            return false;
        std::error_code failed;
        std::filesystem::create_directories(m_Folder.Path() / "bin", failed);
        std::filesystem::create_directory_symlink(dataFolder, m_Folder.Path() / "Data", failed);
        if (failed)
            return false;
        m_KeptFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path() / "bin");
        return StartWith(dataFolder + "/overlay", true);
    }

    // The overlay as the frame draws it over a black screen, 0xRRGGBB words from the top row; empty when the
    // driver does not draw or the device gives no picture.
    std::vector<uint32_t> Shot(uint32_t& width, uint32_t& height)
    {
        std::vector<uint32_t> pixels;
        width = height = 0;
        qgEngineDx* engine = qgEngineDx::Get();
        if (!m_Drawn || engine == nullptr)
            return pixels;
        engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        engine->BeginScene();
        qoGraphicCtrl& graphics = m_Widgets->GetGraphicCtrl();
        graphics.BeginFrame();
        m_Widgets->Render();
        graphics.EndFrame();
        engine->EndScene();
        if (!engine->ReadBackBuffer(pixels, width, height))
            pixels.clear();
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        return pixels;
    }

private:
    bool StartWith(const std::string& overlayFolder, bool drawn)
    {
        if (!drawn)
            Stop();
        s_Now = 100000;
        m_Kept = std::make_unique<vhKeptHooks>();
        qoRegisterWidgetCreators();
        m_Widgets = std::make_unique<qoWidgetManager>();
        if (drawn)
        {
            // The services of a drawn overlay (graphic controller, fonts), then its named graphics.
            m_Widgets->Init(1024.0f, 768.0f);
            m_Widgets->LoadGraphicFile(qkString((overlayFolder + "/overlay_graphics.ini").c_str()));
        }
        m_Widgets->SetScreenSize(1024, 768, true);
        // Drawn, the texts come first, as the game reads them: the definitions' texts are looked up as they load.
        if (drawn)
            m_Widgets->GetTextTable().LoadFile((overlayFolder + "/texts/overlay_uk.loc").c_str());
        if (!m_Widgets->LoadDefinitionFile(qkString((overlayFolder + "/overlay.ini").c_str())))
            return false;
        if (!drawn)
            m_Widgets->GetTextTable().LoadFile((overlayFolder + "/texts/overlay_uk.loc").c_str());
        if (drawn)
            m_Widgets->BuildTexturePages();
        m_Drawn = drawn;
        gmoPannelManager::SetClock(Clock);
        gmoGameModeController::WriteGameState(4);
        m_General = std::make_unique<wdControllerBase>();
        m_Clock = std::make_unique<genModuleChrono>(m_General.get());
        m_Clock->SetSpeed(1, true);
        m_Controller = std::make_unique<gmoGameModeController>();
        if (!m_Controller->Ignite(""))
            return false;
        m_YesNo = std::make_unique<ovwYesNoBoxModule>(m_General.get());
        m_YesNo->Ignite("");
        m_Controller->PostIgnite();
        m_Started = true;
        Frames(1, 0);
        return true;
    }

public:
    void Stop()
    {
        if (m_YesNo != nullptr)
            m_YesNo->Shutdown();
        m_YesNo.reset();
        if (m_Controller != nullptr)
            m_Controller->Shutdown();
        m_Controller.reset();
        m_Clock.reset();
        m_General.reset();
        m_Widgets.reset();
        gmoPannelManager::SetClock(nullptr);
        gmoGameModeController::WriteGameState(4);
        m_Kept.reset();
        m_Started = false;
        m_Drawn = false;
        if (!m_KeptFolder.empty())
        {
            std::error_code ignored;
            std::filesystem::current_path(m_KeptFolder, ignored);
            m_KeptFolder.clear();
        }
        m_Folder.Remove();
    }

    // Frames of the widgets and the controller, each advancing the clock by the milliseconds given.
    void Frames(uint32_t count, int64_t milliseconds = 40)
    {
        for (uint32_t i = 0; i < count && m_Started; ++i)
        {
            s_Now += milliseconds;
            m_Clock->Advance(milliseconds);
            m_Widgets->Process();
            m_Controller->Process();
            m_Controller->PrepareRender();
            m_Controller->Render();
        }
    }

    void SetGameState(int32_t state) { ::SetGameState(state); }

    // The pointer over the middle of the widget, one frame; false when the overlay has no such widget.
    bool Hover(const char* name)
    {
        const qoWidget* widget = Find(name);
        if (widget == nullptr)
            return false;
        MoveTo(int32_t(widget->GetX() + widget->GetWidth() / 2), int32_t(widget->GetY() + widget->GetHeight() / 2));
        return true;
    }
    void MoveTo(int32_t x, int32_t y)
    {
        m_Widgets->OnMouseMove(x, y);
        Frames(1, 0);
    }
    // A left click on the widget: hovered, pressed, released, one frame.
    bool Click(const char* name)
    {
        if (!Hover(name))
            return false;
        m_Widgets->OnButtonDown(0);
        m_Widgets->OnButtonUp(0);
        Frames(1, 0);
        return true;
    }
    // A right click on the widget: hovered, right button (physical button 2) pressed and released, one frame.
    bool RightClick(const char* name)
    {
        if (!Hover(name))
            return false;
        m_Widgets->OnButtonDown(2);
        m_Widgets->OnButtonUp(2);
        Frames(1, 0);
        return true;
    }
    void Key(int32_t key)
    {
        m_Widgets->OnKeyDown(key);
        m_Widgets->OnKeyUp(key);
    }
    void Type(uint16_t character) { m_Widgets->OnChar(character); }

    // The widget a click goes to: the end of the root's chain of highlighted children (the child under the pointer
    // with the smallest z priority, a later sibling winning a tie, at every level); null without a widget manager.
    qoWidget* ClickTarget() const
    {
        qoWidget* widget = m_Widgets != nullptr ? m_Widgets->GetRoot() : nullptr;
        while (widget != nullptr && widget->GetHighlightedChild() != nullptr)
            widget = widget->GetHighlightedChild();
        return widget;
    }
    qoWidget* Find(const char* name) const { return m_Widgets != nullptr ? m_Widgets->FindWidget(name) : nullptr; }
    bool IsVisible(const char* name) const
    {
        const qoWidget* widget = Find(name);
        return widget != nullptr && widget->IsVisibleInTree();
    }
    std::string Text(const char* name) const
    {
        const qoWidget* widget = Find(name);
        return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string();
    }
    // 1 released, 2 pushed; 0 for a widget that is no button.
    int32_t ButtonState(const char* name) const
    {
        const qoWidgetButton* button = dynamic_cast<const qoWidgetButton*>(Find(name));
        return button != nullptr ? button->GetButtonState() : 0;
    }
    // How many of the controller's screens are shown.
    uint32_t ShownScreens() const
    {
        uint32_t shown = 0;
        for (uint32_t i = 0; m_Controller != nullptr && i < gmoGameModeController::MODULE_COUNT; ++i)
            if (gmoScreenModule* screen = dynamic_cast<gmoScreenModule*>(m_Controller->GetModule(i)))
                shown += screen->IsVisible() ? 1 : 0;
        return shown;
    }

    // The left button held down over the widget (one frame), and let go (one frame).
    bool Hold(const char* name)
    {
        if (!Hover(name))
            return false;
        m_Widgets->OnButtonDown(0);
        Frames(1, 0);
        return true;
    }
    void Release()
    {
        m_Widgets->OnButtonUp(0);
        Frames(1, 0);
    }
    // The left button pressed only, without its release (a press handler runs).
    bool Press(const char* name)
    {
        if (!Hover(name))
            return false;
        m_Widgets->OnButtonDown(0);
        return true;
    }

    qoWidgetManager* GetWidgets() const { return m_Widgets.get(); }
    genModuleChrono* GetClock() const { return m_Clock.get(); }
    gmoGameModeController* GetController() const { return m_Controller.get(); }
    static int64_t Now() { return s_Now; }

private:
    static int64_t Clock() { return s_Now; }

    std::unique_ptr<vhKeptHooks> m_Kept;
    std::unique_ptr<qoWidgetManager> m_Widgets;
    std::unique_ptr<wdControllerBase> m_General;
    std::unique_ptr<genModuleChrono> m_Clock;
    std::unique_ptr<gmoGameModeController> m_Controller;
    std::unique_ptr<ovwYesNoBoxModule> m_YesNo;
    bool m_Started = false;
    bool m_Drawn = false;
    vhTempFolder m_Folder;
    std::filesystem::path m_KeptFolder;
    static inline int64_t s_Now = 0;
};
