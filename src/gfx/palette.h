// Palettes and the logo fades, paced by the 18.2 Hz clock and cut short by a key.
#pragma once

void UploadPalette();   // all 256 entries of WorkingPalette to the display at once
void BlackPalette();    // WorkingPalette := zeros, upload
void WaitNextTick();    // next clock tick or a waiting key
void WaitTicks(int n);  // drain, then WaitNextTick n + 1 times
void FadeIn();
void FadeOut();
void LogoSequence();
