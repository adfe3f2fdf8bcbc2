// Fuzz target of the property grid's rows: the input as the text a person commits into every row of the sample
// object (each row kind's set-value hook, then the write into the object); a row that refuses the text keeps
// its text, and an object that refuses it keeps its value.
#include "FuzzHarness.h"
#include "qkString.h"
#include "qpIterator.h"
#include "qpVariable.h"
#include "qxtpGridItemFactory.h"
#include "qxtpPropertyGridItem.h"
#include "vhGridSample.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string TextOf(qpVariable& variable)
{
    qkString text;
    variable.ToString(text);
    return std::string(text.c_str(), text.GetLength());
}

// Commits the text into the row and checks what each refusal promises.
void Commit(qxtpPropertyGridItem& row, const qkString& input)
{
    const std::string shown = row.GetValue().c_str();
    if (!row.SetValue(input))
        FUZZ_REQUIRE(shown == row.GetValue().c_str());
    qpVariable* variable = row.GetIterator().GetVariable();
    FUZZ_REQUIRE(variable != nullptr);
    const std::string before = TextOf(*variable);
    if (!row.Update(true))
        FUZZ_REQUIRE(TextOf(*variable) == before);
    // The refresh after it shows the object's value again.
    row.Update(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    if (size > 0x4000u)
        return 0;
    static vhGridSampleSet s_Set("fuzz_griditem_folder");
    static qxtpGridItemFactory s_Factory;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qkString input(bytes.c_str());
    vhGridSample object;
    qpIterator it = s_Set.GetIterator(&object);
    qpVariableIterator walk(it);
    walk.Reset();
    // Every value of the tree, depth first.
    std::vector<qpVariableIterator> stack{walk};
    while (!stack.empty())
    {
        qpVariableIterator at = stack.back();
        stack.pop_back();
        if (!at.IsValid())
            continue;
        qpVariableIterator next(at);
        if (next.MoveToNextSibling())
            stack.push_back(next);
        qpVariableIterator son(at);
        if (son.MoveToFirstSon())
            stack.push_back(son);
        if (at.GetVariable() == nullptr)
            continue;
        std::unique_ptr<qxtpPropertyGridItem> row = s_Factory.CreateItem(at);
        FUZZ_REQUIRE(row != nullptr);
        Commit(*row, input);
        // A vector's elements through their rows.
        s_Factory.CreateArrayItems(*row, row->GetIterator());
        for (size_t index = 0; index < row->GetChildCount(); ++index)
            Commit(*row->GetChild(index), input);
    }
    return 0;
}
