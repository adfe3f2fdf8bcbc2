// amMaterial: assetmake's material subcommand, a standard material of colours, a blend mode and a diffuse map.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "qkProgramUsage.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"

#include <memory>
#include <vector>

namespace {

// Builds one shdStdmat from the description and lets it serialise itself to the output.
// amMaterialMain passes WriteMaterial to amRun as the callback; it applies the lines in order to a
// default-constructed material and stops at the first one refused. The output is opened only after
// the loop, and properties without a line keep what the constructor gave them.
const char* const s_MaterialKeywords = "Keywords:\n"
                                       "  name NAME          the material's name\n"
                                       "  ambient R G B A    the ambient colour, each 0 to 1\n"
                                       "  diffuse R G B A    the diffuse colour\n"
                                       "  specular R G B A   the specular colour\n"
                                       "  gloss G            the glossiness, 0 to 1\n"
                                       "  mode N             the blend mode (1: additive; 0 when not given)\n"
                                       "  diffusemap FILE    the diffuse map, a file of the mesh folder's textures\n";

int WriteMaterial(amDescription& description, const char* output)
{
    // A repeated keyword simply overwrites the earlier value, so the last line wins.
    shdStdmat material;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        std::vector<float> values;
        bool ok = true;
        if (key == "name")
        {
            ok = line.m_Words.size() == 1 || description.Fail(line, "one name is expected");
            if (ok)
                material.m_Name = line.m_Words[0].c_str();
        }
        else if (key == "ambient" || key == "diffuse" || key == "specular")
        {
            ok = description.Floats(line, 4, values);
            // The three colour arrays have neutral names: A takes the ambient, B the diffuse and C
            // the specular colour. The pointer is chosen even when parsing failed, but the loop
            // below tests ok first, so neither the material nor the values are touched then.
            float* colour = key == "ambient"   ? material.m_ColorA
                            : key == "diffuse" ? material.m_ColorB
                                               : material.m_ColorC;
            for (size_t i = 0; ok && i < 4; ++i)
                colour[i] = values[i];
        }
        else if (key == "gloss")
        {
            ok = description.Floats(line, 1, values);
            if (ok)
                material.m_Gloss = values[0];
        }
        else if (key == "mode")
        {
            std::vector<uint32_t> mode;
            ok = description.Unsigned(line, 1, mode);
            // The number goes in as parsed; no blend mode is singled out or refused here.
            if (ok)
                material.m_Value10 = mode[0];
        }
        else if (key == "diffusemap")
        {
            ok = line.m_Words.size() == 1 || description.Fail(line, "one file name is expected");
            if (ok)
            {
                // The map is built on its own and then moved into slot 0, which takes over its
                // ownership, so the local pointer must not be used after the move. Only the file
                // name is recorded; the picture itself is not opened here.
                auto map = std::make_unique<shdTexmapBitmap>();
                map->m_Path = line.m_Words[0].c_str();
                material.m_Slots[0].m_Map = std::move(map);
            }
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    return amWriteFile(output, [&](qkStreamIO& stream) { return material.Serialize(stream); }) ? qkEXIT_DONE
                                                                                               : qkEXIT_FAILED;
}

} // namespace

int amMaterialMain(int argc, char** argv)
{
    return amRun(argc, argv, "material", s_MaterialKeywords, WriteMaterial);
}
