// amMeshdata: assetmake's mesh data subcommand, a mesh data file ("TRDT") of any version.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "qgTriMeshdata.h"
#include "qkProgramUsage.h"

namespace {

// Collects vertex streams and indices from the description into a qgTriMeshdata and writes it in
// the chosen file version. amMeshdataMain passes WriteMeshdata to amRun; each line appends to one
// stream, and a vertex is formed only by the elements standing at the same place in their streams.
// The whole mesh is therefore checked once, after the last line and before the output is opened.
const char* const s_MeshdataKeywords = "Keywords, one element a line, in the order the vertices go:\n"
                                       "  version N          the file version, 100 to 105 (104 when not given)\n"
                                       "  name TEXT          the mesh data's own name\n"
                                       "  position X Y Z     normal X Y Z     binormal X Y Z     tangent X Y Z\n"
                                       "  uv SET U V         texture set 0 to 7\n"
                                       "  color ARGB         a colour word, such as 0xFF808080\n"
                                       "  index I J K ...    indices appended to the index list\n";

int WriteMeshdata(amDescription& description, const char* output)
{
    qgTriMeshdata mesh;
    // Kept beside the mesh and used only in the Serialize call at the end, so unlike in the light
    // subcommand the version line may stand anywhere.
    uint32_t version = qgTriMeshdata::FILE_VERSION;
    std::vector<float> f;
    std::vector<uint32_t> u;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        bool ok = true;
        if (key == "version")
        {
            ok = description.Unsigned(line, 1, u);
            // u[0] may be read only when Unsigned succeeded; otherwise the old version stays.
            version = ok ? u[0] : version;
        }
        else if (key == "name")
        {
            ok = line.m_Words.size() == 1 || description.Fail(line, "\"name\" takes one word");
            mesh.m_Name = ok ? line.m_Words[0].c_str() : "";
        }
        else if (key == "position" || key == "normal" || key == "binormal" || key == "tangent")
        {
            ok = description.Floats(line, 3, f);
            // The four keywords differ only in the stream they append to, so the reference picks
            // it and a single push_back serves them all.
            qkVector<P3f>& stream = key == "position"   ? mesh.m_Positions
                                    : key == "normal"   ? mesh.m_Normals
                                    : key == "binormal" ? mesh.m_Binormals
                                                        : mesh.m_Tangents;
            if (ok)
                stream.push_back(P3f(f[0], f[1], f[2]));
        }
        else if (key == "uv")
        {
            // The set number is parsed as a float together with U and V, so it has to be proved
            // whole: 2.5 is refused because float(int(2.5)) is 2. The range tests stand before the
            // cast and keep both it and the array index within bounds.
            ok = description.Floats(line, 3, f) &&
                 ((f[0] >= 0 && f[0] < qgTriMeshdata::TEXTURE_SET_COUNT && f[0] == float(int(f[0]))) ||
                  description.Fail(line, "the texture set is 0 to 7"));
            if (ok)
                mesh.m_TexCoords[int(f[0])].push_back(P2f(f[1], f[2]));
        }
        else if (key == "color")
        {
            ok = description.Unsigned(line, 1, u);
            if (ok)
                mesh.m_Colors.push_back(u[0]);
        }
        else if (key == "index")
        {
            // A count of 0 lets the line hold any number of indices, and further index lines
            // continue the same list.
            ok = description.Unsigned(line, 0, u);
            for (uint32_t i = 0; ok && i < u.size(); ++i)
            {
                // Without this test the cast below would wrap, turning 65536 into index 0. Indices
                // already appended from the same line do no harm, as the mesh is dropped on
                // failure.
                ok = u[i] <= 0xFFFFu || description.Fail(line, "indices are 16-bit");
                if (ok)
                    mesh.m_Indices.push_back(uint16_t(u[i]));
            }
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    // An empty line with number 0 stands in for the error's place, because the fault belongs to
    // the mesh as a whole and not to one line.
    const amLine whole;
    // The streams may be filled in any order and are uneven until the last line, so the check
    // cannot run earlier. The comma drops Fail's result and returns the exit code.
    if (!mesh.CheckConsistency("assetmake meshdata"))
        return description.Fail(whole, "the streams' counts or the indices do not fit the positions"), qkEXIT_FAILED;
    return amWriteFile(output, [&](qkStreamIO& stream) { return mesh.Serialize(stream, version); }) ? qkEXIT_DONE
                                                                                                    : qkEXIT_FAILED;
}

} // namespace

int amMeshdataMain(int argc, char** argv)
{
    return amRun(argc, argv, "meshdata", s_MeshdataKeywords, WriteMeshdata);
}
