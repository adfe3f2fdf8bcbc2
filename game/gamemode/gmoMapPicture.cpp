// gmoMapPicture: a picture slot of the map choice and sandbox screens: a save's snapshot drawn over a widget.
#include "gmoMapPicture.h"

#include "gmoSaveScreen.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qgTextureDx.h"
#include "qoWidget.h"

#include <cstring>

gmoMapPicture::gmoMapPicture() : m_Image(std::make_unique<qgImageClass>()) {}

gmoMapPicture::~gmoMapPicture()
{
    Release();
}

bool gmoMapPicture::Load(const qkUniString& path)
{
    // The old picture goes first, so a failed load leaves the slot empty, and the next DrawOn has
    // to build a texture from the new image.
    Release();
    gmoSaveScreen::LoadSnapshot(path, *m_Image);
    return !m_Image->IsEmpty();
}

bool gmoMapPicture::LoadFile(const char* file)
{
    Release();
    // A null name never reaches the loader, and a failed load is cleared so that nothing half read
    // is drawn.
    if (file == nullptr || !m_Image->Load(file))
        m_Image->Clear();
    return !m_Image->IsEmpty();
}

void gmoMapPicture::Release()
{
    delete m_Texture;
    // The slot owns the texture; null makes a second Release harmless and tells DrawOn to build a
    // new one.
    m_Texture = nullptr;
    m_Image->Clear();
}

bool gmoMapPicture::IsEmpty() const
{
    return m_Image->IsEmpty();
}

void gmoMapPicture::DrawOn(const qoWidget* widget)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (widget == nullptr || m_Image->IsEmpty() || engine == nullptr || !engine->IsDeviceReady())
        return;
    // The texture is built at the first draw and kept for the following ones until Release.
    if (m_Texture == nullptr)
    {
        qgImageClass argb;
        if (!argb.ConvertToARGB(*m_Image))
            return;
        m_Texture = new qgTextureDx("map_snap.bmp");
        void* bits = nullptr;
        int32_t pitch = 0;
        if (!m_Texture->CreateDynamic(argb.GetWidth(), argb.GetHeight(), 1) || !m_Texture->Lock(bits, pitch))
        {
            // Dropped on failure, so the next draw tries again.
            delete m_Texture;
            m_Texture = nullptr;
            return;
        }
        const size_t row = size_t(argb.GetWidth()) * 4u;
        // Copied row by row because the texture's pitch may exceed the row's bytes: 256 pixels
        // take 1024.
        for (uint32_t line = 0; line < argb.GetHeight(); ++line)
            std::memcpy(static_cast<uint8_t*>(bits) + size_t(line) * size_t(pitch), argb.GetRow(line), row);
        m_Texture->Unlock();
    }
    engine->GetQuadRenderer().DrawTexturedRectWH(
        qgScreenRect{widget->GetX(), widget->GetY(), widget->GetWidth(), widget->GetHeight()},
        widget->GetZPriority() - 0.001f, *m_Texture, false, nullptr);
}
