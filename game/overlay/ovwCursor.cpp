// ovwCursor: the cursor images cut out of the overlay's cursor sheet.
#include "ovwCursor.h"

#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureDx.h"
#include "qkString.h"

#include <cstring>

namespace {

// The top-left corners of the nine squares in the sheet.
constexpr int32_t s_Squares[ovwCursor::IMAGE_COUNT][2] = {{0, 0},  {32, 0},   {160, 0},  {64, 32}, {64, 64},
                                                          {0, 96}, {128, 32}, {128, 64}, {192, 32}};
// The texture colour type of 32-bit colour with alpha.
constexpr uint32_t s_ColourType = 10;

} // namespace

ovwCursor::~ovwCursor()
{
    m_Images.clear();
    m_Sheet.reset();
}

// An index outside the nine squares gives (0, 0), which is also the corner of image 0, so a caller
// cannot tell the two apart by the result. Index 3 gives (64, 32).
void ovwCursor::GetSheetSquare(int32_t image, int32_t& x, int32_t& y)
{
    x = y = 0;
    if (image < 0 || image >= IMAGE_COUNT)
        return;
    x = s_Squares[image][0];
    y = s_Squares[image][1];
}

// The bound is the number of records made by Load, not IMAGE_COUNT, so every index gives null
// until Load has run.
const ovwCursor::Image* ovwCursor::GetImageRecord(int32_t image) const
{
    if (image < 0 || size_t(image) >= m_Images.size())
        return nullptr;
    return &m_Images[size_t(image)];
}

bool ovwCursor::Load(const qkString& overlayFolder)
{
    const qkString path = overlayFolder + "Graphics/curseur01.tga";
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        // The options pushed here stay in force for the sheet and for the dynamic textures below;
        // the pop at the end must run under the same engine test to keep the stack balanced.
        textures.PushLoadOptions();
        textures.SetSizeScale(1.0f);
        textures.SetColorDepth(1);
        textures.GetTexture(m_Sheet, path, 1, false);
    }
    // The sheet's pixels, in 32-bit colour with alpha, from which every square is cut one pixel for one.
    qgImageClass loaded;
    qgImageClass sheet;
    const bool haveSheet = loaded.Load(path.c_str()) && sheet.ConvertToARGB(loaded);
    // All nine records are made anew even without a sheet, so a valid index then finds a record
    // with empty pixels.
    m_Images.assign(IMAGE_COUNT, Image());
    for (int32_t i = 0; i < IMAGE_COUNT; ++i)
    {
        Image& image = m_Images[size_t(i)];
        image.m_HotX = 0;
        image.m_HotY = 0;
        const int32_t left = s_Squares[i][0];
        const int32_t top = s_Squares[i][1];
        // A square must lie wholly inside the sheet: the one at (192, 32) needs a sheet at least
        // 224 wide and 64 high, or its record stays empty.
        if (!haveSheet || uint32_t(left + IMAGE_SIZE) > sheet.GetWidth() ||
            uint32_t(top + IMAGE_SIZE) > sheet.GetHeight())
            continue;
        image.m_Pixels.resize(size_t(IMAGE_SIZE) * IMAGE_SIZE);
        for (int32_t row = 0; row < IMAGE_SIZE; ++row)
            std::memcpy(&image.m_Pixels[size_t(row) * IMAGE_SIZE], sheet.GetRow(uint32_t(top + row)) + size_t(left) * 4,
                        size_t(IMAGE_SIZE) * 4);
        if (engine == nullptr)
            continue;
        engine->GetTextureCtrl().CreateDynamicTexture(image.m_Texture, IMAGE_SIZE, IMAGE_SIZE, s_ColourType, 1, false);
        void* bits = nullptr;
        int32_t pitch = 0;
        if (image.m_Texture && image.m_Texture->Lock(bits, pitch) && bits != nullptr)
        {
            // The rows are copied one at a time because the texture's pitch may be larger than the
            // 128 bytes of an image row.
            for (int32_t row = 0; row < IMAGE_SIZE; ++row)
                std::memcpy(static_cast<uint8_t*>(bits) + size_t(row) * size_t(pitch),
                            &image.m_Pixels[size_t(row) * IMAGE_SIZE], size_t(IMAGE_SIZE) * 4);
            image.m_Texture->Unlock();
        }
    }
    // This comes after the cutting because Select is virtual: the hardware cursor's version reads
    // the pixels of image 0 at once.
    Select(0);
    if (engine != nullptr)
        engine->GetTextureCtrl().PopLoadOptions();
    return haveSheet;
}
