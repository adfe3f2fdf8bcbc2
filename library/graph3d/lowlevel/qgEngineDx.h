// qgEngineDx: the render engine: device start-up and choice, frames, transforms, device listeners and errors.
#pragma once

#include "qgDeviceListener.h"
#include "qgDeviceTableDx.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "qmPlane.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class pfDirect3D;
class pfRenderDevice;
class pfRenderSurface;
class pfRenderTexture;
class qgCamera;
class qgFontDx;
class qgFontManager;
class qgStats;
class qkClock;
struct pfNullMachine;
struct qkErrorInfo;
class qgImageClass;
class qgQuadRenderer;
class qgRenderTargetDx;
class qgShape3D;
class qgTextureBank;
class qgTextureCtrl;
struct qgDrawRecord;
class motActorMotionBank;
class qgEngineBank;
class qgShadowMapCtrl;
class dispDev;
class qgVBCtrl;
class qgParticleDraw;

// One display mode the adapter offers: size, refresh rate and the format class (1: 15-bit, 2 and 3: 16-bit,
// 4: 32-bit, 5 to 7: 24-bit; the alpha bits follow from the same class).
struct qgDisplayModeDx
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_RefreshRate = 0;
    uint32_t m_Format = 4;
};

// The engine's viewport record: left x, top y, width, height, then the depth range.
struct qgViewPortDx
{
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_MinZ = 0.0f;
    float m_MaxZ = 1.0f;
};

// The render engine, created once per program: it starts the device of the render system (platform/render)
// on a window after enumerating and choosing adapter, device and mode, runs the frame operations, caches the
// transforms, tells its device listeners of loss and reset, and reports its errors through the registry.
// Before a device exists (and in unit tests that start none) it records into a detached null device, so
// that its state operations always answer.
class qgEngineDx
{
public:
    qgEngineDx();
    virtual ~qgEngineDx();
    qgEngineDx(const qgEngineDx&) = delete;
    qgEngineDx& operator=(const qgEngineDx&) = delete;

    // The program's engine (the library singleton), or null.
    static qgEngineDx* Get();
    // Creates the engine when there is none; the existing one otherwise.
    static qgEngineDx* Create();
    static void Destroy();

    // Error codes of the engine, and the start-up message codes whose texts GetErrorText gives.
    enum : uint32_t
    {
        ERR_GRAPH = 0x80000100,
        ERR_BAD_VERSION = 0x80000101,
        ERR_ENUM_DEVICE = 0x80000102,
        ERR_MODE = 0x80000103,
        ERR_WINDOW = 0x80000104,
        ERR_INIT3D = 0x80000105,
        ERR_SWITCH_TO_REF = 0x80000106,
        ERR_DEVICE_LOST = 0x8000010C,
        ERR_TRACE = 0x80000144,
        MSG_NO_DIRECT3D = 0x82000001,
        MSG_NO_DEVICE = 0x82000003,
        MSG_NO_WINDOWED = 0x82000004,
        MSG_NO_HARDWARE = 0x82000005,
    };
    static constexpr uint32_t MaxAdapters = 10;
    static constexpr uint32_t InstructionCount = 14;

    // The second construction step: viewports, managers, the engine instructions.
    bool Init();
    // The render system to start on: the null system over this machine (tests), instead of the one the
    // setting VH_RENDER names.
    void UseNullMachine(const pfNullMachine& machine);
    // The run-time control of the null machine the engine runs on (null on another render system): tests
    // lose the device or make its creation or reset fail through it.
    struct pfNullControl* GetNullControl() const;

    // Start-up: the render system and its tables, then the device on a window (null: the engine's own).
    bool InitDirect3D();
    int32_t EnumerateDevices();
    bool ChooseDepthStencilFormat(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat, uint32_t& format);
    virtual bool ConfirmDevice(const pfD3DCAPS9& caps, uint32_t behaviour, uint32_t displayFormat);
    // window: the address of the window handle to render into, or null to make the engine's own window.
    virtual bool Begin3D(void* const* window);
    void End3D();
    bool IsStarted() const { return m_Device != nullptr && m_Device != m_Detached; }
    // The name of the render system the engine runs on ("null", "gl"; "" before InitDirect3D).
    const char* GetRenderSystemName() const;

    // Device choice and creation.
    bool ChooseDevice();
    int32_t CreateDevice();
    int32_t ResetDevice();
    bool ChangeVideoMode(int32_t width, int32_t height, int32_t colourType, int32_t depthType, uint32_t maxRefresh);
    int32_t CreateDepthSurface();
    void SetDevice3D(int32_t adapter, const char* deviceType, const char* vertexProcessing, int32_t colourDepth,
                     int32_t stencilBits, int32_t depthBits);
    bool HasTextureFormat(uint32_t colourType) const;
    bool SupportsDXT() const;
    // The pixel-shader version the engine's shaders choose by (0xFFFF0200 for 2.0): the device's, perhaps
    // lowered; the setter serves callers that run a card's lowered version.
    uint32_t GetPixelShaderVersion() const { return m_PixelShaderVersion; }
    void SetPixelShaderVersion(uint32_t version) { m_PixelShaderVersion = version; }
    const qgAdapterRecordDx& GetAdapter(uint32_t index) const { return m_Adapters[index]; }
    uint32_t GetAdapterCount() const { return m_AdapterCount; }
    int32_t GetChosenAdapter() const { return m_ChosenAdapter; }
    const qkString& GetDeviceDescription() const { return m_DeviceDescription; }
    const pfD3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_PresentParameters; }
    const std::vector<uint32_t>& GetTextureFormats() const { return m_TextureFormats; }

    // The render window (when Begin3D is given none) and its procedure.
    bool CreateEngineWindow();
    void AdjustWindowStyle();
    static intptr_t WindowProc(void* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
    void* GetWindow() const { return m_Window; }
    int32_t GetMouseX() const { return m_MouseX; }
    int32_t GetMouseY() const { return m_MouseY; }
    int32_t GetWheelDelta() const { return m_WheelDelta; }
    bool IsActive() const { return m_Active; }
    bool IsDeviceActive() const { return m_DeviceActive; }
    void SetActivationCallbacks(void (*activate)(), void (*deactivate)());

    // Frame operations.
    void CheckDevice();
    bool IsDeviceReady() const { return m_DeviceReady; }
    void ClearColor();
    void ClearZBuffer(float z);
    void BeginScene(bool flush = false);
    void EndScene();
    void SwapBuffers(const pfRECT* source = nullptr, const pfRECT* destination = nullptr, void* window = nullptr);
    void FlushPipeline();
    // Every bank of the engine drops the resources that only it holds.
    void FlushAllBank();
    // The frame-rate record: updated once per EndScene, recomputed when more than 1000 ms have passed.
    float UpdateFrameRate();
    float GetFramesPerSecond() const { return m_FramesPerSecond; }
    float GetMillisecondsPerFrame() const { return m_MillisecondsPerFrame; }
    // The clock of the frame rate and the text-cache sweep (null: the core's application clock).
    void SetClock(qkClock* clock) { m_Clock = clock; }
    // The primitives of this frame (EndScene clears them).
    uint32_t GetPrimitiveCount() const { return m_Primitives; }
    // Every primitive drawn since the engine was made, which no frame clears: the profiler's counter reads it,
    // so that a scope spanning the end of a frame still counts what it drew.
    uint32_t GetPrimitivesDrawn() const { return m_PrimitivesDrawn; }
    // The profiler's counter: the primitives drawn by the engine of the moment (0 without one).
    static uint32_t ReadPrimitiveCounter();
    void AddPrimitives(uint32_t count)
    {
        m_Primitives += count;
        m_PrimitivesDrawn += count;
    }

    // Transform cache (row vectors: the product applies world first).
    void SetWorldMatrix(const qmMatrix& m, bool apply);
    void SetViewMatrix(const qmMatrix& m, bool apply);
    void SetProjectionMatrix(const qmMatrix& m, bool apply);
    void SetCameraMatrices(const qmMatrix& view, const qmMatrix& projection);
    const qmMatrix* GetWorldViewProj();
    const qmMatrix& GetWorldMatrix() const { return m_World; }
    const qmMatrix& GetViewMatrix() const { return m_View; }
    const qmMatrix& GetInverseViewMatrix() const { return m_InverseView; }
    const qmMatrix& GetProjectionMatrix() const { return m_Projection; }
    const qmMatrix& GetViewProjMatrix() const { return m_ViewProj; }
    const float* GetEyePosition() const { return m_Eye; }
    // Shortcuts kept for the camera and the overlay drawings: the cache without the device.
    void SetViewMatrix(const qmMatrix& view) { SetViewMatrix(view, false); }
    void SetProjectionMatrix(const qmMatrix& projection) { SetProjectionMatrix(projection, false); }

    // Device listeners, told in list order.
    void* AddDynamicTextureOwner(qgDeviceListener* listener);
    void RemoveDynamicTextureOwner(qgDeviceListener* listener);
    uint32_t GetDeviceListenerCount() const { return uint32_t(m_Listeners.size()); }
    virtual void OnLostDevice();
    virtual int32_t OnResetDevice();

    // Queries.
    uint32_t GetNbTextureStages() const { return m_Caps.MaxSimultaneousTextures; }
    uint32_t GetMaxTextureWidth() const { return m_Caps.MaxTextureWidth; }
    uint32_t GetMaxTextureHeight() const { return m_Caps.MaxTextureHeight; }
    uint32_t GetAvailableTextureMem() const;
    uint32_t GetUsedTextureMem() const;
    uint32_t GetBackBufferColorType() const;
    uint32_t GetDepthBufferType() const;
    const qgViewPortDx& GetDeviceViewPort();
    void SetViewPort(const qgViewPortDx& viewport);
    int32_t GetLastError() const { return int32_t(m_LastError); }
    qkString GetAdapterDescription() const;
    static qkString GetErrorText(uint32_t code, int32_t exitFlag);
    static bool OnEngineError(const qkErrorInfo& info);
    uint32_t GetTrackedTextureStages() const { return m_TrackedStages; }
    const pfD3DCAPS9& GetCaps() const { return m_Caps; }

    // Configuration.
    void SetDeviceConfig(const qgDeviceConfigDx& config) { m_Config = config; }
    const qgDeviceConfigDx& GetDeviceConfig() const { return m_Config; }
    void SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetFullScreenSize(int32_t width, int32_t height);
    // The on-screen statistics display: the statistics categories switch it on; once a frame the frame asks
    // for its draw, which happens only while it is on and the debug font exists (each draw is counted).
    void SetStatsDisplay(bool on) { m_StatsDisplay = on; }
    bool IsStatsDisplay() const { return m_StatsDisplay; }
    void SetStatisticsDisplay(bool on) { SetStatsDisplay(on); }
    bool IsStatisticsDisplayOn() const { return m_StatsDisplay; }
    bool DrawStatistics();
    void ShowFrameRate(bool on) { SwitchStats(1, on); }
    void ShowMemory(bool on) { SwitchStats(8, on); }
    void ShowAlloc(bool on) { SwitchStats(32, on); }
    void ShowNodes(bool on) { SwitchStats(64, on); }
    bool IsDebugDraw() const { return m_DebugDraw; }
    void SetDebugDraw(bool on) { m_DebugDraw = on; }
    const qkString& GetWindowTitle() const { return m_WindowTitle; }
    void SetWindowTitle(const char* title) { m_WindowTitle = title; }
    qgStats* GetStats() const { return m_Stats; }
    // The engine instructions' table (14 entries, then the end marker).
    static const struct qkInstructionDesc* GetInstructionTable();

    // The background colour ClearColor clears to: alpha in the top byte, then red, green, blue.
    uint32_t GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(uint32_t colour) { m_BackgroundColor = colour; }
    uint32_t GetLastClearColor() const { return m_LastClearColor; }
    // The engine's banks of shared named resources, made at the first request; among them the bank of actor
    // motions (the graphs that actors play), looked up by name.
    qgEngineBank& GetEngineBank();
    motActorMotionBank& GetMotionBank();

    // The size of the back buffer, and the window wish: the engine renders windowed unless told otherwise.
    void SetSize(uint32_t width, uint32_t height);
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool IsWindowed() const { return m_Config.m_Windowed; }
    // Whether the device chosen draws in a window (the configuration may ask for full screen and not get it).
    bool IsActualWindowed() const { return m_ActualWindowed; }
    void SetWindowed(bool windowed) { m_Config.m_Windowed = windowed; }

    // The display modes in the frame's terms (format classes): the chosen device's current mode and its
    // mode table; ApplyMode makes a mode the wish of the next device choice.
    qgDisplayModeDx GetCurrentMode() const;
    std::vector<qgDisplayModeDx> GetModeList() const;
    void ApplyMode(const qgDisplayModeDx& mode, bool withSize);
    // ChangeVideoMode with the frame's format class.
    bool ChangeResolution(uint32_t width, uint32_t height, uint32_t format, uint32_t refreshRate);
    static uint32_t FormatOfClass(uint32_t formatClass);
    static uint32_t ClassOfFormat(uint32_t format);

    // The debug font; the engine owns it from now on (made by qgFontDx::Create) and frees the one before.
    void SetDebugFont(qgFontDx* font);
    qgFontDx* GetDebugFont() const { return m_DebugFont; }
    // The maker and list of the engine's fonts, their text pass and the text cache.
    qgFontManager& GetFontManager() { return *m_FontManager; }
    // The particle draw control, which Begin3D makes through the maker the program's start registers (the
    // particle library stands above the engine's); null before Begin3D, after End3D or without a maker.
    static void SetParticleDrawMaker(qgParticleDraw* (*maker)());
    qgParticleDraw* GetParticleDraw() const { return m_ParticleDraw; }
    // The post-effect engine, which Begin3D makes through the maker its library gives (that library stands
    // above the engine's) and End3D deletes; it hears of device loss and reset as a listener. The float clear
    // runs its float-surface clear with a four-float colour on the current render target (the shadow maps of
    // the float-surface path call it); without a post-effect engine the target is cleared to white instead.
    static void SetFXEngineMaker(qgDeviceListener* (*maker)(), void (*floatClear)(qgDeviceListener&, const float*));
    qgDeviceListener* GetFXEngine() const { return m_FXEngine; }
    void ClearFloatSurface(const float* colour);
    void SetGenerateDDS(bool on) { m_GenerateDDS = on; }
    bool GetGenerateDDS() const { return m_GenerateDDS; }

    // The engine's profiler: a request, then its application.
    void RequestProfilerStart() { m_ProfilerStartRequested = true; }
    void RequestProfilerStop() { m_ProfilerStopRequested = true; }
    void ApplyProfilerRequests();
    bool IsProfiling() const { return m_Profiling; }

    // The loading picture handed over by the frame (which keeps it; null or an empty image takes it back),
    // drawn at a screen position.
    void SetLoadingPicture(const qgImageClass* picture);
    bool HasLoadingPicture() const { return m_LoadingPicture != nullptr; }
    const qgImageClass* GetLoadingPicture() const { return m_LoadingPicture; }
    void DrawLoadingPicture(int32_t x, int32_t y);
    // The image in the colour type of the back buffer's format (true).
    bool ConvertToBackBufferFormat(qgImageClass& image);
    // Copies the image into the back buffer at (x, y), clipped to it; nothing inside a scene, for an image of
    // another colour type, or at a position at or past the back buffer's size.
    void CopyImageToBackBuffer(const qgImageClass& image, int32_t x, int32_t y);
    // A screen rectangle in packed colour (alpha in the top byte) at a depth, through the quad renderer.
    void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float depth);
    // Draws a screen rectangle on the device: pixels [x, x + width) x [y, y + height), in a colour blended by
    // its alpha, with a texture of the device over it when one is given (its whole area).
    void DrawScreenQuad(float x, float y, float width, float height, uint32_t colour, float depth, const void* texture);
    // Between BeginScreenQuads and EndScreenQuads the screen quads drawn share one setting of the device's
    // states: each quad sets only the texture and blending it changes, and the states before go back at the end.
    // Nothing else may draw on the device meanwhile; a batch already open is kept.
    void BeginScreenQuads();
    void EndScreenQuads();

    // The engine's drawers and its texture bank.
    qgQuadRenderer& GetQuadRenderer() { return *m_QuadRenderer; }
    qgShape3D& GetShape3D() { return *m_Shape3D; }
    qgTextureBank& GetTextureBank() { return *m_TextureBank; }
    qgTextureCtrl& GetTextureCtrl();
    // The device the engine draws on: the started one, else the detached null device.
    pfRenderDevice& GetDevice() { return *m_Device; }
    // The device state cache over that device (remade when the device changes).
    dispDev& GetDispDev() { return *m_DispDev; }
    // The bank of vertex buffers, released and restored around device loss.
    qgVBCtrl& GetVBCtrl() { return *m_VBCtrl; }
    // DrawIndexedPrimitive on the device from the active vertex and index buffers, counted in the frame's
    // primitives and draw calls.
    void DrawIndexedPrimitive(int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount, uint32_t primitiveType);
    // One draw of primitives, counted in the frame's statistics (the buffers' draws call it).
    void CountDraw(uint32_t primitives);

    // Every draw of the screen and shape drawers since the list was last cleared, at most MaxRecordedDraws;
    // later ones are only counted. Filled on every device.
    static constexpr uint32_t MaxRecordedDraws = 4096;
    void RecordDraw(const qgDrawRecord& record);
    void RecordDraw(qgDrawRecord&& record);
    // Whether the list is at its limit: a drawer may then count its draw with DropDraw rather than make the
    // record that would only be counted.
    bool IsDrawListFull() const;
    void DropDraw() { ++m_DroppedDraws; }
    const std::vector<qgDrawRecord>& GetDrawList() const { return m_Draws; }
    uint32_t GetDroppedDrawCount() const { return m_DroppedDraws; }
    void ClearDrawList();

    // The high-resolution screenshot request of the render settings (the world makes it with the graphics options'
    // screenshooter).
    void RequestHighResScreenShot() { m_ScreenShotRequested = true; }
    bool IsHighResScreenShotRequested() const { return m_ScreenShotRequested; }
    void ClearHighResScreenShotRequest() { m_ScreenShotRequested = false; }
    // The one-frame screenshot: a file name, a rectangle of the back buffer (null: all of it; right and
    // bottom exclusive) and a mode (0 none, 1 saved to the file as a 24-bit picture, any other value kept in
    // the list of captured images). Due at the next EndScene, taken when the frame then presents, before the
    // buffers are swapped. A new request replaces a pending one.
    void RequestScreenshot(const char* fileName, const pfRECT* rect, int32_t mode);
    bool IsScreenShotPending() const { return m_ScreenShotMode != 0; }
    // The pending request's file name and rectangle.
    const qkString& GetScreenShotName() const { return m_ScreenShotName; }
    const pfRECT& GetScreenShotRect() const { return m_ScreenShotRect; }
    // Takes the pending request now: the rectangle, clipped to the back buffer, as a 24-bit image, saved or
    // kept. A request whose back buffer cannot be read or whose rectangle lies outside it is dropped.
    void CaptureScreenshot();
    // The images of the requests of a mode other than 0 and 1, kept until the engine goes.
    const std::vector<std::unique_ptr<qgImageClass>>& GetCapturedImages() const { return m_CapturedImages; }
    // Reads the back buffer into 0xAARRGGBB words, top row first; false without a device.
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height);

    // Set while a render-target texture is drawn into (between its BeginRender and EndRender).
    void SetRenderToTexture(bool on) { m_RenderToTexture = on; }
    bool IsRenderToTexture() const { return m_RenderToTexture; }
    // The render targets. Drawing goes to the current one (null: the back buffer).
    qgRenderTargetDx* GetCurrentRenderTarget() const { return m_CurrentTarget; }
    void SetCurrentRenderTarget(qgRenderTargetDx* target) { m_CurrentTarget = target; }
    qgRenderTargetDx& GetRenderTarget();
    qgRenderTargetDx& GetShadowRenderTarget();
    // The sun's shadow-map controller (made at the first request; told of device loss and reset).
    qgShadowMapCtrl& GetShadowMapCtrl();
    qgRenderTargetDx& GetScaledRenderTarget(float scale, uint32_t clearColour);
    const qgViewPortDx& GetLastClearViewPort() const { return m_LastClearViewPort; }
    const qgRenderTargetDx* GetLastClearTarget() const { return m_LastClearTarget; }

    // The user clip plane: one plane at a time (render state 152, CLIPPLANEENABLE, = 1 << index), or none.
    static constexpr uint32_t RS_CLIPPLANEENABLE = 152;
    void SetClipPlane(uint32_t index, const qmPlane& plane);
    void DisableClipPlanes();
    const qmPlane& GetClipPlane() const { return m_ClipPlane; }
    void SetReflection(bool on) { m_Reflection = on; }
    bool IsReflection() const { return m_Reflection; }
    uint32_t GetBankFlushCount() const { return m_BankFlushes; }

    // What the engine drew.
    struct Counters
    {
        uint32_t m_Scenes = 0;
        uint32_t m_Presents = 0;
        uint32_t m_ColourClears = 0;
        uint32_t m_DepthClears = 0;
        uint32_t m_Pictures = 0;
        uint32_t m_Rects = 0;
        uint32_t m_StatisticsDraws = 0;
    };
    const Counters& GetCounters() const { return m_Counters; }
    const int32_t* GetLastRect() const { return m_LastRect; }
    uint32_t GetLastRectColour() const { return m_LastRectColour; }
    bool IsInScene() const { return m_InScene; }

    // The device states of the fixed pipeline, through the device (render states 0 to 255, texture stage
    // states and sampler states of stages 0 to 7).
    static constexpr uint32_t MAX_STAGES = 8;
    void SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const;
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const;
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const;
    void SetMaterial(const float* material17);
    const float* GetMaterial() const;
    void SetTexture(uint32_t stage, const void* texture);
    const void* GetTexture(uint32_t stage) const;
    // The device's world matrix (sixteen floats, row vectors).
    void SetWorldMatrix(const float* matrix16);
    const float* GetDeviceWorldMatrix() const;
    void SetStreamSource(uint32_t stream, const void* buffer);
    const void* GetStreamSource() const;
    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const;
    void DrawPrimitive(uint32_t type, uint32_t start, uint32_t count);
    // The debug drawer's marker: a sphere at a position, with a radius, a colour (four bytes) and flags.
    void DrawDebugMarker(const float* position, float radius, const uint8_t* colour, uint32_t flags);

    // What the engine sent to the device.
    struct DeviceCounters
    {
        uint32_t m_StateChanges = 0;
        uint32_t m_WorldMatrixSets = 0;
        uint32_t m_FVFSets = 0;
        uint32_t m_DrawCalls = 0;
        uint32_t m_Primitives = 0;
        uint32_t m_Markers = 0;
        uint32_t m_VertexBuffers = 0;
    };
    const DeviceCounters& GetDeviceCounters() const { return m_DeviceCounters; }
    DeviceCounters& GetDeviceCounters() { return m_DeviceCounters; }
    const uint32_t* GetLastDraw() const { return m_LastDraw; }
    const float* GetLastMarker() const { return m_LastMarker; }
    const uint8_t* GetLastMarkerColour() const { return m_LastMarkerColour; }

    // How often the transform cache computed view x projection and world x view x projection.
    uint32_t GetViewProjComputations() const { return m_ViewProjComputations; }
    uint32_t GetWorldViewProjComputations() const { return m_WorldViewProjComputations; }

private:
    void SwitchStats(uint32_t category, bool on);
    void RegisterErrorCodes();
    void MakeDetachedDevice();
    // Makes the device state cache over the current device.
    void MakeDispDev();
    void ReleaseDevice();
    // The engine's render targets let their default-pool textures go (device loss and end).
    void ReleaseTargetTextures();
    void ReleaseDirect3D();
    void ReadWindowRects();
    void BuildDeviceDescription();
    void FillTextureFormats();
    void MakeLoadingTexture();
    void ApplyViewPort(const qgViewPortDx& viewport);
    const qgViewPortDx& ApplyClearViewPort();
    uint64_t Now();

    // Window input state and callbacks.
    int32_t m_MouseX = 0;
    int32_t m_MouseY = 0;
    int32_t m_WheelDelta = 0;
    void (*m_OnActivate)() = nullptr;
    void (*m_OnDeactivate)() = nullptr;
    bool m_InScene = false;
    bool m_DeviceInScene = false;
    bool m_DebugDraw = false;
    bool m_DeviceReady = true;
    // Frame rate.
    uint64_t m_LastFrameRateTime = 0;
    bool m_FrameRateStarted = false;
    uint32_t m_Frames = 0;
    float m_FramesPerSecond = 0.0f;
    uint32_t m_TextureMemAtCreation = 0;
    float m_MillisecondsPerFrame = 0.0f;
    float m_ElapsedMilliseconds = 0.0f;
    uint64_t m_LastSweepTime = 0;
    bool m_SweepStarted = false;
    qkClock* m_Clock = nullptr;
    bool m_StatsDisplay = false;
    uint32_t m_Primitives = 0;
    uint32_t m_PrimitivesDrawn = 0;
    bool m_Active = true;
    qgFontDx* m_DebugFont = nullptr;
    uint32_t m_LastError = ERR_GRAPH;
    qgViewPortDx m_ClearViewPort;
    qgViewPortDx m_StartViewPort;
    qgViewPortDx m_DeviceViewPort;
    uint32_t m_BackgroundColor = 0xFF808080;
    // Tables and choice.
    std::unique_ptr<qgAdapterRecordDx[]> m_Adapters;
    uint32_t m_AdapterCount = 0;
    int32_t m_ChosenAdapter = 0;
    bool m_ActualWindowed = true;
    pfRECT m_WindowRect;
    pfRECT m_ClientRect;
    int32_t m_ClientWidth = 0;
    int32_t m_ClientHeight = 0;
    pfD3DSURFACE_DESC m_BackBufferDesc;
    pfRenderSurface* m_ExtraDepth = nullptr;
    qkString m_DeviceDescription;
    std::vector<uint32_t> m_TextureFormats;
    int32_t m_ScreenShotMode = 0;
    bool m_ScreenShotDue = false;
    qkString m_ScreenShotName;
    pfRECT m_ScreenShotRect;
    bool m_ScreenShotWhole = true;
    std::vector<std::unique_ptr<qgImageClass>> m_CapturedImages;
    qkString m_WindowTitle = "Engine";
    bool m_DeviceActive = false;
    uint32_t m_WindowStyle = 0x90CE0000;
    qgDeviceConfigDx m_Config;
    std::unique_ptr<pfDirect3D> m_Direct3D;
    std::unique_ptr<pfNullMachine> m_NullMachine;
    pfRenderDevice* m_Device = nullptr;
    pfRenderDevice* m_Detached = nullptr;
    std::unique_ptr<dispDev> m_DispDev;
    std::unique_ptr<qgVBCtrl> m_VBCtrl;
    std::unique_ptr<qgFontManager> m_FontManager;
    qgParticleDraw* m_ParticleDraw = nullptr;
    qgDeviceListener* m_FXEngine = nullptr;
    pfD3DCAPS9 m_Caps;
    uint32_t m_PixelShaderVersion = 0;
    pfD3DPRESENT_PARAMETERS m_PresentParameters;
    void* m_Window = nullptr;
    void* m_FocusWindow = nullptr;
    bool m_ClassRegistered = false;
    qgStats* m_Stats = nullptr;
    class qgScreenMessages* m_ScreenMessages = nullptr;
    uint32_t m_TrackedStages = 0;
    // Transform cache.
    qmMatrix m_World;
    qmMatrix m_View;
    qmMatrix m_InverseView;
    float m_Eye[3] = {0.0f, 0.0f, 0.0f};
    qmMatrix m_Projection;
    qmMatrix m_ViewProj;
    qmMatrix m_WorldViewProj;
    bool m_WorldDirty = true;
    bool m_ViewProjDirty = false;
    std::vector<qgDeviceListener*> m_Listeners;
    uint32_t m_ViewProjComputations = 0;
    uint32_t m_WorldViewProjComputations = 0;

    // The frame's size and the engine's own helpers.
    uint32_t m_Width = 640;
    uint32_t m_Height = 480;
    uint32_t m_BankFlushes = 0;
    bool m_GenerateDDS = true;
    bool m_Profiling = false;
    bool m_ProfilerStartRequested = false;
    bool m_ProfilerStopRequested = false;
    bool m_ScreenShotRequested = false;
    const qgImageClass* m_LoadingPicture = nullptr;
    pfRenderTexture* m_LoadingTexture = nullptr;
    const pfRenderDevice* m_LoadingTextureDevice = nullptr;
    qgQuadRenderer* m_QuadRenderer = nullptr;
    qgShape3D* m_Shape3D = nullptr;
    qgTextureBank* m_TextureBank = nullptr;
    std::vector<qgDrawRecord> m_Draws;
    uint32_t m_DroppedDraws = 0;
    // The states the open screen-quad batch gives back, and the texture and blending it last set.
    struct ScreenQuadStates
    {
        bool m_Open = false;
        uint32_t m_FVF = 0;
        const void* m_Texture = nullptr;
        uint32_t m_Blend = 0;
        uint32_t m_Source = 0;
        uint32_t m_Destination = 0;
        uint32_t m_Cull = 0;
        const void* m_SetTexture = nullptr;
        uint32_t m_SetBlend = 0;
    };
    ScreenQuadStates m_ScreenQuads;
    Counters m_Counters;
    int32_t m_LastRect[4] = {0, 0, 0, 0};
    uint32_t m_LastRectColour = 0;
    uint32_t m_LastClearColor = 0;
    qgRenderTargetDx* m_CurrentTarget = nullptr;
    std::unique_ptr<qgRenderTargetDx> m_Target;
    std::unique_ptr<qgRenderTargetDx> m_ShadowTarget;
    std::shared_ptr<qgShadowMapCtrl> m_ShadowMapCtrl;
    std::vector<std::pair<float, std::unique_ptr<qgRenderTargetDx>>> m_ScaledTargets;
    qgViewPortDx m_LastClearViewPort;
    const qgRenderTargetDx* m_LastClearTarget = nullptr;
    qmPlane m_ClipPlane;
    bool m_Reflection = false;
    bool m_RenderToTexture = false;
    std::unique_ptr<qgEngineBank> m_EngineBank;
    std::unique_ptr<qgTextureCtrl> m_TextureCtrl;
    mutable float m_MaterialCopy[17] = {};
    mutable float m_WorldCopy[16] = {};
    DeviceCounters m_DeviceCounters;
    uint32_t m_LastDraw[3] = {0, 0, 0};
    float m_LastMarker[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t m_LastMarkerColour[4] = {0, 0, 0, 0};
};
