// Fuzz target of the bookmark manager's block and of a citizen identity's block: read with the pictures going
// into a bookmark folder deep inside a folder of the process; no file may appear outside the bookmark folder,
// none there may be over the picture limit or anything but a plain file, and a block that loads is written and
// read back.
#include "FuzzHarness.h"
#include "pfFolderFiles.h"
#include "qkStreamBin.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentity.h"
#include "wdControllerBase.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Every entry below the root lies on the way to the bookmark folder or is a plain file inside it, of at most
// the picture limit.
void CheckFolder(const std::string& root, const std::string& bookmarks)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        const std::filesystem::path path = it->path();
        const std::string text = path.string();
        if (it->is_symlink())
            FUZZ_REQUIRE(false);
        if (it->is_directory())
        {
            FUZZ_REQUIRE(bookmarks.compare(0, text.size(), text) == 0);
            continue;
        }
        FUZZ_REQUIRE(path.parent_path().string() == bookmarks);
        FUZZ_REQUIRE(it->is_regular_file());
        FUZZ_REQUIRE(it->file_size() <= simCitizenIdentity::MAX_PICTURE_SIZE);
    }
}

std::vector<uint8_t> Written(qkStreamBin& out)
{
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports(
        {qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_CORRUPT_DATA, 0x10000003u, 0x10000004u});
    FuzzSilenceDefaultHandler();
    if (size < 1 || size > 0x100000)
        return 0;
    const std::string& root = FuzzProcessFolder("fuzz_simbookmarks");
    const std::string bookmarks = root + "/a/b/c/d/Bookmark";
    std::error_code ignored;
    std::filesystem::remove_all(bookmarks, ignored);
    std::filesystem::create_directories(bookmarks);
    wdSetLoadedVersion(wdDATA_VERSION);
    qkStreamBin input;
    input.Attach(const_cast<uint8_t*>(data + 1), uint32_t(size - 1));
    input.SetMode(qkSTREAM_MODE_READ);
    if (data[0] & 1)
    {
        pfFolderFiles folder;
        FUZZ_REQUIRE(folder.Open(bookmarks.c_str(), false));
        simCitizenIdentity identity;
        const bool ok = identity.Serialize(input, &folder);
        CheckFolder(root, bookmarks);
        if (ok)
        {
            for (const qkVString* list : {&identity.m_HomePictures, &identity.m_WorkPictures})
                for (const qkString& name : *list)
                    FUZZ_REQUIRE(name.IsEmpty() || simCitizenIdentity::IsPictureName(name.c_str()));
            qkStreamBin out;
            out.SetMode(qkSTREAM_MODE_WRITE);
            FUZZ_REQUIRE(identity.Serialize(out, &folder));
            const std::vector<uint8_t> again = Written(out);
            qkStreamBin back;
            back.Attach(const_cast<uint8_t*>(again.data()), uint32_t(again.size()));
            back.SetMode(qkSTREAM_MODE_READ);
            simCitizenIdentity copy;
            FUZZ_REQUIRE(copy.Serialize(back, &folder));
            FUZZ_REQUIRE(copy.m_HomePictures.size() == identity.m_HomePictures.size());
            FUZZ_REQUIRE(copy.m_HomeMoves.size() == identity.m_HomeMoves.size());
        }
        CheckFolder(root, bookmarks);
        return 0;
    }
    static wdControllerBase s_Controller;
    simBookmarkCitoyenManager module(&s_Controller);
    module.SetBookmarkFolder(bookmarks);
    module.Ignite("");
    const bool ok = module.Serialize(input);
    CheckFolder(root, bookmarks);
    if (ok)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        FUZZ_REQUIRE(module.Serialize(out));
        const std::vector<uint8_t> again = Written(out);
        module.Reset();
        qkStreamBin back;
        back.Attach(const_cast<uint8_t*>(again.data()), uint32_t(again.size()));
        back.SetMode(qkSTREAM_MODE_READ);
        FUZZ_REQUIRE(module.Serialize(back));
        CheckFolder(root, bookmarks);
        module.m_bLinkSituation();
    }
    module.Shutdown();
    return 0;
}
