// mktree: makes the trees' pictures from their descriptions: the composite atlas source, each tree's bark, its
// billboard pictures for the four phases of the day (side, front and top views, drawn by the tool's own
// processor renderer from the tree runtime) and its self-shadow picture, of which the silhouettes are made.
#include "mktreePicture.h"
#include "mktreeRaster.h"
#include "pfTreeRuntime.h"
#include "qkProgramUsage.h"
#include "stTreeLight.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const qkProgramUsage
    s_Usage("mktree", "usage: mktree DESCRIPTIONS OUT\n"
                      "Reads the sample trees' descriptions (oak.spt, pine.spt, Birch.spt, Mangrove.spt) from\n"
                      "the folder DESCRIPTIONS and writes into OUT: Composite_city_tree.tga (the leaf and frond\n"
                      "atlas, 1024 x 256, its eight levels side by side), <title>_bark.tga, <title>_SelfMap.tga\n"
                      "(the tree from above, dark on white, 128 x 128) and, for each of Dawn, Day, Twilight and\n"
                      "Night, <Set>/<Set>_<title>.dds (256 x 256 DXT5: the side view in the top-left quarter, the\n"
                      "front view in the top-right, the view from above in the bottom-left). The same\n"
                      "descriptions give the same bytes.\n");

// The sample trees, each with the seed and size of its design.
struct TreeEntry
{
    const char* m_Title;
    uint32_t m_Seed;
    float m_Size;
    float m_Bark[3];
    bool m_Rings;
};
const TreeEntry s_Trees[] = {
    {"oak", 11, 1400.0f, {0.42f, 0.34f, 0.26f}, false},
    {"pine", 23, 1800.0f, {0.45f, 0.3f, 0.22f}, false},
    {"Birch", 23, 1400.0f, {0.88f, 0.86f, 0.8f}, true},
    {"Mangrove", 41, 900.0f, {0.36f, 0.3f, 0.24f}, false},
};

// A phase of the day: the light its billboards are baked in. The colours and multipliers are the sample day
// effects' (jour, aube, crepuscule, nuit), with which the frame code lights the full-detail trees; the day's
// sun stands where the tree controller's light stands before the frame code moves it.
struct Phase
{
    const char* m_Name;
    float m_Direction[3];
    uint8_t m_Diffuse[3];
    uint8_t m_Ambient[3];
    float m_Multiplier;
};
const Phase s_Phases[] = {
    {"Dawn", {0.6f, -0.45f, 0.3f}, {224, 168, 120}, {110, 100, 120}, 1.0f},
    {"Day",
     {stTreeLight::DefaultDirection[0], stTreeLight::DefaultDirection[1], stTreeLight::DefaultDirection[2]},
     {240, 234, 216},
     {140, 140, 150},
     1.2f},
    {"Twilight", {-0.62f, 0.35f, 0.25f}, {208, 128, 80}, {100, 80, 100}, 0.9f},
    {"Night", {0.2f, 0.5f, 0.84f}, {74, 90, 128}, {40, 50, 70}, 0.6f},
};

// The trees' light of the phase, its direction made of unit length as the sun's is.
stTreeLight PhaseLight(const Phase& phase)
{
    stTreeLight light;
    const float* d = phase.m_Direction;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i)
    {
        light.m_Direction[i] = d[i] / length;
        light.m_Diffuse[i] = float(phase.m_Diffuse[i]) / 255.0f;
        light.m_Ambient[i] = float(phase.m_Ambient[i]) / 255.0f;
    }
    light.m_Multiplier = phase.m_Multiplier;
    return light;
}

std::unique_ptr<pfTreeRuntime> Grow(const std::string& path, const TreeEntry& entry, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot read " + path;
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    pfTreeRuntime::SetTextureFlip(true);
    auto tree = std::make_unique<pfTreeRuntime>();
    tree->LoadTree(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                   std::filesystem::path(path).filename().string().c_str());
    tree->SetLocalMatrices(0, 4);
    tree->SetNumLeafRockingGroups(1);
    tree->SetTreeSize(entry.m_Size, 0.0f);
    tree->SetLeafRockingState(false);
    if (!tree->Compute(nullptr, entry.m_Seed, true))
    {
        error = pfTreeRuntime::GetCurrentError();
        return nullptr;
    }
    return tree;
}

// Looks along the view for the leaf table: the leaves turn to it.
void Look(float x, float y, float z)
{
    const float eye[3] = {0.0f, 0.0f, 0.0f}, direction[3] = {x, y, z};
    pfTreeRuntime::SetCamera(eye, direction);
    pfTreeRuntime::SetTime(0.0f);
}

// The billboard picture: the quads of the low-detail trees stand on the tree's base, 1.25 times as wide and
// deep as the tree's box and as high. bark: the mean colour of the tree's bark picture.
mktreePicture Billboard(pfTreeRuntime& tree, const mktreePicture& atlas, const float bark[3], const stTreeLight& light)
{
    mktreePicture picture(256, 256, 0);
    float box[6];
    tree.GetBoundingBox(box);
    const float w = 1.25f * (box[3] - box[0]), d = 1.25f * (box[4] - box[1]), h = box[5] - box[2];
    mktreeProjection side{0, 2, 1, -0.5f * w, 128.0f / w, h, -128.0f / h, 0, 0, 128};
    Look(0.0f, -1.0f, 0.0f);
    mktreeDrawTree(tree, atlas, light, bark, side, false, picture);
    mktreeProjection front{1, 2, 0, -0.5f * d, 128.0f / d, h, -128.0f / h, 128, 0, 128};
    Look(-1.0f, 0.0f, 0.0f);
    mktreeDrawTree(tree, atlas, light, bark, front, false, picture);
    mktreeProjection top{0, 1, 2, -0.5f * w, 128.0f / w, 0.5f * d, -128.0f / d, 0, 128, 128};
    Look(0.0f, 0.0f, -1.0f);
    mktreeDrawTree(tree, atlas, light, bark, top, false, picture);
    // The billboards are filtered and block-coded: the empty texels of each view carry its mean colour.
    picture.FillEmpty(0, 0, 128);
    picture.FillEmpty(128, 0, 128);
    picture.FillEmpty(0, 128, 128);
    return picture;
}

// The self-shadow picture: the tree from above over its box, as the runtime's self-shadow coordinates map it.
mktreePicture SelfShadow(pfTreeRuntime& tree, const mktreePicture& atlas, const TreeEntry& entry)
{
    mktreePicture picture(128, 128, 0xFFFFFFFFu);
    float box[6];
    tree.GetBoundingBox(box);
    const float sx = box[3] - box[0], sy = box[4] - box[1];
    mktreeProjection top{0, 1, 2, box[0], 128.0f / sx, box[1], 128.0f / sy, 0, 0, 128};
    Look(0.0f, 0.0f, -1.0f);
    mktreeDrawTree(tree, atlas, stTreeLight(), entry.m_Bark, top, true, picture);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return s_Usage.Wrong("unknown option %s", argv[i]);
    if (argc != 3)
        return s_Usage.Wrong();
    const std::filesystem::path source = argv[1], out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const mktreePicture atlas = mktreeAtlas();
    if (!mktreeWriteTga((out / "Composite_city_tree.tga").string(), mktreeComposite(), true))
        return s_Usage.Fail("cannot write %s", (out / "Composite_city_tree.tga").string().c_str());
    uint32_t written = 1;
    for (const TreeEntry& entry : s_Trees)
    {
        std::string error;
        auto tree = Grow((source / (std::string(entry.m_Title) + ".spt")).string(), entry, error);
        if (tree == nullptr)
            return s_Usage.Fail("%s", error.c_str());
        const std::string title = entry.m_Title;
        const mktreePicture bark = mktreeBark(uint32_t(title.size()) * 7919u + entry.m_Seed, entry.m_Bark[0],
                                              entry.m_Bark[1], entry.m_Bark[2], entry.m_Rings);
        float barkColour[3];
        bark.MeanColour(barkColour);
        if (!mktreeWriteTga((out / (title + "_bark.tga")).string(), bark, false) ||
            !mktreeWriteTga((out / (title + "_SelfMap.tga")).string(), SelfShadow(*tree, atlas, entry), false))
            return s_Usage.Fail("cannot write the pictures of %s into %s", entry.m_Title, out.string().c_str());
        written += 2;
        for (const Phase& phase : s_Phases)
        {
            const std::filesystem::path folder = out / phase.m_Name;
            std::filesystem::create_directories(folder, ec);
            const std::string name = (folder / (std::string(phase.m_Name) + "_" + title + ".dds")).string();
            if (!mktreeWriteDds(name, Billboard(*tree, atlas, barkColour, PhaseLight(phase))))
                return s_Usage.Fail("cannot write %s", name.c_str());
            ++written;
        }
    }
    std::printf("mktree: %u pictures written into %s\n", written, out.string().c_str());
    return qkEXIT_DONE;
}
