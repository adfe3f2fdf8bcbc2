// tcTerrainShaderBase: a layer's keys read from its section, its textures made and bound, its copy.
#include "tcTerrainShaderBase.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "shdFXTerrain.h"
#include "tcTerrainShaderHooks.h"

namespace {

// A texture of the bank from a file name of the virtual table; null when it cannot be made.
boost::shared_ptr<qgTextureDx> MakeTexture(const qkString& name, bool normalMap)
{
    qgEngineDx* engine = qgEngineDx::Get();
    cVirtualTable* files = cVirtualTable::Get();
    // Names are looked up in the virtual table, so an empty or unlisted name ends in a null
    // texture without asking the bank.
    const qkString* path = files != nullptr && !name.IsEmpty() ? files->Find(name) : nullptr;
    if (engine == nullptr || !engine->IsStarted() || path == nullptr)
        return {};
    qgTextureCtrl& bank = engine->GetTextureCtrl();
    qgTextureCtrl::Texture texture;
    if (normalMap)
        bank.LoadNormalMap(texture, *path, 1.0f, 0, false);
    else
        bank.LoadTexture(texture, *path, 0);
    if (!texture || !texture->IsCreated() || texture == bank.GetMissingTexture())
        return {};
    return texture;
}

// The texture of the key, else "NoImage.tga" after the report naming the field.
boost::shared_ptr<qgTextureDx> LoadField(qkINI& ini, const char* section, const char* key, bool normalMap,
                                         qkString& name)
{
    // GetValue leaves its result as the current value, which must be read before another key is
    // asked for. The name keeps what the section says even when the replacement image is returned,
    // and the replacement itself may be null, for instance without a started engine.
    ini.GetValue(section, key, "");
    name = ini.GetCurrentValue();
    boost::shared_ptr<qgTextureDx> texture = MakeTexture(name, normalMap);
    if (texture)
        return texture;
    qkREPORT(qkERR_FAILED, "Unable to create texture %s, invalid texture in section %s, field %s", name.c_str(),
             section, key);
    return MakeTexture(qkString(tcTerrainShaderBase::NO_IMAGE), false);
}

// Bump maps need pixel shaders 2.0 and half-float textures (the engine's colour type 33).
bool OffersBump()
{
    // Shader versions are coded as 0xFFFF, then the major and minor bytes, so a plain comparison
    // orders them: 1.4 is 0xFFFF0104 and falls below 0xFFFF0200.
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= 0xFFFF0200u && engine->HasTextureFormat(33);
}

} // namespace

tcTerrainShaderBase::~tcTerrainShaderBase() = default;

// The number is the place in the table plus one, so "YTilt" at place 4 gives 5; reordering the
// names would change the mapping of existing sets. Unknown or empty text gives 0.
int32_t tcTerrainShaderBase::ParseMapping(const qkString& text)
{
    static const char* const s_Names[] = {"X", "XTilt", "XTiltInv", "Y", "YTilt", "YTiltInv"};
    for (int32_t i = 0; i < 6; ++i)
        if (text == s_Names[i])
            return i + 1;
    return 0;
}

void tcTerrainShaderBase::Load(qkINI& ini, const char* section)
{
    if (m_Kind != KIND_TEXTURED)
        return;
    m_Texture[0] = LoadField(ini, section, "Texture0", false, m_TextureName[0]);
    m_Texture[1] = LoadField(ini, section, "Texture1", false, m_TextureName[1]);
    // Cleared first because the branch below may be skipped, and a second Load would otherwise
    // keep the earlier bump map.
    m_Bump.reset();
    if (OffersBump() && ini.GetValue(section, "Bump", ""))
    {
        qkString bump;
        m_Bump = LoadField(ini, section, "Bump", true, bump);
    }
    ini.GetValue(section, "Mapping", "");
    m_Mapping = ParseMapping(ini.GetCurrentValue());
    m_ScaleMapping = ini.GetFloat(section, "ScaleMapping", 1.0f);
    m_TransitionPriority = ini.GetInt(section, "TransitionPriority", 0);
    // The alpha byte is forced to opaque: 0x00336699 becomes 0xFF336699.
    m_MinimapColor = ini.GetColor(section, "MinimapColor") | 0xFF000000u;
}

// Below pixel shaders 1.1 the effect is not used at all: the fallback texture, if there is one,
// goes on stage 0. Otherwise the layer's values are set on the effect and committed last, so that
// the strips drawn next see them together.
void tcTerrainShaderBase::Activate(shdFXTerrain* effect)
{
    if (m_Kind != KIND_TEXTURED)
        return;
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || engine->GetPixelShaderVersion() < 0xFFFF0101u)
    {
        if (qgTextureDx* fallback = tcGetTerrainShaderHooks().m_GetFallbackTexture())
            fallback->Activate(0);
        return;
    }
    if (effect == nullptr)
        return;
    // A layer without a bump map is lit by its vertex normal: a flat normal map stands in.
    // The bank keeps it under its colour's key.
    qgTextureDx* bump = m_Bump.get();
    // Declared outside the branch so that this reference holds the texture while the raw pointer
    // is in use. The colour 0xFF8080FF decodes to about (0, 0, 1), a normal that leaves the
    // surface's own unchanged.
    qgTextureCtrl::Texture flat;
    if (bump == nullptr && engine->IsStarted())
    {
        qgEngineDx::Get()->GetTextureCtrl().CreateColorTexture(flat, 0xFF8080FFu);
        bump = flat.get();
    }
    effect->SetLayerTextures(m_Texture[0].get(), m_Texture[1].get(), bump,
                             tcGetTerrainShaderHooks().m_GetStreetLightMap());
    effect->SetMapping(m_Mapping);
    effect->SetUVScale(m_ScaleMapping, m_Group == GROUP_ROCK);
    effect->CommitChanges();
}

// The index is not taken over, so the layer keeps its own place in the set. Textures are shared by
// reference, not loaded again.
void tcTerrainShaderBase::CopyFrom(const tcTerrainShaderBase& other)
{
    m_Kind = other.m_Kind;
    m_Group = other.m_Group;
    for (int i = 0; i < 2; ++i)
    {
        m_Texture[i] = other.m_Texture[i];
        m_TextureName[i] = other.m_TextureName[i];
    }
    m_Bump = other.m_Bump;
    m_Mapping = other.m_Mapping;
    m_ScaleMapping = other.m_ScaleMapping;
    m_TransitionPriority = other.m_TransitionPriority;
    m_MinimapColor = other.m_MinimapColor;
}

// Comparing references alone would not do: two layers with different unreadable files may both
// hold the replacement image, and only the names tell them apart. Bump maps are not compared.
bool tcTerrainShaderBase::HasSameTextures(const tcTerrainShaderBase& other) const
{
    return m_Texture[0] == other.m_Texture[0] && m_Texture[1] == other.m_Texture[1] &&
           m_TextureName[0] == other.m_TextureName[0] && m_TextureName[1] == other.m_TextureName[1];
}
