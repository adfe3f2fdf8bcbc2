// entWorker: a workplace building; its own behaviour comes with the workplaces.
#include "entWorker.h"

#include "qkMem.h"

entBase* entWorker::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entWorker);
}
