// Fuzz target of the script editor's text handling: the input is a script text that the colouring pass colours
// line by line, that is searched backwards from its end, and whose first line, split at its first '|', gives
// a current folder and an entry for the project's relative path rule.
#include "qkString.h"
#include "qseColouring.h"
#include "qseMain.h"
#include "qseTextModel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The control holds text up to its first zero byte, as the file reader gives it.
    const std::string text = input.substr(0, input.find('\0'));
    qseTextModel model;
    model.SetText(text.c_str());
    Check(model.GetText() == text);
    model.ColourLines(0, model.GetLineCount());
    // Every run lies inside its line, and runs follow each other.
    qkVector<qseColourRun> runs;
    for (uint32_t line = 0; line < model.GetLineCount(); ++line)
    {
        const std::string shown = model.GetLine(line);
        qseColouring::ColourLine(shown.data(), static_cast<uint32_t>(shown.size()), runs);
        uint32_t end = 0;
        for (const qseColourRun& run : runs)
        {
            Check(run.m_Offset >= end && run.m_Length > 0 && run.m_Offset + run.m_Length <= shown.size());
            Check(run.m_Role < qseCOLOUR_COUNT);
            end = run.m_Offset + run.m_Length;
        }
    }
    const uint32_t length = model.GetLength();
    model.SetSelection(length, length);
    const std::string word = text.substr(0, std::min<size_t>(text.find_first_of(" \n"), 16));
    if (model.FindBackward(word.c_str()))
        Check(model.GetText().compare(model.GetSelectionStart(), word.size(), word) == 0);
    // Edits keep the colours and the text in step.
    model.Insert(length / 2, "x");
    model.Delete(0, length / 3);
    Check(model.GetColourRuns(0, model.GetLength()).size() <= model.GetLength());

    const std::string first = text.substr(0, text.find('\n'));
    const size_t bar = first.find('|');
    if (bar != std::string::npos)
    {
        const qkString line = qseMain::MakeProjectLine(first.substr(0, bar).c_str(), first.substr(bar + 1).c_str());
        Check(line.GetLength() <= 3 * first.size() + 2);
    }
    return 0;
}
