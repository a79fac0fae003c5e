// The modal dialogs of F1..F4 and their push buttons.
//
// Buttons are drawn straight onto the screen with the graphics library and
// kept in one table for whichever dialog is open.  WaitForButton is the modal
// wait: a key, or a click translated into the hot key of the button under the
// pointer.
#pragma once

#include <cstdint>
#include <string>

struct DialogButton {
  int16_t x = 0, y = 0;  // centre
  bool used = false;
  bool pressed = false;
  std::string caption;  // at most 31 characters
  int16_t halfWidth = 0;
  uint8_t hotKey = 0;
  uint8_t scheme = 7;
  uint8_t font = 1;
};

constexpr int kButtonSlots = 32;
constexpr size_t kButtonCaptionMax = 31;
extern DialogButton ButtonTable[kButtonSlots + 1];  // slots 1..32

// Answers of WaitForButton besides keys and hot keys.
constexpr int kAnswerRightClick = 255;
constexpr int kAnswerExtendedKey = 127;

// Palette index of a colour scheme's role: 0 shadow edge, 1 face, 2 light
// edge, 3 hot-key letter.
int ButtonColour(int scheme, int role);

void ClearButtons();
void AddButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption, int scheme,
               int font);
void DrawButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption, int scheme,
                int font);
void DrawButtonPressed(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption,
                       int scheme, int font);
void DrawButtonCaption(int x, int y, uint8_t hotKey, const std::string& caption, int scheme,
                       int font);
bool ButtonHit(int px, int py, int slot);
void UpdateButtons(int px, int py, bool down);
void WaitForButton(int* px, int* py, bool* clicked, int* key);

void ShowAbout();
void ShowFreeMemory();
void ShowHelp();
void ShowConfiguration();

// The configuration menu's parts: the cycle line for a tick count, and one
// answer key applied to the simulation's parameters (keys outside the menu's
// table change nothing).
std::string ConfigurationCycleLine(uint32_t tickCount);
void ApplyConfigurationKey(int key);
