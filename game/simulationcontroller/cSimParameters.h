// cSimParameters: the simulation parameters, named by path ("DEBUG/ShowPuppetPath").
#pragma once

#include "qkString.h"
#include "qkVector.h"

// The tunable values of the simulation, each under a path of a group and a name compared without regard to
// case. Published through a program-wide pointer while it lives; a value that was never set answers the
// caller's default.
class cSimParameters
{
public:
    cSimParameters();
    ~cSimParameters();
    cSimParameters(const cSimParameters&) = delete;
    cSimParameters& operator=(const cSimParameters&) = delete;

    // The program's parameters, or null.
    static cSimParameters* Get();

    // Reads the parameters of the city; so far every value keeps its default (the caller's), as without the file.
    bool Load();

    void SetFloat(const char* path, float value);
    float GetFloat(const char* path, float defaultValue) const;
    void SetBool(const char* path, bool value) { SetFloat(path, value ? 1.0f : 0.0f); }
    bool GetBool(const char* path, bool defaultValue) const
    {
        return GetFloat(path, defaultValue ? 1.0f : 0.0f) != 0.0f;
    }

private:
    struct Entry
    {
        qkString m_Path;
        float m_Value;
    };
    qkVector<Entry> m_Entries;
};
