// wdRenderHooks: the program's one table of calls into the render engine's texture bank.
#include "wdRenderHooks.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdRenderHooks& s_ListedRenderHooks = wdGetRenderHooks();

// The texture manager forgets the textures that only its table holds; those a material or a drawing holds stay.
void RemoveUnusedTextures()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().RemoveUnused();
}

} // namespace

wdRenderHooks& wdGetRenderHooks()
{
    static wdRenderHooks s_Hooks;
    return s_Hooks;
}

void wdFillRenderHooks()
{
    wdGetRenderHooks().m_RemoveUnusedTextures = RemoveUnusedTextures;
}

void wdEmptyRenderHooks()
{
    wdGetRenderHooks().m_RemoveUnusedTextures = nullptr;
}
