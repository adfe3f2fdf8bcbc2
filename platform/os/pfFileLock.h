// pfFileLock: an exclusive advisory lock on a file, held while the lock object lives.
#pragma once

// A lock that processes which agree to ask for it respect: while one process holds it, no other can take
// it. It goes with the object, with Unlock, or with the process when the process ends in any way, a kill
// included, so a file whose lock can be taken is no longer in use by the process that locked it.
class pfFileLock
{
public:
    pfFileLock() = default;
    ~pfFileLock() { Unlock(); }
    pfFileLock(const pfFileLock&) = delete;
    pfFileLock& operator=(const pfFileLock&) = delete;

    // Takes the lock of the existing file without waiting (a symbolic link is not followed); false when the
    // file cannot be opened or someone else holds its lock. A lock held before is let go first.
    bool TryLock(const char* name);
    void Unlock();
    bool IsLocked() const { return m_Descriptor >= 0; }

private:
    int m_Descriptor = -1;
};
