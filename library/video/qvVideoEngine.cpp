// qvVideoEngine: the list of open movies.
#include "qvVideoEngine.h"

#include "qkMem.h"
#include "qvMovie.h"

#include <algorithm>

namespace {

qvVideoEngine* s_Engine = nullptr;

} // namespace

qvVideoEngine::qvVideoEngine()
{
    s_Engine = this;
}

qvVideoEngine::~qvVideoEngine()
{
    for (qvMovie* movie : m_Movies)
        qkDELETE(movie);
    if (s_Engine == this)
        s_Engine = nullptr;
}

qvVideoEngine* qvVideoEngine::Get()
{
    return s_Engine;
}

qvMovie* qvVideoEngine::OpenMovie(const qkString& file)
{
    if (file.IsEmpty())
        return nullptr;
    qvMovie* movie = qkNEW(s_MemCategory, qvMovie, file);
    if (movie != nullptr)
        m_Movies.push_back(movie);
    return movie;
}

void qvVideoEngine::CloseMovie(qvMovie* movie)
{
    auto it = std::find(m_Movies.begin(), m_Movies.end(), movie);
    if (it == m_Movies.end())
        return;
    m_Movies.erase(it);
    qkDELETE(movie);
}

bool qvVideoEngine::IsOpen(const qvMovie* movie) const
{
    return std::find(m_Movies.begin(), m_Movies.end(), movie) != m_Movies.end();
}
