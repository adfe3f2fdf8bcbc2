// SceneImportHooks: the graph builder installed as the sectors' builder of scene files and the actors' skeleton
// reader.
#pragma once

// Fills both hooks: a prototype's ".sg" model is built by a graph builder with the loader's detail filter and
// load value (handed to every mesh's shaders as their flags), its bare file name found through the virtual file
// table; an actor's skeleton is built from its scene file below it. The saynetes' ground anchors take the
// skeleton root of the actor they are handed.
void FillSceneImportHooks();
