// qoTexturePageBuilder: copies the pictures the widgets show onto a few large page textures, or loads them.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"
#include "qoTexturePageFile.h"
#include "qoTexturePageSettings.h"

#include <cstdint>

class qgSurface;
class qgTextureDx;
class qoGraphicCtrl;
struct qoGraphicEntry;
class qoWidget;

// Made for one Build and thrown away: it walks the widget tree, collects the graphic entries the widgets show,
// cuts them into their frames at the places the graphic controller draws them from, and either loads the pages
// made on an earlier run (when the definition file was made from the same pictures) or packs the frames onto
// new pages, writes them as DDS files (32-bit and DXT5) and writes the definition file. Afterwards every
// present frame of a collected entry has its page texture and its rectangle on the page.
class qoTexturePageBuilder
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;

    // A frame to place: its source rectangle in the entry's image, the entry and its slot among the present
    // frames.
    struct Frame
    {
        int32_t m_X = 0;
        int32_t m_Y = 0;
        int32_t m_Width = 0;
        int32_t m_Height = 0;
        qoGraphicEntry* m_Entry = nullptr;
        uint32_t m_Slot = 0;
    };

    explicit qoTexturePageBuilder(qoGraphicCtrl& graphics);

    // Collect, register, then load the pages or make them.
    void Build(const qoTexturePageSettings& settings, qoWidget* root);
    // The settings of the steps run one by one (Build sets them).
    void SetSettings(const qoTexturePageSettings& settings) { m_Settings = settings; }

    // The widget, its four state pictures (in the state order 0, 2, 1, 3), then its children, depth first.
    void CollectTextures(qoWidget* widget);
    // The entry once, unless it is null, excluded, or one frame is larger than the largest area.
    void AddTexture(qoGraphicEntry* entry);
    // Every present frame of every collected entry at its place in the image (the graphic controller's walk,
    // wrapping at the image's width), with its slot; each entry's page slots sized to its present frames.
    void RegisterFrames();
    // The pages of the definition file; false when there is no such file or it was not made from these
    // frames (the frames are then left without pages).
    bool LoadPages();
    // Packs the frames onto new pages, writes each page and the definition file.
    void MakePages();

    uint32_t GetFrameCount() const { return uint32_t(m_Frames.size()); }
    const qkVector<Frame>& GetFrames() const { return m_Frames; }
    const qkVector<qoGraphicEntry*>& GetEntries() const { return m_Entries; }
    // The pages loaded or made by this builder, in page order.
    const qkVector<Texture>& GetPages() const { return m_Pages; }
    // Whether Build packed new pages (false: it loaded them).
    bool HasPacked() const { return m_Packed; }
    // The hash of what the pages are made from: the page size, and every frame's image (name, size, time),
    // rectangle and slot.
    uint64_t HashInputs() const;

    // Process-wide: every builder loads the 32-bit page files, as the format selector 10 asks, whatever format
    // its settings name (off by default). The pictures then show the pixels of their images, as the unpaged
    // pictures do, so that a screen drawn with pages and without can be compared.
    static void SetTrueColourPages(bool on);
    static bool HasTrueColourPages();

private:
    qkString BaseName() const;
    // Lists the page: its texture and the names of its two files (written by MakePages' page writers).
    void ListPage(const Texture& page, uint32_t number, qoTexturePageFile& file);

    qoGraphicCtrl& m_Graphics;
    qoTexturePageSettings m_Settings;
    qkVector<qoGraphicEntry*> m_Entries;
    qkVector<Frame> m_Frames;
    qkVector<Texture> m_Pages;
    bool m_Packed = false;
};
