// dispEffectInclude: an effect's includes read whole from the shader folder.
#include "dispEffectInclude.h"

#include "pfRenderTypes.h"
#include "qkFileSystem.h"
#include "qkIsContainedName.h"
#include "qkStreamBin.h"

#include <memory>
#include <string>

dispEffectInclude::~dispEffectInclude() = default;

int32_t dispEffectInclude::Open(const char* name, const void*& data, uint32_t& bytes)
{
    data = nullptr;
    bytes = 0;
    if (!qkIsContainedName(name))
        return pfD3DERR_INVALIDCALL;
    const std::string text(name);
    qkStreamBin stream;
    const std::string path = std::string(m_Folder.c_str()) + text;
    const bool inFolder = m_EffectFolder.IsEmpty() || qkFileExists(qkString(path.c_str()), true);
    const std::string chosen = inFolder ? path : std::string(m_EffectFolder.c_str()) + text;
    if (!stream.Open(chosen.c_str()))
        return pfD3DERR_NOTAVAILABLE;
    const uint32_t length = stream.GetLength();
    auto copy = std::make_unique<std::string>(reinterpret_cast<const char*>(stream.GetBuffer()), length);
    data = copy->data();
    bytes = length;
    m_Texts.push_back(std::move(copy));
    return pfD3D_OK;
}

void dispEffectInclude::Close(const void* data)
{
    if (data == nullptr)
        return;
    std::erase_if(m_Texts, [data](const std::unique_ptr<std::string>& text) { return text->data() == data; });
}
