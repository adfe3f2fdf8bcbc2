// qgUtils: image information with side files, surfaces from streams, colour and alpha surfaces, colour text.
#include "qgUtils.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgDDSFile.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkCString.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decodes image streams into surfaces and descriptions, and converts colours and formats to and
// from text. LoadImage does the decoding for the surface loaders, and for the image information
// when the file is not a DDS. GetImageInfo prefers a ".info" side file to the image, and
// GetImageSize first tries a way without full image information. Streams are read whole and put
// back at their start, so that the next decoder can read the same bytes again. The last two
// methods work on the running engine and return quietly without one.
constexpr uint32_t InfoBytes = 28;
// The largest side accepted from a side file: 16384 passes, 16385 makes the file count as damaged.
constexpr uint32_t MaxSide = 16384;

// The whole stream's bytes, read from its start.
bool ReadAll(qkStreamIO& stream, std::vector<uint8_t>& bytes)
{
    const uint32_t length = stream.GetLength();
    bytes.resize(length);
    stream.Seek(0, SEEK_SET);
    // An empty stream counts as read whole, without a read into an empty vector.
    const bool whole = length == 0 || stream.Read(bytes.data(), 1, length) == length;
    // Put back even after a short read; LoadImage hands the same stream to the image class next,
    // which must start at the first byte.
    stream.Seek(0, SEEK_SET);
    return whole;
}

uint32_t ReadU32(const uint8_t* p)
{
    // Put together byte by byte, lowest first, so the result depends neither on the host's byte
    // order nor on alignment: the bytes 0, 1, 0, 0 give 256.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The device format of a loaded image: the image's own, except that the paletted types (which no surface
// holds) become X8R8G8B8.
uint32_t FormatOfImage(const qgImageClass& image)
{
    const uint32_t type = image.GetColorType();
    return type == qgImageClass::PixelFormat_8Palette || type == qgImageClass::PixelFormat_A8P8
               ? uint32_t(qgSurface::Format_X8R8G8B8)
               : qgColorTypeDx::ToD3DFormat(type);
}

} // namespace

// A DDS file is described from its header, without making a surface. Any other image is decoded in
// full by LoadImage and its surface dropped again, so asking costs as much as loading.
bool qgUtils::GetImageInfoFromStream(qkStreamIO& stream, qgImageInfo& info, const char* fileName)
{
    qkPROBASE_SCOPE("qgUtils::GetImageInfo");
    const char* name = fileName != nullptr ? fileName : "";
    std::vector<uint8_t> bytes;
    if (!ReadAll(stream, bytes))
    {
        qkREPORT(qkERR_FAILED, "qgUtils::GetImageInfo: %s cannot be read", name);
        return false;
    }
    if (qgDDSFile::HasMark(bytes.data(), bytes.size()))
    {
        qgDDSFile::Info dds;
        if (!qgDDSFile::ReadInfo(bytes.data(), bytes.size(), name, dds))
            return false;
        // The depth is 1, and the last 4 is the place of "dds" in the extension list of
        // GetImageFileType; the two must stay in step.
        info = qgImageInfo{dds.m_Width, dds.m_Height, 1, dds.m_Levels, dds.m_Format, pfD3DRTYPE_TEXTURE, 4};
        return true;
    }
    // LoadImage fills the description only when it succeeds, so a surface returned means that info
    // is valid.
    return bool(LoadImage(stream, name, &info));
}

// The record is seven 32-bit words, 28 bytes, in the order of qgImageInfo's members. Bytes after
// them are ignored, and info is written only when the record is accepted.
bool qgUtils::ParseInfoFile(const uint8_t* bytes, uint32_t size, qgImageInfo& info)
{
    if (bytes == nullptr || size < InfoBytes)
        return false;
    const uint32_t width = ReadU32(bytes), height = ReadU32(bytes + 4);
    // Only the two sides are checked; the other five words are taken as they stand.
    if (width > MaxSide || height > MaxSide)
        return false;
    info = qgImageInfo{width,
                       height,
                       ReadU32(bytes + 8),
                       ReadU32(bytes + 12),
                       ReadU32(bytes + 16),
                       ReadU32(bytes + 20),
                       ReadU32(bytes + 24)};
    return true;
}

// A readable side file decides alone and is not compared with the image. One that exists but does
// not open fails the call, while a damaged one only gives a warning and the image is read instead.
bool qgUtils::GetImageInfo(const char* fileName, qgImageInfo& info)
{
    qkPROBASE_SCOPE("qgUtils::GetImageInfo");
    const char* name = fileName != nullptr ? fileName : "";
    qkString sideName(name);
    sideName.Append(".info");
    if (qkFileExists(sideName, true))
    {
        qkFile side;
        if (!side.Open(sideName.c_str(), "rb"))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", sideName.c_str());
            return false;
        }
        uint8_t bytes[InfoBytes + 1];
        const uint32_t got = side.Read(bytes, 1, InfoBytes + 1);
        side.Close();
        // The buffer is not initialised, so the count read must go along: fewer than 28 bytes are
        // refused before one of them is looked at.
        if (ParseInfoFile(bytes, got, info))
            return true;
        qkREPORT(qkERR_WARNING, "qgUtils::GetImageInfo: the side file %s is damaged; the image is read itself",
                 sideName.c_str());
    }
    qkStreamBin stream;
    if (!stream.Open(name))
        return false;
    return GetImageInfoFromStream(stream, info, name);
}

// The short way is taken only when there is no side file, so that a side file's size wins here as
// it does in GetImageInfo.
bool qgUtils::GetImageSize(const char* fileName, uint32_t& width, uint32_t& height)
{
    const char* name = fileName != nullptr ? fileName : "";
    qkString sideName(name);
    sideName.Append(".info");
    qkStreamBin stream;
    if (!qkFileExists(sideName, true) && stream.Open(name))
    {
        uint8_t mark[4] = {};
        // A file shorter than four bytes is not taken for a DDS.
        const bool dds = stream.Read(mark, 1, 4) == 4 && qgDDSFile::HasMark(mark, 4);
        // The mark has been consumed; the size reader needs the stream from its first byte.
        stream.Seek(0, SEEK_SET);
        // A DDS file, or an image whose size cannot be read this way, falls through to
        // GetImageInfo, which opens the file again.
        if (!dds && qgImageClass::ReadSize(stream, name, width, height))
            return true;
    }
    qgImageInfo info;
    if (!GetImageInfo(fileName, info))
        return false;
    width = info.m_Width;
    height = info.m_Height;
    return true;
}

qgUtils::Surface qgUtils::LoadSurfaceFromStreamBin(qkStreamIO& stream, const char* fileName)
{
    return LoadImage(stream, fileName, nullptr);
}

// Pixels arrive in one of three ways: a DDS file's data copied as stored, an image's rows copied
// in one block, or an image converted through A8R8G8B8. The description is optional and is written
// last, so a failure leaves it untouched.
qgUtils::Surface qgUtils::LoadImage(qkStreamIO& stream, const char* fileName, qgImageInfo* info)
{
    const char* name = fileName != nullptr ? fileName : "";
    std::vector<uint8_t> bytes;
    if (!ReadAll(stream, bytes))
    {
        qkREPORT(qkERR_FAILED, "qgUtils: %s cannot be read", name);
        return Surface();
    }
    if (qgDDSFile::HasMark(bytes.data(), bytes.size()))
    {
        qgDDSFile::Info dds;
        if (!qgDDSFile::ReadInfo(bytes.data(), bytes.size(), name, dds))
            return Surface();
        Surface surface = qgSurface::CreateShared(dds.m_Width, dds.m_Height, dds.m_Format);
        // The length is the surface's own size, counted from the file's data offset; the
        // description still gives the file's full level count.
        if (surface)
            std::memcpy(surface->GetData(), bytes.data() + dds.m_DataOffset, surface->GetSize());
        if (surface && info != nullptr)
            *info = qgImageInfo{dds.m_Width, dds.m_Height, 1, dds.m_Levels, dds.m_Format, pfD3DRTYPE_TEXTURE, 4};
        return surface;
    }
    qgImageClass image;
    if (!image.LoadFromStream(stream, name))
        return Surface();
    stream.Seek(0, SEEK_SET);
    // The image's own format: its rows are the surface's; the paletted types go through 32 bits.
    const uint32_t format = FormatOfImage(image);
    Surface surface = qgSurface::CreateShared(image.GetWidth(), image.GetHeight(), format);
    if (!surface)
        return surface;
    // One block copy is right only if format and total size both agree. If an image pads rows of
    // 30 bytes to 32, its 10 rows take 320 bytes against 300 in a surface without padding, and it
    // goes through the conversion. So does a paletted image, whose format was replaced above.
    if (format == qgColorTypeDx::ToD3DFormat(image.GetColorType()) &&
        surface->GetSize() == size_t(image.GetPitch()) * image.GetHeight())
        std::memcpy(surface->GetData(), image.GetRow(0), surface->GetSize());
    else
    {
        Surface argb = qgTextureUtils::SurfaceFromImage(image);
        // Both surfaces have the image's size, so only the format changes and no filter is needed.
        if (!argb || !qgTextureUtils::CopySurface(*surface, *argb, qgTextureUtils::Filter_None, nullptr, nullptr))
            return Surface();
    }
    if (info != nullptr)
    {
        // The type comes from the name's extension, not from the content: a PNG image named
        // "x.tga" gives 2. An unknown extension becomes 0, the same number as "bmp".
        const uint32_t type = GetImageFileType(name);
        *info = qgImageInfo{
            image.GetWidth(), image.GetHeight(), 1, 1, format, pfD3DRTYPE_TEXTURE, type == 0x7FFFFFFF ? 0 : type};
    }
    return surface;
}

// The picture is stretched to the size given, whatever its proportions, and converted in the same
// copy. No name is passed on, so reports from the decoding carry an empty one.
qgUtils::Surface qgUtils::CreateSurfaceFromStreamBin(qkStreamIO& stream, uint32_t width, uint32_t height,
                                                     uint32_t format)
{
    qkPROBASE_SCOPE("qgUtils::CreateSurfaceFromStreamBin");
    Surface loaded = LoadSurfaceFromStreamBin(stream);
    Surface target = qgSurface::CreateShared(width, height, format);
    if (!loaded || !target ||
        !qgTextureUtils::CopySurface(*target, *loaded, qgTextureUtils::Filter_Default, nullptr, nullptr))
        return Surface();
    return target;
}

// Each name may be empty (opaque white), a colour text starting with '@', or an image file. The
// colour "@ 255 0 0 0" with an empty alpha name gives 0xFFFF0000 everywhere: the colour's own
// alpha is dropped and the default 255 takes its place.
qgUtils::Surface qgUtils::CreateSurfaceFromColorAndAlpha(const qkString& colourName, const qkString& alphaName,
                                                         uint32_t width, uint32_t height)
{
    // A source: a file's pixels at the size, or a constant colour.
    struct Source
    {
        Surface m_Surface;
        uint32_t m_Constant = 0xFFFFFFFFu;
    };
    auto read = [width, height](const qkString& name, Source& source) {
        if (name.IsEmpty())
            return true;
        if (name.c_str()[0] == '@')
        {
            ColorFromText(name.c_str(), source.m_Constant);
            return true;
        }
        qkStreamBin stream;
        if (!stream.Open(name.c_str()))
            return false;
        // Read at the result's size, so that the same x and y address matching pixels in both
        // sources below.
        source.m_Surface = CreateSurfaceFromStreamBin(stream, width, height, qgSurface::Format_A8R8G8B8);
        return bool(source.m_Surface);
    };
    Source colour, alpha;
    if (!read(colourName, colour) || !read(alphaName, alpha))
        return Surface();
    Surface result = qgSurface::CreateShared(width, height, qgSurface::Format_A8R8G8B8);
    if (!result)
        return result;
    // A constant alpha is its colour text's alpha; a file's alpha is its red channel.
    const uint32_t constantAlpha = alpha.m_Constant >> 24;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = colour.m_Surface ? colour.m_Surface->GetPixel(x, y) : colour.m_Constant;
            const uint32_t a = alpha.m_Surface ? (alpha.m_Surface->GetPixel(x, y) >> 16) & 0xFF : constantAlpha;
            // The rows follow each other without padding: at width 64 the pixel (3, 2) lies at (2
            // x 64 + 3) x 4 = 524 bytes.
            uint8_t* p = result->GetData() + (size_t(y) * width + x) * 4;
            const uint32_t value = (c & 0xFFFFFF) | a << 24;
            std::memcpy(p, &value, 4);
        }
    return result;
}

void qgUtils::ColorFromFloats(uint32_t& colour, float red, float green, float blue, float alpha)
{
    auto channel = [](float value) {
        // Tested first, because std::min would pass a NaN on and its conversion to an integer is
        // undefined.
        if (std::isnan(value))
            return 255u;
        // Truncated, not rounded: 0.5 gives 127.5 and so 127. Values above 1 give 255.
        return uint32_t(int32_t(std::min(value, 1.0f) * 255.0f)) & 0xFF;
    };
    colour = channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// Alpha goes last in the text although it is the word's top byte: 0xFF102030 becomes "@ 16 32 48
// 255", which ColorFromText reads back to the same word.
void qgUtils::ColorToText(uint32_t colour, qkString& text)
{
    text.Sprintf("@ %u %u %u %u", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, colour >> 24);
}

void qgUtils::ColorFToText(float red, float green, float blue, float alpha, qkString& text)
{
    uint32_t colour = 0;
    ColorFromFloats(colour, red, green, blue, alpha);
    ColorToText(colour, text);
}

// A null or empty text leaves the colour as it was. The first character is skipped without being
// compared, so a caller has to look for the '@' itself.
void qgUtils::ColorFromText(const char* text, uint32_t& colour)
{
    if (text == nullptr || text[0] == 0)
        return;
    int32_t values[4] = {0, 0, 0, 0};
    const char* p = text + 1;
    for (int32_t& value : values)
    {
        while (*p == ' ')
            ++p;
        // At the end of the text atoi sees an empty string and gives 0, so missing numbers are 0:
        // "@ 10 20 30" gives 0x000A141E, with alpha 0.
        value = std::atoi(p);
        // Skips the whole word, digits or not, so that each word uses up exactly one of the four
        // values.
        while (*p != 0 && *p != ' ')
            ++p;
    }
    // Only the low eight bits of each number are kept: 300 becomes 44.
    colour = uint32_t(values[3] & 0xFF) << 24 | uint32_t(values[0] & 0xFF) << 16 | uint32_t(values[1] & 0xFF) << 8 |
             uint32_t(values[2] & 0xFF);
}

uint32_t qgUtils::GetImageFileType(const char* fileName)
{
    // The position in this list is the result, so entries may not be reordered, and the loop's
    // bound of 9 must follow the list's length.
    static const char* const s_Extensions[] = {"bmp", "jpg", "tga", "png", "dds", "ppm", "dib", "hdr", "pfm"};
    // The last dot counts: "a.b.tga" is a tga. A name without a dot is of unknown type.
    const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
    if (dot == nullptr)
        return 0x7FFFFFFF;
    for (uint32_t i = 0; i < 9; ++i)
        if (qkStrICmp(dot + 1, s_Extensions[i]) == 0)
            return i;
    return 0x7FFFFFFF;
}

const char* qgUtils::GetFormatName(uint32_t format)
{
    struct Name
    {
        uint32_t m_Format;
        const char* m_Name;
    };
    static const Name s_Names[] = {
        {20, "D3DFMT_R8G8B8"},
        {21, "D3DFMT_A8R8G8B8"},
        {22, "D3DFMT_X8R8G8B8"},
        {23, "D3DFMT_R5G6B5"},
        {24, "D3DFMT_X1R5G5B5"},
        {25, "D3DFMT_A1R5G5B5"},
        {26, "D3DFMT_A4R4G4B4"},
        {27, "D3DFMT_R3G3B2"},
        {28, "D3DFMT_A8"},
        {29, "D3DFMT_A8R3G3B2"},
        {30, "D3DFMT_X4R4G4B4"},
        {31, "D3DFMT_A2B10G10R10"},
        {34, "D3DFMT_G16R16"},
        {40, "D3DFMT_A8P8"},
        {41, "D3DFMT_P8"},
        {50, "D3DFMT_L8"},
        {51, "D3DFMT_A8L8"},
        {52, "D3DFMT_A4L4"},
        {60, "D3DFMT_V8U8"},
        {61, "D3DFMT_L6V5U5"},
        {62, "D3DFMT_X8L8V8U8"},
        {63, "D3DFMT_Q8W8V8U8"},
        {64, "D3DFMT_V16U16"},
        {67, "D3DFMT_A2W10V10U10"},
        {70, "D3DFMT_D16_LOCKABLE"},
        {71, "D3DFMT_D32"},
        {73, "D3DFMT_D15S1"},
        {75, "D3DFMT_D24S8"},
        {77, "D3DFMT_D24X8"},
        {79, "D3DFMT_D24X4S4"},
        {80, "D3DFMT_D16"},
        {100, "D3DFMT_VERTEXDATA"},
        {101, "D3DFMT_INDEX16"},
        {102, "D3DFMT_INDEX32"},
        {qgSurface::Format_DXT1, "D3DFMT_DXT1"},
        {qgSurface::Format_DXT2, "D3DFMT_DXT2"},
        {qgSurface::Format_DXT3, "D3DFMT_DXT3"},
        {qgSurface::Format_DXT4, "D3DFMT_DXT4"},
        {qgSurface::Format_DXT5, "D3DFMT_DXT5"},
        {0x32595559, "D3DFMT_YUY2"},
        {0x59565955, "D3DFMT_UYVY"},
        {0x7FFFFFFF, "D3DFMT_FORCE_DWORD"},
    };
    // The names are string literals in a static table: the caller may keep the pointer and must
    // not free it.
    for (const Name& entry : s_Names)
        if (entry.m_Format == format)
            return entry.m_Name;
    return "Unknown format";
}

// The texture's level 0 becomes the target. Without an engine, a device texture or that level the
// current target stays, and nothing is reported.
void qgUtils::SetRenderTargetFromTexture(uint32_t index, const qgTextureDx& texture)
{
    qgEngineDx* engine = qgEngineDx::Get();
    pfRenderTexture* deviceTexture = texture.GetD3DTexture();
    if (engine == nullptr || deviceTexture == nullptr)
        return;
    if (pfRenderSurface* surface = deviceTexture->GetSurfaceLevel(0))
        engine->GetDevice().SetRenderTarget(index, surface);
}

// Draws each texture with both sides up to maxSize once, as a 100 x 100 rectangle, so that the
// device has used it. With manageScene false the caller must have a scene open, and one is still
// open on return.
void qgUtils::WarmUpTextures(uint32_t maxSize, bool manageScene)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    dispDev& cache = engine->GetDispDev();
    if (manageScene && !cache.IsInScene())
        cache.BeginScene();
    const qgTextureCtrl& ctrl = engine->GetTextureCtrl();
    // Spreads the depths over the table: with 200 textures each rectangle lies 0.005 nearer than
    // the last, from 1 down, and stays above 0. An empty table must not divide by zero.
    const float step = ctrl.GetCount() > 0 ? 1.0f / float(ctrl.GetCount()) : 0.0f;
    float depth = 1.0f;
    uint32_t count = 0;
    for (const auto& node : ctrl.GetTable())
    {
        ++count;
        qgTextureDx* texture = node.m_Value.get();
        if (texture != nullptr && texture->GetWidth() <= maxSize && texture->GetHeight() <= maxSize)
        {
            engine->GetQuadRenderer().DrawTexturedRectWH(qgScreenRect{0.0f, 0.0f, 100.0f, 100.0f}, depth, *texture,
                                                         false, nullptr);
            depth -= step;
        }
        // Counts table entries, including those skipped. The scene is split here whatever
        // manageScene says, so a caller's own scene may be ended and replaced by a new one.
        if (count % 50 == 0)
        {
            cache.EndScene();
            cache.BeginScene();
        }
    }
    // Ends the scene even if it was already open before the call. The colour is cleared before
    // each of the two swaps, so that the rectangles are not what is shown.
    if (manageScene)
    {
        cache.EndScene();
        for (int i = 0; i < 2; ++i)
        {
            engine->ClearColor();
            engine->SwapBuffers();
        }
    }
}
