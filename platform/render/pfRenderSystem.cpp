// pfRenderSystem: the default null machine and the choice of the render system by the setting VH_RENDER.
#include "pfRenderSystem.h"

#include "pfNullDirect3D.h"

#include <cstdlib>
#include <cstring>

// Declared by hand, so the signature must stay in step with the definition; a change of parameters
// on one side shows up only when linking.
std::unique_ptr<pfDirect3D> pfCreateGLSystem(std::string* why);

pfNullMachine pfDefaultNullMachine()
{
    // Each call makes a machine with a control of its own, so two default machines do not share
    // counters or forced results.
    pfNullMachine machine;
    pfNullAdapter adapter;
    // Two formats by six sizes give twelve modes, grouped by format. The first pair spells out its
    // type because the bare braces after it cannot supply one.
    for (const uint32_t format : {uint32_t(pfD3DFMT_X8R8G8B8), uint32_t(pfD3DFMT_R5G6B5)})
        for (const auto& size : {std::pair<uint32_t, uint32_t>{640, 480},
                                 {800, 600},
                                 {1024, 768},
                                 {1280, 720},
                                 {1280, 1024},
                                 {1920, 1080}})
            adapter.m_Modes.push_back({size.first, size.second, 60, format});
    adapter.m_Caps.DevCaps = pfD3DDEVCAPS_HWTRANSFORMANDLIGHT;
    adapter.m_Caps.PresentationIntervals = pfD3DPRESENT_INTERVAL_ONE | pfD3DPRESENT_INTERVAL_IMMEDIATE;
    adapter.m_Caps.MaxTextureWidth = 4096;
    adapter.m_Caps.MaxTextureHeight = 4096;
    adapter.m_Caps.MaxSimultaneousTextures = 8;
    adapter.m_Caps.VertexShaderVersion = 0xFFFE0200;
    adapter.m_Caps.PixelShaderVersion = 0xFFFF0200;
    adapter.m_DisplayFormats = {pfD3DFMT_X8R8G8B8, pfD3DFMT_R5G6B5};
    adapter.m_TextureFormats = {pfD3DFMT_A8R8G8B8, pfD3DFMT_X8R8G8B8, pfD3DFMT_A4R4G4B4, pfD3DFMT_A1R5G5B5,
                                pfD3DFMT_R5G6B5,   pfD3DFMT_A8,       pfD3DFMT_L8,       pfD3DFMT_A8L8,
                                pfD3DFMT_DXT1,     pfD3DFMT_DXT3,     pfD3DFMT_DXT5};
    adapter.m_DepthFormats = {pfD3DFMT_D16, pfD3DFMT_D24X8, pfD3DFMT_D24S8};
    // The adapter is copied in, so everything it describes has to be set before this.
    machine.m_Adapters.push_back(adapter);
    return machine;
}

std::unique_ptr<pfDirect3D> pfCreateNullDirect3D(const pfNullMachine& machine)
{
    // The system keeps its own copy of the machine, so a temporary may be passed.
    return std::make_unique<pfNullDirect3D>(machine);
}

std::unique_ptr<pfDirect3D> pfCreateGLDirect3D(std::string* why)
{
    return pfCreateGLSystem(why);
}

std::unique_ptr<pfDirect3D> pfCreateDirect3D(std::string* warning)
{
    if (warning != nullptr)
        warning->clear();
    const char* setting = std::getenv("VH_RENDER");
    // The match is exact and returns before GL is tried, so this choice needs no display.
    if (setting != nullptr && std::strcmp(setting, "null") == 0)
        return pfCreateNullDirect3D(pfDefaultNullMachine());
    std::string why;
    // Unset and empty both mean gl without a complaint. Any other text, "NULL" in capitals
    // included, is noted and GL is still tried.
    if (setting != nullptr && *setting != 0 && std::strcmp(setting, "gl") != 0)
        why = std::string("VH_RENDER=") + setting + " is neither null nor gl; ";
    std::unique_ptr<pfDirect3D> gl = pfCreateGLDirect3D(&why);
    if (gl)
    {
        // A note about the setting is passed on even though GL worked. Its closing "; " is two
        // characters, cut so that the sentence can go on: "VH_RENDER=foo is neither null nor gl,
        // drawing through gl".
        if (warning != nullptr && !why.empty() && why.find("VH_RENDER") == 0)
            *warning = why.substr(0, why.size() - 2) + ", drawing through gl";
        return gl;
    }
    if (warning != nullptr)
        *warning = "no OpenGL context could be made (" + why + "), drawing on the null device";
    // The fallback is a working null system, so the caller gets a usable object and learns of the
    // change only through warning.
    return pfCreateNullDirect3D(pfDefaultNullMachine());
}
