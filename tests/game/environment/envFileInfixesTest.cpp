// Tests of the day-phase and season infix tables: naming a member of a set and finding a chosen file's base.
#include "envFileInfixes.h"

#include <gtest/gtest.h>

namespace {

TEST(envFileInfixes, AMemberIsTheBaseItsInfixAndTheExtension)
{
    qkString name;
    envMakeSetFileName(name, qkString("Town"), envDayPhaseFileInfixes, 0, "ndfx");
    EXPECT_STREQ(name.c_str(), "Town_AUBE.ndfx");
    envMakeSetFileName(name, qkString("Town"), envSeasonFileInfixes, 3, "wthr");
    EXPECT_STREQ(name.c_str(), "Town_AUTOMNE.wthr");
    EXPECT_STREQ(envDayPhaseFileInfixes[2], "_CREPUSCULE.");
    EXPECT_STREQ(envSeasonFileInfixes[1], "_PRINTEMPS.");
}

TEST(envFileInfixes, TheBaseIsCutAtTheLowerIndexedInfixOrLosesFiveCharacters)
{
    const struct
    {
        const char* const* table;
        const char* file;
        const char* base;
    } cases[] = {
        {envDayPhaseFileInfixes, "Town_NUIT.ndfx", "Town"},
        {envDayPhaseFileInfixes, "a_NUIT.b_AUBE.ndfx", "a_NUIT.b"}, // dawn (index 0) decides
        {envDayPhaseFileInfixes, "x_JOUR.y_JOUR.ndfx", "x"},        // at its first occurrence
        {envSeasonFileInfixes, "Sea_ETE.wthr", "Sea"},
        {envSeasonFileInfixes, "plain.wthr", "plain"},
        {envSeasonFileInfixes, "abcdefgh", "abc"}, // whatever the last five are
        {envSeasonFileInfixes, "abcde", ""},
        {envSeasonFileInfixes, "abcd", "abcd"}, // under five characters: whole
        {envSeasonFileInfixes, "", ""},
        {envSeasonFileInfixes, "Town_AUBE.ndfx", "Town_AUBE"}, // another table's infix is no infix
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        qkString base;
        envGetSetBaseName(base, qkString(c.file), c.table);
        EXPECT_STREQ(base.c_str(), c.base);
    }
}

} // namespace
