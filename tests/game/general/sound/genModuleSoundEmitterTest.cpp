// Tests of the game sound module's ambient emitters: which entities get emitters, the eight that sound, the limit
// per category, silences in whole seconds, the order, muting outside the game, and removal by entity.
#include "genSoundTestWorld.h"

#include "qkRandom.h"
#include "qsSoundWave.h"

#include <gtest/gtest.h>

#include <set>

TEST(genModuleSoundEmitters, APrototypesSlotsGiveEmittersByNameOrCategory)
{
    // Each row gives the prototype's sound name, its category and the category of its second slot,
    // then the emitters expected. In the second row "amb_loop" yields one emitter and category 2
    // another, so two. In the third the second slot alone would have yielded one, yet the unknown
    // name leaves none.
    const struct
    {
        const char* m_Name;
        uint32_t m_Category;
        uint32_t m_Second;
        size_t m_Emitters;
        const char* m_Why;
    } cases[] = {
        {"AMB_LOOP", 0, 0, 1, "a name of the database"},
        {"amb_loop", 0, 2, 2, "a name in any case, then a category in the second slot"},
        {"NOT_THERE", 0, 2, 0, "an unknown name ends everything"},
        {nullptr, 1, 0, 1, "a category's random entry"},
        {nullptr, 7, 2, 1, "a category without entries goes on with the second slot"},
        {nullptr, 1000, 1, 1, "a category above 999 is no ambience"},
        {nullptr, 0, 1, 0, "an empty first slot stops before the second"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Why);
        // A fresh world for each row keeps the count to this row's entity. No frame is run, so the
        // emitters must exist as soon as the entity is added.
        genSoundTestWorld world;
        world.AddEntity(P3f(0.0f, 0.0f, 0.0f), c.m_Name, c.m_Category, c.m_Second);
        EXPECT_EQ(world.Module().GetEmitterCount(), c.m_Emitters);
    }
}

TEST(genModuleSoundEmitters, AnEntryWithoutDistancesTakesTheDefaultRanges)
{
    genSoundTestWorld world;
    world.AddEntity(P3f(0.0f, 0.0f, 0.0f), "AMB_NODIST");
    world.AddEntity(P3f(0.0f, 0.0f, 0.0f), "AMB_LOOP");
    // This has to stop the test on failure, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(world.Module().GetEmitterCount(), 2u);
    const genSoundEmitter& none = world.Module().GetEmitters().front();
    EXPECT_FLOAT_EQ(none.m_MinDistance, world.Module().GetDefaultMinRange());
    EXPECT_FLOAT_EQ(none.m_MaxDistance, world.Module().GetDefaultMaxRange());
    // Only the minimum and maximum distance fall back to the module's defaults. The range is held
    // squared, and 1e11 squared is 1e22, which a float still holds.
    EXPECT_FLOAT_EQ(none.m_RangeSquared, 1e11f * 1e11f); // the range stays the entry's
    const genSoundEmitter& given = world.Module().GetEmitters().back();
    EXPECT_FLOAT_EQ(given.m_MinDistance, 5.0f);
    EXPECT_FLOAT_EQ(given.m_MaxDistance, 40.0f);
    EXPECT_FLOAT_EQ(given.m_RangeSquared, 4000.0f * 4000.0f);
}

TEST(genModuleSoundEmitters, NineEligibleEmittersSoundAsEightTheNinthWhenOneGoes)
{
    genSoundTestWorld world;
    std::vector<entBase*> entities;
    // The nearer sound first: the ninth is the farthest.
    for (int i = 0; i < 9; ++i)
        entities.push_back(&world.AddEntity(P3f(100.0f * float(i + 1), 0.0f, 0.0f), "AMB_LOOP"));
    world.Frame();
    EXPECT_EQ(world.Sounding(), 8);
    // The emitters keep the order in which their entities were added, so the last one belongs to
    // the entity at x = 900.
    const int32_t ninth = world.Module().GetEmitters().back().m_Handle;
    EXPECT_FALSE(world.Module().IsSoundPlaying(ninth));
    // The entity at x = 300 is among the eight that sound. Its removal frees one place, and the
    // next frame must give that place to the emitter at x = 900.
    world.RemoveEntity(*entities[2]);
    world.Frame();
    EXPECT_EQ(world.Sounding(), 8);
    EXPECT_EQ(world.Module().GetEmitterCount(), 8u);
    for (const genSoundEmitter& emitter : world.Module().GetEmitters())
        EXPECT_TRUE(world.Module().IsSoundPlaying(emitter.m_Handle)) << emitter.m_Position.x;
}

TEST(genModuleSoundEmitters, OneCategorySoundsAtMostMaxSimultaneousSameSounds)
{
    genSoundTestWorld world;
    // These emitters come from a category and not from a name. Nine emitters made by name reach
    // eight sounds in the test above, while three of category 1 stop at two.
    for (int i = 0; i < 3; ++i)
        world.AddEntity(P3f(100.0f * float(i + 1), 0.0f, 0.0f), nullptr, 1);
    world.Frame();
    EXPECT_EQ(world.Module().GetMaxSimultaneousSameSounds(), 2);
    EXPECT_EQ(world.Sounding(), 2);
    // The flag is 0 or 1, so the sum counts the emitters allowed to play. It shows that the third
    // was held back by the limit itself and did not merely fail to start.
    int mayPlay = 0;
    for (const genSoundEmitter& emitter : world.Module().GetEmitters())
        mayPlay += emitter.m_MayPlay;
    EXPECT_EQ(mayPlay, 2);
}

TEST(genModuleSoundEmitters, TheOrderIsPriorityThenJustEnteredThenNearer)
{
    genSoundEmitter a, b;
    // With all three flags set on both emitters, only priority, entry and distance are left to
    // decide. No world is needed, because the comparison works on two bare emitters.
    a.m_InRange = b.m_InRange = a.m_Due = b.m_Due = a.m_MayPlay = b.m_MayPlay = 1;
    const struct
    {
        // The first row has a at priority 60 and distance 900 against b at 50, just entered and at
        // distance 1: a still goes first. With priority and entry equal and both distances 5, the
        // answer is true, so a full tie counts as before.
        int32_t m_PriorityA, m_PriorityB;
        uint8_t m_EnteredA, m_EnteredB;
        float m_DistanceA, m_DistanceB;
        bool m_AFirst;
    } cases[] = {
        {60, 50, 0, 1, 900.0f, 1.0f, true},  {50, 60, 1, 0, 1.0f, 900.0f, false}, {50, 50, 1, 0, 900.0f, 1.0f, true},
        {50, 50, 0, 1, 1.0f, 900.0f, false}, {50, 50, 0, 0, 1.0f, 900.0f, true},  {50, 50, 0, 0, 5.0f, 5.0f, true},
        {50, 50, 0, 0, 9.0f, 5.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_PriorityA << " " << c.m_PriorityB << " " << c.m_DistanceA);
        a.m_Priority = c.m_PriorityA, b.m_Priority = c.m_PriorityB;
        a.m_JustEntered = c.m_EnteredA, b.m_JustEntered = c.m_EnteredB;
        a.m_DistanceSquared = c.m_DistanceA, b.m_DistanceSquared = c.m_DistanceB;
        EXPECT_EQ(genSoundEmitter::IsBefore(a, b), c.m_AFirst);
    }
    a.m_MayPlay = 0;
    EXPECT_FALSE(genSoundEmitter::IsBefore(a, b)) << "an emitter that may not play never goes first";
}

TEST(genModuleSoundEmitters, ASilenceOfTenToTwentySecondsIsAWholeNumberOfSecondsFromTenToNineteen)
{
    genSoundEmitter emitter;
    emitter.m_SilenceMin = 10;
    emitter.m_SilenceMax = 20;
    // A fixed seed gives the same draws on every run, so the check below that all ten values
    // appear cannot fail by chance.
    qkRandom random(7);
    std::set<uint64_t> seen;
    for (int i = 0; i < 400; ++i)
    {
        emitter.ScheduleNextTime(5000, random);
        // The wait is measured from the 5000 ms passed in as the present time. A drawn silence of
        // 12 seconds gives a start at 17000 and a wait of 12000. The upper bound of 20 is never
        // drawn.
        const uint64_t wait = emitter.m_NextStart - 5000;
        EXPECT_EQ(wait % 1000, 0u);
        EXPECT_GE(wait, 10000u);
        EXPECT_LE(wait, 19000u);
        seen.insert(wait);
    }
    EXPECT_EQ(seen.size(), 10u) << "every whole second from 10 to 19 comes";
    // With both bounds at 10 there is nothing to draw from, and the start is 0 + 10000.
    emitter.m_SilenceMax = 10;
    emitter.ScheduleNextTime(0, random);
    EXPECT_EQ(emitter.m_NextStart, 10000u) << "equal bounds wait exactly the minimum";
}

TEST(genModuleSoundEmitters, AnEmitterWithSilencesWaitsBeforeItSoundsAndAgainAfterItsSoundEnds)
{
    genSoundTestWorld world;
    world.AddEntity(P3f(100.0f, 0.0f, 0.0f), "AMB_SHORT", 0, 0, 10, 20);
    world.Frame();
    const genSoundEmitter& emitter = world.Module().GetEmitters().front();
    ASSERT_EQ(emitter.m_InRange, 1);
    EXPECT_EQ(emitter.m_Due, 0) << "just entered: it waits its silence first";
    const uint64_t start = emitter.m_NextStart;
    EXPECT_GE(start, 10000u);
    EXPECT_LE(start, 19000u);
    // The clock is set one 20 ms frame before the start. The first frame is therefore still
    // silent, and the second runs at the start time itself.
    genSoundTestWorld::s_Now = int64_t(start) - 20;
    world.Frame();
    EXPECT_EQ(world.Sounding(), 0);
    world.Frame();
    EXPECT_EQ(world.Sounding(), 1) << "due at its start time";
    // The sample (40 ms) plays out; the next silence is scheduled from then.
    for (int i = 0; i < 20; ++i)
        world.Frame();
    EXPECT_EQ(world.Sounding(), 0);
    // Twenty frames last 400 ms, so the sound ended at most that long ago. A silence of at least
    // 10000 ms from then still leaves 9600 ms or more, above the 9000 asked for.
    EXPECT_GT(emitter.m_NextStart, uint64_t(genSoundTestWorld::s_Now) + 9000u);
}

TEST(genModuleSoundEmitters, LeavingTheGameStatesMutesTheAmbienceWithoutStoppingIt)
{
    genSoundTestWorld world;
    world.AddEntity(P3f(100.0f, 0.0f, 0.0f), "AMB_LOOP");
    world.Frame();
    const int32_t handle = world.Module().GetEmitters().front().m_Handle;
    ASSERT_TRUE(world.Module().IsSoundPlaying(handle));
    // State 4 comes first and 13 second, so the same handle has to fall to volume 0 and then
    // return to 100. A sound that had been stopped and started anew would not keep its handle.
    for (int state : {4, 13})
    {
        SCOPED_TRACE(state);
        genSoundTestWorld::s_State = state;
        world.Frame();
        EXPECT_TRUE(world.Module().IsSoundPlaying(handle));
        EXPECT_EQ(world.World().Engine().GetSound(handle)->GetVolume(), state == 13 ? 100 : 0);
    }
}

TEST(genModuleSoundEmitters, AnEntityBeyondItsEntrysRangeIsSilent)
{
    genSoundTestWorld world;
    // The entry's range is 4000, compared squared: 3999 gives 15992001, below 16000000, and 4001
    // gives 16008001, above it.
    world.AddEntity(P3f(3999.0f, 0.0f, 0.0f), "AMB_LOOP");
    world.AddEntity(P3f(4001.0f, 0.0f, 0.0f), "AMB_LOOP");
    world.Frame();
    // The emitters follow the order of adding, so the first is the entity at 3999 and the next the
    // one at 4001.
    auto it = world.Module().GetEmitters().begin();
    EXPECT_EQ(it->m_InRange, 1);
    EXPECT_EQ(std::next(it)->m_InRange, 0);
    EXPECT_EQ(world.Sounding(), 1);
}

TEST(genModuleSoundEmitters, RemovingOneEntityKeepsTheOthersInOrder)
{
    genSoundTestWorld world;
    std::vector<entBase*> entities;
    // The name in the first slot and category 1 in the second give every entity two emitters,
    // hence twelve for six entities.
    for (int i = 0; i < 6; ++i)
        entities.push_back(&world.AddEntity(P3f(float(i), 90000.0f, 0.0f), "AMB_LOOP", 0, 1));
    ASSERT_EQ(world.Module().GetEmitterCount(), 12u);
    world.Module().RemoveEntityEmitters(entities[1]);
    world.Module().RemoveEntityEmitters(entities[4]);
    // Adding an entity again replaces its emitters.
    world.Module().AddEntityEmitters(entities[0]);
    std::vector<float> order;
    for (const genSoundEmitter& emitter : world.Module().GetEmitters())
        order.push_back(emitter.m_Position.x);
    EXPECT_EQ(world.Module().GetEmitterCount(), 8u);
    // Positions are taken at the first frame; before it each emitter still has its source's order.
    std::vector<const entBase*> sources;
    for (const genSoundEmitter& emitter : world.Module().GetEmitters())
        sources.push_back(emitter.m_Source);
    // Removing entities 1 and 4 takes four of the twelve emitters. Entity 0 loses its two and gets
    // two new ones at the end of the list, so the total stays at eight and its pair comes last.
    const std::vector<const entBase*> expected = {entities[2], entities[2], entities[3], entities[3],
                                                  entities[5], entities[5], entities[0], entities[0]};
    EXPECT_EQ(sources, expected);
    world.Module().RemoveAllEmitters();
    EXPECT_EQ(world.Module().GetEmitterCount(), 0u);
}
