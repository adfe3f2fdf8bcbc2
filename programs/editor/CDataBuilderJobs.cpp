// CDataBuilderJobs: the six jobs' item lists and the loads of one item.
#include "CDataBuilderJobs.h"

#include "CDataBuilderEngine.h"
#include "qgTextureCtrl.h"
#include "qkFileSystem.h"
#include "qkINI.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Check boxes of the categories.
enum : uint32_t
{
    // These must equal the ids in CDataBuilderWnd's template and check box table: the jobs ask for
    // a box by number alone, and an id unknown there reads as unchecked.
    kBuildings = 1100,
    kBridges = 1207,
    kPlaceables = 1103,
    kUnits = 1104,
    kItems = 1105,
    kParticles = 1110,
    kSpeedTree = 1102,
    kTerrain = 1106,
    kImpostors = 4096,
    kSkybox = 1108,
    kMisc = 1109,
};

// A job of one list of names, each item done by the job's call.
class CListJob : public CDataBuilderJob
{
public:
    using CDataBuilderJob::CDataBuilderJob;

    // The front item stays in the list until last is true, so each quality works on the same item.
    // With two qualities, Step(false) then Step(true) load item A twice and remove it; the next
    // pair gets B. An empty list returns false without touching the engine, which tells the caller
    // to go on to the next job.
    bool Step(bool last) override
    {
        if (m_Items.empty())
            return false;
        Do(m_Items.front());
        if (last)
            m_Items.pop_front();
        return true;
    }

protected:
    virtual void Do(const qkString& item) = 0;
    void ShowStatus(const qkString& item) const
    {
        // Calling an empty std::function throws, so a context without a status callback is
        // tolerated here, and one without m_IsChecked reads as all boxes clear.
        if (m_Context.m_SetStatus)
            m_Context.m_SetStatus(item);
    }
    bool IsChecked(uint32_t id) const { return m_Context.m_IsChecked && m_Context.m_IsChecked(id); }

    std::deque<qkString> m_Items;
};

class CModelsJob final : public CListJob
{
public:
    using CListJob::CListJob;
    // The table's order, not that of the check boxes, sets the build order: bridges come before
    // buildings. Because the last two folders are listed whatever is checked, this job can report
    // items even with all its boxes clear.
    uint32_t Count() override
    {
        static const std::pair<uint32_t, const char*> folders[] = {
            {kBridges, "../data/game_data/bridges"},       {kBuildings, "../data/game_data/buildings"},
            {kPlaceables, "../data/game_data/placeables"}, {kUnits, "../data/game_data/units"},
            {kItems, "../data/game_data/items_anim"},      {kParticles, "../data/game_data/particles"},
        };
        m_Items.clear();
        for (const auto& [id, folder] : folders)
            if (IsChecked(id))
                CDataBuilderListFiles(m_Items, folder, "*.sg", true);
        // The debug and decoration models always.
        CDataBuilderListFiles(m_Items, "../data/game_data/debug", "*.sg", true);
        CDataBuilderListFiles(m_Items, "../data/game_data/deco", "*.sg", true);
        return uint32_t(m_Items.size());
    }

protected:
    void Do(const qkString& item) override
    {
        ShowStatus(item);
        m_Context.m_Engine->BuildModel(item);
    }
};

class CDecorJob final : public CListJob
{
public:
    using CListJob::CListJob;
    uint32_t Count() override
    {
        m_Items.clear();
        if (IsChecked(kSpeedTree))
            CDataBuilderListFiles(m_Items, "../data/game_data/decor_items", "*.tga", true);
        return uint32_t(m_Items.size());
    }

protected:
    void Do(const qkString& item) override
    {
        ShowStatus(item);
        // The test is case-sensitive and looks at the whole path, so a folder name containing
        // "CompositeMap" would also choose the composite loader.
        if (std::strstr(item.c_str(), "CompositeMap") != nullptr)
            m_Context.m_Engine->LoadCompositeTexture(item);
        else
            m_Context.m_Engine->LoadTexture(item);
        // This job flushes the banks itself after each load, in addition to the flush its caller
        // makes.
        m_Context.m_Engine->FlushBanks();
    }
};

// Bump items first (the normal maps at the terrain shader's strength), then the plain textures.
class CTerrainJob final : public CDataBuilderJob
{
public:
    using CDataBuilderJob::CDataBuilderJob;
    // The strength the terrain shader loads its bump maps with, so that the cached normal maps are the game's.
    static constexpr float kBumpStrength = 1.0f;

    // Each file is searched for the sections DEFAULT0 to DEFAULT31 and ROCK0 to ROCK31, so one
    // file adds at most 128 plain textures and 64 bump maps. A texture named in several sections
    // is listed, counted and loaded once for each. Files that fail to load are passed over.
    uint32_t Count() override
    {
        m_Plain.clear();
        m_Bump.clear();
        if (!m_Context.m_IsChecked || !m_Context.m_IsChecked(kTerrain))
            return 0;
        std::deque<qkString> files;
        CDataBuilderListFiles(files, "../data/terrain", "*.ini", false);
        for (const qkString& file : files)
        {
            qkINI ini;
            if (!ini.Load(file, false, false))
                continue;
            for (int32_t i = 0; i < 32; ++i)
                for (const char* kind : {"DEFAULT%d", "ROCK%d"})
                {
                    char section[32];
                    std::snprintf(section, sizeof(section), kind, i);
                    for (const char* key : {"Texture0", "Texture1"})
                        Add(ini, section, key, m_Plain);
                    Add(ini, section, "Bump", m_Bump);
                }
        }
        return uint32_t(m_Plain.size() + m_Bump.size());
    }

    bool Step(bool last) override
    {
        // The list is chosen anew at each call. As an item leaves only when last is true, the
        // change from bump maps to plain textures can't fall between two qualities of one item.
        const bool bump = !m_Bump.empty();
        std::deque<qkString>& items = bump ? m_Bump : m_Plain;
        if (items.empty())
            return false;
        if (m_Context.m_SetStatus)
            m_Context.m_SetStatus(items.front());
        if (bump)
            m_Context.m_Engine->LoadBumpMap(items.front(), kBumpStrength);
        else
            m_Context.m_Engine->LoadTexture(items.front());
        if (last)
            items.pop_front();
        return true;
    }

private:
    // A value the virtual file table does not know is left out.
    void Add(const qkINI& ini, const char* section, const char* key, std::deque<qkString>& items) const
    {
        qkString value;
        qkString path;
        // Both steps must succeed: the key has to exist in the section and its value has to
        // resolve. What gets stored is the resolved path, not the name written in the file.
        if (ini.GetValueIn(section, key, value) && m_Context.m_Engine->Resolve(value, path))
            items.push_back(path);
    }

    std::deque<qkString> m_Plain;
    std::deque<qkString> m_Bump;
};

class CImpostorsJob final : public CListJob
{
public:
    using CListJob::CListJob;
    uint32_t Count() override
    {
        m_Items.clear();
        if (IsChecked(kImpostors))
            CDataBuilderListFiles(m_Items, "../data/environment/impostors", "*.tga", false);
        return uint32_t(m_Items.size());
    }

protected:
    void Do(const qkString& item) override
    {
        ShowStatus(item);
        m_Context.m_Engine->LoadTextureVariant(item);
    }
};

class CSkyboxJob final : public CListJob
{
public:
    using CListJob::CListJob;
    // A sky box is listed once, through its "_up" face, and kept as a bare title. For example,
    // "../data/environment/skyboxes/Dawn_Up.png" loses its folder to give "Dawn_Up.png", then its
    // extension to give "Dawn_Up", then the suffix to give "Dawn". Do rebuilds the face names from
    // that title.
    uint32_t Count() override
    {
        m_Items.clear();
        if (!IsChecked(kSkybox))
            return 0;
        std::deque<qkString> files;
        CDataBuilderListFiles(files, "../data/environment/skyboxes", "*.png", false);
        for (const qkString& file : files)
        {
            std::string lower = file.c_str();
            // The cast matters: std::tolower is undefined for negative values other than EOF,
            // which a signed char above 127 would become.
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find("_up") == std::string::npos)
                continue;
            std::string title = file.c_str();
            const size_t slash = title.find_last_of("\\/");
            if (slash != std::string::npos)
                title.erase(0, slash + 1);
            const size_t dot = title.rfind('.');
            if (dot != std::string::npos)
                title.erase(dot);
            // The search runs on a lowercase copy while the cut is made in the original, which
            // keeps the title's case. Lowercasing goes byte for byte, so a position found in one
            // holds in the other.
            std::string lowerTitle = title;
            for (char& c : lowerTitle)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const size_t up = lowerTitle.find("_up");
            if (up != std::string::npos)
                title.erase(up, 3);
            m_Items.push_back(qkString(title.c_str()));
        }
        return uint32_t(m_Items.size());
    }

protected:
    void Do(const qkString& item) override
    {
        ShowStatus(item);
        std::vector<qkString> faces;
        qgTextureCtrl::BuildCubeFaceNames(faces, "../data/environment/skyboxes", item, ".png");
        // Here the quality is passed on directly, where the other jobs in these lists rely on the
        // one pushed to the engine. SetQuality must therefore come before Step.
        m_Context.m_Engine->LoadCubeTexture(faces, m_Quality);
    }
};

// List A (flares and carpets) by variant, then the foam pair with its alpha map; no status text.
class CMiscJob final : public CDataBuilderJob
{
public:
    using CDataBuilderJob::CDataBuilderJob;
    uint32_t Count() override
    {
        m_Textures.clear();
        m_Pairs.clear();
        if (!m_Context.m_IsChecked || !m_Context.m_IsChecked(kMisc))
            return 0;
        // The three flares are listed by fixed path without a check that they exist, so they
        // always count once the box is checked. The foam pair is a single item and needs both of
        // its images to resolve.
        m_Textures.push_back("../DATA/FxCode/Textures/Lensflare/GreySunFlare3.tga");
        m_Textures.push_back("../DATA/FxCode/Textures/Lensflare/flare01.tga");
        m_Textures.push_back("../DATA/FxCode/Textures/Lensflare/flare02.tga");
        CDataBuilderListFiles(m_Textures, "../DATA/Game_Data/Carpettes", "*.tga", false);
        qkString colour;
        qkString alpha;
        // A foam image the virtual file table does not know is skipped.
        if (m_Context.m_Engine->Resolve("Foam.tga", colour) && m_Context.m_Engine->Resolve("FoamAlpha.tga", alpha))
            m_Pairs.emplace_back(colour, alpha);
        return uint32_t(m_Textures.size() + m_Pairs.size());
    }

    // The pair is reached only when the texture list is empty. As in the other jobs, the front
    // entry is kept until last is true.
    bool Step(bool last) override
    {
        if (!m_Textures.empty())
        {
            m_Context.m_Engine->LoadTextureVariant(m_Textures.front());
            if (last)
                m_Textures.pop_front();
            return true;
        }
        if (m_Pairs.empty())
            return false;
        m_Context.m_Engine->LoadTextureWithAlphaMap(m_Pairs.front().first, m_Pairs.front().second);
        if (last)
            m_Pairs.pop_front();
        return true;
    }

private:
    std::deque<qkString> m_Textures;
    std::deque<std::pair<qkString, qkString>> m_Pairs;
};

} // namespace

// Files are appended to what the list already holds, which is how the models job gathers several
// folders. Callers that want a fresh list clear it first.
void CDataBuilderListFiles(std::deque<qkString>& items, const char* folder, const char* pattern, bool recursive)
{
    qkVString list;
    qkListFiles(list, qkString(folder), qkString(pattern), recursive, true, false);
    for (const qkString& path : list)
        items.push_back(path);
}

// The order here is the order in which the jobs are worked through. Each job keeps a reference to
// the context, so the context must outlive them all. Their lists start empty: Step finds nothing
// until Count has run.
std::vector<std::shared_ptr<CDataBuilderJob>> CDataBuilderJob::MakeJobs(const CDataBuilderContext& context)
{
    return {std::make_shared<CModelsJob>(context),  std::make_shared<CDecorJob>(context),
            std::make_shared<CTerrainJob>(context), std::make_shared<CImpostorsJob>(context),
            std::make_shared<CSkyboxJob>(context),  std::make_shared<CMiscJob>(context)};
}
