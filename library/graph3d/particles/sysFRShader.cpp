// sysFRShader: the particle material's maps, its three caches with their dates, and its passes.
#include "sysFRShader.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkDateTime.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "shdPass.h"
#include "shdShader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapNamed.h"
#include "shdTexturePage.h"
#include "sysGradient.h"

#include <string>

namespace {

// Device states the passes record.
enum : uint32_t
{
    RS_ZENABLE = 7,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_TEXTUREFACTOR = 60,
    RS_LIGHTING = 137,
    RS_COLORVERTEX = 141,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    // From here the numbers belong to other sets, so equal values do not clash: SAMP_MIPFILTER and
    // RS_ZENABLE are both 7. Each constant must go to the setter of its own set.
    TSS_TEXCOORDINDEX = 11,
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_MIPFILTER = 7,
    BLEND_ONE = 2,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    CMP_GREATEREQUAL = 7,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TA_DIFFUSE = 0,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    COLOUR_TYPE_DXT5 = 27,
};

// The two maps a material slot gives: its bitmap (frames) and the picture its gradient is built from.
struct SlotMaps
{
    const shdTexmapBitmap* m_Bitmap = nullptr;
    const shdTexmapNamed* m_Source = nullptr;
};

// A blend map in the slot takes precedence, and its first bitmap and first named map are used. A
// map that is absent or of another kind leaves its pointer null, each independently of the other.
// The pointers are borrowed from the material and must not outlive it.
SlotMaps MapsOf(const shdStdmat& material, uint32_t slot)
{
    SlotMaps maps;
    if (const auto* blend = dynamic_cast<const shdTexmapBlend*>(material.GetMapKind1(slot)))
    {
        maps.m_Bitmap = dynamic_cast<const shdTexmapBitmap*>(blend->GetBitmap(0));
        maps.m_Source = dynamic_cast<const shdTexmapNamed*>(blend->GetNamedMap(0));
        return maps;
    }
    maps.m_Bitmap = dynamic_cast<const shdTexmapBitmap*>(material.GetBitmapMap(slot));
    maps.m_Source = dynamic_cast<const shdTexmapNamed*>(material.GetMapKind3(slot));
    return maps;
}

// A bitmap's frames: 1 for a still picture, at most MAX_FRAMES.
uint32_t FramesOf(const shdTexmapBitmap& bitmap)
{
    if (bitmap.m_FrameCount <= 1)
        return 1;
    return bitmap.m_FrameCount < sysFRShader::MAX_FRAMES ? bitmap.m_FrameCount : sysFRShader::MAX_FRAMES;
}

qkString FrameFile(const std::string& folder, const shdTexmapBitmap& bitmap, uint32_t frame)
{
    qkString name;
    bitmap.GetFrameFileName(name, frame);
    return qkString((folder + name.c_str()).c_str());
}

// The time means something only when the file exists; otherwise it keeps its default.
struct FileFacts
{
    bool m_Exists = false;
    qkDateTime m_Time;
};

FileFacts FactsOf(const qkString& path)
{
    FileFacts facts;
    facts.m_Exists = qkFileExists(path, false);
    if (facts.m_Exists)
        qkGetFileTime(facts.m_Time, path, true);
    return facts;
}

// A later day, or the same day and a later second.
bool IsNewer(const qkDateTime& a, const qkDateTime& b)
{
    // Equal times do not count as newer, so a cache written in the same second as its source is
    // still used.
    return b.IsEarlier(a);
}

} // namespace

sysUVRecord sysFRShader::WholeTexture()
{
    // Six u, v pairs for two triangles: (0,0), (1,0), (0,1) and (0,1), (1,0), (1,1).
    return sysUVRecord{{0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1}};
}

bool sysFRShader::ReadUVTable(const qkString& path, uint32_t expected, qkVector<sysUVRecord>& table)
{
    qkFile file;
    if (!file.Open(path.c_str(), "rb"))
        return false;
    uint32_t count = 0;
    // The exact length is checked before anything is read, so a cut or overlong file is refused,
    // as is one whose count differs from the material's frames.
    if (file.GetLength() != 4 + UV_RECORD_BYTES * expected || file.Read(&count, 4, 1) != 1 || count != expected)
        return false;
    // Records are read into a local table, so the caller's table stays untouched when a read fails
    // halfway.
    qkVector<sysUVRecord> read(count);
    for (sysUVRecord& record : read)
        if (file.Read(record.m_UV, 4, 12) != 12)
            return false;
    table = read;
    return true;
}

// Writes the layout ReadUVTable expects: a 4-byte count, then twelve 4-byte floats for each
// record. Nothing more is written after the first failure, and the short file left behind is
// refused by the length check when read.
bool sysFRShader::WriteUVTable(const qkString& path, const qkVector<sysUVRecord>& table)
{
    qkFile file;
    if (!file.Open(path.c_str(), "wb"))
        return false;
    const uint32_t count = uint32_t(table.size());
    bool whole = file.Write(&count, 4, 1) == 1;
    for (const sysUVRecord& record : table)
        whole = whole && file.Write(record.m_UV, 4, 12) == 12;
    file.Close();
    return whole;
}

// Turns a material file into a gradient, a texture with a frame table, and the draw passes. The
// material decides the maps and the mode, so it is read first; the gradient and, for animated
// bitmaps, the atlas then come from cached files or are rebuilt and saved. The passes are built
// last from the mode. No step throws the work away: each failure falls back to something simpler,
// such as a plain white texture.
sysFRShader::sysFRShader(const qkString& path, bool fireBlend)
    : m_Shader(std::make_unique<shdShader>()), m_Gradient(std::make_unique<sysGradient>())
{
    // 1. Paths: the folder and the name (its extension dropped).
    const std::string full = path.c_str();
    const size_t separator = full.find_last_of("/\\");
    // A bare name is looked up from the current folder.
    const std::string folder = separator == std::string::npos ? std::string(".") : full.substr(0, separator);
    std::string name = separator == std::string::npos ? full : full.substr(separator + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0)
        name.erase(dot);
    const std::string textures = folder + "/Textures/";
    const std::string base = folder + "/Shaders/" + name;
    // The path's own extension does not matter: "fx/smoke.abc" leads to "fx/Shaders/smoke.stdmat",
    // with its pictures in "fx/Textures/".
    const qkString materialPath((base + ".stdmat").c_str());
    const qkString atlasPath((base + ".dds").c_str());
    const qkString tablePath((base + ".uv").c_str());
    const qkString gradientPath((base + ".grad").c_str());

    // 2. The material; a failure leaves its defaults.
    shdStdmat material;
    {
        qkStreamBin stream;
        if (stream.Open(materialPath.c_str()))
        {
            stream.SetMode(qkSTREAM_MODE_READ);
            if (!material.Serialize(stream))
            {
                // A failed read may already have filled some slots, so the maps and the mode are
                // put back and the material counts as having no maps.
                for (shdStdmatSlot& slot : material.m_Slots)
                    slot.m_Map.reset();
                material.m_Value10 = 0;
            }
        }
    }
    m_Mode = material.m_Value10;

    // 3. The dates, before any cache is touched.
    const FileFacts materialFacts = FactsOf(materialPath);
    const FileFacts atlasFacts = FactsOf(atlasPath);
    const FileFacts gradientFacts = FactsOf(gradientPath);

    // 4. The maps.
    const SlotMaps colour = MapsOf(material, 0);
    const SlotMaps opacity = MapsOf(material, 1);
    const qkString colourSource(colour.m_Source != nullptr ? (textures + colour.m_Source->m_FileName.c_str()).c_str()
                                                           : "");
    const qkString opacitySource(opacity.m_Source != nullptr ? (textures + opacity.m_Source->m_FileName.c_str()).c_str()
                                                             : "");

    // 5. The gradient: the cache while it is not older than its sources and whole, else built and written.
    bool gradientRead = false;
    if (gradientFacts.m_Exists)
    {
        const FileFacts colourFacts = FactsOf(colourSource);
        const FileFacts opacityFacts = FactsOf(opacitySource);
        // A source that does not exist cannot make the cache stale, so a saved gradient still
        // serves without its pictures.
        const bool stale = (colourFacts.m_Exists && IsNewer(colourFacts.m_Time, gradientFacts.m_Time)) ||
                           (opacityFacts.m_Exists && IsNewer(opacityFacts.m_Time, gradientFacts.m_Time));
        if (!stale)
        {
            qkFile file;
            if (file.Open(gradientPath.c_str(), "rb"))
            {
                file.SetMode(qkSTREAM_MODE_READ);
                // A gradient without entries is no cache (every particle would take the neutral entry).
                gradientRead = m_Gradient->Serialize(file) && m_Gradient->GetCount() != 0;
            }
        }
    }
    if (!gradientRead)
    {
        // Set before the build, so it records that the cache was not used, even if building fails.
        m_RebuiltGradient = true;
        if (m_Gradient->BuildFromImages(colourSource.IsEmpty() ? nullptr : colourSource.c_str(),
                                        opacitySource.IsEmpty() ? nullptr : opacitySource.c_str()))
        {
            qkFile file;
            // Saving is optional: if the file cannot be opened, the gradient just built is still
            // used from memory.
            if (file.Open(gradientPath.c_str(), "wb"))
            {
                file.SetMode(qkSTREAM_MODE_WRITE);
                m_Gradient->Serialize(file);
            }
        }
    }

    // 6. The texture and the frame table.
    qgEngineDx* engine = qgEngineDx::Get();
    // Null without an engine. The frame table is still filled then, but no texture is made.
    qgTextureCtrl* textureCtrl = engine != nullptr ? &engine->GetTextureCtrl() : nullptr;
    // A missing colour bitmap gives 0 frames and a still one gives 1; both take the single-texture
    // path, where the table has one entry.
    const uint32_t frames = colour.m_Bitmap != nullptr ? FramesOf(*colour.m_Bitmap) : 0;
    if (frames <= 1)
    {
        m_UVTable.push_back(WholeTexture());
        // The order of the tests matters: once a missing colour bitmap has been dealt with, the
        // later branches can use it without a check. Colour alone gets a constant alpha of 255;
        // colour with opacity takes its alpha from the opacity picture.
        if (textureCtrl != nullptr && colour.m_Bitmap == nullptr)
            textureCtrl->CreateColorTexture(m_Texture, 0xFFFFFFFFu);
        else if (textureCtrl != nullptr && opacity.m_Bitmap == nullptr)
            textureCtrl->LoadTextureWithConstantAlpha(m_Texture, FrameFile(textures, *colour.m_Bitmap, 0), 255, 0);
        else if (textureCtrl != nullptr)
            textureCtrl->LoadTextureWithAlphaMap(m_Texture, FrameFile(textures, *colour.m_Bitmap, 0),
                                                 FrameFile(textures, *opacity.m_Bitmap, 0), 0);
    }
    else
    {
        // The caches serve while the atlas is not older than the material, decodes, and the table is whole.
        bool cached = false;
        // An atlas dated the same as the material still counts as current.
        if (atlasFacts.m_Exists && !atlasFacts.m_Time.IsEarlier(materialFacts.m_Time) && textureCtrl != nullptr)
        {
            qgTextureCtrl::Texture atlas;
            textureCtrl->GetTexture(atlas, atlasPath, 1, true);
            // A texture object alone does not prove that the load worked: it may be the shared
            // missing texture or have no width. An atlas that fails here or lacks a whole table is
            // unregistered below, while the missing texture is left alone.
            const bool decoded = atlas && atlas != textureCtrl->GetMissingTexture() && atlas->GetWidth() != 0;
            if (decoded && ReadUVTable(tablePath, frames, m_UVTable))
            {
                m_Texture = atlas;
                cached = true;
            }
            else if (atlas && atlas != textureCtrl->GetMissingTexture())
                textureCtrl->Unregister(atlas);
        }
        if (!cached)
        {
            m_RebuiltAtlas = true;
            // Opacity frames are paired with colour frames one to one, so the counts must match
            // after the cap. With 16 colour frames and 8 opacity frames, each colour picture is
            // given as its own alpha source.
            const bool opacityFrames = opacity.m_Bitmap != nullptr && FramesOf(*opacity.m_Bitmap) == frames;
            shdTexturePage page;
            qkVector<qkString> colourFiles;
            for (uint32_t i = 0; i < frames; ++i)
            {
                const qkString colourFile = FrameFile(textures, *colour.m_Bitmap, i);
                const qkString alphaFile = opacityFrames ? FrameFile(textures, *opacity.m_Bitmap, i) : colourFile;
                page.AddImage(colourFile, alphaFile, MAX_FRAME_SIDE, MAX_FRAME_SIDE);
                // The names are kept because the page is asked for each frame's rectangle by its
                // colour file.
                colourFiles.push_back(colourFile);
            }
            qgTextureCtrl::Texture atlas;
            // Filled in advance so that the table has an entry for every frame, even when the page
            // cannot be built or has no rectangle for one of them.
            m_UVTable.assign(frames, WholeTexture());
            if (textureCtrl != nullptr && page.Build(atlas, COLOUR_TYPE_DXT5, true) && atlas)
            {
                m_Texture = atlas;
                for (uint32_t i = 0; i < frames; ++i)
                {
                    float uv[4];
                    if (!page.GetUVRect(colourFiles[i], uv))
                        continue;
                    const float x = uv[0], y = uv[1], w = uv[2], h = uv[3];
                    // Turns position and size into the corners of two triangles. For x 0.25, y
                    // 0.5, w 0.25, h 0.5 they are (0.25,1), (0.5,1), (0.25,0.5) and (0.25,0.5),
                    // (0.5,1), (0.5,0.5).
                    m_UVTable[i] = sysUVRecord{{x, y + h, x + w, y + h, x, y, x, y, x + w, y + h, x + w, y}};
                }
                // The atlas and its table are used only as a pair, so both are saved. Neither
                // result is needed here, since the next construction checks both files before
                // using them.
                m_Texture->SaveToFile(atlasPath.c_str());
                WriteUVTable(tablePath, m_UVTable);
            }
            else if (textureCtrl != nullptr)
                textureCtrl->CreateColorTexture(m_Texture, 0xFFFFFFFFu);
        }
    }

    // 7. The passes.
    BuildPasses(fireBlend);
}

// Adds one pass, or two when fireBlend is set: the darkening pass goes in first, so the main pass
// comes after it. Needs m_Mode, so the material must have been read.
void sysFRShader::BuildPasses(bool fireBlend)
{
    m_Shader->SetPassMask(PASS_MASK);
    // Only mode 1 adds light; every other value, including the 0 left by a failed read, blends by
    // alpha.
    const bool additive = m_Mode == 1;
    if (fireBlend)
    {
        boost::shared_ptr<shdPass> darkening = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
        darkening->SetName("Darkening");
        darkening->SetRenderState(RS_CULLMODE, 1);
        darkening->SetRenderState(RS_LIGHTING, 0);
        darkening->SetRenderState(RS_ZENABLE, 1);
        darkening->SetRenderState(RS_ZWRITEENABLE, 0);
        darkening->SetRenderState(RS_COLORVERTEX, 0);
        darkening->SetRenderState(RS_ALPHATESTENABLE, 1);
        darkening->SetRenderState(RS_ALPHAREF, 4);
        darkening->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
        darkening->SetRenderState(RS_ALPHABLENDENABLE, 1);
        darkening->SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        // The factor's colour is black, so the pass draws black with the texture's alpha times the
        // vertex alpha. An alpha of 0.25 leaves 75 percent of what is behind, making room for the
        // light added next.
        darkening->SetRenderState(RS_TEXTUREFACTOR, 0xFF000000u);
        darkening->SetColorOp(0, TOP_MODULATE, TA_TEXTURE, TA_TFACTOR);
        darkening->SetAlphaOp(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
        darkening->SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
        m_Shader->AddPass(darkening);
    }
    boost::shared_ptr<shdPass> main = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    main->SetName("Main");
    main->SetRenderState(RS_CULLMODE, 1);
    main->SetRenderState(RS_LIGHTING, 0);
    // Depth is written only for additive fire blending. The alpha reference below rises from 4 to
    // 128 in the same case, so fainter pixels are rejected and leave no depth.
    main->SetRenderState(RS_ZWRITEENABLE, additive && fireBlend ? 1 : 0);
    main->SetRenderState(RS_COLORVERTEX, 1);
    main->SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
    main->SetRenderState(RS_SPECULARMATERIALSOURCE, 0);
    main->SetRenderState(RS_AMBIENTMATERIALSOURCE, 0);
    main->SetRenderState(RS_EMISSIVEMATERIALSOURCE, 0);
    main->SetRenderState(RS_ALPHATESTENABLE, 1);
    main->SetRenderState(RS_ALPHAREF, additive && fireBlend ? 128 : 4);
    main->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    main->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Additive mode adds the source, scaled by its alpha, to the full background; otherwise the
    // background is first reduced by that alpha.
    main->SetBlend(BLEND_SRCALPHA, additive ? BLEND_ONE : BLEND_INVSRCALPHA);
    // Doubling makes a vertex colour of about half the neutral value: 0.5 leaves the texture as it
    // is, and 1.0 doubles it up to the limit.
    main->SetColorOp(0, TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE);
    main->SetAlphaOp(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    main->SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
    main->SetSamplerState(0, SAMP_MIPFILTER, 1);
    main->SetSamplerState(0, SAMP_ADDRESSU, 3);
    main->SetSamplerState(0, SAMP_ADDRESSV, 3);
    m_Shader->AddPass(main);
    // Keeps the main pass at hand whether it was added first or second.
    m_MainPass = main;
}

sysFRShader::~sysFRShader()
{
    // The body runs before the members' own destructors, so these two references are dropped
    // before the shader and the gradient are destroyed.
    m_MainPass.reset();
    m_Texture.reset();
}
