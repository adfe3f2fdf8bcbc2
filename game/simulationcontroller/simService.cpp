// simService: a statistics series of the simulation, with optional coarser levels fed with means.
#include "simService.h"

// Both variants are complete in the header; these instantiations check them once in the library.
template class simServiceOf<float>;
template class simServiceOf<int32_t>;
