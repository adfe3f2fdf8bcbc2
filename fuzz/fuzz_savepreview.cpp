// Fuzz target of a save's snapshot and title-brief block: the input is written as a save file, its snapshot read as
// the save screen shows it (any bytes give an answer, the file exists, and a picture within the limits or none)
// and its title and brief keys as the sandbox reads them (never changing the loaded version).
#include "gmoSandboxModule.h"
#include "gmoSaveScreen.h"
#include "qgImageClass.h"
#include "qkString.h"
#include "qkUniString.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "fuzz_savepreview_" + std::to_string(getpid()) + ".vhs";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qgImageClass holder;
    if (!gmoSaveScreen::LoadSnapshot(qkToWideString(qkString(path.c_str())), holder))
        std::abort();
    if (!holder.IsEmpty() &&
        (holder.GetWidth() > gmoSaveScreen::MAX_SNAPSHOT_SIDE || holder.GetHeight() > gmoSaveScreen::MAX_SNAPSHOT_SIDE))
        std::abort();
    const uint32_t version = wdGetLoadedVersion();
    gmoSandboxModule::TitleBrief keys;
    if (!gmoSandboxModule::ReadTitleBrief(qkString(path.c_str()), keys) && !keys.m_Title.IsEmpty())
        std::abort();
    if (wdGetLoadedVersion() != version)
        std::abort();
    std::remove(path.c_str());
    return 0;
}
