// The modal dialogs of F1..F4 and their push buttons.
#pragma once

#include <cstdint>
#include <string>

struct DialogButton {
  int16_t x = 0, y = 0;  // centre
  bool used = false;
  bool pressed = false;
  std::string caption;   // at most 31 characters
  int16_t halfWidth = 0;
  uint8_t hotKey = 0;
  uint8_t scheme = 7;
  uint8_t font = 1;
};

constexpr int kButtonSlots = 32;
extern DialogButton ButtonTable[kButtonSlots + 1];  // slots 1..32

void ClearButtons();
void AddButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption,
               int scheme, int font);
void DrawButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption,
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
