// amCommands: the subcommands of assetmake, each in its own source file.
#pragma once

// Each takes the arguments after its name and gives the program's exit code.
int amMeshdataMain(int argc, char** argv);
int amTrimeshMain(int argc, char** argv);
int amSkinMain(int argc, char** argv);
int amMorphMain(int argc, char** argv);
int amParticleMain(int argc, char** argv);
int amForceMain(int argc, char** argv);
int amRampMain(int argc, char** argv);
int amPuffMain(int argc, char** argv);
int amBillboardMain(int argc, char** argv);
int amLightMain(int argc, char** argv);
int amParticleMaterialMain(int argc, char** argv);
int amMaterialMain(int argc, char** argv);
