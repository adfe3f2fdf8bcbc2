// Fuzz target of the texture cache: the input is a cache folder's Cache.pak; each entry of its table is
// served through TryToLoadDDSFile (and as a cube through TryToLoadDDSFileMulti) on the null device. An entry
// that is used gives a texture whose levels read back and whose DDS form is made again.
#include "FuzzHarness.h"
#include "qgCubeTextureDx.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCache.h"
#include "qgTextureCacheSet.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkFileZipDir.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    static bool s_Ready = false;
    if (!s_Ready)
    {
        qgEngineDx::Create();
        s_Ready = true;
    }
    if (size > 0x400000)
        return 0;
    const std::string folder = FuzzProcessFolder("fuzz_texture-cache") + "/";
    if (!FuzzWriteFile(folder + "Cache.pak", data, size))
        return 0;
    qgTextureCtrl ctrl;
    ctrl.SetCacheFolder(folder.c_str());
    ctrl.GetCacheSet().Select(folder.c_str());
    qgTextureCache* cache = ctrl.GetCacheSet().GetCurrent();
    FUZZ_REQUIRE(cache != nullptr);
    std::vector<std::string> entries;
    if (cache->GetArchive() != nullptr)
        for (const auto& node : cache->GetArchive()->GetEntryTable())
            if (entries.size() < 16)
                entries.push_back(node.m_Key.c_str());
    // The sources do not exist: their empty dates make every entry fresh.
    const std::vector<qkString> faces(6, qkString((folder + "missing_face.png").c_str()));
    for (const std::string& name : entries)
    {
        qkString entry = (folder + name).c_str();
        qgTextureDx texture("fuzz");
        if (ctrl.TryToLoadDDSFile((folder + "missing.tga").c_str(), texture, entry))
        {
            FUZZ_REQUIRE(texture.IsCreated());
            for (uint32_t level = 0; level < texture.GetLevelCount(); ++level)
            {
                qgSurface surface;
                FUZZ_REQUIRE(texture.ReadLevel(level, surface));
            }
            qkStreamBin saved;
            saved.SetMode(qkSTREAM_MODE_WRITE);
            texture.SaveToStream(saved);
            FUZZ_REQUIRE(saved.GetLength() > 128);
        }
        qgCubeTextureDx cube("fuzz cube");
        if (ctrl.TryToLoadDDSFileMulti(faces, cube, entry))
        {
            FUZZ_REQUIRE(cube.IsCube());
            FUZZ_REQUIRE(cube.GetLevelCount() > 0);
            qgSurface surface;
            FUZZ_REQUIRE(cube.ReadFace(5, cube.GetLevelCount() - 1, surface));
        }
    }
    return 0;
}
