// Fuzz target of the localisation files: the input as a main file and an included file, loaded, looked up,
// resolved, copied and reloaded.
#include "FuzzHarness.h"
#include "lcDataHandlerL.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The folder of this process for the two files.
const std::string& Folder()
{
    return FuzzProcessFolder("fuzz_loc");
}

} // namespace

// The input up to the first four bytes FF FF FF FF is the main file "main_fz.loc"; what follows is the file
// "part.loc", which the main file may include as "part" (and which may include the main file as "main_fz").
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    static const uint8_t kSplit[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    size_t split = size;
    for (size_t i = 0; i + 4 <= size; ++i)
        if (std::memcmp(data + i, kSplit, 4) == 0)
        {
            split = i;
            break;
        }
    const std::string main = Folder() + "/main_fz.loc";
    const std::string part = Folder() + "/part.loc";
    FuzzWriteFile(main, data, split);
    const size_t partStart = split + 4 <= size ? split + 4 : size;
    FuzzWriteFile(part, data + partStart, size - partStart);

    lcDataHandlerL handler;
    handler.LoadFile(main.c_str());
    handler.LoadFile(part.c_str());
    handler.LoadFile(main.c_str());
    handler.ResolveReferences(false);
    handler.ResolveReferences(true);
    size_t total = 0;
    for (int32_t i = 0; i < handler.GetFileCount(); ++i)
    {
        lcFileL copy(*handler.GetFile(i));
        copy.ForEachEntry([&](const lcTextEntry& entry) {
            total += handler.GetText(entry.m_Key.c_str()).GetLength();
            total += handler.GetSourceFile(entry.m_Key.c_str()).GetLength();
        });
        copy.ResolveReferences(false, nullptr);
    }
    handler.SetText(main.c_str(), "key", qkUniString(u"&key &key"));
    handler.ResolveReferences(true);
    handler.ReloadLanguage(qkString(Folder().c_str()), qkString("fz"));
    (void)total;
    std::remove(main.c_str());
    std::remove(part.c_str());
    return 0;
}
