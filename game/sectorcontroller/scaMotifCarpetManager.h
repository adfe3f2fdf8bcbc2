// scaMotifCarpetManager: the sector controller's module of the carpet motifs.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class proPrototype;
class qkXML;
class qkXMLNode;

// Reads the hand-made patterns of props and walkway points of CarpetMotifs.xml, lets its callers select one by
// name, tells which ground type a motif belongs to, and fills a polygon with the selected motif: the pattern is
// tiled over the polygon from its centroid, the props that fit inside are kept, and the walkway points become a
// small waypoint graph. Its situation block holds only the version word.
class scaMotifCarpetManager : public wdModuleBase
{
public:
    // The largest number of tiles a fill lays along a side of the polygon's box.
    static constexpr float MAX_TILES_PER_SIDE = 1000.0f;
    // The smallest tile side a fill accepts, in world units.
    static constexpr float MIN_TILE_SIZE = 1.0f;

    explicit scaMotifCarpetManager(wdControllerBase* controller);
    ~scaMotifCarpetManager() override;

    // The program's instance, or null.
    static scaMotifCarpetManager* Get();

    bool Ignite(const char* name) override;
    // Writes nothing and reports success, so that its block holds only the version word; nothing is read back.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "scaMotifCarpetManager"; }

    // Forgets the document and the selection, then reads the motif file when it exists.
    void Load();
    // The same from another file, which becomes the motif file.
    void LoadFile(const char* path);

    // Selects the motif of the name; false, with the name emptied, when there is none.
    bool SetMotif(const char* name);
    // The ground type the selected motif's Texture names, or -1.
    int32_t GetMotifTextureIndex() const;
    // Tiles the selected motif over the polygon. The props' prototypes, positions, headings (radians) and, unless
    // reusing, the variant choices are appended; with reuse the stored choices are taken in order. The waypoint
    // lists are replaced: positions, one flag per waypoint (true for a point added by linking) and one list of
    // neighbour indices per waypoint.
    void FillPolygon(const qkVector<P2f>& polygon, qkVector<proPrototype*>& prototypes, qkVector<P3f>& positions,
                     qkVector<float>& headings, qkVector<uint32_t>& variants, bool reuse, qkVector<P3f>& waypoints,
                     qkVector<qkVector<uint32_t>>& neighbours, qkVector<uint8_t>& flags);

    // The area-weighted centroid (the mean for three points or fewer).
    static P2f GetPolygonCentroid(const qkVector<P2f>& polygon);
    // The crossing of the segment ab with the first edge of the polygon it meets.
    static bool FindBorderCrossing(const P2f& a, const P2f& b, const qkVector<P2f>& polygon, P2f* out);

    const qkString& GetMotifName() const { return m_MotifName; }
    P2f GetTileSize() const { return P2f(m_SizeX, m_SizeY); }
    const qkString& GetFilePath() const { return m_FilePath; }
    bool HasMotifList() const { return m_List != nullptr; }
    // The names of the motifs of the file, in order.
    void GetMotifNames(qkVector<qkString>& out) const;

private:
    qkString m_MotifName;
    float m_SizeX = 0.0f;
    float m_SizeY = 0.0f;
    qkXML* m_Document = nullptr;
    qkXMLNode* m_List = nullptr;
    qkXMLNode* m_Motif = nullptr;
    qkString m_FilePath;
    qkString m_ListName;
};
