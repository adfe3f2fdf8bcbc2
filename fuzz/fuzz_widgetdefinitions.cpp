// Fuzz target of the widget definition files: the input is a definition file that includes one fixed file
// (fixed.ini, a panel and a button under it); it is loaded into a widget manager on the null device with the
// controls' classes installed, then the manager runs one Process and one Render and takes an 800 x 600 screen.
// Checks: every registered widget has a parent chain that ends at the root, and finite z priorities.
#include "FuzzHarness.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

bool Ready()
{
    static bool s_Ready = false;
    static bool s_Tried = false;
    if (s_Tried)
        return s_Ready;
    s_Tried = true;
    FuzzSilenceReaderReports();
    setenv("VH_RENDER", "null", 1);
    setenv("VH_WINDOW", "headless", 1);
    if (chdir(FuzzProcessFolder("fuzz_widgetdefinitions").c_str()) != 0)
        return false;
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr || !engine->InitDirect3D() || !engine->Begin3D(nullptr))
        return false;
    qoRegisterWidgetCreators();
    std::ofstream("fixed.ini", std::ios::binary | std::ios::trunc)
        << "[FIXED_PANEL]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 200 100\nVISIBLE = 1\nENABLE = 1\n"
           "[FIXED_BUTTON]\nTYPE = BUTTON\nPARENT = FIXED_PANEL\nSIZE = 10 10 50 20\nVISIBLE = 1\nENABLE = 1\n"
           "BACK_COLOR = 10 20 30 255\nTEXT = FIXED_TEXT\n";
    s_Ready = true;
    return s_Ready;
}

void Check(const qoWidget* widget, const qoWidget* root, int depth)
{
    FUZZ_REQUIRE(depth < 100000);
    FUZZ_REQUIRE(std::isfinite(widget->GetZPriority()));
    for (const qoWidget* child : widget->GetChildren())
    {
        FUZZ_REQUIRE(child->GetParent() == widget);
        Check(child, root, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Ready() || size > 0x10000)
        return 0;
    {
        std::ofstream file("definitions.ini", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        file << "\n[#INCLUDE]\nFILE0 = fixed.ini\n";
    }
    qgEngineDx::Get()->ClearDrawList();
    qoWidgetManager manager;
    manager.GetGraphicCtrl().CreateVertexBuffer();
    manager.LoadDefinitionFile("definitions.ini");
    manager.Process();
    manager.Render();
    manager.SetScreenSize(800.0f, 600.0f, false);
    Check(manager.GetRoot(), manager.GetRoot(), 0);
    return 0;
}
