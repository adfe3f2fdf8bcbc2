// shdStdmatLoader: the loader the shader bank makes for one load of a material file no listed loader builds.
#include "shdStdmatLoader.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "shdPass.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"

#include <memory>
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

shdStdmatLoader::shdStdmatLoader(dispDev* dev) : shdLoader(dev) {}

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

void shdStdmatLoader::Build(Ref& result, const shdStdmat& material, const shdContext*)
{
    result.reset();
    CreateShader(result);
    const boost::shared_ptr<shdPass> pass = AddPass();
    float* values = pass->GetMaterial();
    for (uint32_t i = 0; i < 4; ++i)
    {
        values[MAT_DIFFUSE + i] = material.m_ColorB[i];
        values[MAT_AMBIENT + i] = material.m_ColorA[i];
        values[MAT_SPECULAR + i] = material.m_ColorC[i];
    }
    values[MAT_POWER] = material.GetSpecularPower();
    // The bitmap of slot 0, by its file name in the texture folder.
    const shdTexmap* map = material.GetBitmapMap(0);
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
