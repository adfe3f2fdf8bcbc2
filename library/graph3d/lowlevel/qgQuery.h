// qgQuery: a device query that survives device loss and is read without waiting.
#pragma once

#include "qgDeviceListener.h"

#include <cstdint>
#include <memory>

class pfRenderQuery;

// One query of the engine's device, of a given type (5 resource statistics, 6 vertex statistics, 9 occlusion):
// made at a device reset and released at a loss, issued at most once while its answer is outstanding, so
// that a slow answer skips measurements rather than piling them up. A device without the type makes none:
// issuing and reading then do nothing.
class qgQuery : public qgDeviceListener
{
public:
    explicit qgQuery(int32_t type) : m_Type(type) {}
    ~qgQuery() override;
    qgQuery(const qgQuery&) = delete;
    qgQuery& operator=(const qgQuery&) = delete;

    void OnLostDevice() override;
    void OnResetDevice() override;

    int32_t GetType() const { return m_Type; }
    bool IsCreated() const { return m_Query != nullptr; }
    bool IsWaiting() const { return m_Waiting; }
    void IssueBegin();
    void IssueEnd();
    // Reads the answer into the buffer when it has come (true: the next measurement may be issued); while it
    // is pending the buffer keeps what it held.
    bool GetData(void* buffer, uint32_t size);

private:
    void Release();
    int32_t m_Type;
    pfRenderQuery* m_Query = nullptr;
    // The device that made the query: a query outliving it is not released into it.
    std::weak_ptr<const void> m_DeviceLifetime;
    bool m_Waiting = false;
};
