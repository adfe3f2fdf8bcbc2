// gmoScoringPanel: the scoring panel of the lower interface, so far its place in the panel manager.
#include "gmoScoringPanel.h"

gmoScoringPanel::gmoScoringPanel()
{
    s_Instance = this;
}

gmoScoringPanel::~gmoScoringPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
