// ovwCursor: the game's mouse cursor object, which follows the mouse and answers the window's set-cursor call.
#pragma once

#include <cstdint>

// The base of the cursor objects: it keeps the image chosen and the place the frame gives it once a frame, and
// it does not take the window's set-cursor call (the hardware and software cursors, which show an image,
// derive from it).
class ovwCursor
{
public:
    virtual ~ovwCursor() = default;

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

private:
    int32_t m_Image = 0;
    float m_X = 0.0f;
    float m_Y = 0.0f;
};
