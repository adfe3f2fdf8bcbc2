// qscLineInfo: the source line and file of one emitted code word, with its breakpoint flag.
#pragma once

#include <cstdint>

// Entry i of the line table describes code word i. Line 0 means no line (words emitted without a syntax
// node); file is an index into the breakpoint controller's script file table, meaningful when line is not 0.
struct qscLineInfo
{
    qscLineInfo() = default;
    qscLineInfo(uint16_t line, uint16_t file) : m_Line(line), m_File(file) {}

    uint16_t m_Line = 0;
    uint16_t m_File = 0;
    uint8_t m_BreakPoint = 0;
};
