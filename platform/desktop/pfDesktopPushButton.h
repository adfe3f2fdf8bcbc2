// pfDesktopPushButton: a push button with its label or picture, plain or flat with the label at its left, and
// whether a person holds it down.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <vector>

// A person's click (the view, or Click in a test) reaches the click handler unless the button is disabled or
// hidden. The flat form, without a frame and with its label at the left, serves as a title bar that a person
// clicks (the rollouts' titles).
class pfDesktopPushButton final : public pfDesktopWindow
{
public:
    using ClickHandler = std::function<void(pfDesktopPushButton& button)>;

    pfDesktopPushButton(pfDesktopWindow* parent, int32_t id, bool flat = false);

    void SetClickHandler(ClickHandler handler) { m_ClickHandler = std::move(handler); }
    bool IsFlat() const { return m_Flat; }
    // A value the owner keeps with the button.
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    // A person clicks the button: true when the click handler was called.
    bool Click();
    // A person holds the button down (the view's mouse press over it, or Hold in a test) until it is let go or
    // the pointer leaves it; a disabled or hidden button is not held. Owners poll it, for steps that repeat for
    // as long as the button is held.
    void Hold(bool held) { m_Held = held; }
    bool IsHeld() const { return m_Held && IsEnabled() && IsShown(); }

    // The button's picture (0x00BBGGRR words, rows from the top), shown in place of its label; false, nothing
    // changed, when it equals the picture shown or its size does not match the pixels.
    bool SetImage(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
    void ClearImage();
    bool HasImage() const { return m_ImageWidth > 0; }
    int32_t GetImageWidth() const { return m_ImageWidth; }
    int32_t GetImageHeight() const { return m_ImageHeight; }
    const std::vector<uint32_t>& GetImage() const { return m_Image; }

    enum : uint32_t
    {
        ChangeImage = 100,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    bool m_Flat = false;
    bool m_Held = false;
    int32_t m_ImageWidth = 0;
    int32_t m_ImageHeight = 0;
    std::vector<uint32_t> m_Image;
    void* m_UserData = nullptr;
    ClickHandler m_ClickHandler;
};
