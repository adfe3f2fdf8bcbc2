// assetmake: the dispatcher that runs the subcommand named first on its command line.
#include "amCommands.h"
#include "qkProgramUsage.h"

#include <cstring>

namespace {

// Picks a subcommand by exact name from a table and returns its result as the exit code. main
// answers a help request first, then refuses an empty command line, and only then searches
// s_Commands. A new kind needs a table entry and also a mention in the usage text, which is
// written by hand.
struct amCommand
{
    const char* m_Name;
    int (*m_Main)(int argc, char** argv);
};

// One line per subcommand.
const amCommand s_Commands[] = {
    {"meshdata", amMeshdataMain},
    {"trimesh", amTrimeshMain},
    {"skin", amSkinMain},
    {"morph", amMorphMain},
    {"particle", amParticleMain},
    {"force", amForceMain},
    {"ramp", amRampMain},
    {"puff", amPuffMain},
    {"billboard", amBillboardMain},
    {"light", amLightMain},
    {"particlematerial", amParticleMaterialMain},
    {"material", amMaterialMain},
};

const qkProgramUsage s_Usage("assetmake",
                             "usage: assetmake KIND DESCRIPTION OUTPUT\n"
                             "Writes the asset file OUTPUT from the text DESCRIPTION. KIND is one of: meshdata,\n"
                             "trimesh, skin, morph, particle, force, ramp, puff, billboard, light, particlematerial,\n"
                             "material. Each description is a list of lines, a keyword and its values;\n"
                             "blank lines and lines beginning with '#' are skipped; \"assetmake KIND --help\" tells\n"
                             "a kind's keywords.\n");

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return s_Usage.Help();
    // argv[1] is read below, so it must exist by then.
    if (argc < 2)
        return s_Usage.Wrong();
    // The program and kind names are dropped: for "assetmake skin a.txt b.skin" the subcommand
    // gets argc 2 and argv[0] is "a.txt".
    for (const amCommand& command : s_Commands)
        if (std::strcmp(argv[1], command.m_Name) == 0)
            return command.m_Main(argc - 2, argv + 2);
    return s_Usage.Wrong("unknown kind \"%s\"", argv[1]);
}
