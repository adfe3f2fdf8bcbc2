// Tests of the link table: identifiers written and recorded, references linked, the table's window.
#include "cLinkTable.h"

#include "qkStreamBin.h"

#include <gtest/gtest.h>

namespace {

// A stream written and then turned round for reading.
void Rewind(qkStreamBin& stream)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

} // namespace

TEST(cLinkTable, AnIdentifierWrittenForOneObjectFindsTheObjectReadInItsPlace)
{
    cLinkTable links;
    int saved = 0;
    int loaded = 0;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    ASSERT_TRUE(links.SerializePointer(stream, &saved));
    const uint32_t identifier = links.GetIdentifier(&saved);
    links.EndSave();
    EXPECT_EQ(identifier, 1u);

    EXPECT_EQ(links.Find(identifier), nullptr);
    links.Reset();
    Rewind(stream);
    ASSERT_TRUE(links.SerializePointer(stream, &loaded));
    EXPECT_EQ(links.Find(identifier), &loaded);
    EXPECT_EQ(links.Find(0), nullptr);
    EXPECT_EQ(links.Find(identifier + 1), nullptr);

    // A later record of the same identifier replaces the earlier.
    int later = 0;
    Rewind(stream);
    ASSERT_TRUE(links.SerializePointer(stream, &later));
    EXPECT_EQ(links.Find(identifier), &later);

    links.Free();
    EXPECT_EQ(links.Find(identifier), nullptr);
    // A stream that ends gives false.
    EXPECT_FALSE(links.SerializePointer(stream, &later));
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
    ASSERT_TRUE(links.SerializePointer(stream, &first));
    ASSERT_TRUE(links.SerializePointer(stream, &second));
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
    ASSERT_TRUE(links.SerializePointer(stream, &newFirst));
    ASSERT_TRUE(links.SerializePointer(stream, &newSecond));
    links.LinkReference(reference);
    links.LinkReference(empty);
    EXPECT_EQ(reference, &newSecond);
    EXPECT_EQ(empty, nullptr);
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
