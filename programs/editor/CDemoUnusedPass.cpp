// CDemoUnusedPass: the removal list, the texture-to-source mapping, the pass's own prototype table and the batch.
#include "CDemoUnusedPass.h"

#include "CDataBuilderEngine.h"
#include "pfDiskPath.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proTreeManager.h"
#include "qkFileSystem.h"
#include "qkHDFile.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkVector.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace {

// Null gives an empty string, so a lookup with it finds no name rather than crashing. The cast to
// unsigned char matters: tolower is undefined for negative values, which a plain char holds for
// accented letters. Names and paths compared in this pass go through here, because both sides of a
// comparison must be lowered the same way.
std::string Lower(const char* text)
{
    std::string lower = text != nullptr ? text : "";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The folder a disk path stands in, made absolute with "." and ".." taken out, for the inside-the-data check.
std::filesystem::path Canonical(const qkString& path)
{
    // The error code overloads keep a bad path from throwing: a failure comes back as an empty
    // path. weakly_canonical resolves the part that exists and tidies the rest as text, so a path
    // need not exist to be compared.
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(pfDiskPath(path.c_str()), ignored), ignored);
}

// The prototypes of the cache, in managers and a table of the pass's own: the editor's managers (published
// first) and its prototype table stay as they are, and the program-wide entry counters the cache reads into are
// put back afterwards.
class CDemoPrototypes
{
public:
    // The counters are saved before the managers below are constructed, since members are
    // initialised in the order they are declared. Keep the two counters first in the class, or a
    // manager's constructor could run before the values are taken.
    CDemoPrototypes() : m_Counter1(proPrototypeCache::s_EntryCounter1), m_Counter2(proPrototypeCache::s_EntryCounter2)
    {
    }
    // Runs on each way out of Run, the early return for an unwritable batch included, so the
    // counters are back before the next user of the cache sees them.
    ~CDemoPrototypes()
    {
        proPrototypeCache::s_EntryCounter1 = m_Counter1;
        proPrototypeCache::s_EntryCounter2 = m_Counter2;
    }
    // A copy would put the counters back a second time, possibly over values set in between, and
    // would share the prototype pointers with the first.
    CDemoPrototypes(const CDemoPrototypes&) = delete;
    CDemoPrototypes& operator=(const CDemoPrototypes&) = delete;

    // False when the file is missing or the cache fails to read. The caller goes on either way, so
    // failure here means fewer prototypes to find, not an aborted pass.
    bool Read(const char* path)
    {
        if (!qkFileExists(qkString(path), false))
        {
            qkREPORT(qkERR_WARNING, "[DataBuilder] no prototype cache %s: the demo batch lists no prototype's files",
                     pfDisplayPath(path).c_str());
            return false;
        }
        // The reader is handed the managers and is gone at the end of this call; what it puts into
        // them is what Find and All look through. The table is filled as well, but neither of them
        // reads it.
        proPrototypeCache cache(m_Trees, m_Buildings);
        return cache.Read(path, m_Table);
    }
    // Takes a name already lowered; the managers are asked with it as it stands. Trees come first,
    // so a name held by both managers gives the tree. Null when neither has it.
    proPrototype* Find(const std::string& lowerName) const
    {
        if (proPrototype* tree = m_Trees.FindByName(lowerName.c_str()))
            return tree;
        return m_Buildings.FindByName(lowerName.c_str());
    }
    // Trees in index order, then buildings. The pointers are the same ones Find returns, which
    // lets Run test membership in its removal set by address.
    std::vector<proPrototype*> All() const
    {
        std::vector<proPrototype*> all;
        for (uint32_t i = 0; i < m_Trees.GetCount(); ++i)
            all.push_back(m_Trees.GetPrototype(i));
        for (uint32_t i = 0; i < m_Buildings.GetCount(); ++i)
            all.push_back(m_Buildings.GetPrototype(i));
        return all;
    }

private:
    uint32_t m_Counter1;
    uint32_t m_Counter2;
    proTreeManager m_Trees;
    proBuildingManager m_Buildings;
    qkVector<proPrototype*> m_Table;
};

} // namespace

const std::vector<const char*>& CDemoUnusedPass::GetRemovalList()
{
    // Built at the first call and kept for the life of the program. The mixed case is harmless
    // because Run lowers each entry before the lookup, and an entry with no prototype is passed
    // over. The order here is the order in which the models' files enter the batch.
    static const std::vector<const char*> s_List = {"Hotel0_2",
                                                    "Hotel1_2",
                                                    "Hotel2_2",
                                                    "Hotel2_3",
                                                    "bus0",
                                                    "metro1",
                                                    "taxi1",
                                                    "seaport1",
                                                    "seaport2",
                                                    "airport2",
                                                    "Allam_industry2_1",
                                                    "all_industry_derrick2",
                                                    "offshore_rig",
                                                    "allam_industry_goldmine",
                                                    "fringe_industry2",
                                                    "fringe_industry2_1",
                                                    "suits_industry0",
                                                    "suits_industry1",
                                                    "suits_industry2_1",
                                                    "suits_industry2",
                                                    "parabole01",
                                                    "suits_industry_rocket",
                                                    "Bobos_industry0",
                                                    "Bobos_industry1",
                                                    "Bobos_industry2",
                                                    "Bobos_industry2_1",
                                                    "preppy_industry0",
                                                    "preppy_industry1",
                                                    "preppy_industry2",
                                                    "preppy_industry2_1",
                                                    "lowlife_industry2",
                                                    "procurement2",
                                                    "procurement3",
                                                    "procurement3_auto",
                                                    "health2",
                                                    "health3_auto",
                                                    "health_cemetery2",
                                                    "health_center2",
                                                    "firedep2",
                                                    "safety_court2",
                                                    "safety1",
                                                    "safety2",
                                                    "safety3_auto",
                                                    "SwatBuilding",
                                                    "safety_prison1",
                                                    "safety_prison2",
                                                    "education1",
                                                    "education2",
                                                    "education_library0",
                                                    "education3_auto",
                                                    "FormationBuilding2_1",
                                                    "FormationBuilding2_2",
                                                    "lowlife_entertainment2",
                                                    "Allam_entertainment2_02",
                                                    "all_entertainment_casino1_1",
                                                    "all_entertainment_stadium1",
                                                    "fringe_entertainment2_02",
                                                    "all_entertainment_casino1_2",
                                                    "all_entertainment_beachpub2",
                                                    "fringe_entertainment_mystical",
                                                    "Suits_entertainment1",
                                                    "Suits_entertainment1_02",
                                                    "Suits_entertainment2",
                                                    "Suits_entertainment2_02",
                                                    "all_entertainment_casino2_2",
                                                    "all_entertainment_stadium2",
                                                    "Bobos_entertainment1",
                                                    "Bobos_entertainment1_02",
                                                    "Bobos_entertainment2",
                                                    "all_entertainment_casino2_1",
                                                    "Bobos_entertainment2_02",
                                                    "preppy_entertainment1",
                                                    "preppy_entertainment1_02",
                                                    "preppy_entertainment2",
                                                    "preppy_entertainment2_02",
                                                    "pont01",
                                                    "pont01_2",
                                                    "pont02",
                                                    "pont02_2",
                                                    "pont03_01",
                                                    "pont03_02",
                                                    "MAP_BoatCroisiere01",
                                                    "MAP_Boat_PAvion01",
                                                    "MAP_Boat_STanker01_Safe",
                                                    "MAP_Boat_STanker02_Echoue",
                                                    "MAP_Fusee01",
                                                    "MAP_Indiens01",
                                                    "MAP_Lave01",
                                                    "MAP_Lave02",
                                                    "MAP_Lave03",
                                                    "MAP_Penitencier01",
                                                    "MAP_PlateformeFusee01",
                                                    "MAP_PlateformeMobile01",
                                                    "MAP_TempleMaya01",
                                                    "MAP_TempleMaya02",
                                                    "MAP_TempleMaya03",
                                                    "MAP_TempleMaya04",
                                                    "MAP_TempleMaya05",
                                                    "MAP_TetePaques01",
                                                    "MAP_TetePaques02",
                                                    "MAP_TetePaques03",
                                                    "MAP_TetePaques04",
                                                    "MAP_TetePaques05",
                                                    "MAP_TetePaques06",
                                                    "MAP_TetePaques07",
                                                    "MAP_TetePaques08",
                                                    "MAP_Volcan01"};
    return s_List;
}

// Turns a cached texture's name back into the .tga images it was made from: none, one or two
// paths. Run calls it once to collect candidates and once to spare them, so a change here affects
// both sides alike.
std::vector<qkString> CDemoUnusedPass::MapTextureToSources(const qkString& texture, CDataBuilderEngine& engine)
{
    std::vector<qkString> sources;
    const std::string name = texture.c_str();
    // These textures yield no source, so their images are neither proposed for deletion nor spared
    // by this route. The test comes before the lowering and is case-sensitive, as is the one for
    // the "_DXT" suffix.
    if (name.find("_cube") != std::string::npos || name.find("hallos") != std::string::npos)
        return sources;
    const size_t dxt = name.find("_DXT");
    if (dxt == std::string::npos)
        return sources;
    // The format suffix and all after it are cut off: "BrickWall_DXT5" gives "brickwall".
    const std::string base = Lower(name.substr(0, dxt).c_str());
    std::vector<std::string> names;
    // A texture joined from two images carries both names, recognised by the first five characters
    // turning up again. "hotel_ahotel_b_DXT1" has the base "hotel_ahotel_b"; "hotel" is found
    // again at 7, giving "hotel_a" and "hotel_b". Below ten characters two full five-letter starts
    // cannot fit, so the base stays whole. The search starts at 4 to step past the match at 0.
    const size_t again = base.size() >= 10 ? base.find(base.substr(0, 5), 4) : std::string::npos;
    if (again != std::string::npos)
    {
        names.push_back(base.substr(0, again));
        names.push_back(base.substr(again));
    }
    else
        names.push_back(base);
    for (const std::string& source : names)
    {
        qkString path;
        // A name the engine cannot resolve is dropped without a message, so a pair may give just
        // one source.
        if (engine.Resolve(qkString((source + ".tga").c_str()), path))
            sources.push_back(path);
    }
    return sources;
}

bool CDemoUnusedPass::FindModel(const qkString& model, qkString& path) const
{
    if (model.IsEmpty())
        return false;
    // The path as given wins. Failing that, the folder is dropped and the bare file name is
    // resolved through the engine, and the result must exist on disk too. Use path only when this
    // returns true.
    if (qkFileExists(model, false))
    {
        path = model;
        return true;
    }
    qkString name;
    qkGetFileName(name, model);
    return m_Engine.Resolve(name, path) && qkFileExists(path, false);
}

// Adds one delete command unless the name cannot be quoted, the file lies outside the data folder
// or it was added before. The percent sign is refused as well, because a batch file expands
// variables even inside quotes. The command keeps the path as given; the canonical form serves the
// checks.
void CDemoUnusedPass::AddLine(const qkString& path)
{
    const std::string text = path.c_str();
    // A quote or a line break in a name would end the quoted name early: such a name is never written.
    if (text.empty() || text.find_first_of("\"\r\n%") != std::string::npos)
    {
        qkREPORT(qkERR_WARNING, "[DataBuilder] the demo batch leaves out a name it cannot quote: %s", text.c_str());
        return;
    }
    const std::filesystem::path file = Canonical(path);
    // With the data folder C:\game\Data, C:\game\Data\a\b.tga gives a\b.tga and passes,
    // C:\game\b.tga gives ..\b.tga and is refused, and a file on another drive has no relative
    // path, so the result is empty and it is refused too.
    const std::filesystem::path relative = file.lexically_relative(std::filesystem::path(m_DataFolder));
    if (relative.empty() || *relative.begin() == "..")
    {
        qkREPORT(qkERR_WARNING, "[DataBuilder] the demo batch leaves out a file outside the data folder: %s",
                 text.c_str());
        return;
    }
    // The key is the lowered canonical path, so two spellings of one file make one line, and the
    // first spelling is written. A model's file that is also a candidate image is caught here.
    if (!m_Written.insert(Lower(file.string().c_str())).second)
        return;
    m_Lines.push_back("del \"" + text + "\"");
}

bool CDemoUnusedPass::Run()
{
    // State from an earlier run is cleared, and the data folder is set before the first AddLine,
    // which measures each file against it.
    m_Lines.clear();
    m_Written.clear();
    m_Listed = 0;
    m_DataFolder = Canonical(qkString(DATA_FOLDER)).string();

    CDemoPrototypes prototypes;
    prototypes.Read(CACHE_FILE);

    qkHDFile batch;
    // Opened before any model is loaded, so an unwritable batch costs no long load. The lines are
    // gathered in memory and written at the end.
    if (!batch.Open(BATCH_FILE, "wt"))
    {
        qkREPORT(qkERR_FAILED, "[DataBuilder] the demo batch %s cannot be written", pfDisplayPath(BATCH_FILE).c_str());
        return false;
    }

    // The files of the listed prototypes' models, and the textures their hierarchies load.
    std::set<const proPrototype*> listed;
    for (const char* entry : GetRemovalList())
    {
        const proPrototype* prototype = prototypes.Find(Lower(entry));
        if (prototype == nullptr)
            continue;
        // Entered before the model is looked for: a prototype without a usable model still counts
        // as listed, and the second loop will not load it as one to keep.
        listed.insert(prototype);
        ++m_Listed;
        qkString model;
        if (!FindModel(prototype->m_MeshState[0], model))
            continue;
        qkString folder;
        qkString title;
        qkGetDirectory(folder, model);
        qkGetFileTitle(title, model);
        // Matches by prefix: the title "bus0" also takes in "bus0_night.tga". The same pattern is
        // used in the Shaders folder beside the model.
        const qkString pattern = title + "*.*";
        qkVString files;
        qkListFiles(files, folder, pattern, false, false, false);
        qkVString shaders;
        qkListFiles(shaders, folder + "\\Shaders", pattern, false, false, false);
        for (const qkVString* list : {&files, &shaders})
            for (uint32_t i = 0; i < list->size(); ++i)
                AddLine((*list)[i]);
        // Loads the model for its textures, which the listing after the loop reads. Flushing
        // inside the loop could lose them before they are listed.
        m_Engine.BuildModel(model);
    }
    // The candidates: the source images of every texture now held, keyed without regard to case.
    std::map<std::string, qkString> candidates;
    std::vector<qkString> held;
    // Taken before the flush, while the removal models' textures are held. If two textures share
    // an image, emplace keeps the first path under that key.
    m_Engine.ListTextureNames(held);
    for (const qkString& texture : held)
        for (const qkString& source : MapTextureToSources(texture, m_Engine))
            candidates.emplace(Lower(source.c_str()), source);
    // Parts the two passes. A removal model's texture still held at the second listing would
    // strike its own source from the candidates.
    m_Engine.FlushBanks();

    // Every other prototype's scene model loads its textures: their sources stay.
    for (const proPrototype* prototype : prototypes.All())
    {
        // Loading a listed prototype again would bring its textures back and spare their images.
        if (listed.count(prototype) != 0)
            continue;
        qkString extension;
        qkGetExtension(extension, prototype->m_MeshState[0]);
        qkString model;
        // The extension is tested first, so other kinds of model are neither searched for nor
        // loaded.
        if (extension.IsEqual("sg") && FindModel(prototype->m_MeshState[0], model))
            m_Engine.BuildModel(model);
    }
    held.clear();
    m_Engine.ListTextureNames(held);
    // Erasing needs the same lowered key as the insertion. If the hotel to be removed uses
    // wall.tga and sign.tga, and a kept shop uses wall.tga, both enter the map, wall.tga is struck
    // here and sign.tga alone goes on to AddLine.
    for (const qkString& texture : held)
        for (const qkString& source : MapTextureToSources(texture, m_Engine))
            candidates.erase(Lower(source.c_str()));
    // The map is sorted by key, so the images follow the models' files in a repeatable order.
    for (const auto& [key, source] : candidates)
        AddLine(source);

    // The line goes in as an argument, not as the format, so its characters are written as they
    // are.
    for (const std::string& line : m_Lines)
        batch.Printf("%s\n", line.c_str());
    batch.Close();
    return true;
}

// The whole pass is one step, whatever the argument says. Run's result is dropped because Run
// reports its own failure, and without an engine nothing is done; the return value is false in
// each case.
bool CDemoUnusedJob::Step(bool last)
{
    (void)last;
    if (m_Context.m_Engine != nullptr)
    {
        CDemoUnusedPass pass(*m_Context.m_Engine);
        pass.Run();
    }
    return false;
}
