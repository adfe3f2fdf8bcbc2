// amTrimesh: assetmake's tri-mesh subcommand, the sub-meshes, bounds and file names of a mesh.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "mshTriMesh.h"
#include "qkIsContainedName.h"
#include "qkProgramUsage.h"

namespace {

// Assembles a tri-mesh from a text description and writes it out. WriteTrimesh, run by amRun, adds
// sub-meshes to the mesh as their lines arrive, but holds file names and bounds in locals and sets
// them once after the loop. So sub-meshes accumulate in the order given, while a repeated file
// name, sphere or box replaces the earlier one. A bad line returns failure before any output is
// written.
const char* const s_TrimeshKeywords = "Keywords:\n"
                                      "  meshdata FILE              the mesh data file beside the tri-mesh\n"
                                      "  skin FILE                  a skin model file beside it (optional)\n"
                                      "  morph FILE                 a morph file beside it (optional)\n"
                                      "  submesh SHADER FIRST END   a sub-mesh over the index range [FIRST, END)\n"
                                      "  sphere X Y Z RADIUS        the bounding sphere\n"
                                      "  box X Y Z X Y Z            the bounding box, minimum then maximum\n";

int WriteTrimesh(amDescription& description, const char* output)
{
    mshTriMesh mesh;
    // Indexed 0 mesh data, 1 skin, 2 morph, the same order in which SetFileNames receives them
    // below. A name that was not given stays empty.
    std::string files[3];
    qmSphere sphere;
    qmBox3f box;
    std::vector<float> f;
    std::vector<uint32_t> u;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        bool ok = true;
        if (key == "meshdata" || key == "skin" || key == "morph")
        {
            // Exactly one word is required, and the count is tested first so that m_Words[0]
            // exists when the name is checked.
            ok = (line.m_Words.size() == 1 && qkIsContainedName(line.m_Words[0].c_str())) ||
                 description.Fail(line, "a file name inside the tri-mesh's folder is expected");
            if (ok)
                files[key == "meshdata" ? 0 : key == "skin" ? 1 : 2] = line.m_Words[0];
        }
        else if (key == "submesh")
        {
            // The name is taken off a copy so that Unsigned sees just the two numbers. "submesh
            // stone 0 36" leaves "0 36" and adds "stone" with u[0] = 0 and u[1] = 36, a range of
            // 36 indices because the end is exclusive.
            amLine range = line;
            ok = !range.m_Words.empty() || description.Fail(line, "\"submesh\" takes a name and a range");
            if (ok)
            {
                range.m_Words.erase(range.m_Words.begin());
                ok = description.Unsigned(range, 2, u);
            }
            // u holds this line's range only when the read succeeded, hence the second test of ok.
            if (ok)
                mesh.AddSubMesh(line.m_Words[0].c_str(), u[0], u[1]);
        }
        else if (key == "sphere")
        {
            ok = description.Floats(line, 4, f);
            if (ok)
                sphere = qmSphere(P3f(f[0], f[1], f[2]), f[3]);
        }
        else if (key == "box")
        {
            ok = description.Floats(line, 6, f);
            if (ok)
                box = qmBox3f(P3f(f[0], f[1], f[2]), P3f(f[3], f[4], f[5]));
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    // Set after the loop, so the keywords may come in any order.
    mesh.SetFileNames(files[0].c_str(), files[1].c_str(), files[2].c_str());
    mesh.SetBounds(sphere, box);
    return amWriteFile(output, [&](qkStreamIO& stream) { return mesh.Serialize(stream); }) ? qkEXIT_DONE
                                                                                           : qkEXIT_FAILED;
}

} // namespace

int amTrimeshMain(int argc, char** argv)
{
    return amRun(argc, argv, "trimesh", s_TrimeshKeywords, WriteTrimesh);
}
