// pfFileLock: the lock as flock on a descriptor of the file.
#include "pfFileLock.h"

#include "pfDiskPath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

// Takes an exclusive flock without waiting and keeps the open descriptor as the lock's whole
// state: 0 or more means held, -1 means free. TryLock and the destructor both go through Unlock
// first, which does nothing when the lock is free.
bool pfFileLock::TryLock(const char* name)
{
    Unlock();
    const std::string path = pfDiskPath(name != nullptr ? name : "");
    if (path.empty())
        return false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(descriptor);
        return false;
    }
    m_Descriptor = descriptor;
    return true;
}

void pfFileLock::Unlock()
{
    if (m_Descriptor < 0)
        return;
    ::flock(m_Descriptor, LOCK_UN);
    ::close(m_Descriptor);
    m_Descriptor = -1;
}
