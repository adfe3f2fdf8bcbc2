// scaMotifCarpetManager: reading the motifs, selecting one, and tiling it over a polygon.
#include "scaMotifCarpetManager.h"

#include "pfFile.h"
#include "proFindPrototype.h"
#include "qkCString.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "qmGeometry2D.h"
#include "qmPolygonFunc.h"
#include "scaCarpet.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Reads carpet motifs from an XML file and repeats the selected one as tiles over a polygon,
// giving props and a walkway graph. Load finds the list of motifs, SetMotif picks one from it with
// its tile size, and FillPolygon lays it, so they are needed in that order. The selection is
// shared state: whoever lays another motif for a moment has to put the earlier one back. The
// selected motif is a pointer into the loaded document and does not outlive a reload.
scaMotifCarpetManager* s_MotifCarpetManager = nullptr;

// The margin a placement keeps from the polygon's border.
constexpr float MARGIN = 300.0f;

// The first match wins and case is ignored. A null parent or an empty name finds nothing, so
// lookups can be chained without tests between them.
qkXMLNode* FindChildNamed(const qkXMLNode* parent, const char* name)
{
    if (parent == nullptr || name == nullptr || name[0] == 0)
        return nullptr;
    for (qkXMLNode* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (qkStrICmp(child->GetName(), name) == 0)
            return child;
    return nullptr;
}

const char* AttributeText(const qkXMLNode* node, const char* name)
{
    const qkXMLAttribute* attribute = node != nullptr ? node->XML_FindAttribute(name) : nullptr;
    return attribute != nullptr ? attribute->GetValue() : nullptr;
}

// A missing attribute and one that is not a number both read as 0. A motif without a size
// therefore gets 0, which FillPolygon refuses to tile.
float AttributeFloat(const qkXMLNode* node, const char* name)
{
    const char* text = AttributeText(node, name);
    if (text == nullptr)
        return 0.0f;
    const qkString value(text);
    uint32_t position = 0;
    float result = 0.0f;
    return value.ReadF32(result, position) ? result : 0.0f;
}

// Only "1", "true" and "yes", in any case, count as true; other texts and a missing attribute are
// false.
bool AttributeBool(const qkXMLNode* node, const char* name)
{
    const char* text = AttributeText(node, name);
    if (text == nullptr)
        return false;
    return qkStrICmp(text, "1") == 0 || qkStrICmp(text, "true") == 0 || qkStrICmp(text, "yes") == 0;
}

bool IsInside(const qkVector<P2f>& polygon, float x, float y)
{
    return IsPointInPointList(polygon.data(), int32_t(polygon.size()), P2f(x, y), false);
}

// The point and the four points 300 units away along the diagonals all lie inside.
bool FiveInside(const qkVector<P2f>& polygon, float x, float y)
{
    // The four outer points are the corners of a square 600 units wide around the point: for
    // (1000, 1000) they are (700, 700), (700, 1300), (1300, 700) and (1300, 1300).
    return IsInside(polygon, x, y) && IsInside(polygon, x + MARGIN, y + MARGIN) &&
           IsInside(polygon, x + MARGIN, y - MARGIN) && IsInside(polygon, x - MARGIN, y + MARGIN) &&
           IsInside(polygon, x - MARGIN, y - MARGIN);
}

// A pattern element's fields.
struct Element
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    float m_Orientation = 0.0f;
    bool m_Waypoint = false;
};

// What a child of an element names (a prototype, or a linked element): its text, or, for an empty child as
// the carpet pattern editor writes them, its own name.
const char* NamedBy(const qkXMLNode* child)
{
    const char* value = child->GetValue();
    return value != nullptr && value[0] != 0 ? value : child->GetName();
}

// The position is an offset from the corner of the tile, and the orientation is in degrees.
// Attributes that are missing give 0 or false.
Element ReadElement(const qkXMLNode* node)
{
    Element e;
    e.m_X = AttributeFloat(node, "PosX");
    e.m_Y = AttributeFloat(node, "PosY");
    e.m_Z = AttributeFloat(node, "PosZ");
    e.m_Orientation = AttributeFloat(node, "Orientation");
    e.m_Waypoint = AttributeBool(node, "Waypoint");
    return e;
}

// The exact coordinates of a waypoint as a key (0 and -0 are the same point).
using PointKey = std::tuple<float, float, float>;
PointKey KeyOf(const P3f& p)
{
    // The match is exact: two points that differ by a rounding are two separate keys.
    return PointKey(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
}

} // namespace

scaMotifCarpetManager::scaMotifCarpetManager(wdControllerBase* controller)
    : wdModuleBase(controller), m_FilePath("..\\data\\system\\CarpetMotifs.xml"), m_ListName("Carpets_Motif")
{
    // The newest manager becomes the one Get returns.
    s_MotifCarpetManager = this;
    Load();
}

scaMotifCarpetManager::~scaMotifCarpetManager()
{
    if (m_Document != nullptr)
        qkDELETE(m_Document);
    // The pointer is cleared only while it still names this object, so that destroying an older
    // manager does not unregister a newer one.
    if (s_MotifCarpetManager == this)
        s_MotifCarpetManager = nullptr;
}

scaMotifCarpetManager* scaMotifCarpetManager::Get()
{
    return s_MotifCarpetManager;
}

bool scaMotifCarpetManager::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    // The file is read again here, which drops the motif selected since construction.
    Load();
    return true;
}

bool scaMotifCarpetManager::Serialize(qkStreamIO&)
{
    return true;
}

void scaMotifCarpetManager::Load()
{
    // Both point into the document, whose nodes are replaced by the reading below, so they are
    // dropped first. After a load no motif is active until SetMotif is called.
    m_List = nullptr;
    m_Motif = nullptr;
    if (!pfGetFileInfo(m_FilePath.c_str(), nullptr))
        return;
    if (m_Document == nullptr)
        m_Document = qkNEW(7, qkXML);
    if (!m_Document->XML_InitFromFile(m_FilePath.c_str()))
    {
        qkREPORT(qkERR_WARNING, "The carpet motifs of %s could not be read: no motif is offered", m_FilePath.c_str());
        return;
    }
    // The root is the document's first element; the list is its child of the list name.
    m_List = FindChildNamed(m_Document->GetFirstChild(), m_ListName.c_str());
}

void scaMotifCarpetManager::LoadFile(const char* path)
{
    m_FilePath = path != nullptr ? path : "";
    Load();
}

bool scaMotifCarpetManager::SetMotif(const char* name)
{
    // The old selection is given up before the search. An unknown or empty name thus leaves no
    // motif, an empty name and a size of 0, not the previous motif.
    m_MotifName = name != nullptr ? name : "";
    m_Motif = nullptr;
    m_SizeX = m_SizeY = 0.0f;
    if (m_List != nullptr && !m_MotifName.IsEmpty())
        m_Motif = FindChildNamed(m_List, m_MotifName.c_str());
    if (m_Motif == nullptr)
    {
        m_MotifName = "";
        return false;
    }
    m_SizeX = AttributeFloat(m_Motif, "SizeX");
    m_SizeY = AttributeFloat(m_Motif, "SizeY");
    return true;
}

int32_t scaMotifCarpetManager::GetMotifTextureIndex() const
{
    // With no motif selected the attribute is null as well, and the answer is -1.
    const char* texture = AttributeText(m_Motif, "Texture");
    if (texture == nullptr || texture[0] == 0)
        return -1;
    // Names whose value lies outside 0 to E_SCA_Carpet_Suit_3 are passed over, so a motif cannot
    // select them.
    uint32_t count = 0;
    const scaCarpetTypeName* names = scaGetCarpetTypeNames(count);
    for (uint32_t i = 0; i < count; ++i)
        if (names[i].m_Value >= 0 && names[i].m_Value <= E_SCA_Carpet_Suit_3 &&
            qkStrICmp(names[i].m_Name, texture) == 0)
            return names[i].m_Value;
    return -1;
}

void scaMotifCarpetManager::GetMotifNames(qkVector<qkString>& out) const
{
    out.clear();
    if (m_List == nullptr)
        return;
    for (const qkXMLNode* child = m_List->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        out.push_back(qkString(child->GetName()));
}

P2f scaMotifCarpetManager::GetPolygonCentroid(const qkVector<P2f>& polygon)
{
    const size_t n = polygon.size();
    if (n == 0)
        return P2f(0.0f, 0.0f);
    // For three points the mean is already the centroid of the area, so no triangulation is
    // needed.
    if (n <= 3)
    {
        P2f sum(0.0f, 0.0f);
        for (const P2f& p : polygon)
            sum += p;
        return sum * (1.0f / float(n));
    }
    // The outline is handed to the triangulation with its first point repeated at the end; the
    // point is added only when the caller's outline does not already end with it.
    qmPolygon closed(polygon.begin(), polygon.end());
    if (!(closed.back() == closed.front()))
        closed.push_back(closed.front());
    qkVector<P2f> triangles;
    qmPolygonFunc::Triangulate(triangles, closed);
    // The sums are kept in double: the tile grid hangs on this point.
    double weightedX = 0.0, weightedY = 0.0, total = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        // Each triangle adds its own centroid weighted by its area, and the absolute value makes
        // the winding irrelevant. For (0, 0), (6, 0), (0, 3) the area is 9 and the sums are 18 and
        // 9; divided by 9 they give (2, 1).
        const P2f& a = triangles[i];
        const P2f& b = triangles[i + 1];
        const P2f& c = triangles[i + 2];
        const double area =
            std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) * 0.5;
        weightedX += (double(a.x) + b.x + c.x) * area / 3.0;
        weightedY += (double(a.y) + b.y + c.y) * area / 3.0;
        total += area;
    }
    // The negated comparison also catches a total that is not a number.
    if (!(total > 0.0) || !std::isfinite(total))
    {
        // An outline of no area has no weighted centre: the mean of its points stands for it.
        P2f sum(0.0f, 0.0f);
        for (const P2f& p : polygon)
            sum += p;
        return sum * (1.0f / float(n));
    }
    return P2f(float(weightedX / total), float(weightedY / total));
}

// The edges are tried in outline order, the last one closing back to the first point, and the
// first hit is returned. With several crossings this need not be the one nearest to a.
bool scaMotifCarpetManager::FindBorderCrossing(const P2f& a, const P2f& b, const qkVector<P2f>& polygon, P2f* out)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        P2f hit;
        if (qmSegmentIntersection2D(hit, a, b, polygon[i], polygon[(i + 1) % n]))
        {
            if (out != nullptr)
                *out = hit;
            return true;
        }
    }
    return false;
}

void scaMotifCarpetManager::FillPolygon(const qkVector<P2f>& polygon, qkVector<proPrototype*>& prototypes,
                                        qkVector<P3f>& positions, qkVector<float>& headings,
                                        qkVector<uint32_t>& variants, bool reuse, qkVector<P3f>& waypoints,
                                        qkVector<qkVector<uint32_t>>& neighbours, qkVector<uint8_t>& flags)
{
    // Returning here leaves the output lists as they were. Later on, the walkway lists are
    // cleared, but prototypes, positions and headings are appended to what the caller passes in.
    // The negated comparisons also refuse a size that is not a number.
    if (m_Motif == nullptr || polygon.size() < 3 || !(m_SizeX > 0.0f) || !(m_SizeY > 0.0f))
        return;
    waypoints.clear();
    neighbours.clear();
    flags.clear();

    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    for (const P2f& p : polygon)
    {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    // A tile too small, or a box too large for the tile, would lay tiles without end: the motif fills nothing.
    const double tilesX = (double(maxX) - double(minX)) / double(m_SizeX);
    const double tilesY = (double(maxY) - double(minY)) / double(m_SizeY);
    // Written as negated comparisons, the limits also refuse a tile count that is not a number.
    if (!std::isfinite(m_SizeX) || !std::isfinite(m_SizeY) || m_SizeX < MIN_TILE_SIZE || m_SizeY < MIN_TILE_SIZE ||
        !(tilesX <= MAX_TILES_PER_SIDE) || !(tilesY <= MAX_TILES_PER_SIDE))
    {
        qkREPORT(qkERR_WARNING, "The carpet motif %s (tile %g x %g) cannot tile a box of %g x %g: nothing is placed",
                 m_MotifName.c_str(), double(m_SizeX), double(m_SizeY), double(maxX) - double(minX),
                 double(maxY) - double(minY));
        return;
    }

    // One tile is centred on the centroid, then the start moves back by whole tiles until it is at
    // or before the box's edge. With a centroid at x 5000, a tile of 2000 and a left edge at 500,
    // it goes 4000, 2000, 0.
    const P2f centroid = GetPolygonCentroid(polygon);
    float startX = centroid.x - m_SizeX / 2.0f;
    float startY = centroid.y - m_SizeY / 2.0f;
    // The steps are bounded: far from the origin a float may not move by one tile.
    const uint32_t stepLimit = uint32_t(4.0f * MAX_TILES_PER_SIDE) + 4;
    for (uint32_t step = 0; startX > minX && step < stepLimit; ++step)
        startX -= m_SizeX;
    for (uint32_t step = 0; startY > minY && step < stepLimit; ++step)
        startY -= m_SizeY;

    // The link points of each pattern waypoint, in the order of the waypoints.
    qkVector<qkVector<P3f>> links;
    // Counts the placements that had a choice of props, and so indexes the stored variants.
    uint32_t placement = 0;
    qkRandom& random = qkGetRandom();
    for (const qkXMLNode* node = m_Motif->GetFirstChild(); node != nullptr; node = node->GetNextSibling())
    {
        // All copies of one element are laid before the next element, by columns and then rows.
        // The stored variants have no positions of their own and rely on this order: changing it
        // would give saved carpets other props.
        const Element e = ReadElement(node);
        const uint32_t children = node->GetChildCount();
        uint32_t columns = 0;
        for (float x = startX + e.m_X; x < maxX && columns < stepLimit; x += m_SizeX, ++columns)
        {
            uint32_t rows = 0;
            for (float y = startY + e.m_Y; y < maxY && rows < stepLimit; y += m_SizeY, ++rows)
            {
                // The box comparisons are a quick refusal before the polygon tests. A refused
                // position uses up no variant.
                if (!(x - MARGIN > minX) || !(y - MARGIN > minY) || !FiveInside(polygon, x, y))
                    continue;
                if (e.m_Waypoint)
                {
                    // Points, flags and links grow together, so one index serves all three. Flag 0
                    // marks a waypoint of the pattern; points added later by a link get 1.
                    waypoints.push_back(P3f(x, y, e.m_Z));
                    flags.push_back(0);
                    links.emplace_back();
                    for (const qkXMLNode* child = node->GetFirstChild(); child != nullptr;
                         child = child->GetNextSibling())
                    {
                        const qkXMLNode* target = FindChildNamed(m_Motif, NamedBy(child));
                        if (target == nullptr)
                            continue;
                        const Element t = ReadElement(target);
                        // Subtracting the element's own offset gives the corner of this tile, to
                        // which the target's offset is added: x 2500 with offset 500 and a target
                        // offset of 1500 gives 3500.
                        const P3f link(x - e.m_X + t.m_X, y - e.m_Y + t.m_Y, t.m_Z);
                        P2f crossing;
                        const bool crosses = FindBorderCrossing(P2f(x, y), P2f(link.x, link.y), polygon, &crossing);
                        const bool fits = link.x - MARGIN > minX && link.y - MARGIN > minY && link.x + MARGIN < maxX &&
                                          link.y + MARGIN < maxY && FiveInside(polygon, link.x, link.y);
                        // A target with room around it and a clear way is linked directly. If the
                        // way crosses the border, the link ends at the crossing, at the target's
                        // height. A target that does neither is dropped.
                        if (fits && !crosses)
                            links.back().push_back(link);
                        else if (crosses)
                            links.back().push_back(P3f(crossing.x, crossing.y, t.m_Z));
                    }
                    continue;
                }
                if (children == 0)
                    continue;
                // An element with a single child takes it without a random draw and without an
                // entry in the variants.
                uint32_t k = 0;
                if (children >= 2)
                {
                    // The draw is made even when a stored choice then replaces it, so laying a
                    // carpet again advances the random stream too. It also stands as the choice
                    // when the stored list is too short.
                    k = uint32_t(random.Next()) % children;
                    if (reuse && placement < variants.size())
                    {
                        k = variants[placement];
                        // A stored choice may exceed the children the motif has now; a new one is
                        // drawn instead of reading past the last child.
                        if (k >= children)
                            k = uint32_t(random.Next()) % children;
                    }
                    else if (!reuse)
                        variants.push_back(k);
                    // This advances before the prototype is looked up, so a prop that is not found
                    // does not shift the choices of those after it.
                    ++placement;
                }
                const qkXMLNode* chosen = node->GetChild(k);
                proPrototype* prototype = chosen != nullptr ? proFindPrototype(NamedBy(chosen)) : nullptr;
                if (prototype == nullptr)
                    continue;
                prototypes.push_back(prototype);
                positions.push_back(P3f(x, y, e.m_Z));
                // Degrees become radians: 90 gives about 1.5708.
                headings.push_back(e.m_Orientation * 0.017453292f);
            }
        }
    }

    // The waypoint graph: a link to an existing point names its first waypoint; a link to a new point adds it,
    // with itself as its first neighbour and a link back to the waypoint that reached it.
    std::map<PointKey, uint32_t> firstAt;
    // When several waypoints share a point, emplace keeps the first index and ignores the later
    // ones.
    for (uint32_t i = 0; i < waypoints.size(); ++i)
        firstAt.emplace(KeyOf(waypoints[i]), i);
    neighbours.resize(waypoints.size());
    // The size is read again on each pass because the loop adds points. It still ends: an added
    // point has one link, back to a waypoint already in the map, and so adds none itself.
    for (uint32_t w = 0; w < waypoints.size(); ++w)
    {
        for (size_t l = 0; l < links[w].size(); ++l)
        {
            // The point is copied, since growing links below may move the lists it is read from.
            const P3f point = links[w][l];
            const auto found = firstAt.find(KeyOf(point));
            if (found != firstAt.end())
            {
                neighbours[w].push_back(found->second);
                continue;
            }
            const uint32_t added = uint32_t(waypoints.size());
            waypoints.push_back(point);
            flags.push_back(1);
            neighbours.emplace_back();
            neighbours.back().push_back(added);
            links.emplace_back();
            links.back().push_back(waypoints[w]);
            // Later links to the same point now find this entry and do not add the point twice.
            firstAt.emplace(KeyOf(point), added);
        }
    }
}
