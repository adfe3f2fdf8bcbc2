// simMediaReport: one media report: its kind, the place it tells of, its cultures and its request.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;
class simMediaReportKind;

// One request of a report, copied from the queue to the current report and to the recent and saved lists.
class simMediaReport
{
public:
    static constexpr uint32_t RECORD_VERSION = 5;
    // The request manager's slots that a report may stamp.
    static constexpr int32_t SLOT_COUNT = 28;

    // The record of version 5 (versions 0 to 4 are read too). The kind is written by name and, when reading,
    // left for the caller to find; its name is given back. A saved parameter is kept only when it is a plain
    // word, a slot outside 0 to 27 becomes no slot (-1) and a culture outside -1 to 5 becomes -1. False when
    // the record did not read whole.
    bool Serialize(qkStreamIO& stream, qkString& kindName);
    // A word of letters, digits and '_' only (the empty word included), so that no text builds a path.
    static bool IsPlainWord(const qkString& text);

    int32_t m_Key = 0;
    const simMediaReportKind* m_Kind = nullptr;
    qkString m_Parameter;
    int64_t m_RequestedAt = 0;
    int64_t m_ShownAt = 0;
    float m_Camera[3] = {0.0f, 0.0f, 0.0f};
    float m_Target[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_Urgency = 0;
    int32_t m_CultureA = -1;
    int32_t m_CultureD = -1;
    int32_t m_RequestKind = 0;
    int32_t m_RequestSlot = 0;
};
