// amParticle: the particle subcommands: emitter files (point clouds, super sprays), force files and the small
// pictures of the particle shaders (colour and opacity ramps, soft puffs in frames).
#include "amCommands.h"

#include "qkFile.h"
#include "qkProgramUsage.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "sysGravityForce.h"
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"
#include "sysWindForce.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Four subcommands share one course: answer a help request, demand two arguments, read the
// description into Line records, then fill an object or a picture and write it. Emitters and
// forces go through WriteAsset to their own Serialize; ramps and puffs compute pixels as 0xRRGGBB
// words and go through WriteBmp. The first error ends a command through its own qkProgramUsage,
// before any output when the description is at fault. The emitters also need the PropertySystem
// alive while their properties are looked up and set.
const qkProgramUsage s_ParticleUsage(
    "assetmake particle",
    "usage: assetmake particle DESCRIPTION OUTPUT\n"
    "Writes a particle file. Keywords: \"kind pcloud\" or \"kind sspray\" (first), \"shader NAME\", \"forcefield\n"
    "NAME\" (one a line, in order), and any property path of the emitter with its value as the property grid\n"
    "writes it (\"System/Rate 3\", \"System/Spin/PhaseVar 180\", \"Dim 1000 1000 1\", \"Axis/Spread 20\").\n");
const qkProgramUsage s_ForceUsage("assetmake force",
                                  "usage: assetmake force DESCRIPTION OUTPUT\n"
                                  "Writes a force file. Keywords: \"kind gravity\" or \"kind wind\" (first),\n"
                                  "\"strength F\", \"extra N\", and for a wind \"turbulence F\", \"frequency F\",\n"
                                  "\"scale F\".\n");
const qkProgramUsage s_RampUsage("assetmake ramp",
                                 "usage: assetmake ramp DESCRIPTION OUTPUT\n"
                                 "Writes a 24-bit BMP picture whose first row goes through colour keys, left to\n"
                                 "right, for a particle shader's colour or opacity image. Keywords: \"width N\",\n"
                                 "\"height N\" (1), \"key POSITION RRGGBB\" (position 0 to 1, keys in order).\n");
const qkProgramUsage s_PuffUsage("assetmake puff",
                                 "usage: assetmake puff DESCRIPTION OUTPUT\n"
                                 "Writes the frames of a soft round puff as 24-bit BMP pictures: OUTPUT is frame\n"
                                 "0, frame i > 0 goes beside it as the name with i in three digits before the\n"
                                 "extension. Keywords: \"size N\", \"frames N\", \"color RRGGBB\", \"grain F\"\n"
                                 "(how much each frame's texture varies, 0 to 1).\n");

// The value is kept as one string, unlike the word list of amLine, so that a property such as "Dim
// 1000 1000 1" reaches its parser whole.
struct Line
{
    uint32_t m_Number = 0;
    std::string m_Key;
    std::string m_Value;
};

// The description's lines: keyword, then the rest of the line (trimmed).
bool ReadDescription(const char* path, std::vector<Line>& lines)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string text;
    uint32_t number = 0;
    while (std::getline(in, text))
    {
        // Counted before blanks and comments are skipped, so that error messages name the line as
        // an editor shows it.
        ++number;
        // Where the platform does not translate line ends, a carriage return would stay on the
        // value and make comparisons such as the one with "pcloud" fail.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        // A '#' starts a comment only as the first visible character; further along it belongs to
        // the keyword or value.
        if (start == std::string::npos || text[start] == '#')
            continue;
        const size_t keyEnd = text.find_first_of(" \t", start);
        Line line;
        line.m_Number = number;
        line.m_Key = text.substr(start, keyEnd == std::string::npos ? std::string::npos : keyEnd - start);
        if (keyEnd != std::string::npos)
        {
            // For "Axis/Spread  20 " the key ends at the first blank and the value is "20",
            // without the blanks around it. When only blanks follow the key, valueStart is npos
            // and the value stays empty.
            const size_t valueStart = text.find_first_not_of(" \t", keyEnd);
            const size_t valueEnd = text.find_last_not_of(" \t");
            if (valueStart != std::string::npos)
                line.m_Value = text.substr(valueStart, valueEnd + 1 - valueStart);
        }
        lines.push_back(line);
    }
    return true;
}

// The whole text must be a number: "1.5x" fails because parsing stops at the x. Empty text needs
// its own test, since the end pointer then already stands on the terminator. The output is
// overwritten on failure too.
bool ParseFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

// Base 0 reads "0x10" as 16, "10" as ten and "010" as octal 8. The minus sign is tested because
// strtoul would accept it and wrap the value round. The limit matters where unsigned long has 64
// bits, and out holds a cut value when it is exceeded, so use it only on true.
bool ParseUnsigned(const std::string& text, uint32_t& out)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    out = static_cast<uint32_t>(value);
    return !text.empty() && text[0] != '-' && end != nullptr && *end == '\0' && value <= 0xFFFFFFFFul;
}

// The prefix forces hexadecimal; without it "001000" would be read as octal. "FF8000" gives
// 0xFF8000, with red in the top of the three bytes.
bool ParseColour(const std::string& text, uint32_t& out)
{
    return text.size() == 6 && ParseUnsigned("0x" + text, out);
}

// Writes through the engine's own serialisation.
template <class T> bool WriteAsset(T& asset, const char* path)
{
    qkFile file;
    if (!file.Open(path, "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    // The result is held while the file is closed, so a failed Serialize closes it as well.
    const bool written = asset.Serialize(file);
    file.Close();
    return written;
}

// The property system the emitters publish their settings through, for the time of one command.
class PropertySystem
{
public:
    // Starting here and stopping in the destructor ties the manager to a scope, which covers every
    // early return of amParticleMain. Copies are deleted because each one would call Stop again.
    PropertySystem()
    {
        if (qpPropertyManager* manager = qpPropertyManager::Start(true))
            manager->RegisterValueTypes();
    }
    ~PropertySystem() { qpPropertyManager::Stop(); }
    PropertySystem(const PropertySystem&) = delete;
    PropertySystem& operator=(const PropertySystem&) = delete;
};

// The bytes of a bottom-up 24-bit BMP whose pixels are given top row first as 0xRRGGBB.
bool WriteBmp(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels)
{
    // Rows are padded to a multiple of four bytes. A width of 5 has 120 bits, and (120 + 31) / 32
    // is 4 words, so the stride is 16: 15 bytes of pixels and one of padding.
    const uint32_t stride = ((width * 24 + 31) / 32) * 4;
    const uint32_t dataSize = stride * height;
    std::vector<uint8_t> out;
    // Both helpers push the low byte first, which gives the order BMP needs whatever the byte
    // order of the host.
    auto put16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(54 + dataSize);
    put32(0);
    // The pixels start right behind the two headers of 14 and 40 bytes, which is also why the file
    // size above is 54 plus the data.
    put32(54);
    put32(40);
    put32(width);
    // A positive height declares the rows bottom-up, and the loop below has to match it.
    put32(height);
    put16(1);
    put16(24);
    put32(0);
    put32(dataSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (uint32_t row = 0; row < height; ++row)
    {
        // With a height of 4, the first row written is y = 3, the bottom one of the top-down
        // input.
        const uint32_t y = height - 1 - row;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = pixels[size_t(y) * width + x];
            // Going from the low byte upwards yields blue, green, red, the order of a 24-bit BMP.
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        for (uint32_t pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // The stream's state covers both cases: writing to a file that did not open leaves it failed,
    // just as an unsuccessful write does.
    return bool(file);
}

} // namespace

int amParticleMain(int argc, char** argv)
{
    // The help test is given the arguments from one entry earlier, so argv must point inside a
    // larger array with a valid entry before it, and never at an array's start. The same holds for
    // the other three commands.
    if (qkProgramUsage::AsksForHelp(argc + 1, argv - 1))
        return s_ParticleUsage.Help();
    if (argc != 2)
        return s_ParticleUsage.Wrong();
    std::vector<Line> lines;
    if (!ReadDescription(argv[0], lines))
        return s_ParticleUsage.Fail("cannot read %s", argv[0]);
    // The kind has to come first because it decides which class is created, and properties can be
    // looked up only on an existing emitter.
    if (lines.empty() || lines[0].m_Key != "kind" || (lines[0].m_Value != "pcloud" && lines[0].m_Value != "sspray"))
        return s_ParticleUsage.Fail("%s: the first line must be \"kind pcloud\" or \"kind sspray\"", argv[0]);
    // Declared before the emitter so that it is destroyed after it; the property manager thus
    // outlives the object that publishes through it.
    PropertySystem properties;
    std::unique_ptr<sysSystemMdl> emitter;
    if (lines[0].m_Value == "pcloud")
        emitter = std::make_unique<sysPCloud>();
    else
        emitter = std::make_unique<sysSuperSprayMdl>();
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        if (line.m_Key == "shader")
            emitter->m_ShaderName = line.m_Value.c_str();
        else if (line.m_Key == "forcefield")
            emitter->m_ForceFieldNames.push_back(qkString(line.m_Value.c_str()));
        else
        {
            // Every keyword that is not handled above is taken as a property path, so a misspelt
            // keyword ends up as "no property".
            qpVariable* variable = emitter->GetVariable(line.m_Key.c_str());
            if (variable == nullptr)
                return s_ParticleUsage.Fail("%s:%u: no property \"%s\"", argv[0], line.m_Number, line.m_Key.c_str());
            if (!variable->FromString(qkString(line.m_Value.c_str())))
                return s_ParticleUsage.Fail("%s:%u: \"%s\" is no value of %s", argv[0], line.m_Number,
                                            line.m_Value.c_str(), line.m_Key.c_str());
            // What a range restriction changed is an error of the description, not a value to keep quietly.
            qkString stored;
            // The value is read back and compared with the one given. If 200 came back as 180, the
            // difference of 20 would far exceed the tolerance of about 0.0002 and the line would
            // be refused. Values that are not a single number, such as "1000 1000 1", do not pass
            // ParseFloat and are not compared.
            variable->ToString(stored);
            float given = 0.0f, kept = 0.0f;
            // Degrees pass through radians: a change below a millionth is their rounding.
            if (ParseFloat(line.m_Value, given) && ParseFloat(stored.c_str(), kept) &&
                std::fabs(given - kept) > 1e-6f * (1.0f + std::fabs(given)))
                return s_ParticleUsage.Fail("%s:%u: %s %s is out of its range", argv[0], line.m_Number,
                                            line.m_Key.c_str(), line.m_Value.c_str());
        }
    }
    if (!WriteAsset(*emitter, argv[1]))
        return s_ParticleUsage.Fail("cannot write %s", argv[1]);
    return 0;
}

int amForceMain(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc + 1, argv - 1))
        return s_ForceUsage.Help();
    if (argc != 2)
        return s_ForceUsage.Wrong();
    std::vector<Line> lines;
    if (!ReadDescription(argv[0], lines))
        return s_ForceUsage.Fail("cannot read %s", argv[0]);
    if (lines.empty() || lines[0].m_Key != "kind" || (lines[0].m_Value != "gravity" && lines[0].m_Value != "wind"))
        return s_ForceUsage.Fail("%s: the first line must be \"kind gravity\" or \"kind wind\"", argv[0]);
    const bool isWind = lines[0].m_Value == "wind";
    sysGravityForce gravity;
    sysWindForce wind;
    // Both objects exist, and the reference picks the one to fill, so strength and extra need one
    // branch for either kind. WriteAsset also sees only sysGravityForce, so a wind's own fields
    // reach the file through virtual dispatch of Serialize or not at all.
    sysGravityForce& force = isWind ? static_cast<sysGravityForce&>(wind) : gravity;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        // Starting from false sends unknown keywords, malformed numbers and wind keywords in a
        // gravity file to the same error below.
        bool ok = false;
        if (line.m_Key == "strength")
            ok = ParseFloat(line.m_Value, force.m_Strength);
        else if (line.m_Key == "extra")
            ok = ParseUnsigned(line.m_Value, force.m_Extra);
        else if (isWind && line.m_Key == "turbulence")
            ok = ParseFloat(line.m_Value, wind.m_Turbulence);
        else if (isWind && line.m_Key == "frequency")
            ok = ParseFloat(line.m_Value, wind.m_Frequency);
        else if (isWind && line.m_Key == "scale")
            ok = ParseFloat(line.m_Value, wind.m_Scale);
        if (!ok)
            return s_ForceUsage.Fail("%s:%u: cannot take \"%s %s\"", argv[0], line.m_Number, line.m_Key.c_str(),
                                     line.m_Value.c_str());
    }
    if (!WriteAsset(force, argv[1]))
        return s_ForceUsage.Fail("cannot write %s", argv[1]);
    return 0;
}

int amRampMain(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc + 1, argv - 1))
        return s_RampUsage.Help();
    if (argc != 2)
        return s_RampUsage.Wrong();
    std::vector<Line> lines;
    if (!ReadDescription(argv[0], lines))
        return s_RampUsage.Fail("cannot read %s", argv[0]);
    // A width of 0 means none was given, which works because the parsing below refuses an explicit
    // 0.
    uint32_t width = 0, height = 1;
    std::vector<std::pair<float, uint32_t>> keys;
    for (const Line& line : lines)
    {
        bool ok = false;
        if (line.m_Key == "width")
            ok = ParseUnsigned(line.m_Value, width) && width > 0 && width <= 4096;
        else if (line.m_Key == "height")
            ok = ParseUnsigned(line.m_Value, height) && height > 0 && height <= 4096;
        else if (line.m_Key == "key")
        {
            std::istringstream words(line.m_Value);
            std::string position, colour;
            float at = 0.0f;
            uint32_t rgb = 0;
            // Positions may repeat but not go back, since the search for a column's key relies on
            // their order. Two keys at one position make a hard step.
            ok = bool(words >> position >> colour) && ParseFloat(position, at) && ParseColour(colour, rgb) &&
                 at >= 0.0f && at <= 1.0f && (keys.empty() || at >= keys.back().first);
            // The key is appended even when it was refused, which has no effect because the
            // command ends just below.
            keys.emplace_back(at, rgb);
        }
        if (!ok)
            return s_RampUsage.Fail("%s:%u: cannot take \"%s %s\"", argv[0], line.m_Number, line.m_Key.c_str(),
                                    line.m_Value.c_str());
    }
    if (width == 0 || keys.empty())
        return s_RampUsage.Fail("%s: a ramp needs a width and at least one key", argv[0]);
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t x = 0; x < width; ++x)
    {
        // The first column gets 0 and the last exactly 1. A width of 1 is set apart because it
        // would divide by zero.
        const float t = width > 1 ? float(x) / float(width - 1) : 0.0f;
        size_t k = 0;
        // Moves on while the next key lies at or before t, so of several keys at one position the
        // last one counts. With keys at 0, 0.5, 0.5 and 1, a t of 0.5 ends on the third.
        while (k + 1 < keys.size() && keys[k + 1].first <= t)
            ++k;
        uint32_t colour = keys[k].second;
        // On the last key there is nothing to blend towards and its colour stands; the second test
        // keeps the division below away from a zero distance.
        if (k + 1 < keys.size() && keys[k + 1].first > keys[k].first)
        {
            const float f = (t - keys[k].first) / (keys[k + 1].first - keys[k].first);
            colour = 0;
            // The channels are blended one by one, as blending the packed word would carry from
            // one into the next. Between 000000 at 0 and FF8000 at 1, a t of 0.25 gives red 63.75,
            // rounded to 64, green 32 and blue 0: 0x402000.
            for (int shift = 0; shift < 24; shift += 8)
            {
                const float a = float((keys[k].second >> shift) & 0xFF);
                const float b = float((keys[k + 1].second >> shift) & 0xFF);
                colour |= uint32_t(std::lround(a + (b - a) * f)) << shift;
            }
        }
        // The colour depends on the column alone, so it is repeated down all rows.
        for (uint32_t y = 0; y < height; ++y)
            pixels[size_t(y) * width + x] = colour;
    }
    if (!WriteBmp(argv[1], width, height, pixels))
        return s_RampUsage.Fail("cannot write %s", argv[1]);
    return 0;
}

int amPuffMain(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc + 1, argv - 1))
        return s_PuffUsage.Help();
    if (argc != 2)
        return s_PuffUsage.Wrong();
    std::vector<Line> lines;
    if (!ReadDescription(argv[0], lines))
        return s_PuffUsage.Fail("cannot read %s", argv[0]);
    // Only the size is required, with 0 meaning none was given. The other defaults describe a
    // single white frame without grain.
    uint32_t size = 0, frames = 1, colour = 0xFFFFFF;
    float grain = 0.0f;
    for (const Line& line : lines)
    {
        bool ok = false;
        if (line.m_Key == "size")
            ok = ParseUnsigned(line.m_Value, size) && size > 0 && size <= 1024;
        else if (line.m_Key == "frames")
            ok = ParseUnsigned(line.m_Value, frames) && frames > 0 && frames <= 999;
        else if (line.m_Key == "color")
            ok = ParseColour(line.m_Value, colour);
        else if (line.m_Key == "grain")
            ok = ParseFloat(line.m_Value, grain) && grain >= 0.0f && grain <= 1.0f;
        if (!ok)
            return s_PuffUsage.Fail("%s:%u: cannot take \"%s %s\"", argv[0], line.m_Number, line.m_Key.c_str(),
                                    line.m_Value.c_str());
    }
    if (size == 0)
        return s_PuffUsage.Fail("%s: a puff needs a size", argv[0]);
    const std::string output = argv[1];
    const size_t dot = output.find_last_of('.');
    const size_t slash = output.find_last_of("/\\");
    // A dot counts only behind the last separator: in "out.d/puff" it belongs to the folder, so
    // the stem is the whole path and later frames get "bmp". Frame 0 keeps the output path exactly
    // as given.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? output.substr(0, dot) : output;
    const std::string extension = hasExtension ? output.substr(dot + 1) : "bmp";
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        std::vector<uint32_t> pixels(size_t(size) * size);
        // The centre lies between pixels for even sizes: a size of 4 gives 1.5. Dividing by centre
        // + 0.5, here 2, puts distance 1 at the picture's edge and pixel 0 at -0.75, and for a
        // size of 1 it avoids dividing by zero.
        const float centre = (float(size) - 1.0f) * 0.5f;
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
            {
                const float dx = (float(x) - centre) / (centre + 0.5f);
                const float dy = (float(y) - centre) / (centre + 0.5f);
                const float r = std::sqrt(dx * dx + dy * dy);
                // A soft disc, with a ripple whose phase moves with the frame so that the frames differ.
                const float ripple = std::sin(6.0f * std::atan2(dy, dx) + 1.7f * float(frame) + 5.0f * r);
                // Brightness falls evenly from the centre to nothing at r = 1. The second factor
                // runs from 1 - grain to 1, so a grain of 0.4 scales by 0.6 to 1, and a grain of 0
                // makes all frames alike. The ripple takes the angle six times, a whole number, so
                // no seam shows where atan2 jumps from pi to -pi.
                float shade = (1.0f - r) * (1.0f - grain + grain * 0.5f * (1.0f + ripple));
                // Corner pixels lie beyond r = 1 and would get a negative shade, which must not
                // reach the unsigned cast below.
                shade = shade < 0.0f ? 0.0f : (shade > 1.0f ? 1.0f : shade);
                uint32_t pixel = 0;
                // Each channel is scaled and rounded separately: FF8000 at a shade of 0.5 becomes
                // 0x804000, 127.5 being rounded up to 128.
                for (int shift = 0; shift < 24; shift += 8)
                    pixel |= uint32_t(std::lround(float((colour >> shift) & 0xFF) * shade)) << shift;
                pixels[size_t(y) * size + x] = pixel;
            }
        char suffix[16] = "";
        if (frame > 0)
            std::snprintf(suffix, sizeof suffix, "%03u", frame);
        // For the output "puff.bmp", frame 7 goes to "puff007.bmp".
        const std::string path = frame == 0 ? output : stem + suffix + "." + extension;
        // A failure ends the command at once; the frames written before it stay on disk.
        if (!WriteBmp(path, size, size, pixels))
            return s_PuffUsage.Fail("cannot write %s", path.c_str());
    }
    return 0;
}
