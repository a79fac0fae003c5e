// The 149 records of Larvium.IMG in file order.
#include "art/art.h"
#include "art/bug_sprites.h"
#include "art/food.h"
#include "art/pictures.h"
#include "art/tiles.h"

namespace {
void Append(std::vector<ArtImage>& out, const std::vector<ArtImage>& images) {
  out.insert(out.end(), images.begin(), images.end());
}
}  // namespace

// Records are numbered by their position here: the four single pictures take 0 to 3 and the three
// frames 4 to 6, so adding or moving a call renumbers everything after it.
std::vector<ArtImage> BuildImageRecords(const std::string& assetsDir) {
  std::vector<ArtImage> records;
  records.push_back(BuildSmallLogo(assetsDir));
  records.push_back(BuildTrackingOffPicture(assetsDir));
  records.push_back(BuildViewportPointer(assetsDir));
  records.push_back(BuildMapPointer(assetsDir));
  Append(records, BuildFrameImages());
  Append(records, BuildLandTiles());
  Append(records, BuildSpareTiles());
  Append(records, BuildWaterTiles());
  // Appends 4 x 16 = 64 images, so shade s of variant v sits 16 * v + s places after the first.
  Append(records, BuildFoodOverlays());
  records.push_back(BuildHorizontalWall());
  records.push_back(BuildVerticalWall());
  Append(records, BuildBugSprites(assetsDir));
  return records;
}
