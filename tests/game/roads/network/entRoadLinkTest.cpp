// Tests of the entity's road link: saved and loaded through a real stream, linked back to the loaded segment,
// and its damaged records refused without a change.
#include "entRoadLink.h"

#include "cLinkTable.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "srdMeshSegment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The link table published for one test.
class PublishedLinks
{
public:
    PublishedLinks() { cLinkTable::Publish(&m_Links); }
    ~PublishedLinks() { cLinkTable::Publish(nullptr); }
    cLinkTable m_Links;
};

void Rewind(qkStreamBin& stream)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

TEST(entRoadLink, ASavedLinkLoadsAndLinksToTheLoadedSegment)
{
    PublishedLinks published;
    cLinkTable& links = published.m_Links;
    srdMeshSegment saved;
    entRoadLink link;
    EXPECT_EQ(link.GetSegment(), nullptr);
    link.SetSegment(&saved);
    link.SetAccessPoint(P3f(1.5f, -2.0f, 300.0f));

    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    ASSERT_TRUE(links.SerializePointer(stream, &saved, cLinkKind::RoadSegment));
    ASSERT_TRUE(link.Serialize(stream));
    links.EndSave();
    // The segment's serial number, 4 + 4 + 2 + 12 bytes into the stream, is 1: no address is saved.
    ASSERT_EQ(stream.GetLength(), 4u + 6u + 12u + 4u + 2u);
    uint32_t serial = 0;
    std::memcpy(&serial, reinterpret_cast<const char*>(stream.GetBuffer()) + 4 + 6 + 12, 4);
    EXPECT_EQ(serial, 1u);

    srdMeshSegment loaded;
    entRoadLink back;
    links.Reset();
    Rewind(stream);
    ASSERT_TRUE(links.SerializePointer(stream, &loaded, cLinkKind::RoadSegment));
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(back.GetAccessPoint(), P3f(1.5f, -2.0f, 300.0f));
    // Until it is linked the link names no segment: an entity deleted before the link (a load that fails) must
    // not take the saved serial number for a segment's address.
    EXPECT_EQ(back.GetSegment(), nullptr);
    back.Link();
    EXPECT_EQ(back.GetSegment(), &loaded);

    // A link without a segment stays without one.
    entRoadLink none;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    stream.Seek(0, qkSEEK_SET);
    links.BeginSave();
    ASSERT_TRUE(none.Serialize(stream));
    links.EndSave();
    Rewind(stream);
    links.Reset();
    entRoadLink noneBack;
    noneBack.SetSegment(&loaded);
    ASSERT_TRUE(noneBack.Serialize(stream));
    noneBack.Link();
    EXPECT_EQ(noneBack.GetSegment(), nullptr);
}

// The bytes of a road link record of a given header version, cut to the given length (all when negative).
std::vector<char> Record(uint32_t version, int32_t length)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(stream, version);
        const float point[3] = {7.0f, 8.0f, 9.0f};
        const uint32_t serial = 1;
        stream.Write(point, 4, 3);
        stream.Write(&serial, 4, 1);
    }
    const char* bytes = reinterpret_cast<const char*>(stream.GetBuffer());
    const size_t size = length < 0 ? stream.GetLength() : static_cast<size_t>(length);
    return std::vector<char>(bytes, bytes + size);
}

TEST(entRoadLink, RecordsOfAnotherVersionOrCutShortLeaveTheLinkUnchanged)
{
    struct Case
    {
        const char* name;
        uint32_t version;
        int32_t length;
        bool read;
    };
    const Case cases[] = {
        {"version 0, whole", 0, -1, true},
        {"version 1", 1, -1, false},
        {"cut inside the access point", 0, 12, false},
        {"cut inside the segment", 0, 6 + 12 + 2, false},
        {"cut before the end tag", 0, 6 + 16, false},
        {"nothing", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PublishedLinks published;
        srdMeshSegment segment;
        published.m_Links.Reset();
        qkStreamBin anchor;
        anchor.SetMode(qkSTREAM_MODE_WRITE);
        const uint32_t one = 1;
        anchor.Write(&one, 4, 1);
        Rewind(anchor);
        ASSERT_TRUE(published.m_Links.SerializePointer(anchor, &segment, cLinkKind::RoadSegment));

        const std::vector<char> bytes = Record(c.version, c.length);
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        if (!bytes.empty())
            stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
        Rewind(stream);

        srdMeshSegment before;
        entRoadLink link;
        link.SetSegment(&before);
        link.SetAccessPoint(P3f(1, 2, 3));
        qkMemReportCatcher catcher({qkERR_CORRUPT_DATA});
        EXPECT_EQ(link.Serialize(stream), c.read);
        if (c.read)
        {
            EXPECT_EQ(catcher.Count(), 0u);
            link.Link();
            EXPECT_EQ(link.GetSegment(), &segment);
            EXPECT_EQ(link.GetAccessPoint(), P3f(7, 8, 9));
        }
        else
        {
            EXPECT_GE(catcher.Count(), 1u);
            EXPECT_EQ(link.GetSegment(), &before);
            EXPECT_EQ(link.GetAccessPoint(), P3f(1, 2, 3));
        }
    }
}

} // namespace
