// The bug inspector on the right of the viewport screen: the tracked bug's
// genes, abilities and state, drawn in full when a bug is picked and then
// line by line as values change.  Slot 0 of both bug tables holds the records
// as last drawn, so it always matches what the panel shows.

#include <string>

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

constexpr int kTextColour = 10;
constexpr int kFont = 1;
constexpr int kTitleFont = 4;

void Line(int x, int y, const std::string& text) {
  TextScreen(x, y, text, kTextColour, kFont);
}
void LineOnBlack(int x, int y, const std::string& text) {
  TextScreenOnBlack(x, y, text, kTextColour, kFont);
}

bool ViewportShown() {
  return Shell.GraphicsOn && Shell.ViewMode == 0;
}

bool IsAdult(World& world, int n) {
  return Maturation(world, n) <= world.Bugs[n].age;
}

const char* EatingStyleText(int diet) {
  switch (diet) {
    case kHerbivore:
      return "Eating Style: Herbivore";
    case kCarnivore:
      return "Eating Style: Carnivore";
    case kOmnivore:
      return "Eating Style: Omnivore";
    default:
      return "Eating Style: Abnormal";
  }
}

// All 17 characters long, so each covers the one before it.
const char* ActionText(int action) {
  switch (action) {
    case kMoving:
      return "Action: Moving   ";
    case kForaging:
      return "Action: Foraging ";
    case kAttacking:
      return "Action: Attacking";
    case kDefending:
      return "Action: Defending";
    case kMating:
      return "Action: Mating   ";
    case kFleeing:
      return "Action: Fleeing  ";
    default:
      return "Action: Resting  ";
  }
}

void DrawPicture(int n) {
  World& world = ProgramWorld();
  FillRect(301, 6, 312, 17, Target::kBack, 33);
  DrawSpriteBack(301, 6, Images.BugSprites[8 * BugSpriteSet(n)], world.Bugs[n].tint);
  CopyBackToScreen(301, 6, 312, 17);
}

void DrawFixedLines(int n) {
  World& world = ProgramWorld();
  const int speed = Speed(world, n);
  Line(180, 7, "ID-#" + ZeroPad(n, 5));
  TextScreen(180, 15, "~~~~~~~~~", 2, kFont);
  Line(180, 25, "STR: " + IntToStr(GeneSTR(world, n)));
  Line(180, 35, "CON: " + IntToStr(GeneCON(world, n)));
  Line(180, 45, "DEX: " + IntToStr(GeneDEX(world, n)));
  Line(180, 55, "INT: " + IntToStr(GeneINT(world, n)));
  // Quirk kept on purpose: the fraction is quarters times 25 with no padding,
  // so speed 8 reads "2.0" and speed 10 reads "2.50".
  Line(180, 65,
       "SPD: " + IntToStr(GeneSPD(world, n)) + " (Speed: " + IntToStr(speed / 4) + "." +
           IntToStr((speed % 4) * 25) + " ppc)");
  Line(180, 75,
       "VIS: " + IntToStr(GeneVIS(world, n)) + " (Range: " + IntToStr(VisionRange(world, n) / 4) +
           " pixels)");
  const std::string geneSum = ZeroPad(GeneSum(world, n), 2);
  Line(280, 7, "[" + geneSum + "]");
  Line(180, 140, "Maturation:  ~" + IntToStr(Maturation(world, n) / 18) + " sec");
  Line(180, 150, "Hunger-Level: " + ZeroPad(HungerLevel(world, n), 4));
  Line(180, 165, EatingStyleText(DietOf(world, n)));
  Line(180, 175, GenderOf(world, n) == 1 ? "Gender:       Male" : "Gender:       Female");
}

void DrawEggLine(int n) {
  World& world = ProgramWorld();
  if (EggFertile(world, n)) {
    LineOnBlack(180, 185, "Egg:          Fertile   ");
  } else {
    // Above an incubation of 255 the counter runs in units of EggScale egg
    // steps; the user set the incubation in egg steps, so show those.
    const int steps = world.BugExt[n].eggs * EggScale(world, n);
    LineOnBlack(180, 185, "Egg:    (" + ZeroPad(steps, 3) + ") Incubating");
  }
}

void DrawChangingLines(int n, bool full) {
  World& world = ProgramWorld();
  const BugRec& b = world.Bugs[n];
  const BugExtRec& e = world.BugExt[n];
  const BugRec& shownB = world.Bugs[0];
  const BugExtRec& shownE = world.BugExt[0];
  if (full || b.hp != shownB.hp) {
    LineOnBlack(180, 95, "HP:     " + ZeroPad(b.hp, 2) + "/" + IntToStr(MaxHp(world, n)));
  }
  if (full || b.age / 18 != shownB.age / 18) {
    LineOnBlack(180, 105,
                "Age:   ~" + IntToStr(b.age / 18) + " sec (" +
                    (IsAdult(world, n) ? "Adult" : "Child") + ")");
  }
  if (full || e.action != shownE.action) LineOnBlack(180, 115, ActionText(e.action));
  if (full) {
    LineOnBlack(180, 125,
                "Energy: " + ZeroPad(b.energy, 5) + "/" + IntToStr(MaxEnergy(world, n)) + " [" +
                    IntToStr(HungerLevel(world, n)) + "]");
  }
  if (b.energy != shownB.energy) LineOnBlack(220, 125, ZeroPad(b.energy, 5));
  if ((full || e.eggs != shownE.eggs) && GenderOf(world, n) == 0 && IsAdult(world, n))
    DrawEggLine(n);
  if (full || e.target != shownE.target) LineOnBlack(230, 7, "T:" + ZeroPad(e.target, 5));
}

}  // namespace

void ShowInspector(bool full) {
  World& world = ProgramWorld();
  const int n = Shell.TrackedBug;
  if (!BugLive(world, n)) {
    ShowTrackingOff();
    return;
  }
  if (!ViewportShown()) return;
  if (full) {
    FillRect(179, 6, 312, 194, Target::kScreen, 0);
    DrawPicture(n);
    DrawFixedLines(n);
  }
  DrawChangingLines(n, full);
  world.Bugs[0] = world.Bugs[n];
  world.BugExt[0] = world.BugExt[n];
}

void ShowTrackingOff() {
  if (ViewportShown()) {
    FillRect(179, 6, 314, 194, Target::kScreen, 0);
    DrawImageScreenMasked(227, 31, Images.LogoImages[1]);
    TextScreen(210, 80, "Tracking", kTextColour, kTitleFont);
    TextScreen(233, 100, "Off", kTextColour, kTitleFont);
    DrawImageScreenMasked(227, 141, Images.LogoImages[1]);
  }
  Shell.TrackedBug = 0;
}

void RefreshInspector() {
  World& world = ProgramWorld();
  const int n = Shell.TrackedBug;
  if (n <= 0) return;
  if (n > kMaxBugs) {
    // Not a bug slot at all: no table is read; the panel shows tracking off.
    ShowInspector(false);
    return;
  }
  const BugRec& b = world.Bugs[n];
  const BugRec& shownB = world.Bugs[0];
  const BugExtRec& e = world.BugExt[n];
  const BugExtRec& shownE = world.BugExt[0];
  if (b.energy != shownB.energy || b.hp != shownB.hp || b.age / 18 != shownB.age / 18 ||
      e.eggs != shownE.eggs || e.action != shownE.action) {
    ShowInspector(false);
  }
}
