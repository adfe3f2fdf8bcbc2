// protolist: lists the prototypes of a data folder as the game loads them: the table from the XML design
// folder (or from the prototype cache) and the prototypes of the INI design folders.
#include "entClassRegister.h"
#include "pfFile.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proPrototypeController.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkProgramUsage.h"
#include "qpPropertyManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const qkProgramUsage s_Usage("protolist",
                             "usage: protolist [--cache] [data folder]\n"
                             "Lists the prototypes that the game loads from the data folder (default: data): the\n"
                             "table from the XML design files of DESIGN, or with --cache from Prototype.dat, then\n"
                             "the prototypes of the INI design folders. Nothing is written.\n");

void PrintList(const char* kind, const proPrototypeList& list, bool outsideOnly)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
    {
        const proPrototype* p = list.GetPrototype(i);
        if (outsideOnly && p->m_InternalID >= 0)
            continue;
        std::printf("   - %-8s %-24s class %-3u %s\n", kind, p->m_Name.c_str(), p->m_EntityClassID,
                    p->m_DesignFile.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Nobody answers a dialog in a command-line tool.
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    bool fromCache = false;
    const char* folder = "data";
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--cache") == 0)
            fromCache = true;
        else if (argv[i][0] == '-')
            return s_Usage.Wrong("unknown option %s", argv[i]);
        else
            folder = argv[i];
    }
    // The game names its data "../Data" from its program folder; from inside the data folder the same
    // name leads back to it, whatever the case of its name.
    if (!pfSetCurrentFolder(folder))
        return s_Usage.Fail("cannot enter the data folder %s", folder);
    pfFileInfo info;
    if (!pfGetFileInfo("../Data/Prototype", &info) && !pfGetFileInfo("../Data/DESIGN", &info))
        return s_Usage.Fail("%s holds neither DESIGN nor Prototype (the data folder must be named Data)", folder);
    qkErrorManager::Get()->SetLogToFile(false);

    qpPropertyManager* properties = qpPropertyManager::Start(true);
    properties->RegisterValueTypes();
    proPrototype::GetPropertyTable();
    // The entity controller registers the program's classes at its start; this tool runs without it.
    entClassRegister* classes = qkNEW(qkMEM_CAT_DEFAULT, entClassRegister);
    classes->RegisterAllKinds();

    int result = 0;
    {
        proPrototypeController controller;
        controller.Ignite("");
        const bool loaded =
            fromCache ? controller.ReadCache(proPrototypeCache::CACHE_FILE) : controller.LoadDesignFolder();
        std::printf("%u prototypes in the table, from %s:\n", controller.GetPrototypeCount(),
                    fromCache ? "the cache Prototype.dat" : "the design folder DESIGN");
        for (uint32_t i = 0; i < controller.GetPrototypeCount(); ++i)
        {
            const proPrototype* p = controller.GetPrototype(i);
            const proPrototypeList& trees = controller.GetModuleTree()->GetManager();
            bool tree = false;
            for (uint32_t t = 0; t < trees.GetCount() && !tree; ++t)
                tree = trees.GetPrototype(t) == p;
            std::printf("%5u %-8s %-24s class %-3u %s\n", i, tree ? "tree" : "building", p->m_Name.c_str(),
                        p->m_EntityClassID, p->m_DesignFile.c_str());
        }
        std::printf("Loaded from the INI design folders, outside the table:\n");
        PrintList("tree", controller.GetModuleTree()->GetManager(), true);
        PrintList("building", controller.GetModuleBuilding()->GetManager(), true);
        if (!loaded)
        {
            std::fprintf(stderr, "protolist: no prototype in the table\n");
            result = 1;
        }
        controller.Shutdown();
    }
    qkDELETE(classes);
    qpPropertyManager::Stop();
    return result;
}
