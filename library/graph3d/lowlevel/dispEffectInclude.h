// dispEffectInclude: the include handler that opens the files an effect includes, from the shader folder.
#pragma once

#include "pfEffectFile.h"
#include "qkString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Opens an include of an effect as the folder it is pointed at (the folder of the effect being compiled)
// followed by the include's name exactly as written, through the core's files (archives and the virtual
// names included), and keeps the text until the compiler closes it: an include's text stays whole while the
// includes it names are read. A name that climbs out of the folder ("..") or is absolute is refused, so
// that an effect cannot read files of its choice. A name the folder lacks is reported as "include fx file
// not found <name>" and the compile fails.
class dispEffectInclude : public pfEffectInclude
{
public:
    dispEffectInclude() = default;
    ~dispEffectInclude() override;
    dispEffectInclude(const dispEffectInclude&) = delete;
    dispEffectInclude& operator=(const dispEffectInclude&) = delete;

    // The folder with backslashes and a trailing backslash (empty stays empty: the names alone).
    void SetFolder(const char* folder);
    const qkString& GetFolder() const { return m_Folder; }
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override;
    void Close(const void* data) override;
    // Texts open now.
    uint32_t GetOpenCount() const { return uint32_t(m_Texts.size()); }

private:
    qkString m_Folder;
    std::vector<std::unique_ptr<std::string>> m_Texts;
};
