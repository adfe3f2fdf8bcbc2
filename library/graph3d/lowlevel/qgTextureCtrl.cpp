// qgTextureCtrl: the option stack, the name table, the missing texture, loss and reset, and the creators.
#include "qgTextureCtrl.h"

#include "lgtLightMdl.h"
#include "qgColorType.h"
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCacheSet.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"

#include <algorithm>

namespace {

// One counter serves the whole program, so names stay distinct even after a manager's table is
// cleared.
int32_t s_UniqueCounter = 0;

bool IsOpaque(uint32_t format)
{
    // Formats not listed, DXT and unknown ones included, count as having alpha, so replacing them
    // does not lose it.
    return format == qgSurface::Format_X8R8G8B8 || format == qgSurface::Format_R8G8B8 ||
           format == qgSurface::Format_R5G6B5 || format == qgSurface::Format_X1R5G5B5 ||
           format == qgSurface::Format_X4R4G4B4 || format == qgSurface::Format_L8;
}

// A light's texture, loaded through the engine's manager.
boost::shared_ptr<qgTextureDx> LoadLightTexture(const qkString& fileName)
{
    // Stays empty when there is no engine.
    qgTextureCtrl::Texture texture;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().LoadTexture(texture, fileName, 0);
    return texture;
}

} // namespace

qgTextureCtrl::qgTextureCtrl() : m_CacheSet(std::make_unique<qgTextureCacheSet>())
{
    // The graphics options and the engine's start-up set the colour depth the same way.
    qgEngineDx* engine = qgEngineDx::Get();
    // The depth must be set before the push below, which copies the default record.
    m_Default.m_ColorDepth = engine != nullptr && engine->SupportsDXT() ? 2 : 1;
    PushLoadOptions();
    lgtLightMdl::SetTextureLoader(&LoadLightTexture);
}

qgTextureCtrl::~qgTextureCtrl()
{
    // Dropping the table releases only the manager's references; textures that users still hold
    // live on.
    m_Table.Clear();
    m_CacheSet.reset();
    m_Options.clear();
    m_Missing.reset();
    // The light model must not keep calling a loader that leads to this manager.
    lgtLightMdl::SetTextureLoader(nullptr);
}

void qgTextureCtrl::PushLoadOptions()
{
    // The pushed value may be an element of the same vector; push_back copes with that even when
    // it reallocates.
    m_Options.push_back(m_Options.empty() ? m_Default : m_Options.back());
}

void qgTextureCtrl::PopLoadOptions()
{
    if (!m_Options.empty())
        m_Options.pop_back();
}

qgTextureLoadOptions& qgTextureCtrl::GetLoadOptions()
{
    // Callers pop what they pushed; should one pop too often, the default record stands in.
    if (m_Options.empty())
        PushLoadOptions();
    // The reference is good only until the next push or pop, as a push may move the records.
    return m_Options.back();
}

void qgTextureCtrl::SetCacheFolder(const qkString& folder)
{
    qgTextureLoadOptions& options = GetLoadOptions();
    // Guards against a caller passing back the string that GetCacheFolder returned.
    if (&folder != &options.m_CacheFolder)
        options.m_CacheFolder = folder;
}

qgTextureCtrl::Texture qgTextureCtrl::Find(const qkString& key) const
{
    const auto* node = m_Table.Find(key);
    // An unknown key gives the empty member, so callers test the result rather than a separate
    // flag.
    return node != nullptr ? node->m_Value : m_Empty;
}

void qgTextureCtrl::SetTexture(const qkString& name, const Texture& texture)
{
    Store(name, texture);
}

void qgTextureCtrl::Store(const qkString& key, const Texture& texture)
{
    // An existing entry is overwritten; users of the old texture keep their references to it.
    if (auto* node = m_Table.FindOrInsert(key))
        node->m_Value = texture;
}

void qgTextureCtrl::Unregister(const Texture& texture)
{
    for (auto& node : m_Table)
        if (node.m_Value == texture)
        {
            // The key is copied because the removal destroys the node that owns it, and the loop
            // ends there because its iterator is no longer valid.
            const qkString key = node.m_Key;
            m_Table.Remove(key);
            return;
        }
}

void qgTextureCtrl::RemoveUnused()
{
    qkPROBASE_SCOPE("qgTextureCtrl::RemoveUnused");
    // Keys are gathered first, since removing entries while walking the table would upset the
    // walk.
    std::vector<qkString> unused;
    // The node is taken by reference: a copy would raise the count to 2 and nothing would ever
    // look unused.
    for (const auto& node : m_Table)
        if (node.m_Value && node.m_Value.use_count() == 1)
            unused.push_back(node.m_Key);
    for (const qkString& key : unused)
        m_Table.Remove(key);
}

void qgTextureCtrl::Clear()
{
    m_Table.Clear();
}

void qgTextureCtrl::OnLostDevice()
{
    // The copy holds the texture for the length of the call and skips entries with no texture.
    for (const auto& node : m_Table)
        if (Texture texture = node.m_Value)
            texture->OnLostDevice();
}

void qgTextureCtrl::OnResetDevice()
{
    for (const auto& node : m_Table)
        if (Texture texture = node.m_Value)
            texture->OnResetDevice();
}

void qgTextureCtrl::OnDeviceEnd()
{
    // Entries stay in the table, so keys and users' references still lead to the same objects.
    for (const auto& node : m_Table)
        if (Texture texture = node.m_Value)
            texture->Release();
    // The missing texture is not stored in the table, so the loop above does not reach it.
    if (m_Missing)
        m_Missing->Release();
}

qgTextureCtrl::Texture qgTextureCtrl::NewTexture(const qkString& name)
{
    // Registers nothing; the creators store the texture only once it has been filled, so a failure
    // leaves no entry behind.
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, name.c_str());
}

void qgTextureCtrl::CreateMissingTexture()
{
    Texture texture = NewTexture("***Missing");
    qgTextureUtils::Surface magenta = qgTextureUtils::CreateColorSurface(0xFFFF00FFu);
    if (texture && magenta && texture->CreateFromSurface(*magenta, 1))
        m_Missing = texture;
}

const qgTextureCtrl::Texture& qgTextureCtrl::GetMissingTexture()
{
    // The result can still be empty if the creation fails, so callers must test it.
    if (!m_Missing || !m_Missing->IsCreated())
        CreateMissingTexture();
    return m_Missing;
}

bool qgTextureCtrl::AdjustToDeviceRequirements(qgImageInfo& info) const
{
    const qgImageInfo before = info;
    qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine, or with a reported limit of 0, the surface class's own limit applies.
    const uint32_t maxWidth =
        engine != nullptr && engine->GetMaxTextureWidth() != 0 ? engine->GetMaxTextureWidth() : qgSurface::MaxSide;
    const uint32_t maxHeight =
        engine != nullptr && engine->GetMaxTextureHeight() != 0 ? engine->GetMaxTextureHeight() : qgSurface::MaxSide;
    // Each side is clamped alone, so proportions may change: 8192 x 1024 on a device limit of 4096
    // becomes 4096 x 1024, and a side of 0 becomes 1.
    info.m_Width = std::clamp(info.m_Width, 1u, maxWidth);
    info.m_Height = std::clamp(info.m_Height, 1u, maxHeight);
    // A format the device lacks becomes 32 bits, with alpha when the image has some.
    const uint32_t colourType = qgColorTypeDx::ToColorType(info.m_Format);
    // An empty format list says nothing about the device, so the format is then left alone.
    if (engine != nullptr && !engine->GetTextureFormats().empty() && !engine->HasTextureFormat(colourType))
        info.m_Format = IsOpaque(info.m_Format) ? qgSurface::Format_X8R8G8B8 : qgSurface::Format_A8R8G8B8;
    // Counted after the clamping, because smaller sides have a shorter chain. A level count of 0
    // is never above it and stays 0.
    const uint32_t full = qgTextureDx::GetFullMipCount(info.m_Width, info.m_Height);
    if (info.m_MipLevels > full)
        info.m_MipLevels = full;
    return info.m_Width == before.m_Width && info.m_Height == before.m_Height && info.m_Format == before.m_Format &&
           info.m_MipLevels == before.m_MipLevels;
}

void qgTextureCtrl::BuildCubeFaceNames(std::vector<qkString>& names, const qkString& folder, const qkString& base,
                                       const qkString& extension)
{
    static const char* const s_Suffixes[6] = {"_rt", "_lf", "_bk", "_fr", "_up", "_dn"};
    names.resize(6);
    qkString prefix = folder;
    // Either kind of slash is accepted as the folder's end, and an empty folder adds none. Folder
    // "sky", base "day" and extension ".dds" give sky\day_rt.dds as the first name.
    if (!prefix.IsEmpty() && prefix[prefix.GetLength() - 1] != '\\' && prefix[prefix.GetLength() - 1] != '/')
        prefix.AppendChar('\\');
    for (uint32_t i = 0; i < 6; ++i)
    {
        names[i] = prefix;
        names[i].Append(base);
        names[i].Append(s_Suffixes[i]);
        names[i].Append(extension);
    }
}

qkString qgTextureCtrl::MakeUniqueName(const qkString& name)
{
    qkString unique;
    // The number is used, then raised: with the counter at 7, "***Dynamic_" gives "***Dynamic_[7]"
    // and the next call uses 8.
    unique.Sprintf("%s[%d]", name.c_str(), s_UniqueCounter++);
    return unique;
}

void qgTextureCtrl::SetUniqueCounterForTests(int32_t next)
{
    s_UniqueCounter = next;
}

qkString qgTextureCtrl::ColorKeyText(uint32_t colour)
{
    qkString text;
    text.Sprintf("[%d.%d.%d.%d]", int32_t((colour >> 16) & 0xFF), int32_t((colour >> 8) & 0xFF), int32_t(colour & 0xFF),
                 int32_t(colour >> 24));
    return text;
}

void qgTextureCtrl::CreateCubeTexture(Texture& result, const qkString& name, uint32_t edge, uint32_t levels,
                                      uint32_t usage, uint32_t format, uint32_t pool)
{
    // An unnamed cube gets a fresh key, so two unnamed requests do not share a texture.
    const qkString key = name.IsEmpty() ? MakeUniqueName("***Cube_") : name;
    if (Texture stored = Find(key))
    {
        result = stored;
        return;
    }
    // Cleared before the attempt, so a failure hands back an empty reference and not the caller's
    // earlier texture.
    result.reset();
    boost::shared_ptr<qgCubeTextureDx> cube = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgCubeTextureDx, key.c_str());
    if (!cube || !cube->Create(edge, levels, usage, format, pool))
        return;
    result = cube;
    Store(key, result);
}

void qgTextureCtrl::CreateTexture(Texture& result, const qkString& name, uint32_t width, uint32_t height,
                                  uint32_t colourType, uint32_t levels, bool scratch)
{
    // Only the name is compared: a second request with another size or format gets the stored
    // texture as it is.
    if (Texture stored = Find(name))
    {
        result = stored;
        return;
    }
    result.reset();
    Texture texture = NewTexture(name);
    if (!texture || !texture->Create(width, height, colourType, levels, scratch))
        return;
    result = texture;
    Store(name, result);
}

void qgTextureCtrl::CreateDynamicTexture(Texture& result, uint32_t width, uint32_t height, uint32_t colourType,
                                         uint32_t levels, bool scratch)
{
    // The texture is stored under its unique name too, so the table holds it until it is removed,
    // for instance by RemoveUnused once the users let go.
    CreateTexture(result, MakeUniqueName("***Dynamic_"), width, height, colourType, levels, scratch);
}

void qgTextureCtrl::CreateTextureFromSurface(Texture& result, const qkString& name, const qgSurface& surface,
                                             uint32_t levels)
{
    // A hit ignores the surface passed in; new pixels under a used name need the old entry removed
    // first.
    if (Texture stored = Find(name))
    {
        result = stored;
        return;
    }
    result.reset();
    Texture texture = NewTexture(name);
    if (!texture || !texture->CreateFromSurface(surface, levels))
        return;
    result = texture;
    Store(name, result);
}

void qgTextureCtrl::CreateTextureFromRegions(Texture& result, uint32_t width, uint32_t height, uint32_t colourType,
                                             std::vector<qgTextureRegion>& regions, uint32_t levels)
{
    // No lookup is made, as the key has just been generated; the entry serves device loss, reset
    // and RemoveUnused.
    const qkString key = MakeUniqueName("***Dynamic_");
    result.reset();
    Texture texture = NewTexture(key);
    if (!texture || !texture->CreateFromRegions(width, height, colourType, regions, levels))
        return;
    result = texture;
    Store(key, result);
}
