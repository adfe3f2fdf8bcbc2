// The tourism and hotel emitters' tests: their properties, design-file readers and 24-byte cache records.
#include "qkINI.h"
#include "qpValueTypes.h"
#include "simEmitterTestSupport.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

// Checks two emitters that hold one number per culture in an array of six: floats for tourism,
// unsigned counts for hotels. The values are reached by property name, by design-file key and by
// position in a 24-byte record, and the tests tie these views to the array elements. Design-file
// text passes through Ini, which keeps the parsed files alive as long as the fixture.
class simTourismEmittersTest : public simEmitterTest
{
protected:
    qkINI& Ini(const char* text)
    {
        // Held by pointer, so a reference returned earlier stays valid when a later call makes the
        // vector grow.
        m_Files.push_back(std::make_unique<qkINI>());
        m_Files.back()->Parse(text, false);
        return *m_Files.back();
    }
    std::vector<std::unique_ptr<qkINI>> m_Files;
};

} // namespace

TEST_F(simTourismEmittersTest, SixCulturePropertiesInTheGridOrderWithTheirTypes)
{
    // This is not the array order: BOBOS is listed first but its value sits in element 5, and
    // SUITS, listed second, sits in element 0.
    const std::vector<std::string> order{"BOBOS", "SUITS", "ALLAM", "LOWLIFE", "FRINGE", "PREPPY"};
    simTransmitterTourism tourism;
    simTransmitterHotel hotel;
    EXPECT_EQ(Names(tourism.GetIterator()), order);
    EXPECT_EQ(Names(hotel.GetIterator()), order);
    for (float value : tourism.m_CultureAttraction)
        EXPECT_EQ(value, 0.0f);
    for (uint32_t rooms : hotel.m_CultureRooms)
        EXPECT_EQ(rooms, 0u);
    // Each property reaches its own culture's element.
    ASSERT_NE(tourism.FindVariable("PREPPY"), nullptr);
    EXPECT_EQ(tourism.FindVariable("PREPPY")->GetType(), qpTYPE_F32);
    ASSERT_NE(hotel.FindVariable("LOWLIFE"), nullptr);
    EXPECT_EQ(hotel.FindVariable("LOWLIFE")->GetType(), qpTYPE_U32);
    tourism.SetAttraction<1>(2.5f);
    hotel.SetRooms<3>(9);
    EXPECT_EQ(tourism.m_CultureAttraction[1], 2.5f);
    EXPECT_EQ(hotel.m_CultureRooms[3], 9u);
}

TEST_F(simTourismEmittersTest, LegacyReadersTruncateRoomsAndDefaultMissingKeys)
{
    simTransmitterTourism tourism;
    ASSERT_TRUE(tourism.LoadIni(Ini("[TOURISM]\nBobos=1.5\nSuits=-2\nFringe=nan\n")));
    EXPECT_EQ(tourism.m_CultureAttraction[5], 1.5f);
    EXPECT_EQ(tourism.m_CultureAttraction[0], -2.0f);
    EXPECT_EQ(tourism.m_CultureAttraction[4], 0.0f); // not a number: the default
    EXPECT_EQ(tourism.m_CultureAttraction[1], 0.0f); // missing

    // Rooms are cut toward zero and held to the 32-bit range: 2.9 gives 2, -7 gives 0 and 1e12
    // gives 4294967295. The limits matter because C++ leaves the conversion of an out-of-range
    // float to an unsigned integer undefined.
    const struct
    {
        const char* m_Value;
        uint32_t m_Rooms;
    } cases[] = {{"2.9", 2}, {"-0.5", 0}, {"0.99", 0}, {"40", 40}, {"-7", 0}, {"1e12", 0xFFFFFFFFu}, {"nan", 0}};
    for (const auto& c : cases)
    {
        simTransmitterHotel hotel;
        const std::string text = std::string("[HOTEL]\nAllAm=") + c.m_Value + "\n";
        ASSERT_TRUE(hotel.LoadIni(Ini(text.c_str())));
        EXPECT_EQ(hotel.m_CultureRooms[2], c.m_Rooms) << c.m_Value;
        EXPECT_EQ(hotel.m_CultureRooms[0], 0u) << "a missing key gives 0";
    }
    simTransmitterHotel empty;
    ASSERT_TRUE(empty.LoadIni(Ini("[HOTEL]\n")));
    EXPECT_EQ(empty.GetTotalRooms(), 0u);
}

TEST_F(simTourismEmittersTest, RecordsAreSixValuesInCultureOrderAndKeepTheirRange)
{
    simTransmitterTourism tourism;
    // The six values differ, so swapped elements show, and they are exact in a float, so they can
    // be compared for equality.
    for (uint32_t c = 0; c < 6; ++c)
        tourism.m_CultureAttraction[c] = -1.25f * float(c + 1);
    const std::vector<uint8_t> bytes = Written(tourism);
    ASSERT_EQ(bytes.size(), 24u);
    float first = 0.0f;
    std::memcpy(&first, bytes.data(), 4);
    EXPECT_EQ(first, -1.25f);
    simTransmitterTourism tourismBack;
    ASSERT_TRUE(Read(tourismBack, bytes));
    for (uint32_t c = 0; c < 6; ++c)
        EXPECT_EQ(tourismBack.m_CultureAttraction[c], tourism.m_CultureAttraction[c]);

    simTransmitterHotel hotel;
    hotel.m_CultureRooms[0] = 0xFFFFFFFFu;
    hotel.m_CultureRooms[5] = 3;
    const std::vector<uint8_t> hotelBytes = Written(hotel);
    ASSERT_EQ(hotelBytes.size(), 24u);
    simTransmitterHotel hotelBack;
    ASSERT_TRUE(Read(hotelBack, hotelBytes));
    EXPECT_EQ(hotelBack.m_CultureRooms[0], 0xFFFFFFFFu);
    EXPECT_EQ(hotelBack.m_CultureRooms[5], 3u);
    // The total is 4294967298, which needs more than 32 bits, so the sum must be made in a wider
    // type.
    EXPECT_EQ(hotelBack.GetTotalRooms(), 0xFFFFFFFFull + 3u);

    // A record cut short is refused and leaves the values as they were.
    for (size_t cut = 0; cut < 24; ++cut)
    {
        simTransmitterHotel back;
        // From 8 bytes on, the cut record holds whole values for elements 0 and 1, namely
        // 4294967295 and 0. Finding 0 and 11 afterwards shows that a partial read stores neither.
        back.m_CultureRooms[1] = 11;
        EXPECT_FALSE(Read(back, std::vector<uint8_t>(hotelBytes.begin(), hotelBytes.begin() + cut))) << cut;
        EXPECT_EQ(back.m_CultureRooms[1], 11u);
        EXPECT_EQ(back.m_CultureRooms[0], 0u);
    }
}
