// shdStdmatLoader: the loader the shader bank makes for one load of a material file no listed loader builds.
#include "shdStdmatLoader.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "shdPass.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"

#include <string>
#include <strings.h>

namespace {

// The device material's layout: diffuse, ambient, specular and emissive colours, then the power.
enum : uint32_t
{
    MAT_DIFFUSE = 0,
    MAT_AMBIENT = 4,
    MAT_SPECULAR = 8,
    MAT_POWER = 16,
};

} // namespace

shdStdmatLoader::shdStdmatLoader(dispDev* dev, const shdStdmat& material) : shdLoader(dev), m_Material(material) {}

shdStdmatLoader::~shdStdmatLoader() = default;

bool shdStdmatLoader::IsMaterialFile(const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const size_t dot = text.rfind('.');
    const size_t separator = text.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return false;
    return strcasecmp(text.c_str() + dot + 1, "stdmat") == 0;
}

qkString shdStdmatLoader::TextureFolderOf(const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const size_t separator = text.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string(".") : text.substr(0, separator);
    return qkString((folder + "/../Textures/").c_str());
}

bool shdStdmatLoader::Accepts(const qkString&)
{
    return false;
}

void shdStdmatLoader::Load(Ref& result, const qkString&, uint32_t additional, void*)
{
    result.reset();
    if (additional != 0)
        return;
    CreateShader(result);
    const boost::shared_ptr<shdPass> pass = AddPass();
    float* material = pass->GetMaterial();
    for (uint32_t i = 0; i < 4; ++i)
    {
        material[MAT_DIFFUSE + i] = m_Material.m_ColorB[i];
        material[MAT_AMBIENT + i] = m_Material.m_ColorA[i];
        material[MAT_SPECULAR + i] = m_Material.m_ColorC[i];
    }
    material[MAT_POWER] = m_Material.GetSpecularPower();
    // The bitmap of slot 0, by its file name in the texture folder.
    const shdTexmap* map = m_Material.GetBitmapMap(0);
    qgEngineDx* engine = qgEngineDx::Get();
    if (map == nullptr || engine == nullptr)
        return;
    const std::string path = static_cast<const shdTexmapBitmap*>(map)->m_Path.c_str();
    const size_t separator = path.find_last_of("/\\");
    const std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
    if (file.empty())
        return;
    qgTextureCtrl::Texture texture;
    engine->GetTextureCtrl().LoadTexture(texture, qkString((std::string(GetTextureFolder().c_str()) + file).c_str()),
                                         0);
    if (texture)
        pass->SetTexture(0, texture);
}
