// flockmake: writes the seagull flock that the ambient life flies, a scene file and the motion its gulls play.
#include "qkFile.h"
#include "qkProgramUsage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const qkProgramUsage
    s_Usage("flockmake",
            "usage: flockmake FOLDER\n"
            "Writes item_mouettes.sg and item_mouettes.anim into FOLDER: a flock of five gulls, each a dummy node\n"
            "under the flock's node, and a looping motion of 32 frames in which every gull bobs up and down and\n"
            "rolls with its wing beat, each a little out of step with the others. The sample data's flock is made\n"
            "with\n"
            "  flockmake data/Game_data/Items_Anim\n");

constexpr int32_t GULL_COUNT = 5;
constexpr int32_t FRAMES = 32;
constexpr int32_t KEYS = 9; // every 4 frames, the last one equal to the first so that the loop is seamless
constexpr float TICKS_PER_FRAME = 160.0f;
constexpr float BOB = 40.0f;
constexpr float ROLL = 0.25f; // radians
constexpr float PI = 3.14159265358979f;

// Node kinds of the scene file.
constexpr uint32_t KIND_PLAIN = 0;
constexpr uint32_t KIND_DUMMY = 24;

// Little-endian bytes of the two file formats.
class Bytes
{
public:
    void U8(uint8_t v) { m_Data.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void F32(float f)
    {
        uint32_t v = 0;
        std::memcpy(&v, &f, sizeof v);
        U32(v);
    }
    // The core string: length + 1, the characters, a zero byte.
    void Text(const char* text)
    {
        const uint32_t length = uint32_t(std::strlen(text));
        U32(length + 1);
        m_Data.insert(m_Data.end(), text, text + length);
        U8(0);
    }
    // A tagged section's opening and closing.
    void Open(uint32_t version)
    {
        U32(version | 0x80000000u);
        U16(0xBEBE);
    }
    void Close() { U16(0xEDED); }

    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
};

struct Gull
{
    char m_Name[16];
    float m_X, m_Y, m_Z;
    float m_Phase; // of the wing beat, in turns
};

std::vector<Gull> Gulls()
{
    // A loose V: the leader ahead, two on each side behind it.
    const float at[GULL_COUNT][3] = {{0, 0, 0}, {-120, 90, 20}, {-120, -90, -15}, {-240, 180, 35}, {-240, -180, 10}};
    std::vector<Gull> gulls(GULL_COUNT);
    for (int32_t i = 0; i < GULL_COUNT; ++i)
    {
        std::snprintf(gulls[i].m_Name, sizeof gulls[i].m_Name, "Gull%02d", i + 1);
        gulls[i].m_X = at[i][0];
        gulls[i].m_Y = at[i][1];
        gulls[i].m_Z = at[i][2];
        gulls[i].m_Phase = float(i) * 0.2f;
    }
    return gulls;
}

// A node record of version 101: its sons first, then its own fields; the matrix moves it to (x, y, z).
void Node(Bytes& out, uint32_t kind, const char* name, float x, float y, float z, const std::vector<Gull>* sons)
{
    out.U32(101);
    out.U32(sons != nullptr ? uint32_t(sons->size()) : 0);
    if (sons != nullptr)
        for (const Gull& gull : *sons)
            Node(out, KIND_DUMMY, gull.m_Name, gull.m_X, gull.m_Y, gull.m_Z, nullptr);
    out.U32(kind);
    out.Text(name);
    out.Text("");
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    for (float f : matrix)
        out.F32(f);
    for (int32_t i = 0; i < 3; ++i)
        out.F32(0.0f); // vector 1
    const float rotation[4] = {0, 0, 0, 1};
    for (float f : rotation)
        out.F32(f);
    for (int32_t i = 0; i < 3; ++i)
        out.F32(0.0f); // vector 2
    out.U8(0);         // casts no shadow
}

// The scene: the root, the flock's node under it, the gulls under the flock (the ambient life wobbles the
// actor's first child, the flock, as a whole).
Bytes Scene(const std::vector<Gull>& gulls)
{
    Bytes out;
    out.U32(102);
    // The root holds the flock; the flock node's record holds the gulls.
    out.U32(101);
    out.U32(1);
    Node(out, KIND_DUMMY, "Flock", 0, 0, 0, &gulls);
    out.U32(KIND_PLAIN);
    out.Text("Root");
    out.Text("");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (float f : identity)
        out.F32(f);
    for (int32_t i = 0; i < 3; ++i)
        out.F32(0.0f);
    const float rotation[4] = {0, 0, 0, 1};
    for (float f : rotation)
        out.F32(f);
    for (int32_t i = 0; i < 3; ++i)
        out.F32(0.0f);
    out.U8(0);
    return out;
}

// The motion file record of version 114: a node track per gull over the shared key pools, every other list
// empty, in the file's order.
Bytes Motion(const std::vector<Gull>& gulls)
{
    Bytes out;
    out.Open(114);
    out.U32(uint32_t(gulls.size()));
    for (size_t i = 0; i < gulls.size(); ++i)
    {
        out.Open(101); // the track base: name, value, second name
        out.Text(gulls[i].m_Name);
        out.U32(0);
        out.Text("");
        out.Close();
        out.U32(102);
        for (int32_t k = 0; k < 3; ++k)
            out.U32(1);
        out.U32(uint32_t(i * KEYS)); // position keys
        out.U32(KEYS);
        out.U32(uint32_t(i * KEYS)); // rotation keys
        out.U32(KEYS);
        out.U32(uint32_t(i)); // one scale key
        out.U32(1);
    }
    // Position pool: each gull bobs around its place in the flock.
    out.U32(uint32_t(gulls.size() * KEYS));
    for (const Gull& gull : gulls)
        for (int32_t k = 0; k < KEYS; ++k)
        {
            const float frame = float(k * (FRAMES / (KEYS - 1)));
            const float angle = 2.0f * PI * (frame / FRAMES + gull.m_Phase);
            out.F32(frame * TICKS_PER_FRAME);
            out.F32(gull.m_X);
            out.F32(gull.m_Y);
            out.F32(gull.m_Z + BOB * std::sin(angle));
        }
    // Rotation pool: a roll about the direction of flight (x) that follows the beat.
    out.U32(uint32_t(gulls.size() * KEYS));
    for (const Gull& gull : gulls)
        for (int32_t k = 0; k < KEYS; ++k)
        {
            const float frame = float(k * (FRAMES / (KEYS - 1)));
            const float half = 0.5f * ROLL * std::cos(2.0f * PI * (frame / FRAMES + gull.m_Phase));
            out.F32(frame * TICKS_PER_FRAME);
            out.F32(std::sin(half));
            out.F32(0.0f);
            out.F32(0.0f);
            out.F32(std::cos(half));
        }
    // Scale pool: one unit key per gull.
    out.U32(uint32_t(gulls.size()));
    for (size_t i = 0; i < gulls.size(); ++i)
    {
        out.F32(0.0f);
        out.F32(1.0f);
        out.F32(1.0f);
        out.F32(1.0f);
    }
    // Curve lists A and B, compound tracks, sequences, the string list, frame lists, multi-curves, curve list
    // C, movies, the seventeen float and vector lists from F3 to F14, F1 and F2, the three group lists.
    const int32_t emptyLists = 2 + 1 + 1 + 2 + 1 + 1 + 1 + 17 + 2 + 3;
    for (int32_t i = 0; i < emptyLists; ++i)
        out.U32(0);
    out.Close();
    return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    qkFile file;
    if (!file.Open(path.c_str(), "wb"))
        return false;
    const uint32_t size = uint32_t(bytes.Data().size());
    const bool written = file.Write(bytes.Data().data(), 1, size) == size;
    file.Close();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    if (argc != 2)
        return s_Usage.Wrong();
    if (argv[1][0] == '-')
        return s_Usage.Wrong("unknown option %s", argv[1]);
    const std::string folder = argv[1];
    const std::vector<Gull> gulls = Gulls();
    for (const auto& [name, bytes] :
         {std::make_pair("item_mouettes.sg", Scene(gulls)), std::make_pair("item_mouettes.anim", Motion(gulls))})
    {
        const std::string path = folder + "/" + name;
        if (!WriteFile(path, bytes))
            return s_Usage.Fail("cannot write %s", path.c_str());
    }
    return 0;
}
