// simScriptCall: the lookups and calls of script functions that the objectives and the event script make.
#pragma once

#include <cstdint>

class qkString;

// The index of the script function of that name whose parameters are that many "f32" (none: the function of that
// name without parameters); -1 when there is none or no script runtime.
int32_t simFindScriptFunction(const qkString& name, uint32_t f32Arguments);
// Runs the function of that index with pointers to the arguments (at most six) and gives its f32 result. A
// function that no longer exists or takes another number of parameters runs nothing and gives 0; one that returns
// another type runs and gives 0; a result that is not finite gives 0.
float simCallScriptFunction(int32_t function, float* arguments, uint32_t count);
// Runs the parameterless script function of that name; nothing when there is none.
void simRunScriptFunction(const char* name);
