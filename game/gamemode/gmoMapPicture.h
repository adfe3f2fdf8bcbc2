// gmoMapPicture: a picture slot of the map choice and sandbox screens: a save's snapshot drawn over a widget.
#pragma once

#include "qkUniString.h"

#include <memory>

class qgImageClass;
class qgTextureDx;
class qoWidget;

// Holds the snapshot picture of one situation file (the save screen's picture loader) and draws it over a
// widget; the texture is made at the first draw and goes with the picture. An empty slot draws nothing.
class gmoMapPicture
{
public:
    gmoMapPicture();
    ~gmoMapPicture();
    gmoMapPicture(const gmoMapPicture&) = delete;
    gmoMapPicture& operator=(const gmoMapPicture&) = delete;

    // The file's snapshot into the slot; false (and the slot empty) when the file or its picture is missing.
    bool Load(const qkUniString& path);
    // A picture file (BMP, JPEG, ...) into the slot; false (and the slot empty) when it cannot be read.
    bool LoadFile(const char* file);
    void Release();
    bool IsEmpty() const;
    const qgImageClass& GetImage() const { return *m_Image; }
    // Draws the picture over the widget's rectangle, just in front of it; nothing for an empty slot, a null
    // widget or without a ready device.
    void DrawOn(const qoWidget* widget);

private:
    std::unique_ptr<qgImageClass> m_Image;
    qgTextureDx* m_Texture = nullptr;
};
