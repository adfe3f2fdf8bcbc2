// Tests of the prototype record: its defaults, its INI reader and its cache record.
#include "proPrototype.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simBuilding.h"
#include "simCity.h"
#include "simEvent.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simTransmitterAction.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Ninety degrees in radians. It serves as the constructor's slope tolerance and as the ceiling
// that larger readings are cut to.
constexpr float kHalfPi = 1.5707963f;

// A prototype read from the INI text; the result of LoadIni in loaded.
struct proLoaded
{
    proPrototype m_Prototype;
    bool m_Loaded = false;
};

// The INI object is local and is destroyed on return, so whatever the tests look at afterwards
// must have been taken over by the prototype during LoadIni.
void LoadFromText(proLoaded& out, const std::string& text)
{
    qkINI ini;
    ini.Parse(qkString(text.c_str()), false);
    out.m_Loaded = out.m_Prototype.LoadIni(ini);
}

} // namespace

TEST(proPrototype, ConstructorGivesTheDesignDefaults)
{
    proPrototype p;
    EXPECT_STREQ(p.m_Name.c_str(), "No Name");
    EXPECT_EQ(p.m_CursorID, 1u);
    EXPECT_EQ(p.m_InternalID, -1);
    EXPECT_FLOAT_EQ(p.m_SlopeTolerance, kHalfPi);
    EXPECT_EQ(p.m_SnapRotationAngle, 8);
    EXPECT_FLOAT_EQ(p.m_GabaritWidth, 3000.0f);
    EXPECT_FLOAT_EQ(p.m_GabaritHeight, 2000.0f);
    // A carpet type of -2 goes together with UsesCultureCarpet() being true. The reader gives the
    // same -2 when the key is missing.
    EXPECT_EQ(p.m_CarpetType, -2);
    EXPECT_TRUE(p.UsesCultureCarpet());
    EXPECT_TRUE(p.m_CastShadow);
    EXPECT_FALSE(p.m_ShowGabarit);
    // All bits are set here, while a design file without the key gives 0.
    EXPECT_EQ(p.m_SpecificType, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(p.m_ConstructionDuration, 1.0f);
    EXPECT_FLOAT_EQ(p.m_DestructionDuration, 0.5f);
    EXPECT_FLOAT_EQ(p.m_FireTimeResistance, 0.05f);
    EXPECT_EQ(p.m_FireRisk, 50);
    EXPECT_EQ(p.m_PropagationFireThreshold, 20);
    EXPECT_EQ(p.m_NbCitizen, -1);
    for (int32_t percent : p.m_CulturePercent)
        EXPECT_EQ(percent, -1);
    // The colour is checked in memory order, so the test pins the layout as well as the value. On
    // a little-endian machine these four bytes form the word 0xFF0000FF.
    const uint8_t* colour = reinterpret_cast<const uint8_t*>(&p.m_InfluenceColor);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
    EXPECT_EQ(colour[2], 0);
    EXPECT_EQ(colour[3], 255);
    // Indices 0 to 2 must give the address of the slot itself, not of a copy. Index 3 must give
    // null rather than a pointer past the third slot.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.GetMeshState(i), &p.m_MeshState[i]);
    EXPECT_EQ(p.GetMeshState(3), nullptr);
    EXPECT_EQ(p.m_SimBuilding, nullptr);
    EXPECT_EQ(p.m_Transmitter, nullptr);
}

TEST(proPrototype, IniDefaultsDifferFromTheConstructorWhereTheDesignSaysSo)
{
    proLoaded l;
    // Only the type is given, so the plain values checked below are what LoadIni fills in for
    // missing keys. Some replace the constructor's: construction takes 10 instead of 1,
    // destruction 5 instead of 0.5, and the gabarit is 2000 wide instead of 3000.
    LoadFromText(l, "[SIM]\nType = receptor\n");
    const proPrototype& p = l.m_Prototype;
    EXPECT_TRUE(l.m_Loaded);
    EXPECT_FLOAT_EQ(p.m_SlopeTolerance, kHalfPi);
    EXPECT_FLOAT_EQ(p.m_GabaritWidth, 2000.0f);
    EXPECT_FLOAT_EQ(p.m_ConstructionDuration, 10.0f);
    EXPECT_FLOAT_EQ(p.m_DestructionDuration, 5.0f);
    EXPECT_FLOAT_EQ(p.m_ErosionRatio, 5.0f);
    EXPECT_EQ(p.m_SpecificType, 0u);
    EXPECT_EQ(p.m_ResourceType, 2);
    EXPECT_FLOAT_EQ(p.m_ResourceRangeInfluence, 2000.0f);
    EXPECT_TRUE(p.m_ShowGabarit);
    EXPECT_TRUE(p.m_HasHumus);
    EXPECT_TRUE(p.m_ShowInfos);
    EXPECT_FLOAT_EQ(p.m_SpeedTreeHeight, 1000.0f);
    EXPECT_EQ(p.m_SpeedTreeSeed, 52000u);
    EXPECT_EQ(p.m_CarpetType, -2);
    // The receptor type brings a transmitter along with the simulation building and raises both
    // flags. The hotel flag stays false, as there is no [HOTEL] section.
    EXPECT_NE(p.m_Transmitter, nullptr);
    EXPECT_TRUE(p.m_HasTransmitter);
    EXPECT_TRUE(p.m_HasSimBuilding);
    EXPECT_FALSE(p.m_HasTransmitterHotel);
}

// The cases pin conversions as well as key names. A slope of 45 degrees becomes 0.7853982 radians
// and 120 ends at 90 degrees, a BonusBuildingTime of 3 becomes 3000, an unknown posing or
// influence word gives 0, and the colour 10 20 30 becomes 0xFF0A141E, with a full top byte.
TEST(proPrototype, IniReadingsOfSingleKeys)
{
    struct Case
    {
        const char* m_Text;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // read all they check from the prototype passed in.
        void (*m_Check)(const proPrototype&);
    };
    // None of these texts says Type = receptor, so LoadIni reports failure for them. The checks
    // therefore rely on the fields being filled even when the load returns false, and m_Loaded is
    // not looked at.
    const Case cases[] = {
        {"[POSING]\nSlopeTolerance = 120\n",
         [](const proPrototype& p) { EXPECT_FLOAT_EQ(p.m_SlopeTolerance, kHalfPi); }},
        {"[POSING]\nSlopeTolerance = 45\n",
         [](const proPrototype& p) { EXPECT_NEAR(p.m_SlopeTolerance, 0.7853982f, 1e-6f); }},
        {"[POSING]\nInvalidSoilType = River Sea Rock\n",
         [](const proPrototype& p) {
             // Three words go in and two values come out, 2 before 1, so not every word adds an
             // entry. The ASSERT leaves the lambda before the indexing below could run past a
             // shorter list.
             ASSERT_EQ(p.m_InvalidSoilTypes.size(), 2u);
             EXPECT_EQ(p.m_InvalidSoilTypes[0], 2u);
             EXPECT_EQ(p.m_InvalidSoilTypes[1], 1u);
         }},
        {"[SIM]\nBonusBuildingTime = 3\n", [](const proPrototype& p) { EXPECT_EQ(p.m_BonusBuildingTime, 3000u); }},
        {"[PARTICLE]\nname = smoke\n",
         [](const proPrototype& p) {
             // The flag follows the dummy key, not the name: a name alone is stored but leaves the
             // flag false, and the next case raises it by adding a dummy.
             EXPECT_FALSE(p.m_HasParticleDummy);
             EXPECT_STREQ(p.m_ParticleName.c_str(), "smoke");
         }},
        {"[PARTICLE]\nname = smoke\ndummy = dum_chimney\n",
         [](const proPrototype& p) { EXPECT_TRUE(p.m_HasParticleDummy); }},
        {"[POSING]\nPosingType = flatten\n", [](const proPrototype& p) { EXPECT_EQ(p.m_PosingType, 3); }},
        {"[POSING]\nPosingType = SEA\n", [](const proPrototype& p) { EXPECT_EQ(p.m_PosingType, 2); }},
        {"[POSING]\nPosingType = sideways\n", [](const proPrototype& p) { EXPECT_EQ(p.m_PosingType, 0); }},
        {"[POSING]\nInfluenceType = ByRoad\n", [](const proPrototype& p) { EXPECT_EQ(p.m_InfluenceType, 2); }},
        {"[POSING]\nInfluenceType = Sideways\n", [](const proPrototype& p) { EXPECT_EQ(p.m_InfluenceType, 0); }},
        {"[POSING]\nInfluenceColor = 10 20 30\n",
         [](const proPrototype& p) { EXPECT_EQ(p.m_InfluenceColor.m_Value, 0xFF0A141Eu); }},
        {"[SIM]\nResourceType = hunting\n", [](const proPrototype& p) { EXPECT_EQ(p.m_ResourceType, 1); }},
        {"[SIM]\nResourceType = fishing\n", [](const proPrototype& p) { EXPECT_EQ(p.m_ResourceType, 0); }},
        {"[SIM]\nMaxCitoyen = 12.9\nLevel = 2.5\n",
         [](const proPrototype& p) {
             // Fractions are cut off, not rounded: 12.9 gives 12 and 2.5 gives 2.
             EXPECT_EQ(p.m_MaxCitoyen, 12u);
             EXPECT_EQ(p.m_Level, 2u);
         }},
        {"[SIM]\nCannotBeDemolished = 1\n", [](const proPrototype& p) { EXPECT_TRUE(p.m_CantBeDemolished); }},
        {"[IDENTITY]\nCurseur = 7\nUserID = 3\nUserID2 = 4\n",
         [](const proPrototype& p) {
             EXPECT_EQ(p.m_CursorID, 7u);
             EXPECT_EQ(p.m_UserID, 3u);
             EXPECT_EQ(p.m_UserID2, 4u);
         }},
        {"[Animation]\nidle = walk.anim\n", [](const proPrototype& p) { EXPECT_TRUE(p.m_IsSgActor); }},
        {"[GRAPHIC]\nCarpetType = 4\n", [](const proPrototype& p) { EXPECT_EQ(p.m_CarpetType, 4); }},
        {"[MENU]\nicon = house.tga\n", [](const proPrototype& p) { EXPECT_STREQ(p.m_Icon.c_str(), "house.tga"); }},
        {"[DUMMY]\npeople = dum_door\n", [](const proPrototype& p) { EXPECT_TRUE(p.m_HasDummy); }},
        // The sections give the emitters (with every value 0 when none of the six keys is there), not the flags.
        {"[HOTEL]\nRooms = 4\nAllAm = 2.9\n[TOURISM]\nStars = 2\n",
         [](const proPrototype& p) {
             ASSERT_NE(p.m_TransmitterHotel, nullptr);
             ASSERT_NE(p.m_TransmitterTourism, nullptr);
             // AllAm = 2.9 reaches slot 2 and is cut to the whole number 2. Stars does not fill
             // the attractions, so slot 5 is exactly 0.
             EXPECT_EQ(p.m_TransmitterHotel->m_CultureRooms[2], 2u);
             EXPECT_EQ(p.m_TransmitterTourism->m_CultureAttraction[5], 0.0f);
             EXPECT_FALSE(p.m_HasTransmitterHotel);
             EXPECT_FALSE(p.m_HasTransmitterTourism);
         }},
        {"[CULTURE]\nRadius = 10\n[JOB]\nBobos = 1\n[ACTIVITY]\nShopping = 1\n[EVENT]\nevent0 = fire\n[ACTION]\nx = "
         "1\n",
         [](const proPrototype& p) {
             // Unlike [HOTEL] and [TOURISM] above, these sections do raise their flags.
             EXPECT_TRUE(p.m_HasTransmitterCulture);
             EXPECT_TRUE(p.m_HasTransmitterJob);
             EXPECT_TRUE(p.m_HasTransmitterActivity);
             EXPECT_TRUE(p.m_HasTransmitterAction);
             EXPECT_NE(p.m_Events, nullptr);
         }},
        {"[SIM]\nCityHall = 1\n", [](const proPrototype& p) { EXPECT_TRUE(p.m_IsCityHall); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // Each case gets a fresh prototype, so a value left by an earlier text can neither satisfy
        // nor spoil a later check.
        proLoaded l;
        LoadFromText(l, c.m_Text);
        c.m_Check(l.m_Prototype);
    }
}

TEST(proPrototype, LoadIniSucceedsOnlyForReceptorBuildings)
{
    // The type word is matched without regard to case. Another type, a missing [SIM] section and
    // an empty text all take the failing path.
    const struct
    {
        const char* m_Text;
        bool m_Loaded;
    } cases[] = {
        {"[SIM]\nType = receptor\n", true},
        {"[SIM]\nType = RECEPTOR\n", true},
        {"[SIM]\nType = transmitter\n", false},
        {"[SCENE]\nPuppets = 2\n", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        proLoaded l;
        LoadFromText(l, c.m_Text);
        EXPECT_EQ(l.m_Loaded, c.m_Loaded);
        // The simulation building exists exactly when the load succeeds, so code that got false
        // must be ready for a null m_SimBuilding.
        EXPECT_EQ(l.m_Prototype.m_SimBuilding != nullptr, c.m_Loaded);
    }
}

TEST(proPrototype, AReloadDropsTheOldSimulationBuilding)
{
    proLoaded l;
    LoadFromText(l, "[SIM]\nType = receptor\n");
    ASSERT_TRUE(l.m_Loaded);
    // The second load goes into the same prototype. The building of the first load has to go and
    // its flag has to fall with it, or the record would still claim a building it no longer has.
    qkINI again;
    again.Parse(qkString("[SIM]\nType = none\n"), false);
    EXPECT_FALSE(l.m_Prototype.LoadIni(again));
    EXPECT_EQ(l.m_Prototype.m_SimBuilding, nullptr);
    EXPECT_FALSE(l.m_Prototype.m_HasSimBuilding);
}

TEST(proPrototype, TheEntityClassComesFromTheRegistryAndTheNameFieldStaysEmpty)
{
    // The class is registered in lower case and asked for in mixed case, so the lookup must not
    // depend on case. A name that is not registered gives the id 0.
    proTestEntityClasses::Register("entbuilding", 12);
    proLoaded l;
    LoadFromText(l, "[ENTITY]\nClassName = EntBuilding\n");
    EXPECT_EQ(l.m_Prototype.m_EntityClassID, 12u);
    EXPECT_TRUE(l.m_Prototype.m_EntityClassName.IsEmpty());
    proLoaded unknown;
    LoadFromText(unknown, "[ENTITY]\nClassName = entNothing\n");
    EXPECT_EQ(unknown.m_Prototype.m_EntityClassID, 0u);
    // The registration is not tied to an object of this test, so it has to be removed by hand. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // of them fails.
    proTestEntityClasses::Clear();
}

class proPrototypeFiles : public proFolderTest
{
};

TEST_F(proPrototypeFiles, KeysComeFromTheIncludedBaseFile)
{
    // The second file names base.ini without a folder, and both files lie in design, so the load
    // has to look there.
    Write("design/base.ini", "[SIM]\nType = receptor\nConstructionCost = 500\n[HOTEL]\nRooms = 3\n");
    Write("design/house.ini", "[#INCLUDE]\nFILE0 = base.ini\n[SIM]\nConstructionCost = 750\n");
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString((m_Root / "design/house.ini").string().c_str()), false, true));
    proPrototype p;
    EXPECT_TRUE(p.LoadIni(ini));
    // Both files set the cost and the including file's 750 wins over the base's 500. The type
    // stands only in the base file, so the success of LoadIni above also depends on the merge.
    EXPECT_FLOAT_EQ(p.m_ConstructionCost, 750.0f);
    EXPECT_NE(p.m_TransmitterHotel, nullptr); // the included section gives the emitter
}

TEST(proPrototype, VariantNamesFallBackToThePrototypeName)
{
    proPrototype p;
    p.SetName(qkString("house_small"));
    p.m_MaxPrototypeNameForPlayer = 1;
    qkUniString out;
    // The variants lie below, at and above the value of 1 set above. The string is reused, so a
    // call that appended instead of replacing would fail from the second round on.
    for (uint32_t variant : {0u, 1u, 2u})
    {
        p.GetVariantName(out, variant);
        EXPECT_EQ(out, qkToWideString(qkString("house_small")));
    }
}

TEST(proPrototype, SpeedTreeLooksAreToldByTheirExtension)
{
    proPrototype p;
    p.m_MeshState[0] = "house.sg";
    // Backslashes and capitals are there because the extension has to be recognised in any case
    // and behind a folder.
    p.m_MeshState[1] = "Trees\\Oak.SPT";
    EXPECT_FALSE(p.IsMeshStateSpeedTree(0));
    EXPECT_TRUE(p.IsMeshStateSpeedTree(1));
    // Slot 2 was never filled, and an empty name is no SpeedTree. The indices 3 and -1 lie outside
    // the slots and must answer false too.
    EXPECT_FALSE(p.IsMeshStateSpeedTree(2));
    EXPECT_FALSE(p.IsMeshStateSpeedTree(3));
    EXPECT_FALSE(p.IsMeshStateSpeedTree(-1));
}

TEST(proPrototype, SlopeAndSoilHelpers)
{
    proPrototype p;
    p.SetSlopeToleranceDegrees(45.0f);
    EXPECT_NEAR(p.m_SlopeTolerance, 0.7853982f, 1e-6f);
    EXPECT_NEAR(p.GetSlopeToleranceDegrees(), 45.0f, 1e-4f);
    // The setter cuts to the same ceiling as the INI reader: 120 goes in and 90 comes back.
    p.SetSlopeToleranceDegrees(120.0f);
    EXPECT_NEAR(p.GetSlopeToleranceDegrees(), 90.0f, 1e-4f);
    // The list behaves as a set. The second add changes nothing, so the single remove below is
    // enough to take the rock out and leave only the river.
    p.AddInvalidSoil(proSOIL_ROCK);
    p.AddInvalidSoil(proSOIL_ROCK);
    EXPECT_EQ(p.m_InvalidSoilTypes.size(), 1u);
    p.AddInvalidSoil(proSOIL_RIVER);
    p.RemoveInvalidSoil(proSOIL_ROCK);
    ASSERT_EQ(p.m_InvalidSoilTypes.size(), 1u);
    EXPECT_EQ(p.m_InvalidSoilTypes[0], proSOIL_RIVER);
}

namespace {

// Gives every field of the record a value other than its default.
void FillEveryPrototypeField(proPrototype& p)
{
    qkINI ini;
    // The sections make the sub-records, which the assignments below cannot do. There is no [JOB]
    // section, so the round trip also covers an emitter that is absent.
    ini.Parse(qkString("[SIM]\nType = receptor\n[HOTEL]\nRooms = 1\n[CULTURE]\nRadius = 1\n[EVENT]\nevent0 = x\n"),
              false);
    // An ASSERT in a helper leaves only the helper, and the calling test runs on. The assignments
    // come after the load because the reader puts defaults into fields whose keys are missing and
    // would overwrite them.
    ASSERT_TRUE(p.LoadIni(ini));
    p.SetName(qkString("house_small"));
    p.m_EntityClassName = "entBuilding";
    p.m_DesignFile = "..\\Data\\house_small.ini";
    p.m_MeshState[0] = "a.sg";
    p.m_MeshState[1] = "b.sg";
    p.m_MeshState[2] = "c.spt";
    p.m_IsCityHall = 1;
    p.m_IncomeByCitoyen = 9;
    p.m_InvalidSoilTypes = {1, 2};
    p.m_SlopeTolerance = 0.25f;
    p.m_InfluenceColor2 = qgColor(0x11223344u);
    p.m_StringList1.push_back(qkString("one"));
    p.m_StringList2.push_back(qkString("two"));
    p.m_AdditionalLocInfo = "extra";
    p.m_EmitSoundKeyNameSup = "birds";
    p.m_IntervalSilenceMaxSup = 77;
    p.m_ReservedWord = 0xDEADBEEFu;
    p.m_InternalID = 14;
    p.m_Icon = "house.tga";
    // A value in slot 7 rather than slot 0 would expose a record that stored only the start of the
    // array.
    p.m_MonthFigures[7] = 8.5f;
    p.m_IsHelicoFireMenBuilding = true;
    p.m_CulturePercent[5] = 42;
    p.m_Building2 = "school";
    p.m_NbBuilding2 = 3;
    p.m_IsRuin = true;
    p.m_IncomeMaxByDemography = 1.5f;
    p.m_TrainingBuildingNbStudents = 30;
    p.m_MaxPrototypeNameForPlayer = 2;
}

void Write(proPrototype& p, qkStreamBin& out)
{
    // Serialize works in both directions and the stream's mode picks one, so the mode must be set
    // before the call. The stream is left at its end, and a reader has to seek to 0 and switch the
    // mode itself.
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(p.Serialize(out));
}

} // namespace

TEST(proPrototype, TheCacheRecordReadsBackEveryField)
{
    proPrototype p;
    FillEveryPrototypeField(p);
    qkStreamBin first;
    Write(p, first);
    first.Seek(0, qkSEEK_SET);
    first.SetMode(qkSTREAM_MODE_READ);
    proPrototype back;
    ASSERT_TRUE(back.Serialize(first));
    // Bytes left over here would mean that something was written but not read.
    EXPECT_EQ(first.GetRemaining(), 0u);
    EXPECT_STREQ(back.m_Name.c_str(), "house_small");
    EXPECT_STREQ(back.m_MeshState[2].c_str(), "c.spt");
    EXPECT_TRUE(back.m_IsCityHall);
    EXPECT_NE(back.m_SimBuilding, nullptr);
    EXPECT_NE(back.m_TransmitterHotel, nullptr);
    EXPECT_NE(back.m_TransmitterCulture, nullptr);
    EXPECT_NE(back.m_Events, nullptr);
    EXPECT_EQ(back.m_TransmitterJob, nullptr);
    EXPECT_EQ(back.m_InvalidSoilTypes.size(), 2u);
    EXPECT_EQ(back.m_ReservedWord, 0xDEADBEEFu);
    EXPECT_EQ(back.m_CulturePercent[5], 42);
    EXPECT_EQ(back.m_MaxPrototypeNameForPlayer, 2u);
    // Everything but the identity word (a serial number of the writer) comes back byte for byte.
    qkStreamBin second;
    // Writing the copy again catches fields the checks above do not name, since a lost value would
    // go out as its default. A field that Serialize skips in both directions would still pass, so
    // a new field needs its own check.
    Write(back, second);
    // Asserted first because the comparison below uses the first length for both buffers and would
    // read past a shorter second one.
    ASSERT_EQ(first.GetLength(), second.GetLength());
    EXPECT_EQ(std::memcmp(first.GetBuffer() + 10, second.GetBuffer() + 10, first.GetLength() - 10), 0);
}

TEST(proPrototype, ACutCacheRecordIsRefused)
{
    proReportCatch reports;
    proPrototype p;
    FillEveryPrototypeField(p);
    qkStreamBin whole;
    Write(p, whole);
    // The cuts run from nothing at all to three bytes short of the end, so a nearly whole record
    // has to be refused as well.
    for (uint32_t cut : {0u, 5u, 20u, 100u, whole.GetLength() / 2, whole.GetLength() - 3})
    {
        SCOPED_TRACE(cut);
        qkStreamBin part;
        // For cut 0 one byte is copied and the stream is then closed, so that case reads from a
        // closed stream, not from a short one.
        ASSERT_TRUE(part.CreateCopy(whole.GetBuffer(), cut == 0 ? 1 : cut));
        if (cut == 0)
            part.Close();
        part.SetMode(qkSTREAM_MODE_READ);
        proPrototype back;
        EXPECT_FALSE(back.Serialize(part));
    }
}

TEST(proPrototype, DemolitionIsForbiddenByTheDesignOrByTheCitysLockedSet)
{
    proPrototype p;
    p.SetName(qkString("town_hall"));
    EXPECT_FALSE(p.IsProtectedFromDemolition());
    {
        // The city is never handed to the prototype, which has to find the current one by itself.
        // Outside this block there is no city, and the design flag alone decides.
        simCity city;
        EXPECT_FALSE(p.IsProtectedFromDemolition());
        city.LockPrototype(qkString("TOWN_HALL"), true);
        EXPECT_TRUE(p.IsProtectedFromDemolition());
        city.LockPrototype(qkString("Town_Hall"), false);
        EXPECT_FALSE(p.IsProtectedFromDemolition());
        // Locked once more just before the city is destroyed: the false after the block shows that
        // the lock goes with the city and is not kept in the prototype.
        city.LockPrototype(qkString("TOWN_HALL"), true);
    }
    EXPECT_FALSE(p.IsProtectedFromDemolition());
    p.m_CantBeDemolished = true;
    EXPECT_TRUE(p.IsProtectedFromDemolition());
}

TEST(proPrototype, ReadingARecordDropsTheSubRecordsItDoesNotHold)
{
    // A default prototype has no sub-records, while the target below has a hotel, a building and a
    // transmitter. Reading must therefore remove what the target held, not only add what the
    // record brings.
    proPrototype plain;
    qkStreamBin record;
    Write(plain, record);
    proLoaded l;
    LoadFromText(l, "[SIM]\nType = receptor\n[HOTEL]\nRooms = 1\n");
    ASSERT_NE(l.m_Prototype.m_TransmitterHotel, nullptr);
    record.Seek(0, qkSEEK_SET);
    record.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(l.m_Prototype.Serialize(record));
    EXPECT_EQ(l.m_Prototype.m_TransmitterHotel, nullptr);
    EXPECT_EQ(l.m_Prototype.m_SimBuilding, nullptr);
    EXPECT_EQ(l.m_Prototype.m_Transmitter, nullptr);
    EXPECT_FALSE(l.m_Prototype.m_HasTransmitterHotel);
}

TEST(proPrototype, TheEventListReachesTheActionEmitterFromTheDesignFileAndFromTheCache)
{
    // The number is the length the event list should reach. The third text has event0 and event2
    // but no event1 and gives 1, since the reading stops at the first gap. The last has no [EVENT]
    // section and so no list at all.
    const struct
    {
        const char* m_Text;
        uint32_t m_Events;
    } cases[] = {
        {"[SIM]\nType = receptor\n[ACTION]\nRepair = 1\n[EVENT]\nevent0 = Fire\nevent1 = Parade\n", 2},
        {"[SIM]\nType = receptor\n[ACTION]\n[EVENT]\nevent0 = a\nevent1 = b\nevent2 = c\nevent3 = d\nevent4 = e\n"
         "event5 = f\n",
         6},
        {"[SIM]\nType = receptor\n[ACTION]\n[EVENT]\nevent0 = Fire\nevent2 = Gap\n", 1},
        {"[SIM]\nType = receptor\n[ACTION]\n", 0},
    };
    // The city's events that the lists name.
    simEventTable table;
    for (const char* name : {"Fire", "Parade", "a", "b", "c", "d", "e", "f", "Gap"})
        table.AddEvent(qkString(name), qkString());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        proLoaded l;
        LoadFromText(l, c.m_Text);
        qkStreamBin record;
        Write(l.m_Prototype, record);
        record.Seek(0, qkSEEK_SET);
        record.SetMode(qkSTREAM_MODE_READ);
        proPrototype cached;
        ASSERT_TRUE(cached.Serialize(record));
        EXPECT_EQ(record.GetRemaining(), 0u);
        // The loaded prototype and the one read back run through the same checks, so a link made
        // only by the INI reader would fail for the cached copy.
        for (const proPrototype* p : {&l.m_Prototype, &cached})
        {
            SCOPED_TRACE(p == &cached ? "from the cache" : "from the design file");
            ASSERT_NE(p->m_TransmitterAction, nullptr);
            EXPECT_EQ(p->m_Events != nullptr, c.m_Events > 0);
            if (p->m_Events != nullptr)
            {
                ASSERT_EQ(p->m_Events->GetEventCount(), c.m_Events);
                ASSERT_NE(p->m_Events->GetEvent(0), nullptr);
                EXPECT_STREQ(p->m_Events->GetEvent(0)->m_Name.c_str(), c.m_Events == 6 ? "a" : "Fire");
            }
            // Event i gives action 4 + i, for the first five events; no action past the ninth.
            for (uint32_t action = 4; action < 10; ++action)
                EXPECT_EQ(p->m_TransmitterAction->IsPossible(action), action < 9 && action - 4 < c.m_Events) << action;
        }
    }
}
