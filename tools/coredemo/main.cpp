// coredemo: a scripted allocation workload over a few memory categories, the two memory tables, one report.
#include "pfMessageBox.h"
#include "qkMem.h"
#include "qkMemReport.h"
#include "qkProgramUsage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A small object with a constructor and a destructor, so that the object and array conventions show.
struct DemoItem
{
    DemoItem() : m_Value(7) {}
    ~DemoItem() { m_Value = 0; }
    int m_Value;
    char m_Label[20] = {};
};

const qkProgramUsage s_Usage("coredemo", "usage: coredemo\n"
                                         "Runs a small allocation workload over a few memory categories, prints the\n"
                                         "two memory tables and makes one error report (its box goes to the error\n"
                                         "output).\n");

} // namespace

int main(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    if (argc > 1)
        return s_Usage.Wrong("unknown argument %s", argv[1]);
    // Nobody answers a dialog in a demonstration: the report below prints its box to the error output.
    setenv("VH_MESSAGEBOX", "headless", 1);
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ignore);

    qkMem* mem = qkMem::Get();
    mem->SetCategory(12, "Demo", 16, 64, 64);

    // Single objects in the default category and the demonstration category.
    DemoItem* first = qkNEW(qkMEM_CAT_DEFAULT, DemoItem);
    DemoItem* second = qkNEW(12, DemoItem);
    // An array of objects and a raw buffer in the STL and math categories.
    DemoItem* items = qkNEW_ARRAY(qkMEM_CAT_STL, DemoItem, 10);
    char* buffer = static_cast<char*>(qkMALLOC(qkMEM_CAT_MATH, 40));
    std::strcpy(buffer, "kept across the resize");
    // A resize that moves the buffer out of its 64-byte node, and a large block from the system heap.
    buffer = static_cast<char*>(qkREALLOC(qkMEM_CAT_MATH, buffer, 200));
    void* large = qkMALLOC(12, 4096);
    std::printf("Array of %u items, buffer \"%s\"\n\n", mem->GetCount(items, qkMemFileName(__FILE__), __LINE__),
                buffer);
    qkFREE(large);
    qkDELETE(first);

    static char tables[32768];
    qkMemWriteTables(*mem, tables, sizeof(tables));
    std::fputs(tables, stdout);
    std::fflush(stdout);

    // One report through the error registry: the second release of the same object.
    qkDELETE_ARRAY(items);
    qkFREE(buffer);
    qkDELETE(second);
    qkFREE(buffer);
    return 0;
}
