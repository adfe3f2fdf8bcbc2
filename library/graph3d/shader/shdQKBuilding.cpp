// shdQKBuilding: the building shader's load, variants, per-draw key and effect parameters.
#include "shdQKBuilding.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "shdLocalShaderSettings.h"
#include "shdPass.h"
#include "shdQKBuildingLocalSettings.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapCube.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Draws buildings with effect variants chosen draw by draw. Load turns the material into textures,
// constants and a set of defines, describes the vertex layout and ends by preloading the common
// variants. Begin then builds a key from the shadow state, highlight and local settings, or
// returns 0 when the building has no part in the pass. FindEffect maps that key to a cached effect
// and points m_Handles at its parameters. ActivateParameters writes through those handles and uses
// the fade, burn and highlight values Begin left in the members, so Begin must run first.
qkSHARED_DECLARE(shdPass);

namespace {

// The file part of a map's path: its name relative to the texture folder.
qkString FileOf(const qkString& path)
{
    // Both slash kinds count as separators: "maps\old/wall.dds" gives "wall.dds", and a name
    // without any comes back whole.
    const std::string text = path.c_str();
    const size_t separator = text.find_last_of("/\\");
    return qkString(separator == std::string::npos ? text.c_str() : text.substr(separator + 1).c_str());
}

// The kind test is what makes the static_cast valid; null, blend and cube maps all give null, so
// callers can treat them as no bitmap.
const shdTexmapBitmap* AsBitmap(const shdTexmap* map)
{
    return map != nullptr && map->GetKind() == shdTexmap::Kind_Bitmap ? static_cast<const shdTexmapBitmap*>(map)
                                                                      : nullptr;
}

// Null without an engine. Load then skips the texture loads but still adds the matching defines.
qgTextureCtrl* TextureCtrl()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? &engine->GetTextureCtrl() : nullptr;
}

// The pass kinds the buildings take part in: opaque, transparent, shadow casting and the fourth kind.
constexpr uint32_t s_PassKinds = 1u | 2u | 8u | 16u;
// Begin sorts buildings between these two kinds by their transparency, and takes a missing context
// for the opaque one.
constexpr uint32_t s_PassOpaque = 1, s_PassTransparent = 2;

} // namespace

// The order must follow the handle enumerators: FindEffect stores the parameter named
// HANDLE_NAMES[h] at index h, and ActivateParameters reads it back by enumerator.
const char* const shdQKBuilding::HANDLE_NAMES[HANDLE_COUNT] = {"WorldViewProj",
                                                               "World",
                                                               "EyePos",
                                                               "SunDir",
                                                               "SunAmbient",
                                                               "SunColor",
                                                               "MaterialSpecular",
                                                               "MaterialDiffuse",
                                                               "SelfIllumCoeff",
                                                               "OpaCoeff",
                                                               "OpaFade",
                                                               "ShadowWorldViewProj",
                                                               "ShadowTex",
                                                               "ShadowAlpha",
                                                               "CloudScaleOffset0",
                                                               "CloudScaleOffset1",
                                                               "CloudColor0",
                                                               "CloudColor1",
                                                               "CloudTex",
                                                               "DiffTex",
                                                               "DirtTex",
                                                               "SelfTex",
                                                               "ReflCubeTex",
                                                               "ShadowCasterPos",
                                                               "AtiShadowBias",
                                                               "HighlightColor"};

bool shdQKBuildingKey::operator<(const shdQKBuildingKey& other) const
{
    // Compares the raw bytes, so the key must hold nothing but its flags; padding from a wider
    // member could make two equal keys differ and build the same variant twice.
    return std::memcmp(this, &other, sizeof(*this)) < 0;
}

void shdQKBuildingKey::AddDefines(shdFXDefines& defines) const
{
    // Casting and receiving need a shadow path to have any effect on the defines: a key with
    // m_ShadowCast set but neither path flag adds no shadow define.
    const bool path = m_AtiShadow != 0 || m_NvShadow != 0;
    if (m_ShadowCast != 0 && path)
        defines.Add("_B_SHADOW_CAST", "1");
    if (m_ShadowReceive != 0 && path)
        defines.Add("_B_SHADOW_RECEIVE", "1");
    if (m_AtiShadow != 0)
        defines.Add("_ATI_SHADOW", "1");
    if (m_NvShadow != 0)
        defines.Add("_NV_SHADOW", "1");
    if (m_Highlight != 0)
        defines.Add("_HIGHLIGHT_COLOR", "1");
    if (m_LerpColor != 0)
        defines.Add("_LERP_COLOR", "1");
    if (m_Tsm != 0)
        defines.Add("_TSM", "1");
    if (m_Burning != 0)
        defines.Add("_BURNING", "1");
}

shdQKBuildingKey shdQKBuildingKey::FromBits(uint32_t bits)
{
    shdQKBuildingKey key;
    // Bit i goes to the i-th byte counted from m_ShadowCast, so the order of the key's flags gives
    // the bits their meaning. For example, 5 (binary 101) sets the first and third flags; bits
    // from 8 upward are ignored.
    uint8_t* bytes = &key.m_ShadowCast;
    for (uint32_t i = 0; i < 8; ++i)
        bytes[i] = uint8_t((bits >> i) & 1u);
    return key;
}

shdQKBuilding::~shdQKBuilding()
{
    m_DiffuseTexture.reset();
    m_DirtTexture.reset();
    m_SelfTexture.reset();
    m_ReflCubeTexture.reset();
    // The base lets the current effect go; the variants release theirs.
    m_Variants.clear();
}

shdShader* shdQKBuilding::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKBuilding);
}

void* shdQKBuilding::CreateLocalSettings() const
{
    // The cast to the record base comes before the conversion to void*, because whoever receives
    // the void* can only turn it back into the exact pointer type it was made from.
    return static_cast<shdLocalShaderRecord*>(qkNEW(qkMEM_CAT_DEFAULT, shdQKBuildingLocalSettings));
}

void shdQKBuilding::InitTechnique()
{
    // A starting choice for a newly loaded effect; Begin selects the technique again by shading
    // level.
    if (pfEffect* effect = GetEffect())
        if (pfEffectHandle technique = effect->GetTechniqueByName("t1"))
            SetTechniqueHandle(technique);
}

// Collects every define before PreloadVariants, because FindEffect copies the defines when it
// builds a variant and caches it by a key that knows nothing of the material. A define added later
// would not reach variants already built. Returns false when the pass cannot be made, and also
// without a mesh part, although textures and variants are then loaded all the same.
bool shdQKBuilding::Load(const shdStdmat* material, const char*, const qkString& textureFolder,
                         const shdContext* meshPart)
{
    const shdQKSettings& settings = GetShdQKLoader().GetSettings();
    m_Material = material;
    m_TextureFolder = textureFolder;
    // The context lives only while the mesh loads its shaders: the shader keeps a copy, without the pointer to
    // the tri-mesh's file name, which a mesh may drop.
    m_HasMeshPart = meshPart != nullptr;
    if (m_HasMeshPart)
    {
        // FillBuffer takes the height range from the box in this copy, so it has to be set before
        // any buffer is filled.
        m_MeshPart = *meshPart;
        m_MeshPart.m_MeshDataFileName = nullptr;
    }
    m_LowShading = settings.m_ShadingLevel == 0;
    // The mark may stand anywhere in the part's name: "house_L3_roof" counts as the far level too.
    const bool lowDetail = meshPart != nullptr && std::strstr(meshPart->m_Name.c_str(), "_L3") != nullptr;
    shdFXDefines& defines = GetDefines();

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass)
        return false;
    if (material != nullptr)
        shdStdmatLoader::ApplyMaterialStates(*material, *pass);
    AddPass(pass);

    qgTextureCtrl* textures = TextureCtrl();
    auto inFolder = [&](const shdTexmapBitmap& map) { return textureFolder + FileOf(map.m_Path).c_str(); };
    const shdTexmapBitmap* opacityMap = material != nullptr ? AsBitmap(material->m_Slots[1].m_Map.get()) : nullptr;
    const float opacity = material != nullptr ? material->m_Value11 : 1.0f;
    // An opacity from 0.95 up counts as opaque. At 0.9 the coefficient is used with or without a
    // map; at 0.97 only a map makes the building transparent, and m_OpacityCoeff keeps its initial
    // value.
    m_UsesOpacity = opacityMap != nullptr || opacity < 0.95f;
    if (m_UsesOpacity)
    {
        defines.Add("_USE_OPACITY", "1");
        if (opacity < 0.95f)
        {
            defines.Add("_OPA_COEFF", "1");
            m_OpacityCoeff = opacity;
        }
    }
    // Set for every building, not just those with m_UsesOpacity: an opaque material still becomes
    // transparent in Begin when its local fade drops below 0.99.
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    SetPassMask(GetPassMask() | s_PassKinds);

    const shdTexmapBitmap* diffuseMap = material != nullptr ? AsBitmap(material->m_Slots[0].m_Map.get()) : nullptr;
    const shdTexmapBitmap* dirtMap = nullptr;
    // Slot 0 holds either a plain bitmap or a blend. In a blend the first bitmap is the diffuse
    // map and the second the dirt map, and either stays null when it is not a bitmap.
    if (diffuseMap == nullptr && material != nullptr && material->m_Slots[0].IsBlend())
    {
        const auto& blend = static_cast<const shdTexmapBlend&>(*material->m_Slots[0].m_Map);
        diffuseMap = AsBitmap(blend.GetBitmap(0));
        dirtMap = AsBitmap(blend.GetBitmap(1));
    }
    if (diffuseMap != nullptr && textures != nullptr)
    {
        // The far level of detail loads its diffuse texture at the settings' size scale.
        if (lowDetail)
        {
            // The options belong to the engine's texture controller, not to this shader, so the
            // pop below must be reached whenever this push was; otherwise later loads would keep
            // the reduced scale.
            textures->PushLoadOptions();
            textures->SetSizeScale(settings.m_TextureSizeScale);
        }
        // The opacity map travels in the alpha of the diffuse texture, which is why it has no
        // member or effect handle of its own.
        if (opacityMap != nullptr)
            textures->LoadTextureWithAlphaMap(m_DiffuseTexture, inFolder(*diffuseMap), inFolder(*opacityMap), 0);
        else
            textures->LoadTexture(m_DiffuseTexture, inFolder(*diffuseMap), 0);
        if (lowDetail)
            textures->PopLoadOptions();
    }
    if (opacityMap != nullptr)
        defines.Add("_OPA_MAP", "1");

    const shdTexmapBitmap* specMap = material != nullptr ? AsBitmap(material->m_Slots[5].m_Map.get()) : nullptr;
    const shdTexmapBitmap* selfMap = material != nullptr ? AsBitmap(material->m_Slots[4].m_Map.get()) : nullptr;
    // Self-illumination and specular share m_SelfTexture, the first in the colour and the second
    // in the alpha. The two defines tell the effect which of them carries data; with neither map
    // the texture stays empty.
    if (selfMap != nullptr && specMap != nullptr)
    {
        if (textures != nullptr)
            textures->LoadTextureWithAlphaMap(m_SelfTexture, inFolder(*selfMap), inFolder(*specMap), 0);
        defines.Add("_SELF_MAP", "1");
        defines.Add("_SPEC_MAP", "1");
    }
    else if (specMap != nullptr)
    {
        // Opaque black with the specular map in its alpha.
        if (textures != nullptr)
            textures->LoadTextureWithColor(m_SelfTexture, inFolder(*specMap), 0xFF000000u, 0);
        defines.Add("_SPEC_MAP", "1");
    }
    else if (selfMap != nullptr)
    {
        if (textures != nullptr)
            textures->LoadTexture(m_SelfTexture, inFolder(*selfMap), 0);
        defines.Add("_SELF_MAP", "1");
    }

    if (dirtMap != nullptr)
    {
        defines.Add("_DIRT_MAP", "1");
        if (textures != nullptr)
            textures->LoadTexture(m_DirtTexture, inFolder(*dirtMap), 0);
        // Map channels count from one and coordinate sets from zero: channel 2 becomes set 1,
        // channel 0 is clamped to set 0 and channel 12 to set 7.
        SetTexCoordMap(1, uint8_t(std::clamp(dirtMap->m_TexCoords.m_MapChannel - 1, 0, 7)));
    }

    if (material != nullptr && material->m_Slots[3].IsCube())
    {
        const auto& cube = static_cast<const shdTexmapCube&>(*material->m_Slots[3].m_Map);
        // The six faces carry their suffixes before the extension of the map's file.
        const std::string file = FileOf(cube.m_Path).c_str();
        const size_t dot = file.find_last_of('.');
        // The name is split at its last dot so that a suffix can go between the halves: "sky.dds"
        // with the suffix "_up" becomes "sky_up.dds". Without a dot the suffix simply ends the
        // name.
        const qkString title(dot == std::string::npos ? file.c_str() : file.substr(0, dot).c_str());
        const qkString extension(dot == std::string::npos ? "" : file.substr(dot).c_str());
        std::vector<qkString> faces;
        for (uint32_t i = 0; i < 6; ++i)
        {
            qkString face = textureFolder + title.c_str();
            // Six names are always made; a face beyond the end of the suffix list uses the map's
            // plain name.
            if (i < cube.m_FaceSuffixes.size())
                face.Append(cube.m_FaceSuffixes[i]);
            face.Append(extension);
            faces.push_back(face);
        }
        if (textures != nullptr)
            textures->LoadCubeTexture(m_ReflCubeTexture, faces, 1, 0, pfD3DFMT_DXT1, 1);
        defines.Add("_REFL_CUBEMAP", "1");
    }
    // Fixed into the defines at load, whereas ActivateParameters reads the same setting anew at
    // each draw.
    if (settings.m_StartUp)
        defines.Add("_B_CLOUDS", "1");

    if (material != nullptr)
    {
        for (int i = 0; i < 3; ++i)
            m_MaterialSpecular[i] = material->m_Value5 * material->m_ColorC[i];
        // The fourth component grows exponentially with the gloss: 0 gives 4, 0.5 gives 4 * 2^5 =
        // 128 and 1 gives 4096.
        m_MaterialSpecular[3] = 4.0f * std::pow(2.0f, 10.0f * material->m_Gloss);
        std::copy(material->m_ColorB, material->m_ColorB + 4, m_MaterialDiffuse);
    }

    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    // The declaration must be complete before CreateBuffer. Its elements add up to 28 bytes a
    // vertex (12 + 4 + 8 + 4), or 36 when a dirt map brings the second coordinate set.
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    if (dirtMap != nullptr)
        declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 1);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);

    if (meshPart != nullptr)
        CreateBuffer(meshPart->GetMeshPart(), 1);
    SetFxFileName(EFFECT_FILE);
    PreloadVariants();
    return meshPart != nullptr;
}

void shdQKBuilding::FillBuffer(const qgTriMeshdata* data, uint32_t first, uint32_t last, uint8_t* destination,
                               uint32_t count)
{
    // The base writes the whole vertices first, since the loop below only replaces one byte in
    // each. As last is inclusive, the arrays must hold more than last entries; otherwise the
    // base's colours stay as they are.
    shdShader::FillBuffer(data, first, last, destination, count);
    if (data == nullptr || destination == nullptr || last < first || data->m_Colors.size() <= last ||
        data->m_Positions.size() <= last)
        return;
    // The height gradient over the part's box goes into the alpha of the buffer's colours; the mesh data,
    // which other sub-meshes share, keeps its own.
    const qgVBDeclaration& declaration = shdShader::GetDeclaration();
    const uint32_t offset = declaration.GetOffset(pfD3DDECLUSAGE_COLOR, 0);
    const uint32_t stride = declaration.GetStreamSize(0);
    // Load puts the position at offset 0, so a colour offset of 0 cannot belong to a real colour
    // element.
    if (offset == 0 || stride == 0)
        return;
    const float zMin = m_MeshPart.m_Box[2], zMax = m_MeshPart.m_Box[5];
    const uint32_t vertices = last - first + 1;
    // The buffer holds count copies of the vertex range one after another, so vertex v of copy c
    // is at index c * vertices + v.
    for (uint32_t c = 0; c < count; ++c)
        for (uint32_t v = 0; v < vertices; ++v)
        {
            const float z = data->m_Positions[first + v].z;
            // A part without height gets 0 throughout, which also avoids dividing by zero.
            const float t = zMax > zMin ? std::clamp((z - zMin) / (zMax - zMin), 0.0f, 1.0f) : 0.0f;
            // Byte 3 of a D3DCOLOR in memory is its alpha. In a box from z 0 to 20, a vertex at 5
            // has t = 0.25 and stores 63, the fraction being cut off.
            destination[(size_t(c) * vertices + v) * stride + offset + 3] = uint8_t(255.0f * t);
        }
}

void shdQKBuilding::PreloadVariants()
{
    // A negative path means no shadows; 0 sets the key's ATI flag and 1 its NV flag.
    const int32_t path = shdShadowSettings::GetRenderPath();
    const bool shadows = path >= 0;
    // An index of 0 turns its flag on. The eight rounds repeat some keys: six differ when shadows
    // are available and two when they are not, and a repeat only finds the cached entry. Keys not
    // met here, such as those with a highlight, are built in Begin on first use. The last round
    // leaves the variant without shadows or burning current.
    for (uint32_t a = 0; a < 2; ++a)
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t c = 0; c < 2; ++c)
            {
                shdQKBuildingKey key;
                key.m_ShadowCast = uint8_t(a == 0 && shadows);
                key.m_ShadowReceive = uint8_t(b == 0 && shadows);
                key.m_NvShadow = uint8_t(path == 1);
                key.m_AtiShadow = uint8_t(path == 0);
                key.m_Tsm = 1;
                key.m_Burning = uint8_t(c == 0);
                // Casting wins over receiving, so the round asking for both ends with the same key
                // as the one asking for casting alone.
                if (key.m_ShadowCast != 0 && key.m_ShadowReceive != 0)
                    key.m_ShadowReceive = 0;
                if (key.m_NvShadow != 0 && key.m_AtiShadow != 0)
                    key.m_AtiShadow = 0;
                FindEffect(key);
            }
}

// Makes the key's variant current, loading the effect file only the first time the key is seen.
// The new entry is stored whatever came of the load, so a failed load is not repeated for that
// key.
void shdQKBuilding::FindEffect(const shdQKBuildingKey& key)
{
    qkPROBASE_SCOPE("shdQKBuilding::FindEffect");
    auto found = m_Variants.find(key);
    if (found == m_Variants.end())
    {
        // Works on a copy, so that one key's defines do not pile up in the shader's own set and
        // leak into the next variant.
        shdFXDefines defines = GetDefines();
        key.AddDefines(defines);
        LoadFile(EFFECT_FILE, defines);
        InitTechnique();
        Variant variant;
        variant.m_Effect = GetEffectRef();
        // Parameters are matched by name once per variant, so drawing needs no name lookups for
        // them. The loop ends at the first null handle, and names the effect does not declare
        // leave their slots untouched.
        if (pfEffect* effect = GetEffect())
            for (uint32_t i = 0; pfEffectHandle parameter = effect->GetParameter(i); ++i)
            {
                const pfEffectParameter* description = effect->GetParameterDesc(parameter);
                for (uint32_t h = 0; description != nullptr && h < HANDLE_COUNT; ++h)
                    if (description->m_Name == HANDLE_NAMES[h])
                        variant.m_Handles[h] = parameter;
            }
        found = m_Variants.emplace(key, variant).first;
    }
    else
        SetEffect(found->second.m_Effect);
    // Points into the cached entry itself, so it is valid only as long as that entry stays in
    // m_Variants.
    m_Handles = &found->second.m_Handles;
}

float shdQKBuilding::Burn() const
{
    // The settings' own burning value counts only after Begin has copied it into the local record;
    // an object without a record never burns.
    return m_LocalSettings != nullptr ? m_LocalSettings->m_Burn : 0.0f;
}

uint32_t shdQKBuilding::Begin(qgRenderContext* context)
{
    qkPROBASE_SCOPE("shdQKBuilding::Begin");
    const shdQKSettings& settings = GetShdQKLoader().GetSettings();
    shdLocalShaderSettings* local = context != nullptr ? context->m_LocalSettings : nullptr;
    // Null when the object has no record or the record is another shader's; the draw then goes on
    // without burn or colour lerp and with a full fade of 1.
    m_LocalSettings = local != nullptr ? dynamic_cast<shdQKBuildingLocalSettings*>(local->GetShaderRecord()) : nullptr;
    // A global burning value overwrites the one in the object's record, so it lasts beyond this
    // draw.
    if (settings.m_Burning > 0.01f && m_LocalSettings != nullptr)
        m_LocalSettings->m_Burn = settings.m_Burning;
    // Must come before the key is built, as the key reads the cast, receive and TSM flags this
    // update works out.
    if (!m_Shadow.Update(context))
        return 0;
    const uint32_t passKind = context != nullptr ? context->m_PassKind : s_PassOpaque;
    if (passKind == shdShadowSettings::SHADOW_PASS && !settings.m_BuildingShadows)
        return 0;
    const int32_t path = shdShadowSettings::GetRenderPath();
    shdQKBuildingKey key;
    key.m_ShadowCast = uint8_t(m_Shadow.m_Cast);
    key.m_ShadowReceive = uint8_t(m_Shadow.m_Receive);
    key.m_NvShadow = uint8_t(path == 1);
    key.m_AtiShadow = uint8_t(path == 0);
    key.m_Highlight = uint8_t(local != nullptr && local->m_Highlight);
    key.m_LerpColor = uint8_t(m_LocalSettings != nullptr && m_LocalSettings->m_LerpColor);
    key.m_Tsm = uint8_t(m_Shadow.m_Tsm);
    key.m_Burning = uint8_t(Burn() > 0.01f);
    const uint32_t argb = local != nullptr ? local->m_HighlightColor.m_Value : 0u;
    // The colour is packed as ARGB: 0x80FF4000 gives red 1.0, green 0.25, blue 0 and alpha 0.5,
    // stored in the order red, green, blue, alpha.
    m_HighlightColor[0] = float((argb >> 16) & 0xFFu) / 255.0f;
    m_HighlightColor[1] = float((argb >> 8) & 0xFFu) / 255.0f;
    m_HighlightColor[2] = float(argb & 0xFFu) / 255.0f;
    m_HighlightColor[3] = float(argb >> 24) / 255.0f;
    m_OpacityFade = m_LocalSettings != nullptr ? m_LocalSettings->m_Opacity : 1.0f;
    const bool transparent = m_OpacityFade < 0.99f || m_UsesOpacity;
    // Keeps each building to one of the two passes: at a fade of 0.5 it is skipped in the opaque
    // pass and drawn in the transparent one. The other pass kinds are not filtered here.
    if ((passKind == s_PassTransparent && !transparent) || (passKind == s_PassOpaque && transparent))
        return 0;
    FindEffect(key);
    // Chosen after FindEffect because techniques belong to the effect just made current, and a
    // newly built variant starts on "t1".
    if (pfEffect* effect = GetEffect())
        if (pfEffectHandle technique = effect->GetTechniqueByName(m_LowShading ? "t1" : "t0"))
            SetTechniqueHandle(technique);
    return shdFXShader::Begin(context);
}

void shdQKBuilding::SetTextureLOD()
{
    qkPROBASE_SCOPE("shdQKBuilding::SetTextureLOD");
    const shdQKBuildingTextureLOD& lod = GetShdQKLoader().GetSettings().m_TextureLOD;
    // A negative level is raised to 0 first; cast directly, -1 would become 4294967295.
    if (m_DiffuseTexture)
        m_DiffuseTexture->SetLOD(uint32_t(std::max(lod.m_Diffuse, 0)));
    if (m_DirtTexture)
        m_DirtTexture->SetLOD(uint32_t(std::max(lod.m_Dirt, 0)));
    if (m_SelfTexture)
        m_SelfTexture->SetLOD(uint32_t(std::max(lod.m_SelfIllum, 0)));
    SetOverrideTexture(m_DiffuseTexture.get());
}

void shdQKBuilding::ActivateParameters(uint32_t)
{
    qkPROBASE_SCOPE("shdQKBuilding::ActivateParameters");
    qgEngineDx* engine = qgEngineDx::Get();
    pfEffect* effect = GetEffect();
    if (engine == nullptr || effect == nullptr || m_Handles == nullptr)
        return;
    const Handles& h = *m_Handles;
    const shdQKSettings& settings = GetShdQKLoader().GetSettings();
    const qmMatrix& world = engine->GetWorldMatrix();
    qmMatrix viewProjection, worldViewProjection;
    // Composed as projection * view * world, so the world transform acts first; the order of the
    // factors matters.
    viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
    worldViewProjection.SetProduct(viewProjection, world);
    SetMatrix(h[World], world.GetElements());
    SetMatrix(h[WorldViewProj], worldViewProjection.GetElements());
    shdShadowSettings::Handles shadow;
    shadow.m_ShadowMatrix = h[ShadowWorldViewProj];
    shadow.m_ShadowTexture = h[ShadowTex];
    shadow.m_ShadowValues = h[ShadowCasterPos];
    shadow.m_CastBias = h[AtiShadowBias];
    m_Shadow.Apply(*effect, shadow, world);
    float eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetEyePosition(eye);
    // Set again in case GetEyePosition wrote the fourth component.
    eye[3] = 1.0f;
    SetVector(h[EyePos], eye);
    // A shadow caster needs only the matrices, shadow values and eye set so far; lighting,
    // textures and material values are skipped.
    if (m_Shadow.m_Cast)
        return;

    const dispDev& device = engine->GetDispDev();
    const lgtLightMdl* light = device.GetLitLightCount() != 0 ? device.GetLitLight(0) : nullptr;
    // Without a lit light, the direction from the origin to the eye and a white colour stand in
    // for the sun.
    float direction[4] = {eye[0], eye[1], eye[2], 1.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (light != nullptr)
    {
        std::copy(light->GetWorldPosition(), light->GetWorldPosition() + 3, direction);
        light->GetDiffuseValue(colour);
    }
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Scales to unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero vector is
    // left alone, since dividing by its length would be invalid.
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            direction[i] /= length;
    direction[3] = 1.0f;
    SetVector(h[SunDir], direction);
    // At the higher shading levels all four channels of the sun's colour are halved, so white
    // arrives as 0.5; the low level gets it in full.
    if (!m_LowShading)
        for (float& channel : colour)
            channel *= 0.5f;
    SetVector(h[SunColor], colour);

    SetTextureLOD();
    SetTexture(h[DiffTex], m_DiffuseTexture.get());
    SetTexture(h[DirtTex], m_DirtTexture.get());
    SetTexture(h[SelfTex], m_SelfTexture.get());
    if (!m_LowShading)
        SetTexture(h[ReflCubeTex], m_ReflCubeTexture.get());
    SetVector(h[MaterialDiffuse], m_MaterialDiffuse);
    SetVector(h[MaterialSpecular], m_MaterialSpecular);
    SetFloat(h[OpaCoeff], m_OpacityCoeff);
    SetFloat(h[OpaFade], m_OpacityFade);
    // Uses the same 0.01 threshold as the key's burning flag, so the value is sent just when the
    // variant has "_BURNING". The parameter is not in HANDLE_NAMES and is therefore looked up by
    // name.
    if (Burn() > 0.01f)
        SetFloat(effect->GetParameterByName(nullptr, "BurnCoeff"), Burn());
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.GetAmbient(ambient);
    SetVector(h[SunAmbient], ambient);
    // Shadows fade as the weather factor rises: 0 gives an alpha of 1 and 0.25 gives 0.75.
    SetFloat(h[ShadowAlpha], 1.0f - settings.m_WeatherFactor);
    SetVector(h[SelfIllumCoeff], settings.m_SelfIllum, settings.m_SelfIllum, settings.m_SelfIllum,
              settings.m_SelfIllum);
    if (settings.m_StartUp)
    {
        SetVector(h[CloudScaleOffset0], settings.m_CloudTransform0);
        SetVector(h[CloudScaleOffset1], settings.m_CloudTransform1);
        SetVector(h[CloudColor0], settings.m_CloudColor0);
        SetVector(h[CloudColor1], settings.m_CloudColor1);
        SetTexture(h[CloudTex], settings.m_CloudTextures[0].Get().get());
    }
    // Tested because a variant need not declare this parameter, and FindEffect fills a handle only
    // when the name is found.
    if (h[HighlightColor] != nullptr)
        SetVector(h[HighlightColor], m_HighlightColor);
}
