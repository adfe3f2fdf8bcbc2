// motActorMotionBank: lookup and addition of the bank's motions.
#include "motActorMotionBank.h"

#include "motActorMotion.h"
#include "qkMem.h"
#include "qkPath.h"

namespace {

// Loads motions by file name and shares them from one map, which the path lookup fills and
// RemoveUnused thins out. The counter belongs to the process, so unique keys are numbered across
// all banks.
int32_t s_UniqueCounter = 0;

} // namespace

motActorMotionBank::motActorMotionBank() = default;

motActorMotionBank::~motActorMotionBank() = default;

boost::shared_ptr<motActorMotion> motActorMotionBank::Get(const qkString& name) const
{
    auto it = m_Motions.find(name);
    return it != m_Motions.end() ? it->second : boost::shared_ptr<motActorMotion>();
}

void motActorMotionBank::Add(const boost::shared_ptr<motActorMotion>& motion)
{
    if (motion)
        m_Motions[motion->GetName()] = motion;
}

void motActorMotionBank::RemoveUnused()
{
    for (auto entry = m_Motions.begin(); entry != m_Motions.end();)
    {
        // A count of 1 is the map's own reference. Empty entries fail the first test and stay,
        // which keeps a failed file from being read again.
        if (entry->second && entry->second.use_count() == 1)
            entry = m_Motions.erase(entry);
        else
            ++entry;
    }
}

void motActorMotionBank::SetUniqueCounterForTests(int32_t last)
{
    s_UniqueCounter = last;
}

void motActorMotionBank::Get(boost::shared_ptr<motActorMotion>& result, const qkString& path, bool unique)
{
    qkString upper = path;
    upper.MakeUpper();
    qkString key;
    qkGetFileName(key, upper);
    if (unique)
    {
        qkString stem, extension;
        qkRemoveExtension(stem, key);
        qkGetExtension(extension, key);
        key.Sprintf("%s<%d>%s", stem.c_str(), ++s_UniqueCounter, extension.c_str());
    }
    else if (auto it = m_Motions.find(key); it != m_Motions.end())
    {
        // This is empty when an earlier load under the key failed.
        result = it->second;
        return;
    }

    boost::shared_ptr<motActorMotion> motion = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion, qkString(), 0);
    if (motion && !motion->Load(upper))
        motion.reset();
    // Stored even when empty. The key keeps the extension, while Add uses the motion's own name.
    m_Motions[key] = motion;
    result = motion;
}
