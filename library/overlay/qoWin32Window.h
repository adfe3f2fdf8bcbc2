// qoWin32Window: the object of the program's main window, which adds a menu loaded from the resources.
#pragma once

#include "qoWin32.h"

#include <cstdint>

class qoWin32Menu;

// The main window's object: kind 18, its state value the identifier of an attached child window (-1 for
// none), which it lays out again whenever the window moves or changes size.
class qoWin32Window : public qoWin32
{
public:
    qoWin32Window();
    ~qoWin32Window() override;

    // Creates the window as qoWin32::Create does, with a menu handle for the window (usually null).
    bool CreateMain(pfInstance instance, const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool visible, const char* className, uint32_t style, uint32_t exStyle, pfMenu menu);
    bool CreateMainW(pfInstance instance, const char16_t* title, int32_t x, int32_t y, int32_t width, int32_t height,
                     bool visible, const char16_t* className, uint32_t style, uint32_t exStyle, pfMenu menu);

    // Releases the current menu, then makes a new holder that destroys any menu the window still has, loads
    // the resource and sets it. True in every case: when the holder cannot be made or the menu cannot be loaded
    // (the last-error box is shown) the window has no menu.
    bool SetMenu(uint32_t resourceId);
    pfMenu GetMenu() const;

    void OnMove(int32_t x, int32_t y) override;
    void OnSize(uint32_t sizeType, int32_t width, int32_t height) override;

    int32_t GetSecondId() const { return m_SecondId; }
    int32_t GetThirdId() const { return m_ThirdId; }

private:
    void ReleaseMenu();
    void LayoutAttached();

    int32_t m_SecondId = -1;
    int32_t m_ThirdId = -1;
    qoWin32Menu* m_MenuHolder = nullptr;
};
