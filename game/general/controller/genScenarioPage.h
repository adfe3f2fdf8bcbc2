// genScenarioPage: the scenario page of the controllers window and its snapshot preview window.
#pragma once

#include <cstdint>

class genModuleScenario;
class pfDesktopFrame;
class pfDesktopPanel;

// The dialogs and their controls.
enum : int32_t
{
    genSCENARIO_PAGE = 721,
    genSCENARIO_PREVIEW = 722,
    genSCENARIO_LIST = 7121,
    genSCENARIO_ADD_FILE = 7122,
    genSCENARIO_REMOVE_FILE = 7123,
    genSCENARIO_SCRIPT = 7125,
    genSCENARIO_LOCALISATION = 7126,
    genSCENARIO_PACK = 7127,
    genSCENARIO_SHOW_PREVIEW = 7129,
    genSCENARIO_LOAD_SCREEN = 7130,
    genSCENARIO_PREVIEW_PICTURE = 7131,
    genSCENARIO_PREVIEW_CLOSE = 7132,
    genSCENARIO_INSERT_SCREEN = 7134,
    genSCENARIO_MAKE_SCREEN = 7135,
    genSCENARIO_RESET = 7136,
};

// Registers the page's size with the roll-out pages (once is enough; again changes nothing).
void genRegisterScenarioTemplates();
// The page's procedure: fills the dialog from its template and binds its controls to the module of the
// dialog's user data.
void genScenarioPageProc(pfDesktopPanel* dialog, uint32_t templateId);
// Checks the category's radio button and makes it the module's current category, with the list refilled.
void genCheckScenarioCategory(pfDesktopPanel* page, int32_t category);
// Refills the page's list with the file names of the module's current category, in list order.
void genRefillScenarioList(pfDesktopPanel* page, const genModuleScenario& module);
// The preview window (dialog 722): shown in the screen's centre, 320 x 264, over the controllers window,
// with the module's preview picture; closed first when one is open; none without a picture.
pfDesktopFrame* genShowScenarioPreview(const genModuleScenario& module);
pfDesktopFrame* genGetScenarioPreview();
void genCloseScenarioPreview();
