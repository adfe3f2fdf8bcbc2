// sgGraphEngine: the program's scene graph engine: its root node, the search by name and the current time.
#pragma once

#include "qkString.h"

#include <cstdint>

class sgNode;
class sgRoot;

// Owns the root of the scene graph (and with it every node attached below it) and finds nodes by name.
class sgGraphEngine
{
public:
    sgGraphEngine();
    ~sgGraphEngine();
    sgGraphEngine(const sgGraphEngine&) = delete;
    sgGraphEngine& operator=(const sgGraphEngine&) = delete;

    sgNode* GetRoot() const;
    // The first node, in pre-order from the subtree (the root when none is given), whose name equals the
    // given one without regard to case; null when there is none.
    sgNode* FindNode(const qkString& name, sgNode* subtree = nullptr) const;

    // The scene time in milliseconds, which the motions of actors follow.
    int64_t GetCurrentTime() const { return m_CurrentTime; }
    void SetCurrentTime(int64_t time) { m_CurrentTime = time; }

private:
    sgRoot* m_Root;
    int64_t m_CurrentTime = 0;
};
