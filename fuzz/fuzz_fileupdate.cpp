// Fuzz target of the game overlay's definition index cache: the input is "FileUpdate.dat" of a small fixed
// overlay (a widget file with an include, a graphics file), read by the game's widget manager, which uses it
// or builds the index again from the files; then every indexed name is asked of IsWidgetDefined and
// IsGraphicDefined (FUZZ_FILEUPDATE_SEED names a file to copy the first cache the manager wrote to, for the
// corpus). The manager's promises are checked: the index has one section list per file and every name it lists
// is defined.
#include "FuzzHarness.h"
#include "ovwOverlayWidgetManager.h"
#include "qoWidgetCreators.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<ovwOverlayWidgetManager> s_Manager;
const qkString s_Folder = "ovl/";

void Write(const char* name, const char* text)
{
    const std::string path = std::string("ovl/") + name;
    std::ofstream(path, std::ios::binary) << text;
    // A fixed time, so that the hash of the files, and with it the corpus, is the same in every run.
    std::error_code ignored;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type(std::chrono::hours(24 * 365 * 40)), ignored);
}

bool Ready()
{
    static bool s_Ready = false;
    static bool s_Tried = false;
    if (s_Tried)
        return s_Ready;
    s_Tried = true;
    FuzzSilenceReaderReports();
    if (chdir(FuzzProcessFolder("fuzz_fileupdate").c_str()) != 0)
        return false;
    std::filesystem::create_directories("ovl");
    Write("overlay.ini", "[#INCLUDE]\nFILE0 = more.ini\n[MAIN]\nTYPE = WIDGET\nPARENT = ROOT\n");
    Write("more.ini", "[PANEL]\nTYPE = WIDGET\nPARENT = ROOT\n[[FRAMED]]\nTYPE = WIDGET\nPARENT = ROOT\n");
    Write("overlay_graphics.ini", "[PIC]\nFILENAME = pic.tga\n[[EDGE]]\nFILENAME = pic.tga\n");
    qoRegisterWidgetCreators();
    s_Manager = std::make_unique<ovwOverlayWidgetManager>();
    if (!s_Manager->Init(s_Folder))
        return false;
    if (const char* seed = std::getenv("FUZZ_FILEUPDATE_SEED"))
        std::filesystem::copy_file("ovl/FileUpdate.dat", seed, std::filesystem::copy_options::overwrite_existing);
    s_Ready = s_Manager->IsWidgetDefined("PANEL");
    return s_Ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Ready() || size > 0x10000)
        return 0;
    if (!FuzzWriteFile("ovl/FileUpdate.dat", data, size))
        return 0;
    s_Manager->BuildDefinitionIndex(s_Folder);
    FUZZ_REQUIRE(s_Manager->GetSectionsPerFile().size() == s_Manager->GetFiles().size());
    for (const qkString& name : s_Manager->GetWidgetSections())
        FUZZ_REQUIRE(s_Manager->IsWidgetDefined(name.c_str()));
    for (const qkString& name : s_Manager->GetGraphicSections())
        FUZZ_REQUIRE(s_Manager->IsGraphicDefined(name.c_str()));
    for (const qkVString& sections : s_Manager->GetSectionsPerFile())
        for (const qkString& name : sections)
            FUZZ_REQUIRE(s_Manager->IsWidgetDefined(name.c_str()));
    return 0;
}
