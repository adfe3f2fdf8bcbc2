// vhTestSettings: the settings every test binary runs with, and hands to the programs it starts.
#include <cstdlib>

namespace {

// The programs a test starts do not measure the machine at their first start (the graphics options' benchmark
// takes minutes under the sanitizers); a test that measures it unsets the setting itself. A setting the caller
// gave is kept.
const bool s_Settings = [] {
    setenv("VH_BENCHMARK", "skip", 0);
    return true;
}();

} // namespace
