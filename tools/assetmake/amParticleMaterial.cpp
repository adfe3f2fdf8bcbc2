// amParticleMaterial: assetmake's particle material subcommand, the ".stdmat" a particle shader is built from.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "qkIsContainedName.h"
#include "qkProgramUsage.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapNamed.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a text description into a particle material file. amRun is given WriteMaterial as a
// callback, which sorts the picture lines into two SlotText records, 0 for colour and 1 for
// opacity; MapOf then turns each record into a texture map for the material. A repeated keyword
// replaces the earlier value, and the first bad line returns failure before amWriteFile is called.
const char* const s_MaterialKeywords =
    "Keywords:\n"
    "  color FILE [FRAMES]   the colour picture (frame i > 0 is FILE with i in three digits before the\n"
    "                        extension) in the \"Textures\" folder beside the \"Shaders\" folder\n"
    "  opacity FILE [FRAMES] the opacity picture(s) there\n"
    "  colorramp FILE        the picture whose first row is the colour by age\n"
    "  opacityramp FILE      the picture whose first row is the opacity by age\n"
    "  mode N                1 additive, 0 alpha-blended (the default)\n";

// What the description said about one slot. An empty string means that the picture was not given,
// and m_Frames stays 0 when a bitmap has no frame count.
struct SlotText
{
    std::string m_Bitmap;
    uint32_t m_Frames = 0;
    std::string m_Ramp;
};

// A bitmap and a ramp share a blend map; either alone is the slot's own map.
std::unique_ptr<shdTexmap> MapOf(const SlotText& slot)
{
    std::unique_ptr<shdTexmapBitmap> bitmap;
    std::unique_ptr<shdTexmapNamed> ramp;
    if (!slot.m_Bitmap.empty())
    {
        bitmap = std::make_unique<shdTexmapBitmap>();
        bitmap->m_Path = slot.m_Bitmap.c_str();
        bitmap->m_FrameCount = slot.m_Frames;
    }
    if (!slot.m_Ramp.empty())
    {
        ramp = std::make_unique<shdTexmapNamed>();
        ramp->m_FileName = slot.m_Ramp.c_str();
    }
    // Both pointers are tested before either is moved from. The order is fixed: the bitmap goes to
    // blend slot 0 and the ramp to slot 1, and the blend owns both.
    if (bitmap && ramp)
    {
        auto blend = std::make_unique<shdTexmapBlend>();
        blend->m_Slots[0].m_Map = std::move(bitmap);
        blend->m_Slots[1].m_Map = std::move(ramp);
        return blend;
    }
    if (bitmap)
        return bitmap;
    // With neither name given this is a null pointer, so the material's slot gets no map.
    return ramp;
}

int WriteMaterial(amDescription& description, const char* output)
{
    SlotText slots[2];
    uint32_t mode = 0;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        bool ok = true;
        const bool picture = key == "color" || key == "opacity" || key == "colorramp" || key == "opacityramp";
        if (picture)
        {
            // The prefix picks the slot and the suffix picks the field: "opacityramp" sets
            // slots[1].m_Ramp, "color" sets slots[0].m_Bitmap.
            SlotText& slot = slots[key.rfind("opacity", 0) == 0 ? 1 : 0];
            const bool ramp = key.size() > 4 && key.compare(key.size() - 4, 4, "ramp") == 0;
            const size_t most = ramp ? 1 : 2;
            // The word count is tested before m_Words[0] is read. Only a bitmap may have a second
            // word, since a ramp has no frames.
            ok = (!line.m_Words.empty() && line.m_Words.size() <= most && qkIsContainedName(line.m_Words[0].c_str())) ||
                 description.Fail(line, "a file name inside the \"Textures\" folder is expected");
            std::vector<uint32_t> frames;
            if (ok && line.m_Words.size() == 2)
            {
                // Unsigned is asked for exactly one number, so it gets a copy of the line without
                // the file name; errors still point at the full line.
                amLine count = line;
                count.m_Words.erase(count.m_Words.begin());
                ok = description.Unsigned(count, 1, frames) &&
                     ((frames[0] >= 1 && frames[0] <= 256) || description.Fail(line, "1 to 256 frames"));
            }
            if (ok)
            {
                (ramp ? slot.m_Ramp : slot.m_Bitmap) = line.m_Words[0];
                if (!ramp)
                    slot.m_Frames = frames.empty() ? 0 : frames[0];
            }
        }
        else if (key == "mode")
        {
            std::vector<uint32_t> numbers;
            // The comma expression stores the mode only after both checks pass, and its "true"
            // keeps mode 0 from counting as a failure.
            ok = description.Unsigned(line, 1, numbers) && (numbers[0] <= 1 || description.Fail(line, "mode 0 or 1")) &&
                 (mode = numbers[0], true);
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    shdStdmat material;
    material.m_Slots[0].m_Map = MapOf(slots[0]);
    material.m_Slots[1].m_Map = MapOf(slots[1]);
    material.m_Value10 = mode;
    return amWriteFile(output, [&](qkStreamIO& stream) { return material.Serialize(stream); }) ? qkEXIT_DONE
                                                                                               : qkEXIT_FAILED;
}

} // namespace

int amParticleMaterialMain(int argc, char** argv)
{
    return amRun(argc, argv, "particlematerial", s_MaterialKeywords, WriteMaterial);
}
