// CDataBuilderJobs: the data builder's six jobs (models, decor items, terrain, impostors, sky boxes, misc.).
#pragma once

#include "qkString.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDataBuilderEngine;

// What a job sees of its dialog: the check boxes by control id, the engine calls and the status line.
struct CDataBuilderContext
{
    std::function<bool(uint32_t)> m_IsChecked;
    CDataBuilderEngine* m_Engine = nullptr;
    std::function<void(const qkString&)> m_SetStatus;
};

// A job lists its items from the check boxes and the data folders (Count) and does its first item at the
// current quality (Step), removing it after the last quality.
class CDataBuilderJob
{
public:
    explicit CDataBuilderJob(const CDataBuilderContext& context) : m_Context(context) {}
    virtual ~CDataBuilderJob() = default;
    CDataBuilderJob(const CDataBuilderJob&) = delete;
    CDataBuilderJob& operator=(const CDataBuilderJob&) = delete;

    // Builds the item list; the number of items (0 when the job's category is off).
    virtual uint32_t Count() = 0;
    // The first item at the current quality, removed afterwards when last; false when no item is left.
    virtual bool Step(bool last) = 0;

    void SetQuality(int32_t quality) { m_Quality = quality; }
    int32_t GetQuality() const { return m_Quality; }

    // The six jobs in their order.
    static std::vector<std::shared_ptr<CDataBuilderJob>> MakeJobs(const CDataBuilderContext& context);

protected:
    const CDataBuilderContext& m_Context;
    int32_t m_Quality = 0;
};

// The jobs' lists: the "*.ext" files of a folder, recursive or not, sorted (empty for a missing folder).
void CDataBuilderListFiles(std::deque<qkString>& items, const char* folder, const char* pattern, bool recursive);
