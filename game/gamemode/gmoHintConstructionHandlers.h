// gmoHintConstructionHandlers: the construction buttons' pointer handlers that open and close the hint.
#pragma once

class qoWidget;

// The pointer entering a tree button opens its hint, leaving it closes the hint, a right press opens every level
// at once. The button's user value is its tree node.
void gmoInstallHintHandlers(qoWidget* button);
