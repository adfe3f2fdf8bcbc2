// qgTextureCtrl: the texture table, loading image files as DXT1 textures, dynamic textures and the DDS cache.
#include "qgTextureCtrl.h"

#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qkDateTime.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"

#include <cstring>

namespace {

int32_t s_DynamicCounter = 0;

} // namespace

qgTextureCtrl::qgTextureCtrl() = default;

qgTextureCtrl::~qgTextureCtrl() = default;

void qgTextureCtrl::SetDynamicCounterForTests(int32_t next)
{
    s_DynamicCounter = next;
}

qgTextureCtrl::Texture qgTextureCtrl::Find(const qkString& key) const
{
    const auto* node = m_Table.Find(key);
    return node != nullptr ? node->m_Value : Texture();
}

qgTextureCtrl::Texture* qgTextureCtrl::GetEntry(const qkString& key)
{
    auto* node = m_Table.FindOrInsert(key);
    return node != nullptr ? &node->m_Value : nullptr;
}

void qgTextureCtrl::Clear()
{
    m_Table.Clear();
}

const qgTextureCtrl::Texture& qgTextureCtrl::GetDefaultTexture()
{
    if (!m_DefaultTexture)
    {
        Texture texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "***Default");
        // One DXT1 block whose two ends are mid grey and every index 0.
        const uint8_t grey[8] = {0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
        if (texture && texture->CreateWithData(4, 4, qgSurface::Format_DXT1, 1, grey))
            m_DefaultTexture = texture;
    }
    return m_DefaultTexture;
}

qkString qgTextureCtrl::GetCacheName(const qkString& fileName) const
{
    if (!IsCacheEnabled())
        return qkString();
    qkString stem;
    qkRemoveExtension(stem, fileName);
    qkString flat;
    for (uint32_t i = 0; i < stem.GetLength(); ++i)
    {
        const char c = stem[i];
        flat.AppendChar(c == '\\' || c == '/' || c == ':' ? '_' : c);
    }
    qkString name = m_CacheFolder;
    const char last = name[name.GetLength() - 1];
    if (last != '\\' && last != '/')
        name.AppendChar('\\');
    name.Append(flat);
    name.Append("_dxt1.dds");
    return name;
}

bool qgTextureCtrl::TryToLoadDDSFile(const qkString& fileName, qgTextureDx& texture, qkString& cacheName)
{
    qkPROBASE_SCOPE("qgTextureCtrl::TryToLoadDDSFile");
    cacheName = GetCacheName(fileName);
    if (cacheName.IsEmpty())
        return false;
    // A cache file older than its image was made from an earlier picture: the image is loaded again.
    if (qkFileExists(fileName, true) && qkFileExists(cacheName, true))
    {
        qkDateTime imageTime, cacheTime;
        qkGetFileTime(imageTime, fileName, true);
        qkGetFileTime(cacheTime, cacheName, true);
        if (cacheTime.IsEarlier(imageTime))
            return false;
    }
    return qkFileExists(cacheName, true) && texture.CreateFromFile(cacheName.c_str(), 0);
}

void qgTextureCtrl::GenerateDDS(const qkString& fileName, qgTextureDx& texture, const qkString& cacheName)
{
    if (!IsCacheEnabled() || cacheName.IsEmpty())
        return;
    qkREPORT(qkERR_TRACE, "Generate DDS %s", fileName.c_str());
    qkMakeDirectory(m_CacheFolder);
    texture.SaveToFile(cacheName.c_str());
}

void qgTextureCtrl::LoadTexture(Texture& result, const qkString& fileName, uint32_t mipCount)
{
    qkString key = fileName;
    key.Append("_DXT1");
    if (const auto* node = m_Table.Find(key); node != nullptr && node->m_Value)
    {
        result = node->m_Value;
        return;
    }

    Texture texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, fileName.c_str());
    if (!texture)
    {
        result = GetDefaultTexture();
        return;
    }
    qkString cacheName;
    if (!TryToLoadDDSFile(fileName, *texture, cacheName))
    {
        qgTextureUtils::Surface surface = qgTextureUtils::LoadSurfaceFromFile(fileName.c_str());
        if (surface)
            surface = qgTextureUtils::ScaleSurface(surface, m_SizeScale);
        if (surface)
            surface = qgTextureUtils::ResizeToPowerOfTwo(surface);
        if (surface)
            surface = qgTextureUtils::ConvertSurface(qgSurface::Format_DXT1, surface);
        if (!surface || !texture->CreateFromSurface(*surface, mipCount))
        {
            result = GetDefaultTexture();
            return;
        }
        GenerateDDS(fileName, *texture, cacheName);
    }
    Texture* entry = GetEntry(key);
    if (entry != nullptr)
        *entry = texture;
    result = texture;
}

void qgTextureCtrl::CreateDynamicTexture(Texture& result, uint32_t width, uint32_t height, uint32_t format,
                                         uint32_t mipCount, const void* initialData)
{
    qkString name;
    name.Sprintf("%s[%d]", "***Dynamic_", s_DynamicCounter++);
    result.reset();
    Texture texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, name.c_str());
    if (!texture || !texture->CreateWithData(width, height, format, mipCount, initialData))
        return;
    Texture* entry = GetEntry(name);
    if (entry != nullptr)
        *entry = texture;
    result = texture;
}
