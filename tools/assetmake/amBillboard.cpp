// amBillboard: assetmake's billboard subcommand, the ".bb" settings file of a billboard node.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "qgBillboardSettings.h"
#include "qkIsContainedName.h"
#include "qkProgramUsage.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <vector>

namespace {

// Turns a billboard description into a settings file in one of two record versions.
// amBillboardMain hands the keyword help and WriteBillboard to amRun, which reads the description
// and calls WriteBillboard with it. Each line is checked and stored in one settings object, and
// the output is written only after the whole description has passed, so a bad line stops the run
// before amWriteFile is reached.
const char* const s_BillboardKeywords =
    "Keywords:\n"
    "  version N         100 (blend kind, size and names only) or 101 (the default)\n"
    "  blend N           0 or 1 additive, 2 alpha-blended\n"
    "  size F            the quad's edge scale\n"
    "  texture FILE      the colour image in the \"Textures\" folder beside the file\n"
    "  alpha FILE        a separate alpha image there (none by default)\n"
    "  offset F          the distance moved toward the camera (101)\n"
    "  fade START END    fully visible up to START, invisible beyond END (101)\n"
    "  spin F            the turn by the camera's heading, times F (101)\n";

// A version 100 record: the code writes 101, so the older form is written field by field in its order.
bool WriteVersion100(qkStreamIO& stream, qgBillboardSettings& settings)
{
    // The tag opens the record before the fields and is checked after them, so the order of this
    // chain is the file layout. The chain stops at the first field that fails. Offset, fade and
    // spin have no place here: a version 100 description may give them, and they are checked but
    // not written.
    qkSerializeTag tag(stream, 100);
    return stream.Serialize32(&settings.m_BlendKind) == 1 && stream.Serialize32(&settings.m_Size) == 1 &&
           settings.m_TextureName.Serialize(stream) && settings.m_AlphaTextureName.Serialize(stream) &&
           tag.CheckSectionTag();
}

// Lines may come in any order, since the version is used only at the end. A repeated keyword
// overwrites the earlier value, and a keyword left out keeps the default of the settings object.
int WriteBillboard(amDescription& description, const char* output)
{
    qgBillboardSettings settings;
    uint32_t version = qgBillboardSettings::VERSION;
    bool named = false;
    for (const amLine& line : description.GetLines())
    {
        const std::string& key = line.m_Keyword;
        std::vector<float> floats;
        std::vector<uint32_t> numbers;
        bool ok = true;
        // In these chains Fail returns false, so the assignment before the comma runs only once
        // the checks have passed. With "version 102" the number parses, matches neither version,
        // Fail records the message and version stays 101.
        if (key == "version")
            ok = description.Unsigned(line, 1, numbers) &&
                 ((numbers[0] == 100 || numbers[0] == 101) || description.Fail(line, "version 100 or 101")) &&
                 (version = numbers[0], true);
        else if (key == "blend")
            ok = description.Unsigned(line, 1, numbers) &&
                 (numbers[0] <= 2 || description.Fail(line, "blend kind 0, 1 or 2")) &&
                 (settings.m_BlendKind = int32_t(numbers[0]), true);
        else if (key == "texture" || key == "alpha")
        {
            // Words are split at white space, so a name containing a space arrives as two words
            // and is refused.
            ok = (line.m_Words.size() == 1 && qkIsContainedName(line.m_Words[0].c_str())) ||
                 description.Fail(line, "a file name inside the \"Textures\" folder is expected");
            if (ok)
                (key == "texture" ? settings.m_TextureName : settings.m_AlphaTextureName) = line.m_Words[0].c_str();
            named = named || (ok && key == "texture");
        }
        else if (key == "size" || key == "offset" || key == "spin")
        {
            ok = description.Floats(line, 1, floats);
            if (ok)
                (key == "size"     ? settings.m_Size
                 : key == "offset" ? settings.m_CameraOffset
                                   : settings.m_SpinFactor) = floats[0];
        }
        else if (key == "fade")
        {
            // Equal ends are accepted: "fade 5 5" passes, "fade 10 5" fails.
            ok = description.Floats(line, 2, floats) &&
                 (floats[0] <= floats[1] || description.Fail(line, "the fade starts before it ends"));
            if (ok)
            {
                settings.m_FadeStart = floats[0];
                settings.m_FadeEnd = floats[1];
            }
        }
        else
            ok = description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
        if (!ok)
            return qkEXIT_FAILED;
    }
    if (!named)
    {
        // No single line is at fault here, so a default amLine stands in for one.
        description.Fail(amLine(), "a billboard needs its \"texture\"");
        return qkEXIT_FAILED;
    }
    return amWriteFile(output,
                       [&](qkStreamIO& stream) {
                           return version == 100 ? WriteVersion100(stream, settings) : settings.Serialize(stream);
                       })
               ? qkEXIT_DONE
               : qkEXIT_FAILED;
}

} // namespace

int amBillboardMain(int argc, char** argv)
{
    return amRun(argc, argv, "billboard", s_BillboardKeywords, WriteBillboard);
}
