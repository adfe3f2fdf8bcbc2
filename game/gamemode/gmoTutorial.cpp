// gmoTutorial: the tutorial screen, so far its root widget.
#include "gmoTutorial.h"

gmoTutorial::gmoTutorial(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoTutorial::~gmoTutorial()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoTutorial::InitScreen()
{
    FindRoot("TUTORIALSCREEN");
    return true;
}
