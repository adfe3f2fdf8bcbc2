// qoTexturePageBuilder: collecting the widgets' pictures, cutting them into frames, loading or packing the pages.
#include "qoTexturePageBuilder.h"

#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qkDateTime.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicEntry.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "shdDynamicTexturePage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The state order of the walk: normal, then 2, 1 and 3.
constexpr int32_t s_StateOrder[4] = {0, 2, 1, 3};
// The key colour around the pictures on a page (all four bytes zero), and the dilation passes over it.
constexpr uint32_t s_KeyColor = 0;
constexpr int s_DilatePasses = 4;
// The pages written at once beside the packing.
constexpr size_t s_PageWriters = 3;
// The texels around each frame on a page, copied from around it in its picture.
constexpr uint32_t s_Border = 1;
// The format selectors that force the 32-bit pages, and colour depth 0.
constexpr int32_t s_Format32 = 10;
constexpr int32_t s_FormatDepth0 = 7;
// Whether every builder loads the 32-bit pages.
bool s_TrueColourPages = false;

// FNV-1a over the bytes.
struct Hash64
{
    uint64_t m_Value = 1469598103934665603ull;
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_Value = (m_Value ^ bytes[i]) * 1099511628211ull;
    }
    void Add(uint64_t value) { Add(&value, sizeof value); }
    void Add(const qkString& text)
    {
        Add(text.c_str(), text.GetLength());
        Add(uint64_t(text.GetLength()));
    }
};

// Copies the picture's pixels from (x, y) into the placed rectangle of the page, both A8R8G8B8, the frame inside
// a border of s_Border texels: the border holds the picture's texels around the frame, clamped to the picture's
// edges, which filtering reads at the frame's edge as it reads them in the picture's own texture (clamped at its
// edges too). What of the frame lies outside the picture stays as it was (transparent). False for surfaces of
// another format.
bool CopyRect(qgSurface& page, qgSurface& picture, uint32_t x, uint32_t y, const qgRect& placed)
{
    if (page.GetFormat() != qgSurface::Format_A8R8G8B8 || picture.GetFormat() != qgSurface::Format_A8R8G8B8)
        return false;
    const uint32_t pictureWidth = picture.GetWidth(), pictureHeight = picture.GetHeight();
    if (x >= pictureWidth || y >= pictureHeight || placed.m_Width <= 2 * s_Border || placed.m_Height <= 2 * s_Border)
        return true;
    const uint32_t frameWidth = placed.m_Width - 2 * s_Border, frameHeight = placed.m_Height - 2 * s_Border;
    const uint32_t columns = std::min(frameWidth, pictureWidth - x);
    const uint32_t rows = std::min(frameHeight, pictureHeight - y);
    if (!page.Lock() || !picture.Lock())
        return false;
    const uint32_t* from = picture.GetBits();
    uint32_t* to = page.GetBits();
    const size_t fromPitch = picture.GetPitchInPixels(), toPitch = page.GetPitchInPixels();
    // The picture's column or row of a place of the frame, counted from the border's corner.
    auto clampedX = [&](uint32_t c) {
        return uint32_t(std::clamp(int64_t(x) + int64_t(c) - int64_t(s_Border), int64_t(0), int64_t(pictureWidth) - 1));
    };
    auto clampedY = [&](uint32_t r) {
        return uint32_t(
            std::clamp(int64_t(y) + int64_t(r) - int64_t(s_Border), int64_t(0), int64_t(pictureHeight) - 1));
    };
    for (uint32_t r = 0; r < placed.m_Height; ++r)
    {
        const bool borderRow = r < s_Border || r >= s_Border + frameHeight;
        if (!borderRow && r - s_Border >= rows)
            continue;
        uint32_t* line = to + (size_t(placed.m_Y) + r) * toPitch + placed.m_X;
        const uint32_t* source = from + size_t(clampedY(r)) * fromPitch;
        for (uint32_t c = 0; c < placed.m_Width; ++c)
        {
            const bool borderColumn = c < s_Border || c >= s_Border + frameWidth;
            if (!borderRow && !borderColumn && c - s_Border >= columns)
                continue;
            line[c] = source[clampedX(c)];
        }
    }
    picture.Unlock();
    page.Unlock();
    return true;
}

// One complete page's files: its pixels dilated, written 32-bit and DXT5-coded. It runs beside the packing
// of the next page; what failed is reported once it is joined.
struct PageWriter
{
    qkString m_Name32;
    qkString m_NameCompressed;
    qgTextureUtils::Surface m_Pixels;
    bool m_Wrote32 = true;
    bool m_WroteCompressed = true;
    bool m_Finished = false;
    std::thread m_Thread;

    void Run()
    {
        // Colour spreads into the transparent space around each picture, so that filtering at a picture's edge
        // never brings in black; that space keeps its alpha 0.
        qgTextureUtils::Surface surface = m_Pixels;
        for (int pass = 0; surface && pass < s_DilatePasses; ++pass)
            surface = qgTextureUtils::FillKeyColor(surface, s_KeyColor, true);
        m_Pixels.reset();
        if (!surface)
            return;
        m_Wrote32 = qgTextureUtils::SaveSurfaceAsDds(m_Name32.c_str(), surface, nullptr);
        qgTextureUtils::Surface packed = qgTextureUtils::ConvertSurface(qgSurface::Format_DXT5, surface);
        m_WroteCompressed = packed && qgTextureUtils::SaveSurfaceAsDds(m_NameCompressed.c_str(), packed, nullptr);
    }
    ~PageWriter()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    void Finish()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Finished)
            return;
        m_Finished = true;
        if (!m_Wrote32)
            qkREPORT(qkERR_FILE_WRITE, "failed to open file <%s>", m_Name32.c_str());
        if (!m_WroteCompressed)
            qkREPORT(qkERR_FILE_WRITE, "failed to open file <%s>", m_NameCompressed.c_str());
    }
};

} // namespace

qoTexturePageBuilder::qoTexturePageBuilder(qoGraphicCtrl& graphics) : m_Graphics(graphics) {}

void qoTexturePageBuilder::Build(const qoTexturePageSettings& settings, qoWidget* root)
{
    m_Settings = settings;
    CollectTextures(root);
    RegisterFrames();
    if (LoadPages())
        return;
    MakePages();
    // A later start draws the pages loaded from the files written now (spread into their transparent space and
    // compressed where the device takes it): this start draws those too, so that every start shows the same.
    if (qgEngineDx::Get() == nullptr || m_Pages.empty())
        return;
    const qkVector<Texture> made = m_Pages;
    m_Pages.clear();
    if (!LoadPages())
        m_Pages = made;
    m_Packed = true;
}

void qoTexturePageBuilder::CollectTextures(qoWidget* widget)
{
    if (widget == nullptr)
        return;
    for (int32_t state : s_StateOrder)
    {
        // The normal picture always exists; GetTextureState gives it for any other number.
        qoGraphicObject* object = state == 0 ? widget->GetTextureState(0) : widget->GetTextureState(state);
        if (object == nullptr || (state != 0 && object == widget->GetTextureState(0)))
            continue;
        if (object->GetGraphic() != qoGraphicCtrl::s_None)
            AddTexture(m_Graphics.GetGraphic(object->GetGraphic()));
    }
    for (qoWidget* child : widget->GetChildren())
        CollectTextures(child);
}

void qoTexturePageBuilder::AddTexture(qoGraphicEntry* entry)
{
    if (entry == nullptr || entry->m_Exclude)
        return;
    if (int64_t(entry->m_Width) * int64_t(entry->m_Height) > int64_t(m_Settings.m_LargestArea))
        return;
    if (std::find(m_Entries.begin(), m_Entries.end(), entry) != m_Entries.end())
        return;
    m_Entries.push_back(entry);
}

void qoTexturePageBuilder::RegisterFrames()
{
    for (qoGraphicEntry* entry : m_Entries)
    {
        // The image's width from its header: its pixels are read only when the pages are made.
        uint32_t imageWidth = 0, imageHeight = 0;
        const bool known = qgUtils::GetImageSize(entry->m_FileName.c_str(), imageWidth, imageHeight);
        uint32_t slot = 0;
        for (uint32_t n = 0; n < entry->m_FrameCount; ++n)
        {
            if ((entry->m_SkipMask & (1u << (n % 32))) != 0)
                continue;
            // The place the graphic controller draws the frame from when it has no page.
            qoRect rect;
            qoGraphicCtrl::WalkFrameRect(*entry, n, known ? float(imageWidth) : 0.0f, rect);
            Frame frame;
            frame.m_X = int32_t(rect.m_X);
            frame.m_Y = int32_t(rect.m_Y);
            frame.m_Width = entry->m_Width;
            frame.m_Height = entry->m_Height;
            frame.m_Entry = entry;
            frame.m_Slot = slot++;
            m_Frames.push_back(frame);
        }
        entry->m_FrameRects.assign(slot, qoFrameRect{});
        entry->m_PageTextures.assign(slot, Texture());
    }
}

qkString qoTexturePageBuilder::BaseName() const
{
    qkString base;
    qkRemoveExtension(base, m_Settings.m_DefinitionFile);
    return base;
}

uint64_t qoTexturePageBuilder::HashInputs() const
{
    Hash64 hash;
    hash.Add(uint64_t(uint32_t(m_Settings.m_PageWidth)));
    hash.Add(uint64_t(uint32_t(m_Settings.m_PageHeight)));
    hash.Add(uint64_t(m_Frames.size()));
    const qoGraphicEntry* last = nullptr;
    for (const Frame& frame : m_Frames)
    {
        if (frame.m_Entry != last)
        {
            last = frame.m_Entry;
            qkDateTime time;
            qkGetFileTime(time, last->m_FileName, true);
            hash.Add(last->m_FileName);
            hash.Add(uint64_t(qkGetFileSize(last->m_FileName)));
            hash.Add(uint64_t(time.m_DayNumber) << 32 | time.m_SecondsOfDay);
        }
        hash.Add(uint64_t(uint32_t(frame.m_X)) << 32 | uint32_t(frame.m_Y));
        hash.Add(uint64_t(uint32_t(frame.m_Width)) << 32 | uint32_t(frame.m_Height));
        hash.Add(uint64_t(frame.m_Slot));
    }
    return hash.m_Value;
}

bool qoTexturePageBuilder::LoadPages()
{
    const qkString& path = m_Settings.m_DefinitionFile;
    if (!qkFileExists(path, false))
        return false;
    qkStreamBin stream;
    if (!stream.Open(path.c_str()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", path.c_str());
        return false;
    }
    qoTexturePageFile file;
    qkString reason;
    const qkString base = BaseName();
    if (!file.Read(stream, HashInputs(), base, GetFrameCount(), reason))
    {
        qkREPORT(qkERR_TRACE, "qoTexturePageBuilder: <%s> is made again: %s", path.c_str(), reason.c_str());
        return false;
    }
    qgEngineDx* engine = qgEngineDx::Get();
    const bool compressed = engine != nullptr && engine->SupportsDXT();
    const int32_t format = s_TrueColourPages ? s_Format32 : m_Settings.m_Format;
    const uint32_t pages = uint32_t(file.m_Names.size() / 2);
    // Every page file must be there before anything is loaded: a missing one makes the pages again.
    for (uint32_t k = 0; k < pages; ++k)
        if (!qkFileExists(file.m_Names[2 * k], false) || !qkFileExists(file.m_Names[2 * k + 1], false))
        {
            qkREPORT(qkERR_TRACE, "qoTexturePageBuilder: <%s> is made again: a page file is missing", path.c_str());
            return false;
        }
    if (engine != nullptr)
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        textures.PushLoadOptions();
        textures.SetGenerateDDS(false);
        textures.SetSizeScale(1.0f);
        if (format == s_Format32)
            textures.SetColorDepth(1);
        else if (format == s_FormatDepth0)
            textures.SetColorDepth(0);
        else if (compressed)
            textures.SetColorDepth(2);
        for (uint32_t k = 0; k < pages; ++k)
        {
            const bool useCompressed = compressed && format != s_Format32;
            Texture page;
            textures.GetTexture(page, file.m_Names[2 * k + (useCompressed ? 1 : 0)], 1, false);
            m_Pages.push_back(page);
        }
        textures.PopLoadOptions();
    }
    for (uint32_t i = 0; i < GetFrameCount(); ++i)
    {
        const qoTexturePageFile::Record& record = file.m_Records[i];
        Frame& frame = m_Frames[i];
        frame.m_Entry->m_FrameRects[frame.m_Slot] = {record.m_Rect[0], record.m_Rect[1], record.m_Rect[2],
                                                     record.m_Rect[3]};
        if (record.m_Page >= 0 && uint32_t(record.m_Page) < m_Pages.size())
            frame.m_Entry->m_PageTextures[frame.m_Slot] = m_Pages[uint32_t(record.m_Page)];
    }
    m_Packed = false;
    return true;
}

void qoTexturePageBuilder::SetTrueColourPages(bool on)
{
    s_TrueColourPages = on;
}

bool qoTexturePageBuilder::HasTrueColourPages()
{
    return s_TrueColourPages;
}

void qoTexturePageBuilder::ListPage(const Texture& page, uint32_t number, qoTexturePageFile& file)
{
    const qkString base = BaseName();
    file.m_Names.push_back(qoTexturePageFile::PageName(base, number, false));
    file.m_Names.push_back(qoTexturePageFile::PageName(base, number, true));
    m_Pages.push_back(page);
}

void qoTexturePageBuilder::MakePages()
{
    m_Packed = true;
    qoTexturePageFile file;
    shdDynamicTexturePage packer;
    const uint32_t width = uint32_t(std::max(m_Settings.m_PageWidth, 0));
    const uint32_t height = uint32_t(std::max(m_Settings.m_PageHeight, 0));
    const bool sized = packer.SetSize(width, height);
    // The page's pixels are put together in memory and go to its texture once, when it is complete; each image
    // is read once for the run of frames cut from it.
    qgTextureUtils::Surface pixels;
    qkVector<const Frame*> onPage;
    uint32_t clears = packer.GetClearCount();
    qkString pictureName;
    qgTextureUtils::Surface picture;
    Texture current;
    std::vector<std::unique_ptr<PageWriter>> writers;
    auto completePage = [&]() {
        if (onPage.empty() || !pixels)
            return;
        const Texture page = current;
        if (!page || !page->WriteLevel(0, *pixels))
            qkREPORT(qkERR_FILE_WRITE, "qoTexturePageBuilder: page %u could not be made", uint32_t(m_Pages.size()));
        else
            for (const Frame* frame : onPage)
                frame->m_Entry->m_PageTextures[frame->m_Slot] = page;
        const uint32_t number = uint32_t(m_Pages.size());
        ListPage(page, number, file);
        onPage.clear();
        // At most three pages are written at once; the one three before this one is waited for first.
        if (writers.size() >= s_PageWriters)
            writers[writers.size() - s_PageWriters]->Finish();
        auto writer = std::make_unique<PageWriter>();
        writer->m_Name32 = file.m_Names[2 * number];
        writer->m_NameCompressed = file.m_Names[2 * number + 1];
        writer->m_Pixels = pixels;
        PageWriter* run = writer.get();
        try
        {
            writer->m_Thread = std::thread([run]() { run->Run(); });
        }
        catch (const std::system_error&)
        {
            run->Run();
        }
        writers.push_back(std::move(writer));
    };
    for (const Frame& frame : m_Frames)
    {
        if (!sized || frame.m_X < 0 || frame.m_Y < 0 || frame.m_Width <= 0 || frame.m_Height <= 0)
            continue;
        qgRect source;
        source.m_X = uint32_t(frame.m_X);
        source.m_Y = uint32_t(frame.m_Y);
        source.m_Width = uint32_t(frame.m_Width);
        source.m_Height = uint32_t(frame.m_Height);
        if (!(pictureName == frame.m_Entry->m_FileName) || !picture)
        {
            pictureName = frame.m_Entry->m_FileName;
            // Read as the texture bank reads an image (mounted archives, then the disk).
            qkStreamBin stream;
            picture = stream.Open(pictureName.c_str()) ? qgUtils::LoadSurfaceFromStreamBin(stream, pictureName.c_str())
                                                       : qgTextureUtils::Surface();
            if (picture)
                picture = qgTextureUtils::ConvertSurface(qgSurface::Format_A8R8G8B8, picture);
        }
        if (!picture)
        {
            qkREPORT(qkERR_FILE_21, "qoTexturePageBuilder: <%s> could not be read", pictureName.c_str());
            continue;
        }
        // The page is the one the packer placed the frame on: a new one completes the one before. The frame takes
        // its border with it.
        qgRect bordered = source;
        bordered.m_Width += 2 * s_Border;
        bordered.m_Height += 2 * s_Border;
        qgRect placed;
        if (!packer.Place(bordered, placed))
            continue;
        if (packer.GetClearCount() != clears || !pixels)
        {
            if (packer.GetClearCount() != clears)
                completePage();
            clears = packer.GetClearCount();
            current = packer.GetTexture();
            pixels = qgSurface::CreateShared(width, height, qgSurface::Format_A8R8G8B8);
        }
        if (!pixels || !CopyRect(*pixels, *picture, source.m_X, source.m_Y, placed))
        {
            qkREPORT(qkERR_FILE_21, "qoTexturePageBuilder: <%s> could not be copied into the page",
                     pictureName.c_str());
            continue;
        }
        // The rectangle on the texels' edges, as the unpaged pictures' sources are: the quads' corners lie on the
        // texels' edges and the pixel centres on the texel centres, so that a filtered picture shows its texels
        // unmixed (a corner moved inwards by a fraction of a texel mixes that fraction of each neighbour in).
        const float w = float(width), h = float(height);
        frame.m_Entry->m_FrameRects[frame.m_Slot] = {float(placed.m_X + s_Border) / w, float(placed.m_Y + s_Border) / h,
                                                     float(source.m_Width) / w, float(source.m_Height) / h};
        onPage.push_back(&frame);
    }
    completePage();
    for (const std::unique_ptr<PageWriter>& writer : writers)
        writer->Finish();

    for (const Frame& frame : m_Frames)
    {
        qoTexturePageFile::Record record;
        const Texture& texture = frame.m_Entry->m_PageTextures[frame.m_Slot];
        const auto found = texture ? std::find(m_Pages.begin(), m_Pages.end(), texture) : m_Pages.end();
        record.m_Page = found == m_Pages.end() ? -1 : int32_t(found - m_Pages.begin());
        const qoFrameRect& rect = frame.m_Entry->m_FrameRects[frame.m_Slot];
        record.m_Rect[0] = rect.m_U;
        record.m_Rect[1] = rect.m_V;
        record.m_Rect[2] = rect.m_Width;
        record.m_Rect[3] = rect.m_Height;
        file.m_Records.push_back(record);
    }
    qkStreamBin bytes;
    qkFile out;
    if (!file.Write(bytes, HashInputs()) || !out.Open(m_Settings.m_DefinitionFile.c_str(), "wb") ||
        out.Write(bytes.GetBuffer(), 1, bytes.GetLength()) != bytes.GetLength())
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", m_Settings.m_DefinitionFile.c_str());
}
