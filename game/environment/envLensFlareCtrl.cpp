// envLensFlareCtrl: the lens flare control's table, flare, cross-fade and frame.
#include "envLensFlareCtrl.h"

#include "fxLensFlare.h"
#include "fxLensFlareShader.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qmMatrix.h"
#include "qpValueTypes.h"

// The index is the texture slot that CreateFlare fills.
const char* const envLensFlareCtrl::TEXTURE_FILES[3] = {"../DATA/FxCode/Textures/Lensflare/GreySunFlare3.tga",
                                                        "../DATA/FxCode/Textures/Lensflare/flare01.tga",
                                                        "../DATA/FxCode/Textures/Lensflare/flare02.tga"};

namespace {

// One path shared by all controls. Being a local static, it is built on first use, so it is ready
// whenever it is first asked for.
qkString& EffectPath()
{
    static qkString s_Path(fxLensFlareShader::EFFECT_FILE);
    return s_Path;
}

} // namespace

// Affects flares created from now on; an existing one keeps the effect it was initialised with
// until CreateFlare runs again.
void envLensFlareCtrl::SetEffectPath(const qkString& path)
{
    EffectPath() = path;
}

const qkString& envLensFlareCtrl::GetEffectPath()
{
    return EffectPath();
}

envLensFlareCtrl::~envLensFlareCtrl()
{
    if (m_Flare != nullptr)
        qkDELETE(m_Flare);
}

void envLensFlareCtrl::DescribeProperties(qpPropertySet<envLensFlareCtrl>& set)
{
    qpPropertySet<fxLensFlare>* flare = fxLensFlare::GetPropertySet();
    set.AddProperty("SunFlarePos", &envLensFlareCtrl::m_SunFlarePos, 0,
                    "Sun Flare Position. Independant from the sun projecting shadows.");
    set.AddAggregation(flare, &envLensFlareCtrl::m_Flare, "LensFlare");
}

// Replaces any flare already there, so references from GetFlare do not survive this call. The new
// flare starts without the old one's settings.
void envLensFlareCtrl::CreateFlare()
{
    if (m_Flare != nullptr)
        qkDELETE(m_Flare);
    m_Flare = qkNEW(qkMEM_CAT_PROPERTIES, fxLensFlare);
    for (uint32_t i = 0; i < 3; ++i)
        m_Flare->SetTexture(i, TEXTURE_FILES[i]);
    m_Flare->Init(EffectPath().c_str());
}

// Creates the flare on first use, so a control that is never asked for it loads no effect or
// textures.
fxLensFlare& envLensFlareCtrl::GetFlare()
{
    if (m_Flare == nullptr)
        CreateFlare();
    return *m_Flare;
}

void envLensFlareCtrl::SetEnable(bool enable)
{
    GetFlare().SetEnable(enable);
}

// Fades a out and then b in, never showing both: t = 0.25 gives a at opacity 0.5, t = 0.5 gives b
// at 0, and t = 0.75 gives b at 0.5. The position jumps from one to the other just where the
// opacity is 0, so the jump is not seen. The range of t is not checked; it should be 0 to 1.
void envLensFlareCtrl::Blend(envLensFlareCtrl& a, envLensFlareCtrl& b, envLensFlareCtrl& out, float t)
{
    envLensFlareCtrl& source = t < 0.5f ? a : b;
    const float opacity = t < 0.5f ? 1.0f - 2.0f * t : (t - 0.5f) * 2.0f;
    out.m_SunFlarePos = source.m_SunFlarePos;
    const bool active = source.GetFlare().IsEnabled();
    fxLensFlare& flare = out.GetFlare();
    flare.SetGlobalOpacity(opacity);
    flare.SetEnable(active);
}

// Gives left, right, bottom and top of a tile in the -1 to 1 square. Tiles count from the top left
// along the rows, while y grows upwards, so the row is flipped. With 2 tiles a side, tile 0 gives
// -1, 0, 0, 1 and tile 3 gives 0, 1, -1, 0.
void envLensFlareCtrl::GetTileRect(int32_t tile, int32_t tiles, float out[4])
{
    if (tiles < 1)
        tiles = 1;
    const int32_t column = tile % tiles;
    const int32_t row = tiles - 1 - (tile - column) / tiles;
    const float step = 2.0f / float(tiles);
    out[0] = float(column) * step - 1.0f;
    out[1] = float(column + 1) * step - 1.0f;
    out[2] = float(row) * step - 1.0f;
    out[3] = float(row + 1) * step - 1.0f;
}

void envLensFlareCtrl::Render(const qgCameraMdl* camera, const envTiledShot& tiled, bool night)
{
    if (camera == nullptr)
        return;
    fxLensFlare& flare = GetFlare();
    // The whole screen, used unless a tiled shot is running.
    float rect[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float* sunProjection = nullptr;
    if (tiled.m_Running)
    {
        GetTileRect(tiled.m_Tile, tiled.m_Tiles, rect);
        // The sun is projected with the tiled shot's own matrix, not with the one the engine holds
        // at the moment.
        sunProjection = tiled.m_Projection;
    }
    else if (const qgEngineDx* engine = qgEngineDx::Get())
        sunProjection = engine->GetProjectionMatrix().GetElements();
    // The occlusion is measured on whole frames only: a tile would count a part of the sun's disc.
    flare.SetOcclusionTest(!tiled.m_Running);
    qmMatrix projection;
    // Covers only the tile's part of the square, so each tile draws its own cut of the flare and
    // the tiles join into one picture.
    projection.OrthoOffCenterRH(rect[0], rect[1], rect[2], rect[3], camera->m_Near, camera->m_Far);
    flare.Update(m_SunFlarePos.m_V, night, projection.GetElements(), sunProjection);
    flare.Render(true);
}
