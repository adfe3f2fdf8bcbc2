// qgImageClass: the image in main memory: its conversions, resizing, and loading and saving through FreeImage.
#include "qgImageClass.h"

#include "qgColorType.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// What the callbacks see of one load: the stream, and whether the library asked for bytes past its end or
// complained, which is how a truncated file shows (some loaders return a partial picture without failing).
struct LoadContext
{
    // Borrowed from the caller. The context itself lives on the loading method's stack, so the
    // handle given to the library holds only while that method runs.
    qkStreamIO* m_File = nullptr;
    bool m_ShortRead = false;
};

// Non-null while a load or a size reading runs on this thread. It works as a flag for
// OutputMessage, as the callbacks get their context through the handle; each way out of such a
// method has to set it back to null.
thread_local LoadContext* t_Context = nullptr;

constexpr uint32_t TargaHeaderBytes = 18;
constexpr uint32_t TargaFooterBytes = 26;
// Set by OutputMessage and kept for each thread, so that a complaint about one thread's picture
// does not fail a load on another. It is never cleared by itself: a reader sets it to false before
// the calls it wants to judge.
thread_local bool t_LibraryComplained = false;

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    LoadContext* context = static_cast<LoadContext*>(handle);
    // The stream counts whole elements as fread does, so fewer than asked for means that its end
    // was reached or the read failed.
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
    // A long has 64 bits on some platforms while the stream seeks by 32: an offset that does not
    // fit is refused, as cutting it down would move to a wrong place.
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
    // The message has no handle to tell its load, hence the thread's variables. Messages that come
    // while no load runs, as during Save, are ignored.
    if (t_Context != nullptr)
        t_LibraryComplained = true;
}

void InitialiseLibrary()
{
    // Every entry point that uses the library calls this first. The flag lets one thread do the
    // set-up while others wait for it, and later calls pass straight through.
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(&OutputMessage);
    });
}

// The image class's colour type for the picture's depth, or 0xFFFFFFFF for an unsupported one.
uint32_t ColourTypeOf(FIBITMAP* bitmap)
{
    // Needed by the 16-bit and 32-bit cases alone, where it chooses between the types with and
    // without alpha.
    const bool transparent = FreeImage_IsTransparent(bitmap) != FALSE;
    switch (FreeImage_GetBPP(bitmap))
    {
    case 8:
        // A palette that is a plain grey ramp is no palette of colours: the picture is grey.
        return FreeImage_GetColorType(bitmap) == FIC_MINISBLACK ? qgImageClass::PixelFormat_8
                                                                : qgImageClass::PixelFormat_8Palette;
    case 15:
    case 16:
        if (transparent)
            return qgImageClass::PixelFormat_16Alpha;
        // Five green bits at 0x3E0 mean the 5-5-5 layout; otherwise the pixels are taken as 5-6-5,
        // whose green mask is 0x7E0.
        return FreeImage_GetGreenMask(bitmap) == 0x3E0 ? qgImageClass::PixelFormat_15 : qgImageClass::PixelFormat_16;
    case 24:
        return qgImageClass::PixelFormat_24;
    case 32:
        return transparent ? qgImageClass::PixelFormat_32Alpha : qgImageClass::PixelFormat_32;
    default:
        // Depths such as 1 and 4 bits end here, and LoadStream refuses the picture.
        return 0xFFFFFFFF;
    }
}

// A portable any-map header as its format gives it: "P1" to "P6", then the width, the height and (but for the
// bitmaps, P1 and P4) the largest sample value, as decimal numbers separated by white space and "#" comments,
// the last followed by one white-space byte. The library's own parser passes over bytes of no number and has
// read damaged headers into pictures it then crashed on, so such a header is refused before it sees it.
bool IsAnyMapType(FREE_IMAGE_FORMAT type)
{
    return type == FIF_PBM || type == FIF_PBMRAW || type == FIF_PGM || type == FIF_PGMRAW || type == FIF_PPM ||
           type == FIF_PPMRAW;
}

// Whether the packets of a run-length targa (types 9, 10, 11; runLength tells) stay inside its picture: the
// library writes a packet that passes the picture's last pixel on past the end of the picture's memory, so such
// a file, and one that ends inside its packets, is refused before the library reads it. Other targas pass.
bool HasRunsInsideTargaPicture(qkStreamIO& file, bool& runLength)
{
    // Set before the first return, so the caller has a definite value even when the header cannot
    // be read. The method moves the stream: the caller must seek back before decoding.
    runLength = false;
    uint8_t header[TargaHeaderBytes];
    file.Seek(0, SEEK_SET);
    if (file.Read(header, 1, TargaHeaderBytes) != TargaHeaderBytes)
        return false;
    const uint8_t type = header[2];
    if (type != 9 && type != 10 && type != 11)
        return true;
    runLength = true;
    const uint32_t mapEntries = uint32_t(header[5]) | uint32_t(header[6]) << 8;
    // Bits rounded up to whole bytes: entries of 15 bits take 2 bytes and entries of 24 bits take
    // 3.
    const uint32_t mapEntryBytes = (uint32_t(header[7]) + 7) / 8;
    const uint64_t width = uint32_t(header[12]) | uint32_t(header[13]) << 8;
    const uint64_t height = uint32_t(header[14]) | uint32_t(header[15]) << 8;
    const uint32_t pixelBytes = (uint32_t(header[16]) + 7) / 8;
    // The packets follow the header, the identification text and the colour map. With no text and
    // a map of 256 entries of 3 bytes they start at 18 + 0 + 768 = 786.
    const uint64_t start = TargaHeaderBytes + header[0] + (header[1] != 0 ? uint64_t(mapEntries) * mapEntryBytes : 0);
    if (pixelBytes == 0 || start > uint64_t(file.GetLength()) || file.Seek(int32_t(start), SEEK_SET) < 0)
        return false;
    std::vector<uint8_t> buffer(64 * 1024);
    // The unread part of the buffer is the bytes from at up to have. The lambda and the packet
    // loop share both positions, so a packet may run over from one filling of the buffer to the
    // next.
    uint32_t have = 0, at = 0;
    // Passes n bytes of the file; false at its end.
    auto pass = [&](uint64_t n) {
        while (n > 0)
        {
            if (at == have)
            {
                have = file.Read(buffer.data(), 1, uint32_t(buffer.size()));
                at = 0;
                if (have == 0)
                    return false;
            }
            const uint64_t step = std::min<uint64_t>(n, have - at);
            at += uint32_t(step);
            n -= step;
        }
        return true;
    };
    for (uint64_t left = width * height; left > 0;)
    {
        if (at == have)
        {
            have = file.Read(buffer.data(), 1, uint32_t(buffer.size()));
            at = 0;
            if (have == 0)
                return false;
        }
        const uint8_t packet = buffer[at++];
        // The low seven bits hold the count less one, and the high bit marks a run. At 3 bytes a
        // pixel, packet 0x83 is 4 pixels stored as one value of 3 bytes, and 0x03 is 4 pixels
        // stored in full, 12 bytes.
        const uint32_t count = (packet & 0x7Fu) + 1;
        // The count is compared before the subtraction below: left is unsigned, and a packet
        // larger than the rest would wrap it round and keep the loop going.
        if (count > left || !pass((packet & 0x80u) != 0 ? pixelBytes : uint64_t(count) * pixelBytes))
            return false;
        left -= count;
    }
    return true;
}

// Walks the header text once, from the start of the stream. "P5 640 480 255" with a line feed
// after it passes; "P5 640x480 255" fails, as no white space stands before the second number. The
// stream is left moved, so callers seek back before the library reads.
bool HasSoundAnyMapHeader(qkStreamIO& file)
{
    constexpr uint32_t MostHeaderBytes = 4096;
    constexpr uint32_t MostDigits = 9;
    char bytes[MostHeaderBytes];
    file.Seek(0, SEEK_SET);
    // A header that does not end within these 4096 bytes is refused too: the position then reaches
    // size, and a later test fails.
    const uint32_t size = file.Read(bytes, 1, MostHeaderBytes);
    if (size < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
        return false;
    const bool bitmap = bytes[1] == '1' || bytes[1] == '4';
    const int numbers = bitmap ? 2 : 3;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    uint32_t at = 2;
    for (int n = 0; n < numbers; ++n)
    {
        // At least one white-space byte or comment before each number.
        const uint32_t before = at;
        while (at < size && (white(bytes[at]) || bytes[at] == '#'))
        {
            // A comment is skipped up to its line end, which the next round takes as white space.
            if (bytes[at] == '#')
                while (at < size && bytes[at] != '\n' && bytes[at] != '\r')
                    ++at;
            else
                ++at;
        }
        if (at == before)
            return false;
        uint32_t digits = 0;
        uint32_t value = 0;
        while (at < size && bytes[at] >= '0' && bytes[at] <= '9')
        {
            // Nine digits give at most 999999999, which fits 32 bits, so the value below cannot
            // overflow.
            if (++digits > MostDigits)
                return false;
            value = value * 10 + uint32_t(bytes[at] - '0');
            ++at;
        }
        // A zero width, height or largest sample is refused. The third number is held to 65535,
        // the most that two-byte samples can express.
        if (digits == 0 || value == 0 || (n == 2 && value > 65535))
            return false;
    }
    return at < size && white(bytes[at]);
}

// Scoped release of a picture of the library.
struct BitmapHolder
{
    // Owned by the holder and unloaded on every way out of its scope. A copied holder would unload
    // the same picture twice, so it must stay the single owner.
    FIBITMAP* m_Bitmap = nullptr;
    ~BitmapHolder()
    {
        if (m_Bitmap != nullptr)
            FreeImage_Unload(m_Bitmap);
    }
};

} // namespace

// The old picture is gone even when the file cannot be opened. The type is taken from the name
// alone: a file with an extension the library does not know is refused without a look at its
// content.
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
    return LoadStream(file, name, false);
}

// Unlike Load, falls back to the stream's first bytes when the name is null or tells no type. The
// stream stays the caller's and its position afterwards is not restored.
bool qgImageClass::LoadFromStream(qkStreamIO& stream, const char* fileName)
{
    return LoadStream(stream, fileName, true);
}

// Asks the library for the header alone, so no pixels are decoded and no image object is changed.
// Width and height are written only when the result is true. The size limits of LoadStream are not
// applied here, so a size that is reported can still be refused by a load.
bool qgImageClass::ReadSize(qkStreamIO& file, const char* fileName, uint32_t& width, uint32_t& height)
{
    InitialiseLibrary();
    const char* name = fileName != nullptr ? fileName : "";
    FreeImageIO io;
    io.read_proc = &ReadProc;
    io.write_proc = &WriteProc;
    io.seek_proc = &SeekProc;
    io.tell_proc = &TellProc;
    LoadContext context;
    context.m_File = &file;
    t_Context = &context;
    t_LibraryComplained = false;
    // The name decides first; the content is looked at only when the name says nothing.
    FREE_IMAGE_FORMAT type = FreeImage_GetFIFFromFilename(name);
    if (type == FIF_UNKNOWN)
    {
        file.Seek(0, SEEK_SET);
        type = FreeImage_GetFileTypeFromHandle(&io, &context, 0);
    }
    // The same refusals as a load's before its header is read.
    bool sound = type != FIF_UNKNOWN && FreeImage_FIFSupportsReading(type) && FreeImage_FIFSupportsNoPixels(type) &&
                 !(type == FIF_TARGA && file.GetLength() < TargaHeaderBytes + TargaFooterBytes) &&
                 !(IsAnyMapType(type) && !HasSoundAnyMapHeader(file));
    // Finding the type and checking the header both move the stream, so it is set back before the
    // library reads it.
    if (sound)
    {
        file.Seek(0, SEEK_SET);
        BitmapHolder header;
        header.m_Bitmap = FreeImage_LoadFromHandle(type, &io, &context, FIF_LOAD_NOPIXELS);
        sound = header.m_Bitmap != nullptr && !t_LibraryComplained && FreeImage_GetWidth(header.m_Bitmap) > 0 &&
                FreeImage_GetHeight(header.m_Bitmap) > 0;
        if (sound)
        {
            width = FreeImage_GetWidth(header.m_Bitmap);
            height = FreeImage_GetHeight(header.m_Bitmap);
        }
    }
    // The context is about to go out of scope, and the stream is handed back at its start, ready
    // for a load, whatever the result was.
    t_Context = nullptr;
    file.Seek(0, SEEK_SET);
    return sound;
}

// Works in stages, each of which may refuse the file: type, header checks, size from the header
// alone, run-length packets, full decoding, then the copy into this image. The image is emptied
// first and its colour type is set last, so a failed load leaves it empty. Every return before the
// decoding is done must set t_Context back to null.
bool qgImageClass::LoadStream(qkStreamIO& file, const char* fileName, bool byContent)
{
    Clear();
    InitialiseLibrary();
    const char* name = fileName != nullptr ? fileName : "";

    FreeImageIO io;
    io.read_proc = &ReadProc;
    io.write_proc = &WriteProc;
    io.seek_proc = &SeekProc;
    io.tell_proc = &TellProc;
    LoadContext context;
    context.m_File = &file;

    t_Context = &context;
    t_LibraryComplained = false;
    FREE_IMAGE_FORMAT type = FreeImage_GetFIFFromFilename(name);
    if (type == FIF_UNKNOWN && byContent)
    {
        file.Seek(0, SEEK_SET);
        type = FreeImage_GetFileTypeFromHandle(&io, &context, 0);
    }
    // The unknown type is tested first, so that the library is asked only about a type it has.
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type))
    {
        t_Context = nullptr;
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s does not name an image type the engine reads", name);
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
    if (IsAnyMapType(type) && !HasSoundAnyMapHeader(file))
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
        // The block unloads the header's picture before the full one is decoded.
        BitmapHolder header;
        header.m_Bitmap = FreeImage_LoadFromHandle(type, &io, &context, FIF_LOAD_NOPIXELS);
        if (header.m_Bitmap == nullptr)
        {
            t_Context = nullptr;
            qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged", name);
            return false;
        }
        // The longer side is held to MaxSide and the byte count to MaxBytes, the limits SetSize
        // keeps too. The product is made in 64 bits, as two 32-bit sides can pass 32 bits.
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
        // A further limit for pictures from files: SetSize and Resize do not apply it. It counts
        // pixels whatever their depth, so an 8-bit picture can pass the byte limit and still be
        // refused here.
        const uint64_t pixels = uint64_t(FreeImage_GetWidth(header.m_Bitmap)) * FreeImage_GetHeight(header.m_Bitmap);
        if (pixels > MaxFilePixels)
        {
            t_Context = nullptr;
            qkREPORT(qkERR_FAILED,
                     "qgImageClass::Load: %s claims a picture of %u x %u, more than the %llu pixels an image file may "
                     "give",
                     name, FreeImage_GetWidth(header.m_Bitmap), FreeImage_GetHeight(header.m_Bitmap),
                     static_cast<unsigned long long>(MaxFilePixels));
            return false;
        }
    }
    // The picture's size is sound: a run-length targa's packets must fit it before the library decodes them.
    bool runLength = false;
    // The packet check runs for targas only, and by its second argument also tells whether the
    // reader is one that reads ahead.
    if (type == FIF_TARGA && !HasRunsInsideTargaPicture(file, runLength))
    {
        t_Context = nullptr;
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged: its runs do not fit its picture", name);
        return false;
    }
    file.Seek(0, SEEK_SET);
    // The signs of trouble are cleared here, so that only what happens during the full decoding
    // counts against the file. A short read while the type or the header was examined proves
    // nothing about the pixels.
    context.m_ShortRead = false;
    t_LibraryComplained = false;
    BitmapHolder holder;
    holder.m_Bitmap = FreeImage_LoadFromHandle(type, &io, &context, 0);
    t_Context = nullptr;
    // The JPEG decoder reads ahead in whole buffers, so its last read is short in every file: there a file cut
    // short shows as the decoder's complaint of a premature end, which every other type's reader lacks. The
    // run-length targa reader reads ahead too; its packets were all found in the file above.
    const bool readsAhead = type == FIF_JPEG || runLength;
    // A picture returned by the library is not enough: a partial one betrays itself by a short
    // read or a message. Where the reader reads ahead, the short read is left out of the
    // judgement, but a message still refuses the file.
    if (holder.m_Bitmap == nullptr || (context.m_ShortRead && !readsAhead) || t_LibraryComplained)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s is truncated or damaged", name);
        return false;
    }
    FIBITMAP* bitmap = holder.m_Bitmap;
    // Other image types, such as 16-bit grey or floating-point samples, have pixels that none of
    // the colour types below describes.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s holds no standard bitmap", name);
        return false;
    }
    const uint32_t format = ColourTypeOf(bitmap);
    if (format == 0xFFFFFFFF)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s has an unsupported depth of %u bits", name,
                 FreeImage_GetBPP(bitmap));
        return false;
    }

    const uint32_t width = FreeImage_GetWidth(bitmap);
    const uint32_t height = FreeImage_GetHeight(bitmap);
    const uint32_t bytesPerPixel = (FreeImage_GetBPP(bitmap) + 7) / 8;
    // Rows are kept here without padding, while the library pads its rows to 4 bytes: 3 pixels of
    // 24 bits are 9 bytes here and 12 there. Hence the pixels are copied row by row and not as one
    // block.
    const uint64_t rowBytes = uint64_t(width) * bytesPerPixel;
    if (width == 0 || height == 0 || rowBytes > 0xFFFFFFFFu || rowBytes > FreeImage_GetPitch(bitmap))
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Load: %s has no usable size", name);
        return false;
    }

    // A grey picture has type PixelFormat_8 and gets no palette, although the library holds a ramp
    // for it.
    if (format == PixelFormat_8Palette && FreeImage_GetPalette(bitmap) != nullptr &&
        FreeImage_GetColorsUsed(bitmap) > 0)
    {
        const uint32_t colours = FreeImage_GetColorsUsed(bitmap);
        if (!m_Palette.Resize(colours))
        {
            qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Load: no room for the palette of %s", name);
            Clear();
            return false;
        }
        // The library's entries are 4 bytes each, blue, green, red and a spare one. Read as a
        // little-endian number, blue is the lowest byte, which is how PixelToARGB and Save take an
        // entry apart.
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
    m_ColorType = format;
    return true;
}

qgImageClass::qgImageClass() = default;

qgImageClass::~qgImageClass()
{
    Clear();
}

// Frees only the pixels; palette and colour type stay, so callers that need an empty image use
// Clear or set the type themselves. Attached memory that the image owns goes back to the engine's
// allocator as a raw block, so a block attached with ownership must have come from there.
void qgImageClass::FreePixels()
{
    // The pointer is fetched before Free, after which the array no longer gives it.
    uint8_t* attached = m_OwnsAttached ? m_Pixels.GetData() : nullptr;
    m_Pixels.Free();
    if (attached != nullptr)
        qkMem::Get()->Free(attached, qkMEM_KIND_RAW, __FILE__, __LINE__);
    m_OwnsAttached = false;
}

void qgImageClass::Clear()
{
    FreePixels();
    m_Palette.Free();
    m_ColorType = 0;
}

uint32_t qgImageClass::GetBitsPerPixel() const
{
    return qgColorTypeDx::GetBitsPerPixel(m_ColorType);
}

uint32_t qgImageClass::GetWidth() const
{
    const uint32_t bits = GetBitsPerPixel();
    // The array's width is in bytes, so pixels are worked out from it: 1920 bytes at 24 bits are
    // 1920 * 8 / 24 = 640. A colour type without a depth gives 0 and avoids the division by zero.
    return bits == 0 ? 0 : uint32_t(uint64_t(m_Pixels.GetWidth()) * 8 / bits);
}

// Drops the old pixels before it checks anything, so a refusal leaves an image without pixels and
// of type 0. The palette is not touched; callers that want another one set it afterwards.
bool qgImageClass::SetSize(uint32_t width, uint32_t height, uint32_t colourType)
{
    FreePixels();
    const uint32_t bits = qgColorTypeDx::GetBitsPerPixel(colourType);
    const uint64_t pitch = uint64_t(width) * bits / 8;
    // The sides are tested before the product, which therefore multiplies only values already in
    // range.
    if (bits == 0 || width == 0 || height == 0 || width > MaxSide || height > MaxSide || pitch * height > MaxBytes)
    {
        m_ColorType = 0;
        return false;
    }
    if (!m_Pixels.Resize(uint32_t(pitch), height))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::SetSize: no room for a picture of %u x %u", width, height);
        m_ColorType = 0;
        return false;
    }
    m_ColorType = colourType;
    return true;
}

// Uses the caller's memory as the pixels, without copying. The rows must follow each other top
// first with no padding, as the pitch is width times the bytes of a pixel. Without ownership the
// caller must keep the memory for as long as the image uses it. A refusal takes nothing over: the
// data stays the caller's, though the old pixels are already gone.
bool qgImageClass::Attach(uint8_t* data, uint32_t width, uint32_t height, uint32_t colourType, bool owns)
{
    FreePixels();
    const uint32_t bits = qgColorTypeDx::GetBitsPerPixel(colourType);
    if (data == nullptr || bits == 0 || width == 0 || height == 0 || uint64_t(width) * (bits / 8) > 0xFFFFFFFFu)
        return false;
    // The array is ended and built again in the same place over the caller's memory. FreePixels
    // above has already let go of what it held.
    m_Pixels.~qmArray2<uint8_t>();
    new (&m_Pixels) qmArray2<uint8_t>(data, width * (bits / 8), height);
    m_OwnsAttached = owns;
    m_ColorType = colourType;
    return true;
}

bool qgImageClass::SetPalette(const uint32_t* colours, uint32_t count)
{
    // An empty palette is a success, even with a null pointer. Copy and the conversions rely on
    // it, as they pass on the palette of sources that have none.
    if (count == 0)
    {
        m_Palette.Free();
        return true;
    }
    if (colours == nullptr || !m_Palette.Resize(count))
        return false;
    std::memcpy(m_Palette.GetData(), colours, size_t(count) * 4);
    return true;
}

// Makes a deep copy: pixels that the source merely has attached become memory of this image's own.
// When room runs out the image ends empty.
bool qgImageClass::Copy(const qgImageClass& other)
{
    // Needed, since Clear would otherwise destroy the source before it is read.
    if (&other == this)
        return true;
    Clear();
    if (!SetPalette(other.m_Palette.GetData(), other.m_Palette.GetCount()))
        return false;
    // The type is taken over even from an image without pixels.
    m_ColorType = other.m_ColorType;
    if (other.IsEmpty())
        return true;
    if (!m_Pixels.Resize(other.GetPitch(), other.GetHeight()))
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Copy: no room for a picture of %u rows", other.GetHeight());
        Clear();
        return false;
    }
    std::memcpy(m_Pixels.GetData(), other.m_Pixels.GetData(), size_t(other.GetPitch()) * other.GetHeight());
    return true;
}

namespace {

uint16_t Word(const uint8_t* p)
{
    // Puts the low byte first whatever the machine's own byte order, and reads single bytes, so
    // the pixel need not lie on an even address.
    return uint16_t(p[0] | (p[1] << 8));
}

// One pixel of the colour type into the bytes blue, green, red, alpha.
void PixelToARGB(uint32_t type, const uint8_t* p, const uint32_t* palette, uint32_t paletteCount, uint8_t* out)
{
    switch (type)
    {
    case 0:
        out[0] = out[1] = out[2] = 0;
        out[3] = p[0];
        break;
    case 1:
        out[0] = out[1] = out[2] = p[0];
        out[3] = 255;
        break;
    case 2:
        out[0] = out[1] = out[2] = p[0];
        out[3] = p[1];
        break;
    case 3:
        // Grey is the low half of the byte and alpha the high half: 0xA7 gives grey 0x70 and alpha
        // 0xA0. The bits are moved up and not spread, so the brightest grey is 240.
        out[0] = out[1] = out[2] = uint8_t(p[0] << 4);
        out[3] = uint8_t(p[0] & 0xF0);
        break;
    case 4: {
        const uint16_t w = Word(p);
        // Each channel moves to the top of its byte with zeros below: 0xFFFF gives blue 248, green
        // 252 and red 248, not 255.
        out[0] = uint8_t(p[0] << 3);
        out[1] = uint8_t((w >> 3) & 0xFC);
        out[2] = uint8_t(p[1] & 0xF8);
        out[3] = 255;
        break;
    }
    case 5:
    case 6: {
        const uint16_t w = Word(p);
        out[0] = uint8_t(p[0] << 3);
        out[1] = uint8_t((w >> 2) & 0xF8);
        out[2] = uint8_t((w >> 7) & 0xF8);
        // Type 5 has one alpha bit, which gives 0 or 255. Type 6 has the same colour layout
        // without alpha and is always opaque.
        out[3] = type == 6 || (w & 0x8000) != 0 ? 255 : 0;
        break;
    }
    case 7:
    case 8:
        out[0] = uint8_t(p[0] << 4);
        out[1] = uint8_t(p[0] & 0xF0);
        // Red is bits 8 to 11 of the word. For 0xFF84 the result is blue 0x40, green 0x80, red
        // 0xF0, and for type 7 alpha 0xF0.
        out[2] = uint8_t((Word(p) >> 4) & 0xF0);
        out[3] = type == 8 ? 255 : uint8_t(p[1] & 0xF0);
        break;
    case 9:
    case 11:
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = 255;
        break;
    case 10:
        std::memcpy(out, p, 4);
        break;
    default: // 13: the palette entry (an index past the palette is black)
    {
        const uint32_t entry = p[0] < paletteCount ? palette[p[0]] : 0;
        out[0] = uint8_t(entry);
        out[1] = uint8_t(entry >> 8);
        out[2] = uint8_t(entry >> 16);
        out[3] = 255;
        break;
    }
    }
}

// The bytes blue, green, red, alpha into one pixel of the colour type (0 to 11).
void PixelFromARGB(uint32_t type, const uint8_t* in, uint8_t* p)
{
    const uint8_t b = in[0], g = in[1], r = in[2], a = in[3];
    uint16_t w = 0;
    switch (type)
    {
    case 0:
        p[0] = a;
        return;
    case 1:
        p[0] = b;
        // The grey types store the blue byte alone, which returns the same value for pixels that
        // came from a grey type, as those have three equal channels.
        return;
    case 2:
        p[0] = b;
        p[1] = a;
        return;
    case 3:
        p[0] = uint8_t((a & 0xF0) | (b >> 4));
        return;
    case 4:
        // Packs 5, 6 and 5 bits by cutting off the low ones. Red 255, green 128 and blue 0 become
        // 0xF800 | 0x400 | 0 = 0xFC00.
        w = uint16_t((b >> 3) | ((g & 0xFC) << 3) | ((r & 0xF8) << 8));
        break;
    case 5:
    case 6:
        // The alpha bit is set from 129 upwards: an alpha of 128 gives 0.
        w = uint16_t((b >> 3) | ((g & 0xF8) << 2) | ((r & 0xF8) << 7) | (type == 5 && a > 128 ? 0x8000 : 0));
        break;
    case 7:
    case 8:
        w = uint16_t((b >> 4) | (g & 0xF0) | ((r & 0xF0) << 4) | (type == 7 ? (a >> 4) << 12 : 0));
        break;
    case 9:
        p[0] = b;
        p[1] = g;
        p[2] = r;
        return;
    case 10:
        std::memcpy(p, in, 4);
        return;
    default: // 11
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = 0;
        return;
    }
    // Reached by the 16-bit types only, the others having returned; low byte first, as Word reads
    // it.
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}

} // namespace

// Turns any type but 12 into type 10, pixel by pixel. The result is built in an image of its own
// and copied at the end, so the source may be this image, and a refusal before that copy leaves
// this image as it was. The palette is carried along although the new pixels no longer index it.
bool qgImageClass::ConvertToARGB(const qgImageClass& source)
{
    const uint32_t type = source.m_ColorType;
    if (type == 12)
    {
        qkREPORT(qkERR_WARNING_ZERO, "Indexed format with alpha are not implemented");
        return false;
    }
    if (type > 13)
    {
        qkREPORT(qkERR_WARNING_ZERO, "case impossible in ChangeToColorA8R8G8B8");
        return false;
    }
    if (&source == this && type == 10)
        return true;
    if (source.IsEmpty())
        return false;
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    const uint32_t bytes = source.GetBytesPerPixel();
    qgImageClass result;
    if (!result.SetSize(width, height, 10) ||
        !result.SetPalette(source.m_Palette.GetData(), source.m_Palette.GetCount()))
        return false;
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* in = source.GetRow(y);
        uint8_t* out = result.GetRow(y);
        for (uint32_t x = 0; x < width; ++x)
            PixelToARGB(type, in + size_t(x) * bytes, source.m_Palette.GetData(), source.m_Palette.GetCount(),
                        out + size_t(x) * 4);
    }
    return Copy(result);
}

// The counterpart of ConvertToARGB, with the same separate result. The source must be of type 10
// or 11, as four bytes are read for each pixel and the type is not checked. Indexed targets are
// refused, since no palette is ever chosen for the colours.
bool qgImageClass::FromARGB(const qgImageClass& argb, uint32_t colourType)
{
    if (colourType == 12 || colourType == 13)
    {
        qkREPORT(qkERR_WARNING_ZERO, "Indexed format are not implemented");
        return false;
    }
    if (colourType > 13)
    {
        qkREPORT(qkERR_WARNING_ZERO, "case impossible in ChangeFromColorA8R8G8B8");
        return false;
    }
    const uint32_t sourceType = argb.m_ColorType;
    const uint32_t width = argb.GetWidth();
    const uint32_t height = argb.GetHeight();
    qgImageClass result;
    if (argb.IsEmpty() || !result.SetSize(width, height, colourType) ||
        !result.SetPalette(argb.m_Palette.GetData(), argb.m_Palette.GetCount()))
        return false;
    const uint32_t bytes = result.GetBytesPerPixel();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* in = argb.GetRow(y);
        uint8_t* out = result.GetRow(y);
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t pixel[4];
            std::memcpy(pixel, in + size_t(x) * 4, 4);
            // The fourth byte of type 11 carries no alpha, and PixelFromARGB writes 0 there. Left
            // alone, it would make the picture transparent in a target with alpha.
            if (sourceType == 11)
                pixel[3] = 255;
            PixelFromARGB(colourType, pixel, out + size_t(x) * bytes);
        }
    }
    return Copy(result);
}

// Takes the shortest way: a plain copy for equal types, one step when either side is ARGB, else
// two steps through a temporary ARGB image. Equal types are tested first, so an indexed picture
// can still be given its own type.
bool qgImageClass::Convert(const qgImageClass& source, uint32_t colourType)
{
    if (source.m_ColorType == colourType)
        return Copy(source);
    if (colourType == 10)
        return ConvertToARGB(source);
    // Type 11 already has its bytes in ARGB order, so targets without alpha are made from it
    // directly.
    if (source.m_ColorType == 10 ||
        (source.m_ColorType == 11 && (colourType == 6 || colourType == 8 || colourType == 9)))
        return FromARGB(source, colourType);
    qgImageClass argb;
    return argb.ConvertToARGB(source) && FromARGB(argb, colourType);
}

// The source must be of type 10 and the new sides not zero, and out must be another image than
// argb: its old pixels are freed before the source is read. Resize sees to all three.
bool qgImageClass::ResizeARGB(const qgImageClass& argb, uint32_t width, uint32_t height, qgImageClass& out)
{
    const uint32_t sw = argb.GetWidth();
    const uint32_t sh = argb.GetHeight();
    out.m_Palette.Free();
    // Each direction is tested by itself. 200 x 100 to 100 x 50 is done by halving alone, while
    // 200 x 100 to 100 x 70 is first halved to 100 x 100 and then resampled.
    const bool halfX = sw == 2 * width, halfY = sh == 2 * height;
    if (halfX || halfY)
    {
        // Halving by pairs: first along the rows, then the rows themselves; what is left is resampled.
        const uint32_t w = halfX ? width : sw, h = halfY ? height : sh;
        qgImageClass half;
        // Halving writes straight into out when it already gives the final size, and otherwise
        // into a temporary image.
        qgImageClass& target = w == width && h == height ? out : half;
        if (!target.SetSize(w, h, 10))
            return false;
        for (uint32_t y = 0; y < h; ++y)
        {
            const uint8_t* top = argb.GetRow(halfY ? 2 * y : y);
            const uint8_t* bottom = argb.GetRow(halfY ? 2 * y + 1 : y);
            uint8_t* row = target.GetRow(y);
            for (uint32_t x = 0; x < w; ++x)
                for (uint32_t c = 0; c < 4; ++c)
                {
                    // Rows first, then columns, each average cut down to a whole number: 10 and 13
                    // give 11, and with 20 from the row below the result is (11 + 20) >> 1 = 15.
                    const uint32_t a = halfX ? (top[x * 8 + c] + top[x * 8 + 4 + c]) >> 1 : top[x * 4 + c];
                    const uint32_t b = halfX ? (bottom[x * 8 + c] + bottom[x * 8 + 4 + c]) >> 1 : bottom[x * 4 + c];
                    row[x * 4 + c] = uint8_t(halfY ? (a + b) >> 1 : a);
                }
        }
        // The second call goes no deeper: the direction just halved has its final size, and the
        // other was not an exact half, so it goes on to the resampling below.
        return &target == &out || ResizeARGB(half, width, height, out);
    }

    // Bilinear resampling in 16.16 fixed point from the top-left corner of each pixel; the columns' sources
    // and fractions are found once.
    if (!out.SetSize(width, height, 10))
        return false;
    // The step is the source distance between two output pixels. From 3 columns to 2 it is 3 *
    // 65536 / 2 = 98304, so output column 1 starts at source column 1 with the fraction 32768, one
    // half.
    const uint64_t stepX = uint64_t(sw) * 65536 / width;
    const uint64_t stepY = uint64_t(sh) * 65536 / height;
    std::vector<uint32_t> left(width), right(width), fractions(width);
    for (uint32_t x = 0; x < width; ++x)
    {
        const uint64_t px = x * stepX;
        left[x] = uint32_t(px >> 16) * 4;
        // The last column has no right neighbour and is paired with itself, which keeps the read
        // inside the row; y1 does the same for the last row. Both offsets are in bytes, four to a
        // pixel.
        right[x] = (uint32_t(px >> 16) + 1 < sw ? uint32_t(px >> 16) + 1 : uint32_t(px >> 16)) * 4;
        fractions[x] = uint32_t(px & 0xFFFF);
    }
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint64_t py = y * stepY;
        const uint32_t y0 = uint32_t(py >> 16);
        const uint32_t y1 = y0 + 1 < sh ? y0 + 1 : y0;
        const uint64_t fy = py & 0xFFFF;
        const uint8_t* row0 = argb.GetRow(y0);
        const uint8_t* row1 = argb.GetRow(y1);
        uint8_t* row = out.GetRow(y);
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint64_t fx = fractions[x];
            // The four weights are rounded down and add up to at most 65536, so the sum below
            // stays within 65536 * 255 and fits 32 bits. With both fractions at 32768 each weight
            // is 16384, a quarter.
            const uint32_t w00 = uint32_t(((65536 - fx) * (65536 - fy)) >> 16);
            const uint32_t w10 = uint32_t((fx * (65536 - fy)) >> 16);
            const uint32_t w01 = uint32_t(((65536 - fx) * fy) >> 16);
            const uint32_t w11 = uint32_t((fx * fy) >> 16);
            const uint8_t* a = row0 + left[x];
            const uint8_t* b = row0 + right[x];
            const uint8_t* c = row1 + left[x];
            const uint8_t* d = row1 + right[x];
            for (uint32_t k = 0; k < 4; ++k)
            {
                // Adding 0x8000 before the shift rounds to the nearest value.
                const uint32_t sum = w00 * a[k] + w10 * b[k] + w01 * c[k] + w11 * d[k];
                row[x * 4 + k] = uint8_t(std::min<uint32_t>((sum + 0x8000) >> 16, 255));
            }
        }
    }
    return true;
}

// Scales in ARGB whatever the source's type, then converts back to that type. The source may be
// this image. Limits are checked at 4 bytes a pixel, the size of the ARGB picture in between, even
// for a source of fewer bytes.
bool qgImageClass::Resize(const qgImageClass& source, uint32_t width, uint32_t height)
{
    if (source.IsEmpty() || width == 0 || height == 0 || width > MaxSide || height > MaxSide ||
        uint64_t(width) * height * 4 > MaxBytes)
        return false;
    // An unchanged size is a plain copy, the one case in which a paletted picture succeeds.
    if (source.GetWidth() == width && source.GetHeight() == height)
        return Copy(source);
    qgImageClass converted;
    const qgImageClass* argb = &source;
    if (source.m_ColorType != 10)
    {
        if (!converted.ConvertToARGB(source))
            return false;
        argb = &converted;
    }
    qgImageClass scaled;
    // An ARGB source is scaled directly into this image, unless it is this image; then, and for
    // the other types, the result goes into the temporary one first.
    if (!ResizeARGB(*argb, width, height, source.m_ColorType == 10 && &source != this ? *this : scaled))
        return false;
    // Nothing is left to do when the scaling wrote here directly; otherwise the temporary result
    // is copied over the source.
    if (source.m_ColorType == 10)
        return &source != this || Copy(scaled);
    // The paletted types cannot be made again from ARGB: the resize fails for them.
    qgImageClass back;
    return back.FromARGB(scaled, source.m_ColorType) && Copy(back);
}

namespace {

// The channel masks (red, green, blue) an image of the colour type is saved with.
void MasksOf(uint32_t type, uint32_t& red, uint32_t& green, uint32_t& blue)
{
    // The row number is the colour type. Types that differ only in alpha, such as 5 and 6 or 7 and
    // 8, share their masks, as alpha has none here.
    static const uint32_t s_Masks[14][3] = {
        {0, 0, 0},
        {0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF},
        {0xF, 0xF, 0xF},
        {0xF800, 0x7E0, 0x1F},
        {0x7C00, 0x3E0, 0x1F},
        {0x7C00, 0x3E0, 0x1F},
        {0xF00, 0xF0, 0xF},
        {0xF00, 0xF0, 0xF},
        {0xFF0000, 0xFF00, 0xFF},
        {0xFF0000, 0xFF00, 0xFF},
        {0xFF0000, 0xFF00, 0xFF},
        {0, 0, 0},
        {0, 0, 0},
    };
    // A type past the table gives three zero masks instead of reading beyond it.
    red = type < 14 ? s_Masks[type][0] : 0;
    green = type < 14 ? s_Masks[type][1] : 0;
    blue = type < 14 ? s_Masks[type][2] : 0;
}

} // namespace

// The file's type comes from the name's extension. The picture is saved in its own depth, never
// converted: when that type cannot hold the depth, the save fails, and the caller has to convert
// first.
bool qgImageClass::Save(const char* fileName) const
{
    InitialiseLibrary();
    const char* name = fileName != nullptr ? fileName : "";
    const uint32_t bits = GetBitsPerPixel();
    const FREE_IMAGE_FORMAT type = FreeImage_GetFIFFromFilename(name);
    if (IsEmpty() || m_ColorType > 13)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Save: %s: the image holds no picture that can be saved", name);
        return false;
    }
    // The tests stand in this order so that the library is asked only about a known type.
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(type) || !FreeImage_FIFSupportsExportBPP(type, int(bits)))
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Save: %s: that file type cannot hold a picture of %u bits", name, bits);
        return false;
    }
    uint32_t red = 0, green = 0, blue = 0;
    MasksOf(m_ColorType, red, green, blue);
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    BitmapHolder holder;
    holder.m_Bitmap = FreeImage_Allocate(int(width), int(height), int(bits), red, green, blue);
    if (holder.m_Bitmap == nullptr)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "qgImageClass::Save: %s: no room for a picture of %u x %u", name, width, height);
        return false;
    }
    // The library gives a palette for pictures of up to 8 bits and null for deeper ones, which
    // skip this step.
    if (RGBQUAD* palette = FreeImage_GetPalette(holder.m_Bitmap))
    {
        const uint32_t entries = FreeImage_GetColorsUsed(holder.m_Bitmap);
        for (uint32_t i = 0; i < entries; ++i)
        {
            // Without colours of its own, an 8-bit image is saved with a grey ramp.
            const uint32_t colour =
                m_Palette.GetCount() > 0 ? (i < m_Palette.GetCount() ? m_Palette[i] : 0) : i * 0x010101u;
            // The entry is taken apart with blue lowest, as it was stored by the load. In the grey
            // ramp, entry 128 is 0x808080, equal in all three channels.
            palette[i].rgbBlue = BYTE(colour);
            palette[i].rgbGreen = BYTE(colour >> 8);
            palette[i].rgbRed = BYTE(colour >> 16);
            palette[i].rgbReserved = 0;
        }
    }
    // Only the unpadded bytes of a row are copied; the library's own rows can be longer.
    const size_t rowBytes = GetPitch();
    for (uint32_t i = 0; i < height; ++i)
        std::memcpy(FreeImage_GetScanLine(holder.m_Bitmap, int(i)), GetRow(height - 1 - i), rowBytes);
    if (FreeImage_Save(type, holder.m_Bitmap, name, 0) == FALSE)
    {
        qkREPORT(qkERR_FAILED, "qgImageClass::Save: %s was not written", name);
        return false;
    }
    return true;
}
