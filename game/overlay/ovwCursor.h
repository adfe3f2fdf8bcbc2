// ovwCursor: the game's mouse cursor object, which follows the mouse and answers the window's set-cursor call.
#pragma once

#include "qgDeviceListener.h"
#include "qgTextureCtrl.h"

#include <cstdint>
#include <vector>

class qoGraphicCtrl;

// The base of the cursor objects: it keeps the image chosen and the place the frame gives it once a frame, and
// it does not take the window's set-cursor call. Load cuts the nine 32 x 32 cursor images out of the overlay's
// cursor sheet; the hardware and software cursors, which show an image, derive from it.
class ovwCursor : public qgDeviceListener
{
public:
    static constexpr const char* SHEET = "../Data/Overlay/Graphics/curseur01.tga";
    static constexpr int32_t IMAGE_COUNT = 9;
    static constexpr int32_t IMAGE_SIZE = 32;

    // One cursor image: its hotspot, its 32 x 32 texture and its pixels (0xAARRGGBB, the top row first).
    struct Image
    {
        int32_t m_HotX = 0;
        int32_t m_HotY = 0;
        qgTextureCtrl::Texture m_Texture;
        std::vector<uint32_t> m_Pixels;
    };

    ~ovwCursor() override;

    // Cuts the images out of the sheet (32-bit, at full size) and selects image 0. A missing sheet leaves
    // images without pixels; false then. The sheet lies in the overlay folder's "Graphics/".
    bool Load(const qkString& overlayFolder);
    // The top-left corner of an image's square in the sheet.
    static void GetSheetSquare(int32_t image, int32_t& x, int32_t& y);

    // Chooses the cursor image by its index.
    virtual void Select(int32_t image) { m_Image = image; }
    int32_t GetImage() const { return m_Image; }
    // The mouse position, in screen pixels, that the frame hands over each frame.
    virtual void SetPosition(float x, float y)
    {
        m_X = x;
        m_Y = y;
    }
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    // Whether the cursor object handled the window's set-cursor call; the base leaves it to the system.
    virtual bool OnSetCursor() { return false; }
    // Hides the cursor (the loading screen shows none); the base has nothing to hide.
    virtual void Hide() {}
    // Draws the cursor over the overlay when the cursor object draws it itself; the base draws nothing.
    virtual void Draw(qoGraphicCtrl&) {}

    const std::vector<Image>& GetImages() const { return m_Images; }
    // The image of an index, or null outside the set.
    const Image* GetImageRecord(int32_t image) const;
    const qgTextureCtrl::Texture& GetSheet() const { return m_Sheet; }

private:
    qgTextureCtrl::Texture m_Sheet;
    int32_t m_Image = 0;
    std::vector<Image> m_Images;
    float m_X = 0.0f;
    float m_Y = 0.0f;
};
