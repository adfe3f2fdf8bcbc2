// amMorph: assetmake's morph subcommand, the morph file naming a base mesh data and its targets.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "mshMorphData.h"
#include "qkIsContainedName.h"
#include "qkProgramUsage.h"

namespace {

// Gathers a base file name and a list of target file names into a mshMorphData and writes only its
// header. amMorphMain passes WriteMorph to amRun; each line must hold one contained file name, and
// the output is opened once all of them have passed. The named mesh data files are not opened
// here.
const char* const s_MorphKeywords = "Keywords:\n"
                                    "  base FILE       the base mesh data file beside the morph\n"
                                    "  target FILE     a target mesh data file beside it, in weight order\n";

int WriteMorph(amDescription& description, const char* output)
{
    mshMorphData morph;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        bool ok =
            key == "base" || key == "target" || description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        // The word count is tested first, so m_Words[0] exists when the name is checked. An
        // unknown keyword has already cleared ok and skips this second error.
        ok = ok && ((line.m_Words.size() == 1 && qkIsContainedName(line.m_Words[0].c_str())) ||
                    description.Fail(line, "a file name inside the morph's folder is expected"));
        if (!ok)
            return qkEXIT_FAILED;
        // A second base replaces the first, while targets add up; their order in the description
        // is their order in the list.
        if (key == "base")
            morph.m_BaseName = line.m_Words[0].c_str();
        else
            morph.m_TargetNames.push_back(qkString(line.m_Words[0].c_str()));
    }
    return amWriteFile(output, [&](qkStreamIO& stream) { return morph.SerializeHeader(stream); }) ? qkEXIT_DONE
                                                                                                  : qkEXIT_FAILED;
}

} // namespace

int amMorphMain(int argc, char** argv)
{
    return amRun(argc, argv, "morph", s_MorphKeywords, WriteMorph);
}
