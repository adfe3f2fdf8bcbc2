// qvVideoEngine: the program's video engine, which opens and closes movies and keeps the open ones.
#pragma once

#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <list>

class qvMovie;

// Owns the open movies (memory category 34, "Video"); closing a movie removes it from the list and frees it.
class qvVideoEngine
{
public:
    static constexpr uint32_t s_MemCategory = 34;

    qvVideoEngine();
    ~qvVideoEngine();
    qvVideoEngine(const qvVideoEngine&) = delete;
    qvVideoEngine& operator=(const qvVideoEngine&) = delete;

    // The program's engine: the one made last and still alive, or null.
    static qvVideoEngine* Get();

    // A new open movie of the file, or null for an empty name.
    qvMovie* OpenMovie(const qkString& file);
    // Nothing for a movie that is not open here.
    void CloseMovie(qvMovie* movie);
    size_t GetMovieCount() const { return m_Movies.size(); }
    bool IsOpen(const qvMovie* movie) const;

private:
    std::list<qvMovie*> m_Movies;
};
