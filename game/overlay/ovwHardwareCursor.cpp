// ovwHardwareCursor: the selected image as the window system's colour cursor.
#include "ovwHardwareCursor.h"

#include "pfAsyncInput.h"

void ovwHardwareCursor::OnResetDevice()
{
    Select(GetImage());
}

void ovwHardwareCursor::Hide()
{
    pfSetCursorHidden(true);
}

void ovwHardwareCursor::Select(int32_t image)
{
    ovwCursor::Select(image);
    const Image* record = GetImageRecord(image);
    if (record != nullptr && record->m_Pixels.size() == size_t(IMAGE_SIZE) * IMAGE_SIZE)
        pfSetColorCursor(record->m_Pixels.data(), IMAGE_SIZE, IMAGE_SIZE, record->m_HotX, record->m_HotY);
}

bool ovwHardwareCursor::OnSetCursor()
{
    // The colour cursor is the window's cursor while the pointer is over it: it is put back and shown.
    const Image* record = GetImageRecord(GetImage());
    if (record != nullptr && record->m_Pixels.size() == size_t(IMAGE_SIZE) * IMAGE_SIZE)
        pfSetColorCursor(record->m_Pixels.data(), IMAGE_SIZE, IMAGE_SIZE, record->m_HotX, record->m_HotY);
    pfSetCursorHidden(false);
    return true;
}
