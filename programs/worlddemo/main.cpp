// worlddemo: starts the frame and the game world headless or in a window, runs frames, saves and loads.
#include "MountDataFiles.h"
#include "cLinkTable.h"
#include "fvEditorFrameWnd.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "pfFile.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkStreamIO.h"
#include "wdControllerBase.h"
#include "wdModuleBase.h"
#include "wdWorkFolder.h"
#include "wdWorldHooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const s_Names[wdCTRL_COUNT] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                           "environment", "gamemode", "prototype", "unit",    "simulation"};

// A module that counts the frames it was processed in and keeps a reference to the general controller's
// module, so that a save and a load show its block and its relinked reference.
class DemoModule : public wdModuleBase
{
public:
    DemoModule(wdControllerBase* controller, std::string name) : wdModuleBase(controller), m_Name(std::move(name)) {}
    const char* GetName() override { return m_Name.c_str(); }
    void Process() override { ++m_Frames; }
    void Reset() override { m_Frames = 0; }
    bool Serialize(qkStreamIO& stream) override
    {
        cLinkTable* links = cLinkTable::Get();
        return links->SerializePointer(stream, this) && links->SerializeReference(stream, m_Partner) &&
               stream.Serialize(&m_Frames, 4, 1) == 1;
    }
    bool m_bLinkSituation() override
    {
        cLinkTable::Get()->LinkReference(m_Partner);
        return true;
    }

    std::string m_Name;
    uint32_t m_Frames = 0;
    void* m_Partner = nullptr;
};

DemoModule* s_Modules[wdCTRL_COUNT] = {};

// A controller of the demo world with its one module.
class DemoController : public wdControllerBase
{
public:
    explicit DemoController(int kind) : m_Kind(kind) {}
    bool Ignite(const char* name) override
    {
        wdControllerBase::Ignite(name);
        m_Module = std::make_unique<DemoModule>(this, std::string(s_Names[m_Kind]) + "Demo");
        m_Module->Ignite("");
        s_Modules[m_Kind] = m_Module.get();
        return true;
    }
    void Shutdown() override
    {
        s_Modules[m_Kind] = nullptr;
        if (m_Module != nullptr)
            m_Module->Shutdown();
        wdControllerBase::Shutdown();
    }
    void Process() override { m_Module->Process(); }
    void Reset() override { m_Module->Reset(); }

private:
    int m_Kind;
    std::unique_ptr<DemoModule> m_Module;
};

template <int Kind> wdControllerBase* Make()
{
    return new DemoController(Kind);
}

// The snapshot picture: a small grey 24-bit BMP of the size asked for.
bool WriteSnapshot(const char* file, int width, int height)
{
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr)
        return false;
    const uint32_t row = uint32_t(width * 3 + 3) & ~3u;
    const uint32_t size = 54 + row * uint32_t(height);
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    header[26] = 1;
    header[28] = 24;
    std::fwrite(header, 1, sizeof header, out);
    std::vector<uint8_t> line(row, 0x80);
    for (int y = 0; y < height; ++y)
        std::fwrite(line.data(), 1, line.size(), out);
    return std::fclose(out) == 0;
}

void FillHooks()
{
    wdWorldHooks& hooks = wdGetWorldHooks();
    hooks.m_CreateController[0] = Make<0>;
    hooks.m_CreateController[1] = Make<1>;
    hooks.m_CreateController[2] = Make<2>;
    hooks.m_CreateController[3] = Make<3>;
    hooks.m_CreateController[4] = Make<4>;
    hooks.m_CreateController[5] = Make<5>;
    hooks.m_CreateController[6] = Make<6>;
    hooks.m_CreateController[7] = Make<7>;
    hooks.m_CreateController[8] = Make<8>;
    hooks.m_CreateController[9] = Make<9>;
    hooks.m_RenderSnapshot = WriteSnapshot;
    hooks.m_IsLoadingScreenShown = [] { return true; };
}

// A path given on the command line, made absolute against the folder the program was started in.
std::string Absolute(const std::string& start, const char* path)
{
    if (path == nullptr || path[0] == '/')
        return path != nullptr ? path : "";
    return start + "/" + path;
}

void PrintUsage()
{
    std::printf("usage: worlddemo [--frames N] [--save file.vhs] [--load file.vhs] [--headless]\n");
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 100;
    const char* save = nullptr;
    const char* load = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            load = argv[++i];
        else if (std::strcmp(argv[i], "--headless") == 0)
            setenv("VH_WINDOW", "headless", 1);
        else
        {
            PrintUsage();
            return 2;
        }
    }
    const std::string start = pfGetCurrentFolder();
    const std::string savePath = save != nullptr ? Absolute(start, save) : std::string();
    const std::string loadPath = load != nullptr ? Absolute(start, load) : std::string();

    // The program runs in its own folder, whose ../DATA is the data folder.
    std::string self(argv[0]);
    const size_t cut = self.find_last_of('/');
    if (cut != std::string::npos)
        pfSetCurrentFolder(self.substr(0, cut).c_str());

    fvEditorFrameWnd::InstallErrorLog();
    FillHooks();
    cLinkTable links;
    cLinkTable::Publish(&links);
    // The data archives, the virtual file table and the situation work folder.
    if (!MountDataFiles(false))
        return -1;

    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
    if (fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr) != 0)
    {
        std::fprintf(stderr, "worlddemo: no 3-D device could be created\n");
        fwkFrameWnd::StaticShutdown();
        return 4;
    }
    const bool headless = pfWindowIsHeadless();
    if (const qgImageClass* picture = fwkFrameWnd::GetLoadingPicture())
        std::printf("worlddemo: loading picture %u x %u\n", picture->GetWidth(), picture->GetHeight());
    else
        std::printf("worlddemo: no loading picture\n");
    int result = 0;
    {
        // The debug menu adds its items to the main window's menu bar, when the window has one.
        fvEditorFrameWnd frame(pfGetMenu(fwkFrameWnd::GetMainWindow()));
        frame.Create(0);
        fwkFrameWnd::SetActiveFrame(&frame);
        fvWorldInstance::SetWorldNotReady(false);
        for (int i = 0; i < frames && !fwkFrameWnd::IsQuitRequested(); ++i)
        {
            pfMsg message;
            while (pfPeekMessage(message, true))
            {
                if (message.m_Message == pfWM_QUIT)
                    fwkFrameWnd::SetQuitRequested(true);
                pfTranslateMessage(message);
                pfDispatchMessage(message);
            }
            frame.Update();
            fwkFrameMessage posted;
            while (fwkFrameWnd::PopFrameMessage(posted))
                frame.OnMessage(posted.m_Id, posted.m_Type, 0);
            if (!headless)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
        uint32_t saved[wdCTRL_COUNT] = {};
        if (!savePath.empty())
        {
            s_Modules[wdCTRL_ENTITY]->m_Partner = s_Modules[wdCTRL_GENERAL];
            for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
                saved[kind] = s_Modules[kind]->m_Frames;
            world->SetSituationName(qkToWideString(qkString(savePath.c_str())));
            if (fvSaveSituationFile(*world, savePath.c_str()))
                std::printf("worlddemo: saved %s after %u frames\n", savePath.c_str(), saved[wdCTRL_GENERAL]);
            else
                result = 1;
        }
        if (result == 0 && !loadPath.empty())
        {
            s_Modules[wdCTRL_ENTITY]->m_Partner = nullptr;
            if (!fvLoadSituationFile(*world, loadPath.c_str()))
                result = 1;
            else if (!savePath.empty() && loadPath == savePath)
            {
                for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
                    if (s_Modules[kind]->m_Frames != saved[kind])
                        result = 1;
                if (s_Modules[wdCTRL_ENTITY]->m_Partner != s_Modules[wdCTRL_GENERAL])
                    result = 1;
            }
            std::printf("worlddemo: loaded %s: %s\n", loadPath.c_str(), result == 0 ? "OK" : "FAILED");
        }
        if (const qgEngineDx* engine = qgEngineDx::Get())
            std::printf("worlddemo: the loading screen was drawn %u times\n", engine->GetCounters().m_Pictures);
        fwkFrameWnd::SetActiveFrame(nullptr);
        frame.Shutdown();
    }
    fwkFrameWnd::StaticShutdown();
    wdWorkFolder::Destroy();
    cLinkTable::Publish(nullptr);
    std::fflush(stdout);
    return result;
}
