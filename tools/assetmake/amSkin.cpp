// amSkin: assetmake's skin subcommand, a skin model file of version 100 or 101.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "mshSkinMdl.h"
#include "qkProgramUsage.h"

namespace {

// Builds a skin model in memory from a text description and writes it in the requested version.
// WriteSkin runs as amRun's callback: each "bone" line appends a bone, each "vertex" line appends
// one influence list, and ReadMatrix serves both kinds of matrix. Bones are referred to by their
// position in the description, counted from 0, so the order of the lines is part of the data.
// Nothing is written until all influences have been checked against the finished bone list.
const char* const s_SkinKeywords =
    "Keywords:\n"
    "  version N                    100 or 101 (101 when not given)\n"
    "  bind M0 ... M15              the bind matrix, row by row (the identity when not given)\n"
    "  bone NAME [M0 ... M15]       a bone and its matrix (the identity when not given)\n"
    "  vertex BONE WEIGHT ...       the influences of the next vertex, as pairs of a bone and a weight\n";

// Reads the 16 numbers that follow the first "first" words: 0 for "bind", 1 for "bone", whose name
// comes before them. The line must have at least that many words. On failure "out" is left as it
// was.
bool ReadMatrix(amDescription& description, const amLine& line, size_t first, qmMatrix& out)
{
    amLine numbers = line;
    numbers.m_Words.erase(numbers.m_Words.begin(), numbers.m_Words.begin() + long(first));
    std::vector<float> f;
    if (!description.Floats(numbers, 16, f))
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = f[size_t(i)];
    return true;
}

int WriteSkin(amDescription& description, const char* output)
{
    mshSkinMdl skin;
    uint32_t version = mshSkinMdl::VERSION;
    // f and u are scratch shared by all lines, so the code depends on each read replacing the old
    // contents.
    std::vector<float> f;
    std::vector<uint32_t> u;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        bool ok = true;
        if (key == "version")
        {
            ok = description.Unsigned(line, 1, u);
            version = ok ? u[0] : version;
        }
        else if (key == "bind")
        {
            qmMatrix bind;
            ok = ReadMatrix(description, line, 0, bind);
            skin.SetBindMatrix(bind);
        }
        else if (key == "bone")
        {
            mshSkinBone bone;
            ok = !line.m_Words.empty() || description.Fail(line, "\"bone\" takes a name");
            // A name alone skips the read and keeps the matrix the bone was constructed with.
            if (ok && line.m_Words.size() > 1)
                ok = ReadMatrix(description, line, 1, bone.m_Matrix);
            if (ok)
            {
                bone.m_Name = line.m_Words[0].c_str();
                skin.GetBones().push_back(bone);
            }
        }
        else if (key == "vertex")
        {
            // No fixed count is asked for here, so the pairing is checked afterwards; the loop
            // below reads f[i + 1] and needs an even size.
            ok = description.Floats(line, 0, f) &&
                 (f.size() % 2 == 0 || description.Fail(line, "\"vertex\" takes pairs of a bone and a weight"));
            mshInfluenceList list;
            for (size_t i = 0; ok && i < f.size(); i += 2)
            {
                mshSkinInfluence influence;
                influence.m_Bone = uint32_t(f[i]);
                influence.m_Weight = f[i + 1];
                // Converting to an integer and back exposes fractions: 2.5 becomes 2, and 2
                // differs from 2.5, so the line is refused.
                ok = (f[i] >= 0 && float(influence.m_Bone) == f[i]) ||
                     description.Fail(line, "a bone is a whole number");
                list.push_back(influence);
            }
            if (ok)
                skin.GetInfluences().push_back(list);
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    // This has to wait until the whole description is read, because a "vertex" line may come
    // before its bones. With three bones, 0 to 2 are accepted and 3 is refused.
    for (const mshInfluenceList& list : skin.GetInfluences())
        for (const mshSkinInfluence& influence : list)
            if (influence.m_Bone >= skin.GetBones().size())
                return description.Fail(amLine(), "an influence names a bone that is not listed"), qkEXIT_FAILED;
    return amWriteFile(output, [&](qkStreamIO& stream) { return skin.Serialize(stream, version); }) ? qkEXIT_DONE
                                                                                                    : qkEXIT_FAILED;
}

} // namespace

int amSkinMain(int argc, char** argv)
{
    return amRun(argc, argv, "skin", s_SkinKeywords, WriteSkin);
}
