// vhTestPath: the paths a test is given (fixtures, sample data, the programs it runs), by the macro's name.
#pragma once

// The build names each path a test target is given in one small source of its own folder, and defines the
// path's macro (VH_FIXTURES_DIR, VH_DATA_DIR, ...) as vhTestPath("<macro>"). A path written into the compile
// line would differ in every clone and make the compiler cache miss every test object of a fresh one. An
// unknown name gives an empty text.
const char* vhTestPath(const char* name);
