// CDemoUnusedPass: the data builder's hidden batch pass that lists the files only the demo's removed buildings use.
#pragma once

#include "CDataBuilderJobs.h"
#include "qkString.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CDataBuilderEngine;

// Writes "../Data/_DEMO_DelUnused.bat": one "del" line for each file of the data folder that only the
// prototypes of a fixed removal list need (their models' files and the source images of the textures only they
// load), never a file another prototype uses too. The prototypes come from the cache "../Data/Prototype.dat",
// read into a table of the pass's own so that the editor's prototypes stay as they are. The batch is only
// written, never run; each line names a path inside the data folder, quoted.
class CDemoUnusedPass
{
public:
    static constexpr const char* BATCH_FILE = "../Data/_DEMO_DelUnused.bat";
    static constexpr const char* CACHE_FILE = "../Data/Prototype.dat";
    static constexpr const char* DATA_FOLDER = "../Data";

    explicit CDemoUnusedPass(CDataBuilderEngine& engine) : m_Engine(engine) {}

    // The 107 prototype names of the removal list, in their order.
    static const std::vector<const char*>& GetRemovalList();
    // The source images of a texture manager's name: nothing for a cube map ("_cube"), a halo ("hallos") or a
    // name without "_DXT"; else the part before "_DXT", lower-cased, as one source, or as two when it is at
    // least 10 characters long and its first five characters recur from its fifth on (a colour and an alpha
    // image merged). Each source is "<name>.tga" as the engine's virtual file table resolves it; names it does
    // not know give nothing.
    static std::vector<qkString> MapTextureToSources(const qkString& texture, CDataBuilderEngine& engine);

    // The whole pass; false, with a report, when the batch cannot be written.
    bool Run();

    // What the last run wrote, line by line ("del \"...\"").
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    // The removal list's names the cache held.
    uint32_t GetListedCount() const { return m_Listed; }

private:
    // The path of a model as the data holds it: the path as given when it exists, else its file name through the
    // virtual file table (as the graphics find models); false when neither exists.
    bool FindModel(const qkString& model, qkString& path) const;
    // One "del" line, for a path inside the data folder only.
    void AddLine(const qkString& path);

    CDataBuilderEngine& m_Engine;
    std::vector<std::string> m_Lines;
    std::set<std::string> m_Written;
    std::string m_DataFolder;
    uint32_t m_Listed = 0;
};

// The pass as the data builder's job: it has no items (Count 0) and its one Step runs the whole pass.
class CDemoUnusedJob final : public CDataBuilderJob
{
public:
    explicit CDemoUnusedJob(const CDataBuilderContext& context) : CDataBuilderJob(context) {}
    uint32_t Count() override { return 0; }
    bool Step(bool last) override;
};
