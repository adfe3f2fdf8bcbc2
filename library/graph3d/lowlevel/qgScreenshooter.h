// qgScreenshooter: the high-resolution screenshot, a picture of N x N screens rendered one tile a frame.
#pragma once

#include "qkString.h"
#include "qmMatrix.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

class qgCameraMdl;
class qgSurface;

// A picture larger than the screen: cut into N x N tiles counted row by row from the top left, each tile
// rendered full-screen with an off-centre projection that shows only its part of the view, the back buffer of
// each of these frames copied into its place, and the whole written as a BMP file when the last tile is in.
class qgScreenshooter
{
public:
    qgScreenshooter();
    virtual ~qgScreenshooter();
    qgScreenshooter(const qgScreenshooter&) = delete;
    qgScreenshooter& operator=(const qgScreenshooter&) = delete;

    // The largest tiles per side, not above the one asked (and at least 1), whose picture of screens of
    // width x height stays within the surface limits.
    static uint32_t FitTilesPerSide(uint32_t tilesPerSide, uint32_t width, uint32_t height);

    // Begins a picture named folder + baseName + " - YYYY.MM.DD hh.mm.ss.bmp" (local time), of the back
    // buffer's size times N a side; a scale whose picture would pass the limits is lowered to the largest
    // that fits, with a warning. False, staying idle, when there is no back buffer or no room for the picture.
    bool Start(const char* folder, const char* baseName, uint32_t tilesPerSide);
    // Computes the current tile's projection and the whole view's from the camera's field of view, aspect
    // and depth range; with apply, the engine draws with the tile projection. Returns the tile projection.
    const qmMatrix& SetTileProjection(const qgCameraMdl& camera, bool apply);
    // Copies the back buffer into the current tile and advances; saves when the last tile is in.
    void CaptureTile();
    // Writes the picture and ends it, reporting a picture that cannot be written; false then.
    bool Save();
    // The texture-space transform of the current tile: u / N + (N - 1 - column) / N, v / N + row / N.
    void GetTileTextureMatrix(qmMatrix& matrix) const;

    bool IsActive() const { return m_Active; }
    const qkString& GetFileName() const { return m_FileName; }
    uint32_t GetTilesPerSide() const { return m_TilesPerSide; }
    uint32_t GetTileIndex() const { return m_TileIndex; }
    // The picture being made (A8R8G8B8), null when idle.
    const qgSurface* GetPicture() const { return m_Picture.get(); }
    const qmMatrix& GetTileProjection() const { return m_TileProjection; }
    const qmMatrix& GetFullProjection() const { return m_FullProjection; }
    // The clock the file name is stamped from (the system's by default).
    void SetClock(std::function<std::time_t()> clock) { m_Clock = std::move(clock); }

private:
    qkString m_FileName;
    uint32_t m_TilesPerSide = 1;
    uint32_t m_TileIndex = 0;
    std::unique_ptr<qgSurface> m_Picture;
    qmMatrix m_TileProjection;
    qmMatrix m_FullProjection;
    bool m_Active = false;
    uint32_t m_ScreenWidth = 0;
    uint32_t m_ScreenHeight = 0;
    std::function<std::time_t()> m_Clock;
};
