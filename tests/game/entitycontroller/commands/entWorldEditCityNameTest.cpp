// Tests of the city's rename edit: a name of 1 to 64 characters taken, an empty or longer one refused, and no
// rename while a scenario keeps the name fixed; the edit travels and runs as game command 13.
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "qkStreamBin.h"
#include "simCity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string CityNameText(const simCity& city)
{
    return qkToNarrow(city.cityName).c_str();
}

TEST(entWorldEditCityNameTest, ANameOfOneToSixtyFourCharactersWhileTheNameMayChange)
{
    simCity city;
    city.cityName = u"Oda";
    struct Case
    {
        std::u16string name;
        bool taken;
    } cases[] = {
        {u"Nordvik", true},
        {u"", false},
        {u"X", true},
        {std::u16string(64, u'a'), true},
        {std::u16string(65, u'b'), false},
    };
    for (const Case& c : cases)
    {
        const std::string before = CityNameText(city);
        EXPECT_EQ(entWorldEdit::RenameCity(1, qkUniString(c.name.c_str())), c.taken) << c.name.size();
        if (!c.taken)
        {
            EXPECT_EQ(CityNameText(city), before);
        }
    }
    EXPECT_FALSE(entWorldEdit::RenameCity(-1, qkUniString(u"Nobody")));
    // A scenario forced the name: no rename until it allows one again.
    city.cityName = u"Forced";
    city.cityNameEditable = false;
    EXPECT_FALSE(entWorldEdit::RenameCity(1, qkUniString(u"Mine")));
    EXPECT_EQ(CityNameText(city), "Forced");
    city.cityNameEditable = true;
    EXPECT_TRUE(entWorldEdit::RenameCity(1, qkUniString(u"Mine")));
    EXPECT_EQ(CityNameText(city), "Mine");
}

TEST(entWorldEditCityNameTest, TheRenameTravelsWithItsWideName)
{
    simCity city;
    entWorldEditCommand sent = entWorldEditCommand::RenameCity(1, qkUniString(u"Haf\u00F8rd"));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(sent.Serialize(out));
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
    entWorldEditCommand read;
    ASSERT_TRUE(read.Serialize(in));
    EXPECT_EQ(read.m_Kind, uint32_t(entEDIT_RENAME_CITY));
    ASSERT_TRUE(read.Run());
    EXPECT_EQ(std::u16string(city.cityName.c_str()), std::u16string(u"Haf\u00F8rd"));
}

} // namespace
