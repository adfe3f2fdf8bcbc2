// amLight: assetmake's light subcommand, a light file of version 100, 101 … 109 in that version's layout.
#include "amCommands.h"
#include "amDescription.h"
#include "amFileWriter.h"
#include "lgtLightMdl.h"
#include "qkIsContainedName.h"
#include "qkProgramUsage.h"
#include "qkStreamIO.h"
#include "qkString.h"

#include <cstring>

namespace {

// Turns a light description into a binary light file whose layout follows the version asked for.
// amLightMain hands WriteLight to amRun as the callback; WriteLight passes each line through
// FirstVersion and ReadLine into one amLightFile, then opens the output and lets WriteLayout write
// it. The version held there steers both halves, deciding which keywords are accepted and which
// fields are written, so it has to be settled by the first line. A new field touches this text,
// the table in FirstVersion, ReadLine and WriteLayout, and the four must agree.
const char* const s_LightKeywords =
    "Keywords (each needs the light file version given beside it, the first keyword being the version):\n"
    "  version N                 100 to 109 (109 when left out)\n"
    "  type point|spot|directional|shaderspot\n"
    "  diffuse R G B A           colour channels 0 to 1; also specular, ambient\n"
    "  range F, falloff F, theta DEG, phi DEG\n"
    "  affectspecular 0|1, attenuation 0|1\n"
    "  target NAME               the scene node the light aims at\n"
    "  multiplier F              version 101 on\n"
    "  texture FILE              version 102 on, a file in the Textures folder beside the light\n"
    "  roll F                    version 103 on\n"
    "  shadow 0|1 DENSITY        version 104 on\n"
    "  emit 0|1                  version 105 on\n"
    "  ortho 0|1                 version 106 on\n"
    "  near F                    version 107 on\n"
    "  mapsize N                 version 108 on\n";

// The light as a description gives it; the colours as channels, since the older layouts keep floats.
struct amLightFile
{
    // A field whose keyword is absent keeps the value given here, and WriteLayout writes it like
    // any other.
    uint32_t m_Version = lgtLightMdl::FileVersion;
    int32_t m_Type = lgtLightMdl::Point;
    // The row order diffuse, specular, ambient is shared: ReadLine picks the row by index and
    // WriteLayout writes the rows in sequence.
    float m_Colours[3][4] = {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    float m_Range = lgtLightMdl::MaxRange;
    float m_Falloff = 1.0f, m_Theta = 0.0f, m_Phi = 0.0f;
    // Put writes as many bytes as the field's type has, so widening a flag from uint8_t would
    // shift everything after it in the file.
    uint8_t m_AffectSpecular = 0, m_Attenuation = 0;
    qkString m_Target;
    float m_Multiplier = 1.0f;
    qkString m_Texture;
    float m_Roll = 0.0f;
    uint8_t m_CastShadow = 0;
    float m_Density = 1.0f;
    uint8_t m_Emit = 1, m_Ortho = 0;
    float m_Near = 0.1f;
    int32_t m_MapSize = 512;
};

// The deduced type decides how many bytes go out: one for a uint8_t flag, four for an int32_t or a
// float. The value is written as it lies in memory, and anything but one whole element written
// counts as failure.
template <class V> bool Put(qkStreamIO& stream, V value)
{
    return stream.Write(&value, sizeof(V), 1) == 1;
}

// Alpha goes to the top byte, then red, green and blue, although the array holds alpha last. Bytes
// of red 128, green 0, blue 0 and alpha 255 give 0xFF800000.
uint32_t Packed(const float* rgba)
{
    return lgtLightMdl::ChannelToByte(rgba[3]) << 24 | lgtLightMdl::ChannelToByte(rgba[0]) << 16 |
           lgtLightMdl::ChannelToByte(rgba[1]) << 8 | lgtLightMdl::ChannelToByte(rgba[2]);
}

// The order of the statements is the file format. Each write is chained through ok, so the first
// failure skips the later ones and is what the caller gets back.
bool WriteLayout(amLightFile& light, qkStreamIO& stream)
{
    const uint32_t v = light.m_Version;
    bool ok = Put(stream, v);
    // Versions 100 and 101 share this layout. The type is converted by ToDeviceType here, while
    // the later layouts store the number as it is; ReadLine has already refused a shader spot for
    // these two.
    if (v <= 101)
    {
        // The old device record: its position, direction and attenuation are not read back.
        ok = ok && Put(stream, uint32_t(lgtLightMdl::ToDeviceType(light.m_Type)));
        for (const float* colour : light.m_Colours)
            ok = ok && stream.Write(colour, 4, 4) == 4;
        // The position 0 0 0 and the direction 0 -1 0 share one array. They must still be written,
        // because range, falloff and the two angles sit between and behind these blocks.
        const float place[6] = {0, 0, 0, 0, -1, 0};
        const float attenuation[3] = {1, 0, 0};
        ok = ok && stream.Write(place, 4, 6) == 6 && Put(stream, light.m_Range) && Put(stream, light.m_Falloff) &&
             stream.Write(attenuation, 4, 3) == 3 && Put(stream, light.m_Theta) && Put(stream, light.m_Phi);
    }
    else
    {
        ok = ok && Put(stream, light.m_Type);
        // From version 109 a colour is one packed word of 4 bytes instead of four floats, so the
        // three colours take 12 bytes rather than 48.
        for (const float* colour : light.m_Colours)
            ok = ok && (v >= 109 ? Put(stream, Packed(colour)) : stream.Write(colour, 4, 4) == 4);
        ok = ok && Put(stream, light.m_Range) && Put(stream, light.m_Falloff) && Put(stream, light.m_Theta) &&
             Put(stream, light.m_Phi);
    }
    ok = ok && Put(stream, light.m_AffectSpecular) && Put(stream, light.m_Attenuation) &&
         light.m_Target.Serialize(stream);
    // From here the fields are cumulative, each version adding its own behind the earlier ones.
    // Version 103, for instance, writes the multiplier, the texture and the roll, and ends there.
    if (v >= 101)
        ok = ok && Put(stream, light.m_Multiplier);
    if (v >= 102)
        ok = ok && light.m_Texture.Serialize(stream);
    if (v >= 103)
        ok = ok && Put(stream, light.m_Roll);
    if (v >= 104)
        ok = ok && Put(stream, light.m_CastShadow) && Put(stream, light.m_Density);
    if (v >= 105)
        ok = ok && Put(stream, light.m_Emit);
    if (v >= 106)
        ok = ok && Put(stream, light.m_Ortho);
    if (v >= 107)
        ok = ok && Put(stream, light.m_Near);
    if (v >= 108)
        ok = ok && Put(stream, light.m_MapSize);
    return ok;
}

// The version from which a keyword's field is in the file; 0 for an unknown keyword.
uint32_t FirstVersion(const std::string& key)
{
    // These numbers have to match the thresholds in WriteLayout. A number set too low would accept
    // a keyword whose value is then left out of the file.
    static const struct
    {
        const char* m_Key;
        uint32_t m_Version;
    } s_Fields[] = {{"version", 100},    {"type", 100},           {"diffuse", 100},     {"specular", 100},
                    {"ambient", 100},    {"range", 100},          {"falloff", 100},     {"theta", 100},
                    {"phi", 100},        {"affectspecular", 100}, {"attenuation", 100}, {"target", 100},
                    {"multiplier", 101}, {"texture", 102},        {"roll", 103},        {"shadow", 104},
                    {"emit", 105},       {"ortho", 106},          {"near", 107},        {"mapsize", 108}};
    for (const auto& field : s_Fields)
        if (key == field.m_Key)
            return field.m_Version;
    // No entry of the table holds 0, so it can stand for a keyword that was not found.
    return 0;
}

// Stores one line's value in the light. WriteLight has already checked that the keyword is known,
// and compares its first version with the light's only after this returns.
bool ReadLine(amDescription& description, const amLine& line, amLightFile& light)
{
    const std::string& key = line.m_Keyword;
    std::vector<float> f;
    std::vector<uint32_t> u;
    // The assignment sits inside the condition, after the range tests, so a refused number such as
    // 99 leaves the version as it was. When Unsigned fails, u[0] is not touched.
    if (key == "version")
        return description.Unsigned(line, 1, u) &&
               ((u[0] >= 100 && u[0] <= lgtLightMdl::FileVersion && (light.m_Version = u[0], true)) ||
                description.Fail(line, "the version is 100 to 109"));
    if (key == "type")
    {
        const char* names[] = {"point", "spot", "directional", "shaderspot"};
        for (int32_t i = 0; i < 4; ++i)
            if (line.m_Words.size() == 1 && line.m_Words[0] == names[i])
            {
                // The index in the names array is the stored type, so the order of the names has
                // to follow the type constants of lgtLightMdl.
                light.m_Type = i;
                // This test can rely on m_Version because a version line is accepted only as the
                // first line.
                return light.m_Version > 101 || i != lgtLightMdl::ShaderOnly ||
                       description.Fail(line, "the old layout cannot hold a shader spot");
            }
        return description.Fail(line, "the type is point, spot, directional or shaderspot");
    }
    // The value -1 means that the keyword is no colour and lets the line fall through to the tests
    // below.
    const int colour = key == "diffuse" ? 0 : key == "specular" ? 1 : key == "ambient" ? 2 : -1;
    if (colour >= 0)
    {
        if (!description.Floats(line, 4, f))
            return false;
        std::memcpy(light.m_Colours[colour], f.data(), sizeof(float) * 4);
        return true;
    }
    if (key == "target" || key == "texture")
    {
        if (line.m_Words.size() != 1)
            return description.Fail(line, "one name is expected");
        // Only the texture has to be a contained file name; the target names a scene node and is
        // taken as written.
        if (key == "texture" && !qkIsContainedName(line.m_Words[0].c_str()))
            return description.Fail(line, "a file name inside the Textures folder is expected");
        (key == "target" ? light.m_Target : light.m_Texture) = line.m_Words[0].c_str();
        return true;
    }
    if (key == "affectspecular" || key == "attenuation" || key == "emit" || key == "ortho" || key == "mapsize")
    {
        if (!description.Unsigned(line, 1, u))
            return false;
        // The map size shares the parsing with the flags but must skip their 0 or 1 test.
        if (key == "mapsize")
            light.m_MapSize = int32_t(u[0]);
        else if (u[0] > 1)
            return description.Fail(line, "0 or 1 is expected");
        else
            (key == "affectspecular" ? light.m_AffectSpecular
             : key == "attenuation"  ? light.m_Attenuation
             : key == "emit"         ? light.m_Emit
                                     : light.m_Ortho) = uint8_t(u[0]);
        return true;
    }
    if (key == "shadow")
    {
        // f[0] is read only after Floats has succeeded. The exact comparison refuses values such
        // as 0.5, which the cast to uint8_t below would turn into 0.
        if (!description.Floats(line, 2, f) || (f[0] != 0.0f && f[0] != 1.0f))
            return description.Fail(line, "\"shadow\" takes 0 or 1 and a density");
        light.m_CastShadow = uint8_t(f[0]);
        light.m_Density = f[1];
        return true;
    }
    // The remaining keywords each take one float, so it is enough to choose where it goes; null
    // marks a keyword that none of the branches knows.
    float* value = key == "range"        ? &light.m_Range
                   : key == "falloff"    ? &light.m_Falloff
                   : key == "theta"      ? &light.m_Theta
                   : key == "phi"        ? &light.m_Phi
                   : key == "multiplier" ? &light.m_Multiplier
                   : key == "roll"       ? &light.m_Roll
                   : key == "near"       ? &light.m_Near
                                         : nullptr;
    if (value == nullptr || !description.Floats(line, 1, f))
        return value != nullptr || description.Fail(line, ("unknown keyword \"" + key + "\"").c_str());
    *value = f[0];
    return true;
}

int WriteLight(amDescription& description, const char* output)
{
    amLightFile light;
    const std::vector<amLine>& lines = description.GetLines();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const amLine& line = lines[i];
        const uint32_t first = FirstVersion(line.m_Keyword);
        bool ok = first != 0 || description.Fail(line, ("unknown keyword \"" + line.m_Keyword + "\"").c_str());
        // The index counts description lines, which leave out blanks and comments, so a version
        // below a comment header is still first. A second version line is refused by the same
        // test.
        ok = ok && (line.m_Keyword != "version" || i == 0 || description.Fail(line, "the version comes first"));
        ok = ok && ReadLine(description, line, light);
        // Tested after ReadLine so that a version line has already taken effect. With version 106,
        // "near" fails because 107 is greater; the value already stored does not matter, since the
        // light is then dropped.
        ok = ok && (first <= light.m_Version ||
                    description.Fail(line, ("\"" + line.m_Keyword + "\" needs a later version").c_str()));
        if (!ok)
            return qkEXIT_FAILED;
    }
    // The output is opened only here, so a line refused above ends the command before this
    // function has touched the file.
    return amWriteFile(output, [&](qkStreamIO& stream) { return WriteLayout(light, stream); }) ? qkEXIT_DONE
                                                                                               : qkEXIT_FAILED;
}

} // namespace

int amLightMain(int argc, char** argv)
{
    return amRun(argc, argv, "light", s_LightKeywords, WriteLight);
}
