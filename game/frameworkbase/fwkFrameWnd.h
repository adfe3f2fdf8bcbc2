// fwkFrameWnd: the base of the program's frame: the main window, its 3-D device, frame messages, modes.
#pragma once

#include "pfWindowTypes.h"
#include "qkString.h"

#include <cstdint>

class qgEngineDx;
class qgImageClass;
class qkINI;

// A posted frame message: type 0 is queued for the main loop, type 1 is delivered at once.
struct fwkFrameMessage
{
    int32_t m_Id = 0;
    int32_t m_Type = 0;
    qkString m_Text;
};

// What ChangeMode is given.
struct fwkDisplaySettings
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Depth = 32;
    bool m_FullScreen = false;
    bool m_Second = false;
    bool m_KeepHidden = false; // do not show the window
};

// What the sound engine is started with.
struct fwkSoundSettings
{
    uint32_t m_Channels = 2;
    uint32_t m_Rate = 22050;
    uint32_t m_Bits = 16;
    bool m_Enabled = true;
    bool m_Second = false;
    qkString m_Driver = "Miles";
};

// The one frame of the program with its main window. The static start-up brings up, in a fixed order, the
// window, the input, the render engine and its device, the global settings, sound and the loading picture;
// the static shutdown takes them down. Between the two the frame receives the window's input as virtual
// calls, changes the display mode, draws the loading progress screen and answers posted frame messages.
class fwkFrameWnd
{
public:
    fwkFrameWnd();
    virtual ~fwkFrameWnd();
    fwkFrameWnd(const fwkFrameWnd&) = delete;
    fwkFrameWnd& operator=(const fwkFrameWnd&) = delete;

    virtual int Create(int value) = 0;
    virtual int Shutdown() = 0;
    virtual bool ChangeMode(const fwkDisplaySettings& settings);
    virtual bool Show(bool show);
    virtual void Update() {}
    virtual void Spare1() {}
    virtual void Spare2() {}
    // The data of an immediate message is the address of its text, so it is pointer-sized.
    virtual void OnMessage(int /*id*/, int /*type*/, intptr_t /*data*/) {}
    virtual void OnChar(int /*code*/) {}
    virtual void OnKey(int /*code*/, bool /*down*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseButton(int /*button*/, bool /*down*/) {}
    virtual void OnDoubleClick(int /*button*/) {}
    virtual void OnWheel(int /*delta*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnCommand(int /*command*/, bool /*accelerator*/) {}

    // The program's run: creates the world through the frame, runs the main loop until the window closes and
    // shuts the frame down; 1 when the frame could not be created (no loop, no shutdown), else 0.
    static int Run(fwkFrameWnd* frame);
    // The main loop: window messages first; whenever the queue is empty, one idle pass (the queued frame
    // messages, the input, the profiler's frame, the pending requests, the frame's update). Returns on the
    // quit message. Test settings: VH_QUIT_AFTER=N closes the main window after N idle passes, and
    // VH_SCREENSHOT=N,file takes the picture of idle pass N.
    void MessageLoop();
    // Run's first half, for a program with a loop of its own (the editor): creates the world through the frame
    // with the value, makes it the active frame and releases the loading picture; the creation's result.
    static int Start(fwkFrameWnd* frame, int value);
    // One idle pass of the main loop: the queued frame messages, the input, the pending requests, the frame's
    // update under "MainLoop", and the test settings' picture and close.
    void UpdateAndRender();
    // Reads the test settings and restarts the idle-pass count (the main loop does it as it begins).
    static void ReadTestSettings();
    // How many idle passes the last main loop ran.
    static uint32_t GetIdlePasses();

    // The static start-up: 0, or 4 when no 3-D device could be made. A null window makes the main window.
    static int StaticIgnite(pfInstance instance, pfInstance previous, int showCommand, const char* commandLine,
                            pfWnd window);
    static int StaticShutdown();
    // 0 when queued or delivered; -1 for an invalid type; 6 when an immediate message has no frame to go to.
    static int PostFrameMessage(int id, int type, const char* text);
    static void FlushFrameMessages();
    // Takes the oldest queued message; false when none is left (the main loop's part).
    static bool PopFrameMessage(fwkFrameMessage& message);
    static uint32_t GetFrameMessageCount();
    static void ShowLoadingProgress(int percent);
    // The loading screen inside the current scene: the loading picture and the progress bar at the last
    // percentage shown.
    static void DrawLoadingScreen();
    static int GetLoadingPercent();
    // Told every percentage the loading shows, whether or not the engine draws a loading screen (the editor's
    // splash paints its bar with it); null for none.
    using LoadingListener = void (*)(int percent);
    static void SetLoadingListener(LoadingListener listener);
    static intptr_t FrameWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);

    static void ProfileRequestStart(bool deferred);
    static void ProfileRequestStop(bool deferred);
    static void ProfileApplyRequests();
    static bool IsProfiling();

    // The program's frame window object, made with qkNEW by the program's start-up after StaticIgnite and
    // destroyed by the registration module's stop (or taken back with null).
    static fwkFrameWnd* GetFrameObject();
    static void SetFrameObject(fwkFrameWnd* frame);
    // Destroys the published frame window object, when there is one, and clears the pointer.
    static void DestroyFrameObject();
    // The frame window module's shutdown at program exit: whatever the static start-up brought up and no
    // static shutdown took down (a start-up that failed half-way, a program that ended without it) is taken
    // down now; after a static shutdown there is nothing left to do. The start archive path is forgotten.
    static void ShutdownModule();

    // The active frame, to which the main loop hands the messages.
    static fwkFrameWnd* GetActiveFrame();
    static void SetActiveFrame(fwkFrameWnd* frame);

    // The requested mode (set by the program's start-up) and the current one.
    static void SetRequestedMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen);
    static bool IsFullScreen();
    static uint32_t GetRequestedWidth();
    static uint32_t GetRequestedHeight();
    static uint32_t GetRequestedDepth();
    static int32_t GetScreenWidth();
    static int32_t GetScreenHeight();
    static void SetCurrentMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen);

    static pfWnd GetMainWindow();
    static bool IsIgnited();
    static bool IsQuitRequested();
    static void SetQuitRequested(bool quit);
    static bool IsHardwareCursor();
    static void SetHardwareCursor(bool on);
    // Whether the game shows its own cursor images (turned on by the static start-up).
    static bool IsCustomCursor();
    static void SetCustomCursor(bool on);
    static int GetLastPercent();
    static const char* GetStartArchivePath();
    // The loading picture "CID.bmp" as the start-up decoded and sized it to the screen; null until then.
    static const qgImageClass* GetLoadingPicture();
    static void SetStartArchivePath(const char* path);
    // The situation the command line names (null when none); the frame loads it once the world is built.
    static const char* GetSituationName();
    static void SetSituationName(const char* name);

protected:
    // The device start and its fallback to the closest mode the adapter offers.
    static bool CreateDevice();
    // Starts the engine's device with the configuration it holds (the fallback's mode among it).
    static bool StartDevice();
    static bool FallbackMode();
    // Finds "CID.bmp" through the virtual file table, decodes it, sizes it to the screen and hands it over.
    static void LoadLoadingPicture(qgEngineDx& engine);
    // Makes the debug font from "debug.fnt" of the data folder; null when it cannot be read.
    static class qgFontDx* LoadDebugFont();

    qkString m_SettingsName = "noname";
    qkString m_SettingsSecond;
    bool m_SettingsFlags[2] = {false, false};
    qkString m_String;
};
