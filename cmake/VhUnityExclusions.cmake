# The sources that are compiled alone, outside the unity batches, by file name (names are unique in the tree).
# Each one defines a file-local name (in its anonymous namespace, or static) that another source of its folder
# defines too; the comment gives the names and the other files. Excluding one file of each such pair keeps every
# folder free of clashes, whatever batches its sources fall in. A new clash shows as a redefinition error
# naming both files: list one of them here, or give one of the two names a more particular name.
set(VH_UNITY_EXCLUDED
    # library/graph3d/fx and library/graph3d/shader
    fxDynaGlow.cpp # qkSharedSite<shdPass>, s_Instance (also in fxClearFloatSurface.cpp, fxLayer.cpp, fxPoissonBlur.cpp)
    fxPoissonBlur.cpp # qkSharedSite<shdPass>, s_Instance (also in fxClearFloatSurface.cpp, fxLayer.cpp, fxDynaGlow.cpp)
    shdQKBuilding.cpp # qkSharedSite<shdPass>, FileOf (also in shdStdmatLoader.cpp and the other shaders)
    shdQKMobilier.cpp # qkSharedSite<shdPass> (also in shdQKBuilding.cpp and the other shaders)
    # game/entitycontroller
    entBuilding.cpp # SerializeValue (also in entBase.cpp)
    entCitizenLink.cpp # CurrentPlayer, IsServiceBuilding (also in entBrushLink.cpp, entBuildingColorLink.cpp, ...)
    entConstruction.cpp # SerializePoint, SerializeValue (also in entBase.cpp, entBuilding.cpp, entMarkerPoint.cpp)
    entHelicoModule.cpp # Field, s_Instance (also in entHelicoInst.cpp, smoDecorationManager.cpp, ...)
    entMovingPartManager.cpp # s_Manager (also in appGameCommandsManager.cpp)
    entPosingBridge.cpp # Distance2D, GroundHeight, Unit, WaterLevel (also in entFootprintRect.cpp, entForest.cpp, ...)
    entPosingBuilding.cpp # Plan (also in entPosingAccessRoad.cpp)
    entPosingChecks.cpp # GroundHeight, WaterLevel (also in entForest.cpp, entPosingTests.cpp)
    entPosingCommit.cpp # Finite, Refuse, RoadWidth (also in entHelicoPath.cpp, entStreetSceneLink.cpp, ...)
    entPosingField.cpp # GroundHeight, s_TwoPi (also in entForest.cpp, entPosingChecks.cpp, ...)
    entPosingInput.cpp # GameTime, TWO_PI (also in entBaseScene.cpp, entPosingBuilding.cpp)
    entPosingRender.cpp # RS_COLORVERTEX, RS_DIFFUSEMATERIALSOURCE, RS_FOGENABLE, RS_LIGHTING, RS_SPECULARENABLE, TS, ...
    entPosingRoad.cpp # Direction, GroundHeight, s_Pi, s_TwoPi (also in entForest.cpp, entPosingBridge.cpp, ...)
    entPosingRow.cpp # Unit (also in entFootprintRect.cpp)
    entPosingTests.cpp # GroundHeight (also in entForest.cpp)
    entRoadQueries.cpp # Link (also in entPrototypeQueries.cpp)
    entScaffolding.cpp # s_ArgTexture, s_TriangleList (also in shdFXPosingInfluence.cpp, smoMobilierLightmap.cpp, ...)
    entStanding.cpp # Parameter, SerializeValue (also in entBase.cpp, entBuilding.cpp, entConstruction.cpp)
    entTerrainQueries.cpp # Link (also in entPrototypeQueries.cpp, entRoadQueries.cpp)
    entTourismLink.cpp # AsBuilding, IsCityHall, ListOf (also in entBaseHighlight.cpp, entCitizenLink.cpp, ...)
    entWorldEdit.cpp # Finite (also in entHelicoPath.cpp)
    entWorldEditPlacement.cpp # Finite, Refuse (also in entHelicoPath.cpp, entWorldEdit.cpp, entWorldEditBrush.cpp)
    shdFXPosing.cpp # Channel, s_ArgDiffuse, s_ArgTexture, s_Modulate, s_SelectArg1, s_TwoPi
    smoMobilierManager.cpp # s_Instance (also in smoDecorationManager.cpp)
    smoMobilierRules.cpp # Draw, Unit, Up (also in entFootprintRect.cpp, entPosingRow.cpp, smoDecorationTheme.cpp, ...)
    srdCrossroadsMesh.cpp # s_Pi (also in smoDecorationTheme.cpp)
    srdMeshSegment.cpp # Flat, s_Blue, s_Pi, s_Red, s_TwoPi, s_Yellow (also in entHelicoPath.cpp, ...)
    srdMeshSegmentMesh.cpp # Unit, s_DetailV (also in entFootprintRect.cpp, entPosingRow.cpp, ...)
    srdMeshSegmentSerialize.cpp # Field, Reading (also in entGameCommandPayloads.cpp, entHelicoInst.cpp, ...)
    srdRoadBridge.cpp # s_MaxChunks (also in smoMobilierSet.cpp)
    srdRoadBridgePattern.cpp # s_PropertySet (also in smoMobilierLMInfo.cpp)
    srdRoadBridgePatternElt.cpp # s_PropertySet (also in smoMobilierLMInfo.cpp, srdRoadBridgePattern.cpp)
    srdRoadDraw.cpp # s_DefaultTerrainCellSize (also in entForestModule.cpp)
    srdRoadDrawBatch.cpp # s_LockDiscard, s_TriangleList, s_WriteOnly (also in entScaffolding.cpp, ...)
    srdRoadDrawCell.cpp # Erase (also in entConstructionManager.cpp)
    srdRoadDrawCellBatches.cpp # s_TriangleList (also in smoMobilierLightmap.cpp)
    srdRoadDynDraw.cpp # s_Instance, s_LockDiscard, s_TriangleList (also in entHelicoModule.cpp, ...)
    srdRoadFunctions.cpp # s_TwoPi (also in entPosingRenderShapes.cpp)
    srdRoadManager.cpp # EntityCulture, s_Instance (also in entBuildingColorLink.cpp, entHelicoModule.cpp, ...)
    srdRoadManagerEdit.cpp # Flat, GroundHeight, s_Pi, s_TwoPi (also in entForest.cpp, entHelicoPath.cpp, ...)
    srdRoadManagerValues.cpp # FindEntity (also in appGameCommandsExec.cpp)
    srdRoadMeshPointSerialize.cpp # CountFits, Reading, Word (also in entGameCommandPayloads.cpp, ...)
    srdTerrainGround.cpp # Field (also in entHelicoInst.cpp)
    uniSelectionModule.cpp # s_Module (also in entPlayerActionModule.cpp)
    uniSelectionSquare.cpp # s_StateEditor (also in uniDemolition.cpp)
    uniSimulationLink.cpp # IsServiceBuilding (also in entBuildingColorLink.cpp)
    # game/terraincontroller
    # The render device's values (s_PixelShader11, s_TriangleStrip, s_LockDiscard, ...) are repeated in the draws
    # and effects; some differ from the platform's enumerations of the same names (s_A8R8G8B8 is the engine's
    # format number, not the device's), so sharing them needs each value checked.
    shdFXMinimap.cpp # HasPixelShader11, s_Always, s_GreaterEqual, s_PixelShader11, s_Texture
    shdFXShadowVH.cpp # s_GreaterEqual (also in shdFXMinimapFlash.cpp)
    shdFXTerrain.cpp # Colour, IsFixed, s_PixelShader11, s_PixelShader20, s_TextureTransform0
    shdFXTerritory.cpp # s_PixelShader11 (also in shdFXInfluence.cpp)
    shdFXWater.cpp # IsFixed, s_PixelShader11 (also in shdFXInfluence.cpp, shdFXTerritory.cpp)
    # An explicit instantiation of qkSharedSlot<qgVBDx>, which clang refuses to see followed by the extern
    # declaration of tcFoam.h or tcWaterSurface.h in one batch.
    TerrainBorderModule.cpp
    tcFoam.cpp # HasPixelShaders, Normalised, s_ArgDiffuse, s_ColourVertex, s_DiffuseSource, s_PixelShader11, s_Spec, ...
    tcHeightField.cpp # Finite, Transfer (also in GameFrontiersModule.cpp, tcTerrainInfoMap.cpp, tcTerrainModule.cpp)
    tcTerrainDraw.cpp # IsReading, s_LockDiscard, s_TriangleStrip, s_WriteOnly (also in TerrainBorderModule.cpp, ...)
    tcTerrainModule.cpp # Finite (also in GameFrontiersModule.cpp)
    tcTerrainPatch.cpp # s_TriangleStrip (also in TerrainBorderModule.cpp)
    tcTerrainShaderModuleRender.cpp # s_A8R8G8B8 (also in tcTerrainShaderModuleMinimap.cpp)
    tcTerrainTerritoryDraw.cpp # s_LockDiscard, s_TriangleStrip, s_WriteOnly (also in TerrainBorderModule.cpp, ...)
    tcWaterModule.cpp # IsReading, s_Float2, s_Float3, s_PixelShader11, s_PixelShader20, s_TriangleStrip, s_UsagePos, ...
    # library/graph3d/fx
    fxClearFloatSurface.cpp # qkSharedSite<shdPass> (also in fxLayer.cpp)
    # library/graph3d/lowlevel
    # qgShape3D.cpp names the device's render and stage states (RS_*, TSS_*, PT_*) in the device's own spelling,
    # as qgFontDx.cpp does; one header of the device's values would serve both.
    qgShape3D.cpp # PT_TRIANGLELIST, RS_ALPHABLENDENABLE, RS_CULLMODE, TSS_COLOROP, ... (also in qgFontDx.cpp, ...)
    # The block coder and the surface copies are optimised in the Debug build (library/graph3d/lowlevel), alone.
    qgDXTCoder.cpp
    qgTextureUtils.cpp
    # library/script
    # Each wrapper of a native type names its table of natives Natives and its helpers TextForm, Arithmetic, A1,
    # A2 as the other wrappers do, so that the wrappers read alike.
    qscWrapF32.cpp # A1, A2, Arithmetic, Natives, OpAssignS32, TextForm (also in qscWrapQKString.cpp, ...)
    qscWrapQKUniString.cpp # Natives (also in qscWrapQKString.cpp)
    qscWrapS32.cpp # Natives, TextForm (also in qscWrapQKString.cpp, qscWrapQKUniString.cpp, qscWrapQkBool.cpp)
    # tests/game/entitycontroller
    entCityHallModuleTest.cpp # BuildModel (also in entBaseSceneTest.cpp)
    entGroupTest.cpp # BuildNode (also in entForestTest.cpp)
    entHelicoModuleTest.cpp # ReadFixture (also in entBuildingTest.cpp)
    entManagerTest.cpp # ReadFixture (also in entBuildingTest.cpp, entHelicoModuleTest.cpp)
    entSampleMapPosingTest.cpp # s_Cell (also in entSampleMapBuildingTest.cpp)
    entScaffoldingGLTest.cpp # Near, s_Clear, s_Height, s_Width (also in entPosingRenderGLTest.cpp, ...)
    entStandingTest.cpp # ReadFixture (also in entBuildingTest.cpp, entHelicoModuleTest.cpp, entManagerTest.cpp)
    entWorldEditBrushTest.cpp # BuildNode (also in entForestTest.cpp, entGroupTest.cpp)
    srdCrossroadsTest.cpp # s_Pi (also in srdCrossroadsMeshTest.cpp)
    srdMeshSegmentTest.cpp # ExpectPoint, s_Pi (also in srdCrossroadsMeshTest.cpp, srdCrossroadsTest.cpp)
    srdRoadDrawGLTest.cpp # s_Clear, s_Height, s_Width (also in entPosingRenderGLTest.cpp)
    srdRoadDrawTest.cpp # Bytes, s_Cell (also in appGameCommandsManagerTest.cpp, entSampleMapBuildingTest.cpp, ...)
    srdRoadFrameTest.cpp # s_Cell (also in entSampleMapBuildingTest.cpp, entSampleMapPosingTest.cpp)
    srdRoadSaveTest.cpp # Bytes, Rewind, Written (also in appGameCommandsManagerTest.cpp, entRoadLinkTest.cpp, ...)
    srdSegmentMeshTest.cpp # Build, Count, s_Pi (also in srdCrossroadsMeshTest.cpp, srdCrossroadsTest.cpp, ...)
    uniOverlayPictureGLTest.cpp # s_Cell, s_Clear, s_Half, s_Height, s_Owner, s_Ring, s_Tolerance, s_TopView, s_Width
    uniSelectionSquareGLTest.cpp # Near, s_Clear, s_Half, s_Height, s_TopView, s_Width
)
