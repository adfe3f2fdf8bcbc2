// qpStringPool: interning and the statistics report of the pool.
#include "qpStringPool.h"

#include "pfDebugOutput.h"
#include "qkVString.h"

#include <cstdio>
#include <cstring>

bool qpStringPool::ByteLess::operator()(const qkString& a, const qkString& b) const
{
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

qpStringPool::~qpStringPool()
{
    char text[160];
    std::snprintf(text, sizeof(text), "String Cache Stats :\n\tSize : %d\n\tHit  : %d\n\tMiss : %d\n",
                  static_cast<int>(m_Texts.size()), m_Hits, m_Misses);
    pfDebugOutput(text);
}

const qkString* qpStringPool::Intern(const char* text)
{
    m_Scratch.Assign(text != nullptr ? text : "");
    auto found = m_Texts.find(m_Scratch);
    if (found != m_Texts.end())
    {
        ++m_Hits;
        return &*found;
    }
    ++m_Misses;
    return &*m_Texts.insert(m_Scratch).first;
}

void qpStringPool::InternAll(const qkVString& components, qkVector<const qkString*>& out)
{
    out.resize(components.size());
    for (size_t i = 0; i < components.size(); ++i)
        out[i] = Intern(components[i].c_str());
}
