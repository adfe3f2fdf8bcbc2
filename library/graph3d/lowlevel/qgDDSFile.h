// qgDDSFile: the reading and writing of 2-D and cube DDS files of the formats the engine's surfaces hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 2-D DDS file: the "DDS " mark, the 124-byte header with its pixel format, then every level's bytes,
// rows packed. The formats read and written are the surfaces' ones: A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5,
// X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4, A8, L8, A8L8, A4L4 and DXT1 to DXT5.
class qgDDSFile
{
public:
    // What a header says, once checked.
    struct Info
    {
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;
        uint32_t m_Format = 0;
        uint32_t m_Levels = 0;
        size_t m_DataOffset = 0; // the first level's bytes
        uint32_t m_Faces = 1;    // 6 for a cube: each face's levels in turn, +X, -X, +Y, -Y, +Z, -Z
    };

    static constexpr uint32_t HeaderBytes = 124;
    static constexpr uint32_t MaxSide = 16384;

    // Checks the file's bytes: the mark, a header of 124 bytes, a 2-D texture of a known format, sides of 1 to
    // 16384, levels up to the full chain and bytes enough for them all. False, reported with the source's
    // name, otherwise.
    static bool ReadInfo(const uint8_t* bytes, size_t size, const char* source, Info& info);
    // The same checks for a cube file: all six faces present, square, bytes enough for six chains.
    static bool ReadCubeInfo(const uint8_t* bytes, size_t size, const char* source, Info& info);
    // True when the header (once the mark and size are right) says the file holds a cube.
    static bool IsCube(const uint8_t* bytes, size_t size);
    // True when the bytes begin with the DDS mark.
    static bool HasMark(const uint8_t* bytes, size_t size);
    // The standard file of the levels (each of its level's bytes in the format) appended to out.
    static void Write(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t format,
                      const std::vector<const uint8_t*>& levels);
    // The standard cube file: faces holds each face's levels in turn (6 x the level count entries).
    static void WriteCube(std::vector<uint8_t>& out, uint32_t edge, uint32_t format,
                          const std::vector<const uint8_t*>& faces);
    // The bytes of a level of the chain.
    static size_t LevelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t level);

private:
    static bool Read(const uint8_t* bytes, size_t size, const char* source, Info& info, bool cube);
    static void WriteHeader(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t format, uint32_t count,
                            bool cube);
};
