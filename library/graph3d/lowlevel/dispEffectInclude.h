// dispEffectInclude: the include handler that opens the files an effect includes, from the shader folder.
#pragma once

#include "pfEffectFile.h"
#include "qkString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Opens an include of an effect as the folder it is pointed at followed by the include's name, through the
// core's files (archives and the virtual names included), and keeps the text until the compiler closes it.
// A name that climbs out of the folder ("..") or is absolute is refused, so that an effect cannot read
// files of its choice. An include the folder does not hold is looked for beside the effect being compiled
// (the effect's own folder, when it is given one), so that an effect found through the data folder from a
// program's folder still finds the includes that lie with it.
class dispEffectInclude : public pfEffectInclude
{
public:
    dispEffectInclude() = default;
    ~dispEffectInclude() override;
    dispEffectInclude(const dispEffectInclude&) = delete;
    dispEffectInclude& operator=(const dispEffectInclude&) = delete;

    void SetFolder(const char* folder) { m_Folder = folder != nullptr ? folder : ""; }
    const qkString& GetFolder() const { return m_Folder; }
    // The folder of the effect file being compiled (empty: none).
    void SetEffectFolder(const char* folder) { m_EffectFolder = folder != nullptr ? folder : ""; }
    const qkString& GetEffectFolder() const { return m_EffectFolder; }
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override;
    void Close(const void* data) override;
    // Texts open now.
    uint32_t GetOpenCount() const { return uint32_t(m_Texts.size()); }

private:
    qkString m_Folder;
    qkString m_EffectFolder;
    std::vector<std::unique_ptr<std::string>> m_Texts;
};
