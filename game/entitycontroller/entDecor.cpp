// entDecor: a decoration building; its own behaviour comes with the decorations.
#include "entDecor.h"

#include "qkMem.h"

entBase* entDecor::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entDecor);
}
