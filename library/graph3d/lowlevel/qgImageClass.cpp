// qgImageClass: loading an image through FreeImage's stream callbacks over the core file stream.
#include "qgImageClass.h"

#include "qkFile.h"
#include "qkReportError.h"

#include <FreeImage.h>

#include <cstring>
#include <mutex>

namespace {

// What the callbacks see of one load: the stream, and whether the library asked for bytes past its end or
// complained, which is how a truncated file shows (some loaders return a partial picture without failing).
struct LoadContext
{
    qkFile* m_File = nullptr;
    bool m_ShortRead = false;
};

thread_local LoadContext* t_Context = nullptr;

constexpr uint32_t TargaHeaderBytes = 18;
constexpr uint32_t TargaFooterBytes = 26;
thread_local bool t_LibraryComplained = false;

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    LoadContext* context = static_cast<LoadContext*>(handle);
    const uint32_t got = context->m_File->Read(buffer, size, count);
    if (got < count)
        context->m_ShortRead = true;
    return got;
}

unsigned DLL_CALLCONV WriteProc(void*, unsigned, unsigned, fi_handle)
{
    // The stream is opened for reading: nothing is written.
    return 0;
}

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin)
{
    LoadContext* context = static_cast<LoadContext*>(handle);
    if (offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    return context->m_File->Seek(static_cast<int32_t>(offset), origin);
}

long DLL_CALLCONV TellProc(fi_handle handle)
{
    return static_cast<long>(static_cast<LoadContext*>(handle)->m_File->Tell());
}

void DLL_CALLCONV OutputMessage(FREE_IMAGE_FORMAT, const char*)
{
    if (t_Context != nullptr)
        t_LibraryComplained = true;
}

void InitialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(&OutputMessage);
    });
}

// The image class's pixel format for the picture's depth, or PixelFormat_None for an unsupported one.
uint32_t FormatOf(FIBITMAP* bitmap)
{
    const bool transparent = FreeImage_IsTransparent(bitmap) != FALSE;
    switch (FreeImage_GetBPP(bitmap))
    {
    case 8:
        return FreeImage_GetPalette(bitmap) != nullptr ? qgImageClass::PixelFormat_8Palette
                                                       : qgImageClass::PixelFormat_8;
    case 15:
    case 16:
        if (transparent)
            return qgImageClass::PixelFormat_16Alpha;
        return FreeImage_GetGreenMask(bitmap) == 0x3E0 ? qgImageClass::PixelFormat_15 : qgImageClass::PixelFormat_16;
    case 24:
        return qgImageClass::PixelFormat_24;
    case 32:
        return transparent ? qgImageClass::PixelFormat_32Alpha : qgImageClass::PixelFormat_32;
    default:
        return qgImageClass::PixelFormat_None;
    }
}

// Scoped release of a picture of the library.
struct BitmapHolder
{
    FIBITMAP* m_Bitmap = nullptr;
    ~BitmapHolder()
    {
        if (m_Bitmap != nullptr)
            FreeImage_Unload(m_Bitmap);
    }
};

} // namespace

qgImageClass::qgImageClass() = default;

qgImageClass::~qgImageClass() = default;

void qgImageClass::Clear()
{
    m_Pixels.Free();
    m_Palette.Free();
    m_Width = 0;
    m_Height = 0;
    m_Format = PixelFormat_None;
    m_BytesPerPixel = 0;
}

bool qgImageClass::Load(const char* fileName)
{
    Clear();
    InitialiseLibrary();
    const char* name = fileName != nullptr ? fileName : "";
    qkFile file;
    if (!file.Open(name, "rb"))
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: cannot open %s", name);
        return false;
    }

    FreeImageIO io;
    io.read_proc = &ReadProc;
    io.write_proc = &WriteProc;
    io.seek_proc = &SeekProc;
    io.tell_proc = &TellProc;
    LoadContext context;
    context.m_File = &file;

    t_Context = &context;
    t_LibraryComplained = false;
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromHandle(&io, &context, 0);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type))
    {
        t_Context = nullptr;
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is not an image of a known type", name);
        return false;
    }
    // A picture of the targa type is sized by the library from the file's length less its 18-byte header and
    // its 26-byte footer; a shorter file would make that size wrap round to an enormous allocation.
    if (type == FIF_TARGA && file.GetLength() < TargaHeaderBytes + TargaFooterBytes)
    {
        t_Context = nullptr;
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged", name);
        return false;
    }
    // The header alone is read first, so that a small file claiming a huge picture is refused before the
    // library allocates for it.
    if (!FreeImage_FIFSupportsNoPixels(type))
    {
        t_Context = nullptr;
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is of a type whose size cannot be checked before loading", name);
        return false;
    }
    file.Seek(0, SEEK_SET);
    {
        BitmapHolder header;
        header.m_Bitmap = FreeImage_LoadFromHandle(type, &io, &context, FIF_LOAD_NOPIXELS);
        if (header.m_Bitmap == nullptr)
        {
            t_Context = nullptr;
            qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged", name);
            return false;
        }
        const uint64_t side = FreeImage_GetWidth(header.m_Bitmap) > FreeImage_GetHeight(header.m_Bitmap)
                                  ? FreeImage_GetWidth(header.m_Bitmap)
                                  : FreeImage_GetHeight(header.m_Bitmap);
        const uint64_t bytes = uint64_t(FreeImage_GetWidth(header.m_Bitmap)) * FreeImage_GetHeight(header.m_Bitmap) *
                               ((FreeImage_GetBPP(header.m_Bitmap) + 7) / 8);
        if (side > MaxSide || bytes > MaxBytes)
        {
            t_Context = nullptr;
            qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s claims a picture of %u x %u, larger than an image can be",
                     name, FreeImage_GetWidth(header.m_Bitmap), FreeImage_GetHeight(header.m_Bitmap));
            return false;
        }
    }
    file.Seek(0, SEEK_SET);
    context.m_ShortRead = false;
    t_LibraryComplained = false;
    BitmapHolder holder;
    holder.m_Bitmap = FreeImage_LoadFromHandle(type, &io, &context, 0);
    t_Context = nullptr;
    if (holder.m_Bitmap == nullptr || context.m_ShortRead || t_LibraryComplained)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged", name);
        return false;
    }
    FIBITMAP* bitmap = holder.m_Bitmap;
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s holds no standard bitmap", name);
        return false;
    }
    const uint32_t format = FormatOf(bitmap);
    if (format == PixelFormat_None)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s has an unsupported depth of %u bits", name,
                 FreeImage_GetBPP(bitmap));
        return false;
    }

    const uint32_t width = FreeImage_GetWidth(bitmap);
    const uint32_t height = FreeImage_GetHeight(bitmap);
    const uint32_t bytesPerPixel = (FreeImage_GetBPP(bitmap) + 7) / 8;
    const uint64_t rowBytes = uint64_t(width) * bytesPerPixel;
    if (width == 0 || height == 0 || rowBytes > 0xFFFFFFFFu || rowBytes > FreeImage_GetPitch(bitmap))
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s has no usable size", name);
        return false;
    }

    if (FreeImage_GetPalette(bitmap) != nullptr && FreeImage_GetColorsUsed(bitmap) > 0)
    {
        const uint32_t colours = FreeImage_GetColorsUsed(bitmap);
        if (!m_Palette.Resize(colours))
        {
            qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Load: no room for the palette of %s", name);
            Clear();
            return false;
        }
        std::memcpy(m_Palette.GetData(), FreeImage_GetPalette(bitmap), size_t(colours) * 4);
    }
    if (!m_Pixels.Resize(static_cast<uint32_t>(rowBytes), height))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Load: no room for the pixels of %s", name);
        Clear();
        return false;
    }
    // The library keeps the bottom row first: its last scan line is the picture's top row, row 0 here.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(m_Pixels.GetData() + size_t(y) * rowBytes, FreeImage_GetScanLine(bitmap, int(height - 1 - y)),
                    rowBytes);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_BytesPerPixel = bytesPerPixel;
    return true;
}

bool qgImageClass::Resize(uint32_t width, uint32_t height)
{
    if (IsEmpty() || width == 0 || height == 0 || width > MaxSide || height > MaxSide ||
        uint64_t(width) * height * m_BytesPerPixel > MaxBytes)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    qmArray2<uint8_t> scaled;
    if (!scaled.Resize(width * m_BytesPerPixel, height))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Resize: no room for a picture of %u x %u", width, height);
        return false;
    }
    const size_t rowBytes = size_t(width) * m_BytesPerPixel;
    for (uint32_t y = 0; y < height; ++y)
    {
        // The centre of each new pixel, mapped back onto the old picture.
        const uint32_t sourceY = uint32_t((uint64_t(y) * 2 + 1) * m_Height / (uint64_t(height) * 2));
        const uint8_t* source = GetRow(sourceY);
        uint8_t* target = scaled.GetData() + size_t(y) * rowBytes;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t sourceX = uint32_t((uint64_t(x) * 2 + 1) * m_Width / (uint64_t(width) * 2));
            std::memcpy(target + size_t(x) * m_BytesPerPixel, source + size_t(sourceX) * m_BytesPerPixel,
                        m_BytesPerPixel);
        }
    }
    if (!m_Pixels.Resize(uint32_t(rowBytes), height))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Resize: no room for a picture of %u x %u", width, height);
        return false;
    }
    std::memcpy(m_Pixels.GetData(), scaled.GetData(), rowBytes * height);
    m_Width = width;
    m_Height = height;
    return true;
}
