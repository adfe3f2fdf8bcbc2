// pfRenderTypes: the records, formats, flags and result codes of the render device interface.
#pragma once

#include <cstdint>

// Result codes of the device calls, with Direct3D 9's values so that the engine's tests of them hold.
typedef int32_t pfHRESULT;
enum : int32_t
{
    pfD3D_OK = 0,
    pfS_FALSE = 1,
    pfE_FAIL = int32_t(0x80004005u),
    pfD3DERR_DEVICELOST = int32_t(0x88760868u),
    pfD3DERR_DEVICENOTRESET = int32_t(0x88760869u),
    pfD3DERR_NOTAVAILABLE = int32_t(0x8876086Au),
    pfD3DERR_INVALIDCALL = int32_t(0x8876086Cu),
    pfD3DERR_OUTOFVIDEOMEMORY = int32_t(0x8876017Cu),
};

// Pixel formats, with Direct3D 9's numbers (the four-character codes of the compressed ones).
enum : uint32_t
{
    pfD3DFMT_UNKNOWN = 0,
    pfD3DFMT_R8G8B8 = 20,
    pfD3DFMT_A8R8G8B8 = 21,
    pfD3DFMT_X8R8G8B8 = 22,
    pfD3DFMT_R5G6B5 = 23,
    pfD3DFMT_X1R5G5B5 = 24,
    pfD3DFMT_A1R5G5B5 = 25,
    pfD3DFMT_A4R4G4B4 = 26,
    pfD3DFMT_A8 = 28,
    pfD3DFMT_X4R4G4B4 = 30,
    pfD3DFMT_A2B10G10R10 = 31,
    pfD3DFMT_L8 = 50,
    pfD3DFMT_A8L8 = 51,
    pfD3DFMT_A4L4 = 52,
    pfD3DFMT_D16_LOCKABLE = 70,
    pfD3DFMT_D32 = 71,
    pfD3DFMT_D15S1 = 73,
    pfD3DFMT_D24S8 = 75,
    pfD3DFMT_D24X8 = 77,
    pfD3DFMT_D24X4S4 = 79,
    pfD3DFMT_D16 = 80,
    pfD3DFMT_R16F = 111,
    pfD3DFMT_G16R16F = 112,
    pfD3DFMT_A16B16G16R16F = 113,
    pfD3DFMT_R32F = 114,
    pfD3DFMT_G32R32F = 115,
    pfD3DFMT_A32B32G32R32F = 116,
    pfD3DFMT_DXT1 = 0x31545844,
    pfD3DFMT_DXT2 = 0x32545844,
    pfD3DFMT_DXT3 = 0x33545844,
    pfD3DFMT_DXT4 = 0x34545844,
    pfD3DFMT_DXT5 = 0x35545844,
};

// Device types, creation flags, usages, resource types, clear flags, lock flags and transforms.
enum : uint32_t
{
    pfD3DDEVTYPE_HAL = 1,
    pfD3DDEVTYPE_REF = 2,
    pfD3DDEVTYPE_SW = 3,

    pfD3DCREATE_FPU_PRESERVE = 0x02,
    pfD3DCREATE_MULTITHREADED = 0x04,
    pfD3DCREATE_PUREDEVICE = 0x10,
    pfD3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    pfD3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40,
    pfD3DCREATE_MIXED_VERTEXPROCESSING = 0x80,

    pfD3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000,
    pfD3DDEVCAPS_PUREDEVICE = 0x100000,

    pfD3DUSAGE_RENDERTARGET = 1,
    pfD3DUSAGE_DEPTHSTENCIL = 2,

    pfD3DRTYPE_SURFACE = 1,
    pfD3DRTYPE_TEXTURE = 3,
    pfD3DRTYPE_CUBETEXTURE = 5,

    pfD3DCLEAR_TARGET = 1,
    pfD3DCLEAR_ZBUFFER = 2,
    pfD3DCLEAR_STENCIL = 4,

    pfD3DLOCK_READONLY = 0x10,
    pfD3DLOCK_NOSYSLOCK = 0x800,
    pfD3DLOCK_NOOVERWRITE = 0x1000,
    pfD3DLOCK_DISCARD = 0x2000,

    pfD3DUSAGE_WRITEONLY = 0x8,
    pfD3DUSAGE_DYNAMIC = 0x200,

    pfD3DPOOL_DEFAULT = 0,
    pfD3DPOOL_MANAGED = 1,
    pfD3DPOOL_SYSTEMMEM = 2,
    pfD3DPOOL_SCRATCH = 3,

    pfD3DFMT_INDEX16 = 101,
    pfD3DFMT_INDEX32 = 102,

    pfD3DTS_VIEW = 2,
    pfD3DTS_PROJECTION = 3,
    pfD3DTS_WORLD = 256,

    pfD3DPRESENT_INTERVAL_DEFAULT = 0,
    pfD3DPRESENT_INTERVAL_ONE = 1,
    pfD3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u,

    pfD3DSWAPEFFECT_DISCARD = 1,
    pfD3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 1,
};

// Primitive types of the draw calls.
enum : uint32_t
{
    pfD3DPT_POINTLIST = 1,
    pfD3DPT_LINELIST = 2,
    pfD3DPT_LINESTRIP = 3,
    pfD3DPT_TRIANGLELIST = 4,
    pfD3DPT_TRIANGLESTRIP = 5,
    pfD3DPT_TRIANGLEFAN = 6,
};

// Vertex format bits the devices read: a pre-transformed position (x, y, z, 1/w in screen pixels), or an
// untransformed one, then a diffuse colour and up to one set of texture coordinates.
enum : uint32_t
{
    pfD3DFVF_XYZ = 0x002,
    pfD3DFVF_XYZRHW = 0x004,
    pfD3DFVF_DIFFUSE = 0x040,
    pfD3DFVF_TEX1 = 0x100,
};

// Render states and texture-stage and sampler states the GL device acts on (the others are kept only).
enum : uint32_t
{
    pfD3DRS_ZENABLE = 7,
    pfD3DRS_ZWRITEENABLE = 14,
    pfD3DRS_ALPHATESTENABLE = 15,
    pfD3DRS_SRCBLEND = 19,
    pfD3DRS_DESTBLEND = 20,
    pfD3DRS_CULLMODE = 22,
    pfD3DRS_ZFUNC = 23,
    pfD3DRS_ALPHAREF = 24,
    pfD3DRS_ALPHAFUNC = 25,
    pfD3DRS_ALPHABLENDENABLE = 27,
    pfD3DRS_STENCILENABLE = 52,
    pfD3DRS_STENCILFAIL = 53,
    pfD3DRS_STENCILZFAIL = 54,
    pfD3DRS_STENCILPASS = 55,
    pfD3DRS_STENCILFUNC = 56,
    pfD3DRS_STENCILREF = 57,
    pfD3DRS_STENCILMASK = 58,
    pfD3DRS_STENCILWRITEMASK = 59,
    pfD3DRS_BLENDOP = 171,
    pfD3DRS_SCISSORTESTENABLE = 174,
    pfD3DRS_SLOPESCALEDEPTHBIAS = 175,
    pfD3DRS_TWOSIDEDSTENCILMODE = 185,
    pfD3DRS_CCW_STENCILFAIL = 186,
    pfD3DRS_CCW_STENCILZFAIL = 187,
    pfD3DRS_CCW_STENCILPASS = 188,
    pfD3DRS_CCW_STENCILFUNC = 189,
    pfD3DRS_BLENDFACTOR = 193,
    pfD3DRS_DEPTHBIAS = 195,
    pfD3DRS_SEPARATEALPHABLENDENABLE = 206,
    pfD3DRS_SRCBLENDALPHA = 207,
    pfD3DRS_DESTBLENDALPHA = 208,
    pfD3DRS_BLENDOPALPHA = 209,

    pfD3DBLEND_ZERO = 1,
    pfD3DBLEND_ONE = 2,
    pfD3DBLEND_SRCALPHA = 5,
    pfD3DBLEND_INVSRCALPHA = 6,
    pfD3DBLEND_SRCALPHASAT = 11,
    pfD3DBLEND_BLENDFACTOR = 14,
    pfD3DBLEND_INVBLENDFACTOR = 15,

    pfD3DBLENDOP_ADD = 1,
    pfD3DBLENDOP_SUBTRACT = 2,
    pfD3DBLENDOP_REVSUBTRACT = 3,
    pfD3DBLENDOP_MIN = 4,
    pfD3DBLENDOP_MAX = 5,

    pfD3DSTENCILOP_KEEP = 1,
    pfD3DSTENCILOP_ZERO = 2,
    pfD3DSTENCILOP_REPLACE = 3,
    pfD3DSTENCILOP_INCRSAT = 4,
    pfD3DSTENCILOP_DECRSAT = 5,
    pfD3DSTENCILOP_INVERT = 6,
    pfD3DSTENCILOP_INCR = 7,
    pfD3DSTENCILOP_DECR = 8,

    pfD3DCULL_NONE = 1,
    pfD3DCULL_CW = 2,
    pfD3DCULL_CCW = 3,

    pfD3DCMP_NEVER = 1,
    pfD3DCMP_LESS = 2,
    pfD3DCMP_EQUAL = 3,
    pfD3DCMP_LESSEQUAL = 4,
    pfD3DCMP_GREATER = 5,
    pfD3DCMP_NOTEQUAL = 6,
    pfD3DCMP_GREATEREQUAL = 7,
    pfD3DCMP_ALWAYS = 8,

    pfD3DTSS_COLOROP = 1,
    pfD3DTSS_TEXCOORDINDEX = 11,
    pfD3DTSS_TEXTURETRANSFORMFLAGS = 24,
    pfD3DTS_TEXTURE0 = 16,
    pfD3DTOP_DISABLE = 1,
    pfD3DTOP_SELECTARG1 = 2,
    pfD3DTOP_MODULATE = 4,

    pfD3DSAMP_ADDRESSU = 1,
    pfD3DSAMP_ADDRESSV = 2,
    pfD3DTADDRESS_WRAP = 1,
    pfD3DTADDRESS_MIRROR = 2,
    pfD3DTADDRESS_CLAMP = 3,
    pfD3DSAMP_MAGFILTER = 5,
    pfD3DSAMP_MINFILTER = 6,
    pfD3DTEXF_POINT = 1,
    pfD3DTEXF_LINEAR = 2,
};

// What a device does with the lights, clip planes and stages it is given.
enum : uint32_t
{
    pfMaxLights = 1024,
    pfMaxClipPlanes = 32,
    pfMaxStreams = 8,
    pfD3DLIGHT_POINT = 1,
    pfD3DLIGHT_SPOT = 2,
    pfD3DLIGHT_DIRECTIONAL = 3,
};

// One element of a vertex declaration, as Direct3D 9 lays it out (8 bytes); the end marker is stream 255,
// type 17 (unused).
struct pfD3DVERTEXELEMENT9
{
    uint16_t Stream = 0;
    uint16_t Offset = 0;
    uint8_t Type = 0;
    uint8_t Method = 0;
    uint8_t Usage = 0;
    uint8_t UsageIndex = 0;
};

// Declaration types and usages the GL device reads (the others are kept only).
enum : uint8_t
{
    pfD3DDECLTYPE_FLOAT1 = 0,
    pfD3DDECLTYPE_FLOAT2 = 1,
    pfD3DDECLTYPE_FLOAT3 = 2,
    pfD3DDECLTYPE_FLOAT4 = 3,
    pfD3DDECLTYPE_D3DCOLOR = 4,
    pfD3DDECLTYPE_UBYTE4 = 5,
    pfD3DDECLTYPE_SHORT2 = 6,
    pfD3DDECLTYPE_SHORT4 = 7,
    pfD3DDECLTYPE_UBYTE4N = 8,
    pfD3DDECLTYPE_UNUSED = 17,

    pfD3DDECLUSAGE_POSITION = 0,
    pfD3DDECLUSAGE_BLENDWEIGHT = 1,
    pfD3DDECLUSAGE_BLENDINDICES = 2,
    pfD3DDECLUSAGE_NORMAL = 3,
    pfD3DDECLUSAGE_PSIZE = 4,
    pfD3DDECLUSAGE_TEXCOORD = 5,
    pfD3DDECLUSAGE_TANGENT = 6,
    pfD3DDECLUSAGE_BINORMAL = 7,
    pfD3DDECLUSAGE_POSITIONT = 9,
    pfD3DDECLUSAGE_COLOR = 10,
};

// A light of the fixed pipeline: its type (1 point, 2 spot, 3 directional), colours, place and reach.
struct pfD3DLIGHT9
{
    uint32_t Type = pfD3DLIGHT_DIRECTIONAL;
    float Diffuse[4] = {};
    float Specular[4] = {};
    float Ambient[4] = {};
    float Position[3] = {};
    float Direction[3] = {0.0f, 0.0f, 1.0f};
    float Range = 0.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 0.0f;
    float Attenuation1 = 0.0f;
    float Attenuation2 = 0.0f;
    float Theta = 0.0f;
    float Phi = 0.0f;
};

// One call a device was given while it records: its kind and up to three arguments (states and
// values, light indices, primitive types and counts, what a resource is).
struct pfDeviceCall
{
    enum Kind : uint32_t
    {
        RenderState = 1,
        StageState,
        SamplerState,
        SetLight,
        LightEnable,
        ClipPlane,
        Draw,
        DrawIndexed,
        Viewport,
        Material,
        // Resources made and released: buffers (pool, usage), textures (usage, format), depth-stencil surfaces
        // (format).
        CreateBuffer,
        ReleaseBuffer,
        CreateTexture,
        ReleaseTexture,
        CreateSurface,
        ReleaseSurface,
        // Assembled shaders: made and released (1 pixel, 0 vertex; the instruction count), set (1 pixel, 0
        // vertex; 1 a shader, 0 none), constants (1 pixel, 0 vertex; first register, count).
        CreateShader,
        ReleaseShader,
        SetShader,
        ShaderConstant,
    };
    uint32_t m_Kind = 0;
    uint32_t m_A = 0;
    uint32_t m_B = 0;
    uint32_t m_C = 0;
    bool operator==(const pfDeviceCall&) const = default;
};

// A rectangle of pixels: left and top inside, right and bottom outside.
struct pfRECT
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct pfD3DDISPLAYMODE
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    uint32_t Format = pfD3DFMT_UNKNOWN;
};

// What an adapter says of itself.
struct pfD3DADAPTER_IDENTIFIER9
{
    char Driver[512] = {};
    char Description[512] = {};
    char DeviceName[32] = {};
    uint32_t VendorId = 0;
    uint32_t DeviceId = 0;
    uint32_t SubSysId = 0;
    uint32_t Revision = 0;
    // The display memory in MB where the device tells it (0: it does not).
    uint32_t VideoMemoryMB = 0;
};

// The capabilities the engine reads.
struct pfD3DCAPS9
{
    uint32_t DeviceType = 0;
    uint32_t AdapterOrdinal = 0;
    uint32_t PresentationIntervals = 0;
    uint32_t DevCaps = 0;
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
    uint32_t MaxSimultaneousTextures = 0;
    uint32_t VertexShaderVersion = 0;
    uint32_t PixelShaderVersion = 0;
};

struct pfD3DPRESENT_PARAMETERS
{
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    uint32_t BackBufferFormat = pfD3DFMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    uint32_t MultiSampleType = 0;
    uint32_t MultiSampleQuality = 0;
    uint32_t SwapEffect = 0;
    void* hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    uint32_t AutoDepthStencilFormat = pfD3DFMT_UNKNOWN;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = 0;
};

struct pfD3DVIEWPORT9
{
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

struct pfD3DSURFACE_DESC
{
    uint32_t Format = pfD3DFMT_UNKNOWN;
    uint32_t Usage = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// A locked rectangle: the bytes from one row to the next, and the first pixel.
struct pfD3DLOCKED_RECT
{
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

// The material of the fixed pipeline: diffuse, ambient, specular, emissive (four floats each), the power.
struct pfD3DMATERIAL9
{
    float Values[17] = {};
};

// What a device was asked to do, counted by both devices so that tests and statistics can read it.
// Query types a device may answer, their issue flags and their answers' sizes.
enum : uint32_t
{
    pfD3DQUERYTYPE_RESOURCEMANAGER = 5,
    pfD3DQUERYTYPE_VERTEXSTATS = 6,
    pfD3DQUERYTYPE_OCCLUSION = 9,
    pfD3DISSUE_END = 1,
    pfD3DISSUE_BEGIN = 2,
    pfResourceManagerAnswerSize = 352,
    pfVertexStatsAnswerSize = 8,
    pfOcclusionAnswerSize = 4,
};

struct pfDeviceCounters
{
    uint32_t m_Scenes = 0;
    uint32_t m_SceneEnds = 0;
    uint32_t m_Clears = 0;
    uint32_t m_Presents = 0;
    uint32_t m_Resets = 0;
    uint32_t m_StateChanges = 0;
    uint32_t m_WorldMatrixSets = 0;
    uint32_t m_FVFSets = 0;
    uint32_t m_DrawCalls = 0;
    uint32_t m_Primitives = 0;
    uint32_t m_VertexBuffers = 0;
    uint32_t m_Locks = 0;
};
