// TreeHooks: the tree controller's frame, reflection and shadow pass as the sector frame calls them.
#include "TreeHooks.h"

#include "genModuleChrono.h"
#include "proPrototypeController.h"
#include "secEnvironmentHooks.h"
#include "stCtrl.h"

namespace {

TreeHooksSources s_Sources;

stCtrl* PrototypeTrees()
{
    proPrototypeController* prototypes = proPrototypeController::Get();
    return prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
}

// The tree time follows the frame clock (the application time), never the city's step clock.
bool ChronometerMilliseconds(float& out)
{
    genModuleChrono* chrono = genModuleChrono::Get();
    if (chrono == nullptr)
        return false;
    out = float(chrono->GetApplicationTime());
    return true;
}

stCtrl* Trees()
{
    return s_Sources.m_Trees != nullptr ? s_Sources.m_Trees() : nullptr;
}

float Channel(uint32_t colour, uint32_t shift)
{
    return float((colour >> shift) & 0xFFu) / 255.0f;
}

void BeginTreeFrame()
{
    stCtrl* trees = Trees();
    if (trees == nullptr)
        return;
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    trees->SetDiffuseColor(Channel(day.m_Diffuse, 16), Channel(day.m_Diffuse, 8), Channel(day.m_Diffuse, 0),
                           Channel(day.m_Diffuse, 24));
    trees->SetAmbientColor(Channel(day.m_Ambient, 16), Channel(day.m_Ambient, 8), Channel(day.m_Ambient, 0),
                           Channel(day.m_Ambient, 24));
    trees->SetLightMultiplier(day.m_Intensity);
    float milliseconds = 0.0f;
    if (s_Sources.m_Milliseconds != nullptr && s_Sources.m_Milliseconds(milliseconds))
        trees->SetTime(milliseconds);
    // What an earlier walk of the frame queued is not this pass's.
    trees->ClearVisibleLists();
}

// The main pass's graph is drawn: the trees its nodes queued are drawn in the sun's light, then forgotten.
void SetTreeLightDirection(const float direction[3])
{
    stCtrl* trees = Trees();
    if (trees == nullptr)
        return;
    trees->SetLightDirection(direction[0], direction[1], direction[2]);
    trees->Render(1, false, false);
    trees->ClearVisibleLists();
}

void EndTreeReflection()
{
    if (stCtrl* trees = Trees())
    {
        trees->Render(1, false, false);
        trees->ClearVisibleLists();
    }
}

// The shadow pass's walk queues its own trees.
void SetTreeShadowMode(bool)
{
    if (stCtrl* trees = Trees())
        trees->ClearVisibleLists();
}

void SetTreeShadowMatrix(const float* matrix)
{
    if (stCtrl* trees = Trees())
        trees->SetShadowTextureMatrix(matrix);
}

void DrawTreeShadows()
{
    if (stCtrl* trees = Trees())
        trees->Render(1, true, true);
}

void EndTreeShadows()
{
    if (stCtrl* trees = Trees())
        trees->ClearVisibleLists();
}

} // namespace

void FillTreeHooks(const TreeHooksSources& sources)
{
    s_Sources = sources;
    if (s_Sources.m_Trees == nullptr)
        s_Sources.m_Trees = PrototypeTrees;
    if (s_Sources.m_Milliseconds == nullptr)
        s_Sources.m_Milliseconds = ChronometerMilliseconds;
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    environment.m_BeginTreeFrame = BeginTreeFrame;
    environment.m_SetTreeLightDirection = SetTreeLightDirection;
    environment.m_EndTreeReflection = EndTreeReflection;
    environment.m_SetTreeShadowMode = SetTreeShadowMode;
    environment.m_SetTreeShadowMatrix = SetTreeShadowMatrix;
    environment.m_DrawTreeShadows = DrawTreeShadows;
    environment.m_EndTreeShadows = EndTreeShadows;
}
