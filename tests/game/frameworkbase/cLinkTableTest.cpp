// Tests of the link table: identifiers written and recorded, references linked by kind, the table's window.
#include "cLinkTable.h"

#include "qkErrorManager.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stream written and then turned round for reading.
void Rewind(qkStreamBin& stream)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

// A stream of the given identifiers, ready for reading.
void Identifiers(qkStreamBin& stream, std::initializer_list<uint32_t> identifiers)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    for (uint32_t identifier : identifiers)
        stream.Write(&identifier, 4, 1);
    Rewind(stream);
}

// Collects the reports made while it lives.
class Reports
{
public:
    Reports() { m_Previous = qkErrorManager::Get()->SetDefaultHandler(Record); }
    ~Reports()
    {
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        s_Messages.clear();
    }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    static const std::vector<std::string>& Messages() { return s_Messages; }

private:
    static bool Record(const qkErrorInfo& info)
    {
        s_Messages.push_back(info.m_Message);
        return false;
    }
    static inline std::vector<std::string> s_Messages;
    qkErrorHandler m_Previous = nullptr;
};

} // namespace

TEST(cLinkTable, AnIdentifierWrittenForOneObjectFindsTheObjectReadInItsPlace)
{
    cLinkTable links;
    int saved = 0;
    int loaded = 0;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    ASSERT_TRUE(links.SerializePointer(stream, &saved, cLinkKind::Entity));
    const uint32_t identifier = links.GetIdentifier(&saved);
    links.EndSave();
    EXPECT_EQ(identifier, 1u);

    EXPECT_EQ(links.Find(identifier, cLinkKind::Entity), nullptr);
    links.Reset();
    Rewind(stream);
    ASSERT_TRUE(links.SerializePointer(stream, &loaded, cLinkKind::Entity));
    EXPECT_EQ(links.Find(identifier, cLinkKind::Entity), &loaded);
    EXPECT_EQ(links.Find(0, cLinkKind::Entity), nullptr);
    EXPECT_EQ(links.Find(identifier + 1, cLinkKind::Entity), nullptr);

    // A later record of the same identifier replaces the earlier.
    int later = 0;
    Rewind(stream);
    ASSERT_TRUE(links.SerializePointer(stream, &later, cLinkKind::Entity));
    EXPECT_EQ(links.Find(identifier, cLinkKind::Entity), &later);

    links.Free();
    EXPECT_EQ(links.Find(identifier, cLinkKind::Entity), nullptr);
    // A stream that ends gives false.
    EXPECT_FALSE(links.SerializePointer(stream, &later, cLinkKind::Entity));
}

TEST(cLinkTable, ReferencesAreNumberedAndLinkedBackToTheLoadedObjects)
{
    cLinkTable links;
    int first = 0;
    int second = 0;
    void* toSecond = &second;
    void* toNothing = nullptr;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    // A reference may be written before the object it names.
    ASSERT_TRUE(links.SerializeReference(stream, toSecond));
    ASSERT_TRUE(links.SerializeReference(stream, toNothing));
    ASSERT_TRUE(links.SerializePointer(stream, &first, cLinkKind::Carpet));
    ASSERT_TRUE(links.SerializePointer(stream, &second, cLinkKind::Carpet));
    links.EndSave();
    ASSERT_EQ(stream.GetLength(), 16u);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(stream.GetBuffer());
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 2u);
    EXPECT_EQ(words[3], 1u);

    int newFirst = 0;
    int newSecond = 0;
    void* reference = nullptr;
    void* empty = &newFirst;
    links.Reset();
    Rewind(stream);
    ASSERT_TRUE(links.SerializeReference(stream, reference));
    ASSERT_TRUE(links.SerializeReference(stream, empty));
    ASSERT_TRUE(links.SerializePointer(stream, &newFirst, cLinkKind::Carpet));
    ASSERT_TRUE(links.SerializePointer(stream, &newSecond, cLinkKind::Carpet));
    links.LinkReference(reference, cLinkKind::Carpet);
    links.LinkReference(empty, cLinkKind::Carpet);
    EXPECT_EQ(reference, &newSecond);
    EXPECT_EQ(empty, nullptr);
}

// Each object's identifier resolves only for a lookup of the kind it registered with; a lookup of another kind
// finds nothing, as an identifier that names no object does, and the first of a load is reported.
TEST(cLinkTable, AnIdentifierResolvesOnlyToAnObjectOfTheKindAskedFor)
{
    Reports reports;
    cLinkTable links;
    int point = 0;
    int segment = 0;
    int entity = 0;
    qkStreamBin stream;
    Identifiers(stream, {1, 2, 3});
    links.Reset();
    ASSERT_TRUE(links.SerializePointer(stream, &point, cLinkKind::RoadPoint));
    ASSERT_TRUE(links.SerializePointer(stream, &segment, cLinkKind::RoadSegment));
    ASSERT_TRUE(links.SerializePointer(stream, &entity, cLinkKind::Entity));

    struct Case
    {
        uint32_t identifier;
        cLinkKind kind;
        const void* found;
    };
    const Case cases[] = {
        {1, cLinkKind::RoadPoint, &point},  {2, cLinkKind::RoadSegment, &segment},
        {3, cLinkKind::Entity, &entity},    {1, cLinkKind::RoadSegment, nullptr},
        {2, cLinkKind::RoadPoint, nullptr}, {3, cLinkKind::RoadSegment, nullptr},
        {2, cLinkKind::Entity, nullptr},    {1, cLinkKind::Carpet, nullptr},
        {4, cLinkKind::RoadPoint, nullptr}, {0, cLinkKind::Entity, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(links.Find(c.identifier, c.kind), c.found)
            << "identifier " << c.identifier << ", kind " << int(c.kind);
        void* reference = reinterpret_cast<void*>(uintptr_t{c.identifier});
        links.LinkReference(reference, c.kind);
        EXPECT_EQ(reference, c.found) << "identifier " << c.identifier << ", kind " << int(c.kind);
    }
    // Five lookups of another kind, each made twice; one report for the load.
    EXPECT_EQ(links.GetRefusedCount(), 10u);
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("another kind"), std::string::npos) << reports.Messages()[0];

    // A later record of the identifier takes its kind too; the next load reports afresh.
    qkStreamBin again;
    Identifiers(again, {1});
    ASSERT_TRUE(links.SerializePointer(again, &entity, cLinkKind::Entity));
    EXPECT_EQ(links.Find(1, cLinkKind::Entity), &entity);
    EXPECT_EQ(links.Find(1, cLinkKind::RoadPoint), nullptr);
    links.Reset();
    EXPECT_EQ(links.GetRefusedCount(), 0u);
    Rewind(again);
    ASSERT_TRUE(links.SerializePointer(again, &segment, cLinkKind::RoadSegment));
    EXPECT_EQ(links.Find(1, cLinkKind::Entity), nullptr);
    EXPECT_EQ(reports.Messages().size(), 2u);
}

TEST(cLinkTable, EverySaveNumbersFromOne)
{
    cLinkTable links;
    int a = 0;
    int b = 0;
    links.BeginSave();
    EXPECT_EQ(links.GetIdentifier(&a), 1u);
    EXPECT_EQ(links.GetIdentifier(&b), 2u);
    EXPECT_EQ(links.GetIdentifier(&a), 1u);
    EXPECT_EQ(links.GetIdentifier(nullptr), 0u);
    links.EndSave();
    links.BeginSave();
    EXPECT_EQ(links.GetIdentifier(&b), 1u);
    links.EndSave();
}

TEST(cLinkTable, ThePublishedTableGoesWithIt)
{
    EXPECT_EQ(cLinkTable::Get(), nullptr);
    {
        cLinkTable links;
        cLinkTable::Publish(&links);
        EXPECT_EQ(cLinkTable::Get(), &links);
    }
    EXPECT_EQ(cLinkTable::Get(), nullptr);
}
