// What the user sees of the running simulation: map mode and the live map,
// the viewport, the view set-up with the Watch graphs, and the inspector.
#pragma once

#include <cstdint>

// Map mode and the live map.
int FoodShade(int cx, int cy);
int TerrainCellColour(int cx, int cy);
int DietMapColour(int bug);
int LiveMapCellColour(int cx, int cy);
void BuildMapPalette();
void DrawMapTerrain();
void DrawMapBugs();
void DrawLiveMap();
void DrawMapMode();

// The viewport.
void DrawViewport(int centreX, int centreY);
void DrawLocator();
int BugSpriteSet(int bug);

// View set-up and Watch mode.
void SetUpViewScreen();
void DrawWatchGraph();

// The bug inspector.
void ShowInspector(bool full);
void ShowTrackingOff();
void RefreshInspector();

// The statistics panel (the census's lines at the bottom of the screen).
void DrawStatisticsPanel();

// Connects the screens and the view to the simulation's display seam
// (sim/display_seam.h); InstallView connects the view alone.
void InstallScreens();
void InstallView();
