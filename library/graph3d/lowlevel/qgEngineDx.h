// qgEngineDx: the render engine's device: scenes, clears, presents, the viewport, display modes and options.
#pragma once

#include "qkString.h"
#include "qmMatrix.h"
#include "qmPlane.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class qgFontDx;
class qgImageClass;
class qgQuadRenderer;
class qgRenderTargetDx;
class qgSamplerStateCache;
class qgShape3D;
class qgTextureBank;
class qgTextureCtrl;
struct qgDrawRecord;
class motActorMotionBank;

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

// The tiled high-resolution screenshot: started with a folder, a name prefix and a scale, it walks over
// scale x scale tiles, row by row from the top left. Each tile is drawn with the camera's projection narrowed
// to the tile; the null device keeps, for each tile, the camera view and the projection it was drawn with.
class qgScreenShotDx
{
public:
    struct TileView
    {
        uint32_t m_Tile = 0;
        qmMatrix m_View;
        qmMatrix m_Projection;
    };

    void Start(const char* folder, const char* prefix, uint32_t scale);
    bool HasTilesLeft() const { return m_Tile < m_Scale * m_Scale; }
    void NextTile() { ++m_Tile; }
    uint32_t GetTile() const { return m_Tile; }
    uint32_t GetScale() const { return m_Scale; }
    const qkString& GetFolder() const { return m_Folder; }
    const qkString& GetPrefix() const { return m_Prefix; }
    // The projection that shows only the current tile of what the full projection shows: the clip-space x
    // and y of the tile are stretched to the whole screen.
    qmMatrix GetTileProjection(const qmMatrix& full) const;
    // The camera copied into the screenshot's view for the current tile, with the projection it uses.
    void SetView(const qmMatrix& view, const qmMatrix& projection);
    const std::vector<TileView>& GetTileViews() const { return m_Views; }

private:
    qkString m_Folder;
    qkString m_Prefix;
    uint32_t m_Scale = 0;
    uint32_t m_Tile = 0;
    std::vector<TileView> m_Views;
};

// The device of the render engine, created once per program. This form is the null device: it keeps every
// state the callers set and counts what they draw, so that the frame, the world and the tests run without a
// graphics card; the OpenGL device takes its place with the same operations. Failures can be asked for, so
// that the start-up's fallback and error paths can be exercised.
class qgEngineDx
{
public:
    qgEngineDx();
    ~qgEngineDx();
    qgEngineDx(const qgEngineDx&) = delete;
    qgEngineDx& operator=(const qgEngineDx&) = delete;

    // The program's engine (the library singleton), or null.
    static qgEngineDx* Get();
    // Creates the engine when there is none; the existing one otherwise.
    static qgEngineDx* Create();
    static void Destroy();

    // Initialisation by the frame's start-up.
    bool Init();
    // The device choice: adapter (-1 default), device type, vertex processing, colour and depth bits.
    void ChooseDevice(int32_t adapter, const char* deviceType, const char* vertexProcessing, uint32_t colourBits,
                      uint32_t depthBits);
    bool Start3D();
    // Attaches the device to the window; false with the last error code when it cannot.
    bool Begin3D(void* window);
    void End3D();
    bool IsStarted() const { return m_Started; }
    int32_t GetLastError() const { return m_LastError; }

    bool BeginScene();
    bool EndScene();
    bool SwapBuffers();
    void ClearColor();
    // The colour word ClearColor clears to: alpha in the top byte, then red, green, blue.
    uint32_t GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(uint32_t colour) { m_BackgroundColor = colour; }
    // The colour word of the last ClearColor.
    uint32_t GetLastClearColor() const { return m_LastClearColor; }
    // The engine's bank of actor motions (the graphs that actors play), looked up by name.
    motActorMotionBank& GetGraphBank();
    motActorMotionBank& GetMotionBank() { return GetGraphBank(); }
    void ClearZBuffer(float value);
    // Whether the device can draw now.
    bool CheckDevice() const { return m_DeviceReady; }
    void FlushAllBank() { ++m_BankFlushes; }
    uint32_t GetPixelShaderVersion() const { return m_PixelShaderVersion; }

    void SetViewPort(const qgViewPortDx& viewport) { m_ViewPort = viewport; }
    const qgViewPortDx& GetDeviceViewPort() const { return m_ViewPort; }
    void SetSize(uint32_t width, uint32_t height);
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool IsWindowed() const { return m_Windowed; }
    void SetWindowed(bool windowed) { m_Windowed = windowed; }

    // The current mode, the modes the adapter offers, and applying a refresh rate and format (and size).
    const qgDisplayModeDx& GetCurrentMode() const { return m_Mode; }
    const std::vector<qgDisplayModeDx>& GetModeList() const { return m_Modes; }
    void ApplyMode(const qgDisplayModeDx& mode, bool withSize);
    // Changes the back buffer's size, format and refresh; false when the device refuses.
    bool ChangeResolution(uint32_t width, uint32_t height, uint32_t format, uint32_t refreshRate);

    void SetRenderOption(uint32_t option, bool on);
    bool GetRenderOption(uint32_t option) const { return (m_RenderOptions & option) != 0; }
    // The debug font; the engine owns it from now on (made by qgFontDx::Create) and frees the one before.
    void SetDebugFont(qgFontDx* font);
    qgFontDx* GetDebugFont() const { return m_DebugFont; }
    // The on-screen statistics display: the statistics categories switch it on; once a frame the frame asks for
    // its draw, which happens only while it is on and the debug font exists (the overlay's tables are drawn by
    // the statistics class of the engine; each draw is counted).
    void SetStatisticsDisplay(bool on) { m_StatisticsDisplay = on; }
    bool IsStatisticsDisplayOn() const { return m_StatisticsDisplay; }
    bool DrawStatistics();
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
    // A screen rectangle in packed colour (alpha in the top byte) at a depth, through the quad renderer.
    void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float depth);

    // The current transforms: the camera sets the view and the projection, which the overlay drawings copy
    // before projecting.
    void SetViewMatrix(const qmMatrix& view) { m_View = view; }
    const qmMatrix& GetViewMatrix() const { return m_View; }
    void SetProjectionMatrix(const qmMatrix& projection) { m_Projection = projection; }
    const qmMatrix& GetProjectionMatrix() const { return m_Projection; }

    // The engine's drawers and its texture bank.
    qgQuadRenderer& GetQuadRenderer() { return *m_QuadRenderer; }
    qgShape3D& GetShape3D() { return *m_Shape3D; }
    qgTextureBank& GetTextureBank() { return *m_TextureBank; }
    qgSamplerStateCache& GetSamplerStateCache() { return *m_SamplerStateCache; }
    // The texture controller: every texture the engine made, by name.
    qgTextureCtrl& GetTextureCtrl();

    // Every draw of the screen and shape drawers since the list was last cleared, at most MaxRecordedDraws;
    // later ones are only counted.
    static constexpr uint32_t MaxRecordedDraws = 4096;
    void RecordDraw(const qgDrawRecord& record);
    const std::vector<qgDrawRecord>& GetDrawList() const { return m_Draws; }
    uint32_t GetDroppedDrawCount() const { return m_DroppedDraws; }
    void ClearDrawList();

    // The high-resolution screenshot request of the render settings and its tile walker.
    void RequestHighResScreenShot() { m_ScreenShotRequested = true; }
    bool IsHighResScreenShotRequested() const { return m_ScreenShotRequested; }
    void ClearHighResScreenShotRequest() { m_ScreenShotRequested = false; }
    qgScreenShotDx& GetScreenShot() { return m_ScreenShot; }

    // The render targets. Drawing goes to the current one (null: the back buffer). The engine's own target
    // is the one a frame draws into; the shadow target belongs to the shadow-map control; a scaled target of
    // the post-effect pool has the back buffer's size times the scale and is taken with its clear colour.
    qgRenderTargetDx* GetCurrentRenderTarget() const { return m_CurrentTarget; }
    void SetCurrentRenderTarget(qgRenderTargetDx* target) { m_CurrentTarget = target; }
    qgRenderTargetDx& GetRenderTarget();
    qgRenderTargetDx& GetShadowRenderTarget();
    qgRenderTargetDx& GetScaledRenderTarget(float scale, uint32_t clearColour);
    // The viewport and the render target of the last colour or depth clear.
    const qgViewPortDx& GetLastClearViewPort() const { return m_LastClearViewPort; }
    const qgRenderTargetDx* GetLastClearTarget() const { return m_LastClearTarget; }

    // The user clip plane: one plane at a time (render state 152, CLIPPLANEENABLE, = 1 << index), or none.
    static constexpr uint32_t RS_CLIPPLANEENABLE = 152;
    void SetClipPlane(uint32_t index, const qmPlane& plane);
    void DisableClipPlanes();
    const qmPlane& GetClipPlane() const { return m_ClipPlane; }
    // The device state cache's reflection flag, set while the mirrored buildings are drawn.
    void SetReflection(bool on) { m_Reflection = on; }
    bool IsReflection() const { return m_Reflection; }
    // How often the banks were flushed of what nothing holds.
    uint32_t GetBankFlushCount() const { return m_BankFlushes; }

    // Settings of the null device that the tests and tools choose.
    void SetDeviceReady(bool ready) { m_DeviceReady = ready; }
    void SetPixelShaderVersion(uint32_t version) { m_PixelShaderVersion = version; }
    void SetModeList(const std::vector<qgDisplayModeDx>& modes) { m_Modes = modes; }
    void SetFailures(bool start3D, bool begin3D, bool changeResolution);
    // Begin3D succeeds only in a mode of this format (0: any).
    void SetRequiredFormat(uint32_t format) { m_RequiredFormat = format; }

    // What was drawn.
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
    // The last rectangle drawn: x, y, width, height, colour.
    const int32_t* GetLastRect() const { return m_LastRect; }
    uint32_t GetLastRectColour() const { return m_LastRectColour; }
    bool IsInScene() const { return m_InScene; }

    // The device states of the fixed pipeline, kept as they were last set (render states 0 to 255, texture
    // stage states and sampler states of stages 0 to 7).
    static constexpr uint32_t MAX_STAGES = 8;
    void SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const { return state < 256 ? m_RenderStates[state] : 0; }
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const;
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, uint32_t type) const;
    // The material: diffuse, ambient, specular, emissive (four floats each), then the power.
    void SetMaterial(const float* material17);
    const float* GetMaterial() const { return m_Material; }
    // The texture bound to a stage (null: none).
    void SetTexture(uint32_t stage, const void* texture);
    const void* GetTexture(uint32_t stage) const { return stage < MAX_STAGES ? m_Textures[stage] : nullptr; }
    // The world matrix (sixteen floats, row vectors), set on the device.
    void SetWorldMatrix(const float* matrix16);
    const float* GetWorldMatrix() const { return m_WorldMatrix; }
    // The vertex buffer of stream 0 and the vertex format the device draws with.
    void SetStreamSource(uint32_t stream, const void* buffer);
    const void* GetStreamSource() const { return m_StreamSource; }
    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const { return m_FVF; }
    // Draws primitives of a type (4: triangle list) from the bound stream.
    void DrawPrimitive(uint32_t type, uint32_t start, uint32_t count);
    // The debug drawer's marker: a sphere at a position, with a radius, a colour (four bytes) and flags.
    void DrawDebugMarker(const float* position, float radius, const uint8_t* colour, uint32_t flags);

    // What the device received.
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
    // The last draw: primitive type, start vertex, primitive count.
    const uint32_t* GetLastDraw() const { return m_LastDraw; }
    // The last marker: x, y, z, radius; and its colour bytes.
    const float* GetLastMarker() const { return m_LastMarker; }
    const uint8_t* GetLastMarkerColour() const { return m_LastMarkerColour; }

private:
    bool m_Initialised = false;
    bool m_Started = false;
    bool m_InScene = false;
    bool m_DeviceReady = true;
    bool m_Windowed = true;
    bool m_GenerateDDS = true;
    bool m_StatisticsDisplay = false;
    bool m_Profiling = false;
    bool m_ProfilerStartRequested = false;
    bool m_ProfilerStopRequested = false;
    bool m_ScreenShotRequested = false;
    bool m_FailStart3D = false;
    bool m_FailBegin3D = false;
    bool m_FailChangeResolution = false;
    int32_t m_LastError = 0;
    uint32_t m_PixelShaderVersion = 0x200;
    uint32_t m_RequiredFormat = 0;
    uint32_t m_Width = 640;
    uint32_t m_Height = 480;
    uint32_t m_RenderOptions = 0;
    uint32_t m_BankFlushes = 0;
    int32_t m_Adapter = -1;
    uint32_t m_ColourBits = 32;
    uint32_t m_DepthBits = 24;
    qkString m_DeviceType;
    qkString m_VertexProcessing;
    qgFontDx* m_DebugFont = nullptr;
    const qgImageClass* m_LoadingPicture = nullptr;
    qmMatrix m_View;
    qmMatrix m_Projection;
    qgQuadRenderer* m_QuadRenderer = nullptr;
    qgShape3D* m_Shape3D = nullptr;
    qgTextureBank* m_TextureBank = nullptr;
    qgSamplerStateCache* m_SamplerStateCache = nullptr;
    std::vector<qgDrawRecord> m_Draws;
    uint32_t m_DroppedDraws = 0;
    void* m_Window = nullptr;
    qgViewPortDx m_ViewPort;
    qgDisplayModeDx m_Mode;
    std::vector<qgDisplayModeDx> m_Modes;
    qgScreenShotDx m_ScreenShot;
    Counters m_Counters;
    int32_t m_LastRect[4] = {0, 0, 0, 0};
    uint32_t m_LastRectColour = 0;
    uint32_t m_BackgroundColor = 0xFF000000;
    uint32_t m_LastClearColor = 0;
    qgRenderTargetDx* m_CurrentTarget = nullptr;
    std::unique_ptr<qgRenderTargetDx> m_Target;
    std::unique_ptr<qgRenderTargetDx> m_ShadowTarget;
    std::vector<std::pair<float, std::unique_ptr<qgRenderTargetDx>>> m_ScaledTargets;
    qgViewPortDx m_LastClearViewPort;
    const qgRenderTargetDx* m_LastClearTarget = nullptr;
    qmPlane m_ClipPlane;
    bool m_Reflection = false;
    std::unique_ptr<motActorMotionBank> m_GraphBank;
    std::unique_ptr<qgTextureCtrl> m_TextureCtrl;
    uint32_t m_RenderStates[256] = {};
    uint32_t m_TextureStageStates[MAX_STAGES][64] = {};
    uint32_t m_SamplerStates[MAX_STAGES][16] = {};
    float m_Material[17] = {};
    const void* m_Textures[MAX_STAGES] = {};
    float m_WorldMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const void* m_StreamSource = nullptr;
    uint32_t m_FVF = 0;
    DeviceCounters m_DeviceCounters;
    uint32_t m_LastDraw[3] = {0, 0, 0};
    float m_LastMarker[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t m_LastMarkerColour[4] = {0, 0, 0, 0};
};
