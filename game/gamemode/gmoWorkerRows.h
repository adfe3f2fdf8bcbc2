// gmoWorkerRows: the worker rows of the workplace and plant panels: a row a culture the building employs.
#pragma once

#include <cstdint>

class entBase;
class qoWidget;

// Three rows of six cases cloned from a template case (the second row's place from its own template), each case
// with a worker icon a culture, and a culture icon before each row. Filling walks the cultures in order: each
// culture with jobs takes the next row, its icon shown, one case a job, and one worker icon (holding its
// citizen, whose click follows it) a worker of the culture.
class gmoWorkerRows
{
public:
    static constexpr int32_t ROWS = 3;
    static constexpr int32_t CASES = 6;
    static constexpr int32_t CULTURES = 6;

    // casePrefix: the template case is casePrefix + "1_01", the second row's casePrefix + "2_01", the worker
    // icons casePrefix + "1_" + culture word (+ case index); rowIcons: a format with the row number (1 to 3)
    // followed by the culture word.
    void Init(const char* casePrefix, const char* rowIcons, const char* owner);
    void Fill(const entBase* building);
    void Release();

    qoWidget* GetCase(int32_t row, int32_t k) const { return m_Cases[row * CASES + k]; }
    qoWidget* GetIcon(int32_t row, int32_t k, int32_t culture) const { return m_Icons[row * CASES + k][culture]; }

private:
    qoWidget* m_Cases[ROWS * CASES] = {};
    qoWidget* m_Icons[ROWS * CASES][CULTURES] = {};
    qoWidget* m_RowIcons[ROWS][CULTURES] = {};
};
