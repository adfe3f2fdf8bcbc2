// ovwSoftwareCursor: the system cursor hidden and the selected image drawn at the mouse.
#include "ovwSoftwareCursor.h"

#include "pfAsyncInput.h"
#include "qoGraphicCtrl.h"
#include "qoRect.h"

bool ovwSoftwareCursor::OnSetCursor()
{
    pfSetCursorHidden(true);
    return true;
}

void ovwSoftwareCursor::Draw(qoGraphicCtrl& graphics)
{
    const Image* record = GetImageRecord(GetImage());
    if (record == nullptr || !record->m_Texture || !graphics.IsInFrame())
        return;
    const qoRect source{0.0f, 0.0f, 1.0f, 1.0f};
    const qoRect destination{GetX() - float(record->m_HotX), GetY() - float(record->m_HotY), float(IMAGE_SIZE),
                             float(IMAGE_SIZE)};
    // In front of every widget (smaller is nearer; the widgets lie above 0).
    graphics.AddQuad(source, destination, 0.0f, record->m_Texture, 0xFFFFFFFFu, nullptr);
}
