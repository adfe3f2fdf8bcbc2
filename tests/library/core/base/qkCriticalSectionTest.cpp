// Tests of qkCriticalSection and qkAutoLock: re-entry, exclusion between threads, leaving on unwinding.
#include "qkCriticalSection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// Whether another thread can take the section right now (it waits for at most the time it takes to try).
bool OtherThreadGetsIn(qkCriticalSection& section)
{
    bool done = false;
    std::thread other([&] {
        section.Enter();
        done = true;
        section.Leave();
    });
    other.join();
    return done;
}

} // namespace

TEST(qkCriticalSection, AThreadThatHoldsTheSectionEntersAgain)
{
    qkCriticalSection section;
    qkAutoLock outer(section);
    {
        // A handler that reports under the registry lock takes it a second time on the same thread.
        qkAutoLock inner(section);
        qkAutoLock innermost(section);
    }
    SUCCEED();
}

TEST(qkCriticalSection, TwoThreadsCountingUnderAutoLocksLoseNoIncrement)
{
    qkCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            qkAutoLock lock(section);
            qkAutoLock again(section);
            long value = counter;
            counter = value + 1;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}

TEST(qkCriticalSection, AutoLockLeavesTheSectionWhenTheScopeUnwinds)
{
    qkCriticalSection section;
    try
    {
        qkAutoLock lock(section);
        qkAutoLock again(section);
        throw std::runtime_error("unwind");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_TRUE(OtherThreadGetsIn(section));
}

TEST(qkCriticalSection, DestroyedSectionGuardsNothingAndCanBeCreatedAgain)
{
    qkCriticalSection section;
    section.Destroy();
    section.Destroy();
    section.Enter(); // no section: nothing to enter, nothing to crash on
    section.Leave();
    section.Create();
    section.Create(); // a second Create keeps the one section
    section.Enter();
    section.Leave();
    EXPECT_TRUE(OtherThreadGetsIn(section));
}
