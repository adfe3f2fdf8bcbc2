// shdStdmatLoader: the standard-material fixed-function builder: states, material, stages and declaration.
#include "shdStdmatLoader.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBDeclaration.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "shdContext.h"
#include "shdPass.h"
#include "shdStage.h"
#include "shdStdShader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapCube.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <strings.h>

namespace {

// Direct3D's render states, stage states, arguments and operations the builder records.
enum : uint32_t
{
    SM_RS_ZENABLE = 7,
    SM_RS_ZWRITEENABLE = 14,
    SM_RS_ALPHATESTENABLE = 15,
    SM_RS_SRCBLEND = 19,
    SM_RS_DESTBLEND = 20,
    SM_RS_CULLMODE = 22,
    SM_RS_ZFUNC = 23,
    SM_RS_ALPHAREF = 24,
    SM_RS_ALPHAFUNC = 25,
    SM_RS_ALPHABLENDENABLE = 27,
    SM_RS_TEXTUREFACTOR = 60,
    SM_RS_COLORVERTEX = 141,
    SM_RS_DIFFUSEMATERIALSOURCE = 145,
    SM_RS_SPECULARMATERIALSOURCE = 146,
    SM_RS_AMBIENTMATERIALSOURCE = 147,
    SM_RS_EMISSIVEMATERIALSOURCE = 148,

    SM_TSS_TEXCOORDINDEX = 11,
    SM_TSS_TEXTURETRANSFORMFLAGS = 24,

    SM_TA_DIFFUSE = 0,
    SM_TA_CURRENT = 1,
    SM_TA_TEXTURE = 2,
    SM_TA_TFACTOR = 3,

    SM_TOP_SELECTARG1 = 2,
    SM_TOP_MODULATE4X = 6,
    SM_TOP_BLENDTEXTUREALPHA = 13,
    SM_TOP_MULTIPLYADD = 25,

    SM_BLEND_ZERO = 1,
    SM_BLEND_ONE = 2,
    SM_BLEND_SRCALPHA = 5,
    SM_BLEND_INVSRCALPHA = 6,
    SM_CMP_LESSEQUAL = 4,
    SM_CMP_GREATEREQUAL = 7,
    SM_CULL_CW = 2,
    SM_TTFF_COUNT2 = 2,
    // Direct3D packs a pixel shader version as 0xFFFF in the high half, then the major and minor
    // bytes, so a plain >= puts versions in order.
    SM_PIXEL_SHADER_1_1 = 0xFFFF0101,
};

// A colour channel as the colour word keeps it: limited to 0 to 1, times 255.99, truncated, read back / 255.
float ThroughColourWord(float value)
{
    const float limited = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN becomes 0
    // The factor 255.99 gives the top step a real width: 0.999 becomes 255.73 and is kept as 255,
    // while 0.5 becomes 127.995, is kept as 127 and comes back as about 0.498.
    return float(uint32_t(limited * 255.99f)) / 255.0f;
}

// The file part of a map's path: its name relative to the texture folder.
std::string FileOf(const qkString& path)
{
    const std::string text = path.c_str();
    // Both separators count, since a stored path may use either; a path that ends in one yields an
    // empty name.
    const size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

// The bitmap record of a slot (kind 0), or for slot 0 also a blend's first bitmap.
const shdTexmapBitmap* BitmapOf(const shdStdmatSlot& slot, bool blendToo)
{
    if (slot.IsBitmap())
        return static_cast<const shdTexmapBitmap*>(slot.m_Map.get());
    // GetBitmap(0) returns the first sub-slot's map that is a bitmap, so the second sub-slot
    // serves when the first holds another kind, and the result is null when neither does. The
    // casts rely on the kind number having been checked.
    if (blendToo && slot.IsBlend())
        return static_cast<const shdTexmapBitmap*>(static_cast<const shdTexmapBlend&>(*slot.m_Map).GetBitmap(0));
    return nullptr;
}

// The file names of a bitmap's frames, under the folder.
qkVString FramesOf(const shdTexmapBitmap& map, const qkString& folder)
{
    qkVString names;
    // A count of 0 gives an empty list. With 3 frames, anim.tga yields anim.tga, anim001.tga and
    // anim002.tga, because frame 0 is the unnumbered path itself.
    for (uint32_t frame = 0; frame < map.m_FrameCount; ++frame)
    {
        qkString name;
        map.GetFrameFileName(name, frame);
        names.push_back(folder + FileOf(name).c_str());
    }
    return names;
}

} // namespace

shdStdmatLoader::shdStdmatLoader(dispDev* dev) : shdLoader(dev) {}

shdStdmatLoader::~shdStdmatLoader() = default;

bool shdStdmatLoader::IsMaterialFile(const char* name)
{
    // A std::string must not be built from a null pointer, so null is treated as an empty name,
    // which has no extension.
    const std::string text = name != nullptr ? name : "";
    const size_t dot = text.rfind('.');
    const size_t separator = text.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: in "set.stdmat/wood" the file has no
    // extension and the name is refused.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return false;
    return strcasecmp(text.c_str() + dot + 1, "stdmat") == 0;
}

qkString shdStdmatLoader::TextureFolderOf(const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const size_t separator = text.find_last_of("/\\");
    // "Data/Materials/wood.stdmat" gives "Data/Materials/../Textures/"; a bare file name counts as
    // lying in the current folder and gives "./../Textures/".
    const std::string folder = separator == std::string::npos ? std::string(".") : text.substr(0, separator);
    return qkString((folder + "/../Textures/").c_str());
}

// Turns down every name without looking at it, even one that IsMaterialFile recognises.
bool shdStdmatLoader::Accepts(const qkString&)
{
    return false;
}

// Neither kind of failure ends the load: Build still runs, on a default-constructed material. The
// texture folder is not derived from fileName here; Build takes whatever GetTextureFolder returns,
// so it has to be set beforehand.
void shdStdmatLoader::Load(Ref& result, const qkString& fileName, uint32_t, const shdContext* shaderContext)
{
    auto material = std::make_unique<shdStdmat>();
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", fileName.c_str());
    else if (!material->Serialize(file))
        material = std::make_unique<shdStdmat>(); // a half-read material is built as an empty one
    Build(result, *material, shaderContext);
}

qkString shdStdmatLoader::ColourName(const float* rgba)
{
    uint32_t bytes[4];
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The comparisons are arranged so that NaN fails the first one and becomes 0, which keeps
        // the conversion to an integer below defined.
        const float v = rgba[i] > 0.0f ? (rgba[i] < 1.0f ? rgba[i] : 1.0f) : 0.0f;
        // The factor here is 255, not the 255.99 of the device material, so only a full 1.0
        // reaches 255: 0.999 gives 254, and 0.5 gives 127.
        bytes[i] = uint32_t(v * 255.0f);
    }
    // The longest name, "@ 255 255 255 255", takes 17 characters and the terminator, so it fits.
    char name[32];
    std::snprintf(name, sizeof(name), "@ %u %u %u %u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return qkString(name);
}

// Needs only a material and a pass, no loader. Modes 0 and 2 share the opaque, cut-out and blended
// cases, and mode 1 is additive; for another mode the pass keeps the blend and depth states it
// already had, while culling, colour sources and the device material are still set.
void shdStdmatLoader::ApplyMaterialStates(const shdStdmat& material, shdPass& pass)
{
    const uint32_t mode = material.m_Value10;
    const bool opacity = !material.m_Slots[1].IsEmpty();
    pass.SetRenderState(SM_RS_CULLMODE, SM_CULL_CW);
    if (mode == 0 || mode == 2)
    {
        // The comparison is exact: an opacity amount of 0.99 already falls through to the cut-out
        // case.
        if (opacity && material.m_Slots[1].m_Amount == 1.0f)
        {
            // Blended, with the faintest texels left out.
            pass.SetRenderState(SM_RS_ALPHABLENDENABLE, 1);
            pass.SetRenderState(SM_RS_ALPHATESTENABLE, 1);
            pass.SetRenderState(SM_RS_ALPHAFUNC, SM_CMP_GREATEREQUAL);
            // The reference is on the 0 to 255 scale: with GREATEREQUAL an alpha of 7 is dropped
            // and 8 is drawn.
            pass.SetRenderState(SM_RS_ALPHAREF, 8);
            pass.SetRenderState(SM_RS_SRCBLEND, SM_BLEND_SRCALPHA);
            pass.SetRenderState(SM_RS_DESTBLEND, SM_BLEND_INVSRCALPHA);
        }
        else if (opacity)
        {
            // Cut out at half opacity, unblended.
            pass.SetRenderState(SM_RS_ALPHABLENDENABLE, 0);
            pass.SetRenderState(SM_RS_ALPHATESTENABLE, 1);
            pass.SetRenderState(SM_RS_ALPHAFUNC, SM_CMP_GREATEREQUAL);
            pass.SetRenderState(SM_RS_ALPHAREF, 128);
            pass.SetRenderState(SM_RS_SRCBLEND, SM_BLEND_ONE);
            pass.SetRenderState(SM_RS_DESTBLEND, SM_BLEND_ZERO);
        }
        else
        {
            pass.SetRenderState(SM_RS_ALPHABLENDENABLE, 0);
            pass.SetRenderState(SM_RS_ALPHATESTENABLE, 0);
            pass.SetRenderState(SM_RS_SRCBLEND, SM_BLEND_ONE);
            pass.SetRenderState(SM_RS_DESTBLEND, SM_BLEND_ZERO);
        }
        pass.SetRenderState(SM_RS_ZENABLE, 1);
        pass.SetRenderState(SM_RS_ZWRITEENABLE, 1);
        pass.SetRenderState(SM_RS_ZFUNC, SM_CMP_LESSEQUAL);
    }
    else if (mode == 1)
    {
        // Additive, over the depth of what is drawn without writing it.
        pass.SetRenderState(SM_RS_ALPHABLENDENABLE, 1);
        pass.SetRenderState(SM_RS_ALPHATESTENABLE, 0);
        // With an opacity map the source is scaled by its alpha before it is added, so alpha 0.25
        // adds a quarter of the colour; without one the whole colour is added.
        pass.SetRenderState(SM_RS_SRCBLEND, opacity ? SM_BLEND_SRCALPHA : SM_BLEND_ONE);
        pass.SetRenderState(SM_RS_DESTBLEND, SM_BLEND_ONE);
        pass.SetRenderState(SM_RS_ZENABLE, 1);
        // Leaving depth unwritten means an additive surface does not hide what is drawn behind it
        // later.
        pass.SetRenderState(SM_RS_ZWRITEENABLE, 0);
        pass.SetRenderState(SM_RS_ZFUNC, SM_CMP_LESSEQUAL);
    }
    // The lighting's colour sources: vertex colours for the diffuse, or for the emissive of a vertex-colour
    // self-illumination.
    const bool diffuseVertex = material.m_Slots[0].IsVertexColour();
    // The diffuse slot wins: when both slots ask for vertex colours, only the diffuse source reads
    // them.
    const bool emissiveVertex = !diffuseVertex && material.m_Slots[4].IsVertexColour();
    pass.SetRenderState(SM_RS_COLORVERTEX, diffuseVertex || emissiveVertex ? 1 : 0);
    // In Direct3D a source of 0 takes the colour from the device material and 1 takes it from the
    // vertex's first colour.
    pass.SetRenderState(SM_RS_DIFFUSEMATERIALSOURCE, diffuseVertex ? 1 : 0);
    pass.SetRenderState(SM_RS_SPECULARMATERIALSOURCE, 0);
    pass.SetRenderState(SM_RS_AMBIENTMATERIALSOURCE, 0);
    pass.SetRenderState(SM_RS_EMISSIVEMATERIALSOURCE, emissiveVertex ? 1 : 0);

    // The pointer leads into the pass's own values, so these writes take effect without a call to
    // hand them back.
    float* values = pass.GetMaterial();
    for (uint32_t i = 0; i < 4; ++i)
    {
        values[shdPass::MATERIAL_AMBIENT + i] = ThroughColourWord(material.m_ColorA[i]);
        values[shdPass::MATERIAL_DIFFUSE + i] = ThroughColourWord(material.m_ColorB[i]);
        // The limit applies after the multiplication, so a colour of 0.5 with a factor of 3
        // saturates at 1 rather than reaching 1.5.
        values[shdPass::MATERIAL_SPECULAR + i] = ThroughColourWord(material.m_ColorC[i] * material.m_Value5);
        values[shdPass::MATERIAL_EMISSIVE + i] = 0.0f;
    }
    // Gloss is scaled but not limited: 0.25 gives a power of 25.
    values[shdPass::MATERIAL_POWER] = material.m_Gloss * 100.0f;
}

// Works in a fixed order: choose the maps and paths, create the pass with its states, fill the
// stages, then derive the vertex declaration from the finished stages. Where a bitmap is missing,
// a colour name takes the place of its path, so the stage setup needs no separate untextured case.
void shdStdmatLoader::Build(Ref& result, const shdStdmat& material, const shdContext* shaderContext)
{
    result.reset();
    CreateShader(result);
    auto* shader = static_cast<shdStdShader*>(result.get());
    const shdStdmatSlot* slots = material.m_Slots;
    // The additive mode is tested first, so an additive material with an opacity map gets 4 and
    // not 2.
    shader->SetPassMask(material.m_Value10 == 1 ? 4u : !slots[1].IsEmpty() ? 2u : 1u);

    // The maps, and the paths of their textures.
    const shdTexmapBitmap* diffuse = BitmapOf(slots[0], true);
    const shdTexmapBitmap* opacity = BitmapOf(slots[1], false);
    const shdTexmapBitmap* selfIllumination = BitmapOf(slots[4], false);
    const auto* cube = slots[3].IsCube() ? static_cast<const shdTexmapCube*>(slots[3].m_Map.get()) : nullptr;
    const qkString& folder = GetTextureFolder();
    auto inFolder = [&folder](const shdTexmapBitmap& map) { return folder + FileOf(map.m_Path).c_str(); };
    const qkString diffusePath = diffuse != nullptr ? inFolder(*diffuse) : ColourName(material.m_ColorB);
    const qkString opacityPath = opacity != nullptr ? inFolder(*opacity) : qkString();
    float glow[4];
    material.GetColorD(glow);
    // The cap keeps the alpha byte in the colour's name at 252 or lower, since 0.99 x 255 is
    // 252.45.
    glow[3] = glow[3] > 0.99f ? 0.99f : glow[3];
    const qkString glowPath = selfIllumination != nullptr ? inFolder(*selfIllumination) : ColourName(glow);
    // Channel 2 is the mesh's second texture set, so a self-illumination bitmap laid out on
    // channel 2 or higher is treated as a light map; on a lower channel it is a glow.
    const bool lightMap = selfIllumination != nullptr && selfIllumination->m_TexCoords.m_MapChannel >= 2;

    // The pass: the material's states, a lighting material of its own.
    const boost::shared_ptr<shdPass> pass = AddPass();
    // Has to run before the writes to the device material below, which replace its diffuse,
    // ambient and emissive colours. The specular colour and the power it sets stay.
    ApplyMaterialStates(material, *pass);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->GetPixelShaderVersion() >= SM_PIXEL_SHADER_1_1)
        pass->SetColorWriteMask("rgb");
    shader->SetTexturePass(pass);
    float* values = pass->GetMaterial();
    for (uint32_t i = 0; i < 4; ++i)
    {
        // 64 / 255 is about a quarter, which leaves headroom for the MODULATE4X of the stages: 4 x
        // 64 / 255 is about 1, so full light shows the texture at its own brightness.
        values[shdPass::MATERIAL_DIFFUSE + i] = 64.0f / 255.0f;
        values[shdPass::MATERIAL_AMBIENT + i] = 64.0f / 255.0f;
        values[shdPass::MATERIAL_EMISSIVE + i] = 0.0f;
    }

    auto loadTexture = [](shdStage& stage, const qkString& path) { stage.SetTexture(path); };
    const boost::shared_ptr<shdStage> diffuseStage = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage);
    diffuseStage->SetName(diffuse != nullptr   ? diffuse->GetName()
                          : opacity != nullptr ? opacity->GetName()
                                               : qkString());
    // Only the diffuse bitmap supplies this stage's coordinates; an opacity map is merged into the
    // same texture and follows them.
    if (diffuse != nullptr)
        diffuseStage->GetUVTransform() = diffuse->m_TexCoords;
    if (opacity != nullptr && engine != nullptr)
    {
        shdStage::Texture texture;
        // Colour and opacity end up in one texture, so opacity costs no stage of its own.
        // diffusePath may be a colour name here, when the material has an opacity map but no
        // diffuse bitmap.
        engine->GetTextureCtrl().LoadTextureWithAlphaMap(texture, diffusePath, opacityPath, 0);
        diffuseStage->SetTexture(texture);
    }
    else
        loadTexture(*diffuseStage, diffusePath);

    const boost::shared_ptr<shdStage> secondStage = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage);
    secondStage->SetName(selfIllumination != nullptr ? selfIllumination->GetName() : qkString());
    if (selfIllumination != nullptr)
        secondStage->GetUVTransform() = selfIllumination->m_TexCoords;
    const float amount = slots[4].m_Amount > 0.0f ? (slots[4].m_Amount < 1.0f ? slots[4].m_Amount : 1.0f) : 0.0f;
    // The multiplication copies one byte into all four channels: an amount of 0.5 gives 127, hence
    // 0x7F7F7F7F. The light-map branch replaces this value.
    pass->SetRenderState(SM_RS_TEXTUREFACTOR, uint32_t(amount * 255.0f) * 0x01010101u);

    // These indices must match the order of the AddStage calls below, because the coordinate
    // states at the end are addressed through them.
    uint32_t diffuseIndex = 0, secondIndex = 1;
    if (lightMap)
    {
        // Light map first: diffuse + light map x factor, then the diffuse texture x 4.
        for (uint32_t i = 0; i < 4; ++i)
        {
            values[shdPass::MATERIAL_DIFFUSE + i] = 64.0f / 255.0f;
            // The ambient colour is lower than in the other branch, as the light map brings its
            // own light: 4 x 16 / 255 leaves about a quarter of the texture's brightness.
            values[shdPass::MATERIAL_AMBIENT + i] = i < 3 ? 16.0f / 255.0f : 64.0f / 255.0f;
            values[shdPass::MATERIAL_EMISSIVE + i] = 0.0f;
        }
        loadTexture(*secondStage, glowPath);
        pass->AddStage(secondStage);
        pass->AddStage(diffuseStage);
        diffuseIndex = 1;
        secondIndex = 0;
        // With a white light map and no other light this gives 1 x 64 / 255, about 0.25, and the
        // next stage's factor of 4 brings it back to full brightness.
        pass->SetColorOp(0, SM_TOP_MULTIPLYADD, SM_TA_TEXTURE, SM_TA_TFACTOR, SM_TA_DIFFUSE);
        pass->SetAlphaOp(0, SM_TOP_SELECTARG1, SM_TA_TEXTURE, SM_TA_CURRENT);
        pass->SetColorOp(1, SM_TOP_MODULATE4X, SM_TA_TEXTURE, SM_TA_CURRENT);
        // Overrides the alpha chosen in stage 0, so the alpha test and blending see the diffuse
        // texture's alpha, which carries the opacity, and not the light map's.
        pass->SetAlphaOp(1, SM_TOP_SELECTARG1, SM_TA_TEXTURE, SM_TA_CURRENT);
        pass->SetRenderState(SM_RS_TEXTUREFACTOR, 0x40404040u);
    }
    else
    {
        // A frame count of 0 or 1 is a still image. If only one of the two maps moves, the other
        // is passed to SetMovie as a single path.
        const bool movingGlow = selfIllumination != nullptr && selfIllumination->m_FrameCount > 1;
        const bool movingDiffuse = diffuse != nullptr && diffuse->m_FrameCount > 1;
        if (movingGlow && movingDiffuse)
            secondStage->SetMovie(qkString(), FramesOf(*diffuse, folder), FramesOf(*selfIllumination, folder));
        else if (movingGlow)
            secondStage->SetMovie(qkString(), diffusePath, FramesOf(*selfIllumination, folder));
        else if (movingDiffuse)
            secondStage->SetMovie(qkString(), FramesOf(*diffuse, folder), glowPath);
        else if (selfIllumination != nullptr || material.m_UseColorD || material.m_Scalar > 0.0f)
        {
            // The diffuse colour with the self-illumination as its alpha, which blends it over the lit colour.
            if (engine != nullptr)
            {
                shdStage::Texture texture;
                engine->GetTextureCtrl().LoadTextureWithAlphaMap(texture, diffusePath, glowPath, 0);
                secondStage->SetTexture(texture);
            }
        }
        else
        {
            // An alpha of 0 makes the second stage's blend return the first stage's colour
            // unchanged, so the two-stage setup also serves a material without glow.
            const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            loadTexture(*secondStage, ColourName(none));
        }
        pass->AddStage(diffuseStage);
        pass->AddStage(secondStage);
        pass->SetColorOp(0, SM_TOP_MODULATE4X, SM_TA_TEXTURE, SM_TA_DIFFUSE);
        pass->SetAlphaOp(0, SM_TOP_SELECTARG1, SM_TA_TEXTURE, SM_TA_CURRENT);
        // The second texture's alpha is the weight: at 0.25 the result is a quarter unlit diffuse
        // texture and three quarters lit colour from stage 0.
        pass->SetColorOp(1, SM_TOP_BLENDTEXTUREALPHA, SM_TA_TEXTURE, SM_TA_CURRENT);
        // Passes on the alpha of stage 0, so that the glow stored in this stage's alpha never acts
        // as opacity.
        pass->SetAlphaOp(1, SM_TOP_SELECTARG1, SM_TA_CURRENT, SM_TA_CURRENT);
    }
    // Coordinates: the diffuse stage reads set 0, the light map set 1; a moving transform takes two of them.
    pass->SetTextureStageState(diffuseIndex, SM_TSS_TEXTURETRANSFORMFLAGS,
                               diffuseStage->GetUVTransform().IsIdentity() ? 0u : uint32_t(SM_TTFF_COUNT2));
    pass->SetTextureStageState(diffuseIndex, SM_TSS_TEXCOORDINDEX, 0);
    pass->SetTextureStageState(secondIndex, SM_TSS_TEXTURETRANSFORMFLAGS,
                               secondStage->GetUVTransform().IsIdentity() ? 0u : uint32_t(SM_TTFF_COUNT2));
    // This is the index of a coordinate pair in the vertex, not the map channel: a glow shares
    // pair 0 with the diffuse texture, and a light map reads pair 1.
    pass->SetTextureStageState(secondIndex, SM_TSS_TEXCOORDINDEX, lightMap ? 1 : 0);

    if (cube != nullptr)
    {
        // A reflection of the camera-space reflection vector in the cube.
        const boost::shared_ptr<shdStage> reflection = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage);
        reflection->SetName(cube->GetName());
        if (engine != nullptr)
            reflection->SetCubeTexture(folder + FileOf(cube->m_Path).c_str());
        reflection->SetMode(shdStage::MODE_REFLECTION);
        // Added after the other two, so diffuseIndex and secondIndex stay valid.
        pass->AddStage(reflection);
    }

    // The vertices: position, normal, a colour for a vertex-colour source, a coordinate pair per map channel.
    qgVBDeclaration& declaration = shader->GetDeclaration();
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    // Holds in the same cases in which ApplyMaterialStates enables COLORVERTEX; the two must
    // change together, or the lighting would read a colour the vertices lack.
    if (slots[0].IsVertexColour() || slots[4].IsVertexColour())
        declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    // The set removes duplicates and sorts: two stages on channel 1 share one pair, while a
    // diffuse map on channel 1 and a light map on channel 3 give pairs 0 and 1, read from mesh
    // sets 0 and 2. A channel of -1 adds no pair.
    std::set<int32_t> channels;
    for (uint32_t i = 0; i < pass->GetNbStages(); ++i)
        if (const int32_t channel = pass->GetStage(i)->GetUVTransform().m_MapChannel; channel != -1)
            channels.insert(channel);
    uint32_t element = 0;
    for (const int32_t channel : channels)
    {
        declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, element);
        // Map channel n is the mesh's texture set n - 1.
        shader->SetTexCoordMap(element, uint8_t(channel > 0 ? channel - 1 : 0));
        ++element;
    }
    // Comes last, once the declaration and the coordinate map are complete; without a context the
    // shader is left with no buffer made here.
    if (shaderContext != nullptr)
        shader->CreateBuffer(shaderContext->GetMeshPart(), 1);
}
