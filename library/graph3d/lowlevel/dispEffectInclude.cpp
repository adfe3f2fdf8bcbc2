// dispEffectInclude: an effect's includes read whole from the folder of the effect being compiled.
#include "dispEffectInclude.h"

#include "pfRenderTypes.h"
#include "qkIsContainedName.h"
#include "qkReportError.h"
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
    if (!stream.Open(path.c_str()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "include fx file not found <%s>", name);
        return pfE_FAIL;
    }
    const uint32_t length = stream.GetLength();
    auto copy = std::make_unique<std::string>(reinterpret_cast<const char*>(stream.GetBuffer()), length);
    data = copy->data();
    bytes = length;
    m_Texts.push_back(std::move(copy));
    return pfD3D_OK;
}

void dispEffectInclude::SetFolder(const char* folder)
{
    // Backslashes throughout, and one at the end, so that the name follows the folder as written.
    std::string text(folder != nullptr ? folder : "");
    for (char& c : text)
        if (c == '/')
            c = '\\';
    if (!text.empty() && text.back() != '\\')
        text.push_back('\\');
    m_Folder = text.c_str();
}

void dispEffectInclude::Close(const void* data)
{
    if (data == nullptr)
        return;
    std::erase_if(m_Texts, [data](const std::unique_ptr<std::string>& text) { return text->data() == data; });
}
