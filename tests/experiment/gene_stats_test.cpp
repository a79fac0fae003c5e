// Gene statistics by diet over a small table of chosen bugs, and the CSV's
// form: the diets' order, empty fields for an empty diet.
#include "experiment/gene_stats.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/sim_fixture.h"

namespace {

// getline yields no field after a final comma, so that one is added by hand: "a," gives "a" and
// "". Without it, a row ending in an empty field would seem one column short.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// The platform is installed before the world is reset and taken out in TearDown, before platform_
// itself is destroyed. own_ must stay declared ahead of world, which refers into it.
class GeneStats : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform_);
    ResetWorld(world);
  }
  void TearDown() override { InstallPlatform(nullptr); }
  HeadlessPlatform platform_;
  OwnWorld own_;
  World& world = *own_.store;
};

TEST_F(GeneStats, MeansSpreadsAndSharesOfTheLiveBugsOfEachDiet) {
  // Two herbivores whose genes differ by 2 (so each gene's SD is 1), one
  // carnivore, a dead herbivore that must not count, no omnivores.
  PlaceBug(world, 3,
           {.str = 2,
            .con = 1,
            .dex = 8,
            .intel = 3,
            .spd = 1,
            .vis = 5,
            .male = 1,
            .maturation = 0,
            .age = 100});
  PlaceBug(world, 9,
           {.str = 4,
            .con = 3,
            .dex = 6,
            .intel = 5,
            .spd = 3,
            .vis = 7,
            .male = 0,
            .maturation = 2,
            .age = 300});
  PlaceBug(world, 4000,
           {.str = 8,
            .con = 8,
            .dex = 8,
            .intel = 8,
            .spd = 8,
            .vis = 8,
            .male = 1,
            .diet = kCarnivore,
            .maturation = 15,
            .age = 7});
  // Placed first, then killed through its hp. If it were counted, the herbivores' STR mean would
  // be (2 + 4 + 1) / 3 instead of 3.
  PlaceBug(world, 5, {.str = 1, .diet = kHerbivore});
  world.Bugs[5].hp = 0;
  PlaceBug(world, 6, {.diet = kAbnormal, .age = 5});

  DietGeneStats stats[4];
  CountGeneStats(world, stats);
  const DietGeneStats& h = stats[kHerbivore];
  EXPECT_EQ(h.count, 2);
  // In the order STR, CON, DEX, INT, SPD, VIS: the first is (2 + 4) / 2 = 3. Each gene lies 1 from
  // its mean, so the SD of 1 is the population's, sqrt((1 + 1) / 2); dividing by n - 1 would give
  // sqrt(2).
  const double means[6] = {3, 2, 7, 4, 2, 6};
  for (int g = 0; g < 6; ++g) {
    EXPECT_DOUBLE_EQ(h.geneMean[g], means[g]) << g;
    EXPECT_DOUBLE_EQ(h.geneSd[g], 1.0) << g;
  }
  EXPECT_DOUBLE_EQ(h.maleShare, 0.5);
  EXPECT_DOUBLE_EQ(h.speedMean, (6 + 10) / 2.0);            // 2 x SPD + 4
  EXPECT_DOUBLE_EQ(h.visionRangeMean, (288 + 352) / 2.0);   // 32 x VIS + 128
  EXPECT_DOUBLE_EQ(h.maxEnergyMean, (9000 + 10600) / 2.0);  // 800 x CON + 8200
  EXPECT_DOUBLE_EQ(h.maturationMean, (728 + 910) / 2.0);    // 91 x gene + 728
  EXPECT_DOUBLE_EQ(h.ageMean, 200);
  EXPECT_EQ(stats[kCarnivore].count, 1);
  // A single bug has spread 0, where a division by n - 1 would be 0 / 0.
  EXPECT_DOUBLE_EQ(stats[kCarnivore].geneSd[0], 0);
  EXPECT_DOUBLE_EQ(stats[kCarnivore].maturationMean, 91 * 15 + 728);
  EXPECT_EQ(stats[kOmnivore].count, 0);
  EXPECT_EQ(stats[kAbnormal].count, 1);

  const std::string lines = GenesCsvLines(640, stats);
  std::stringstream in(lines);
  std::string line;
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) rows.push_back(Split(line));
  const size_t columns = Split(GenesCsvHeader().substr(0, GenesCsvHeader().size() - 1)).size();
  ASSERT_EQ(rows.size(), 4u);
  // The rows are expected in this fixed order, also for a diet without bugs, so row 2 below is the
  // empty omnivore one.
  const char* order[4] = {"herbivore", "carnivore", "omnivore", "abnormal"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].size(), columns) << order[i];
    EXPECT_EQ(rows[i][0], "640");
    EXPECT_EQ(rows[i][1], order[i]);
  }
  EXPECT_EQ(rows[0][2], "2");
  EXPECT_EQ(rows[0][3], "3.0000");  // str_mean
  EXPECT_EQ(rows[0][4], "1.0000");  // str_sd
  // An empty diet: its count 0 and nothing else but the births and deaths.
  EXPECT_EQ(rows[2][2], "0");
  // Stops ahead of the last two columns, births and deaths: with 23 columns k runs from 3 to 20.
  // Adding 2 to k instead of subtracting from the unsigned size cannot wrap around on a short row.
  for (size_t k = 3; k + 2 < rows[2].size(); ++k) EXPECT_EQ(rows[2][k], "") << k;
  EXPECT_EQ(rows[2][rows[2].size() - 2], "0");
}

TEST_F(GeneStats, TheHeaderNamesEveryColumn) {
  // Compares the whole text, so renaming, moving or adding a column fails here, as does losing the
  // final newline.
  EXPECT_EQ(GenesCsvHeader(),
            "tick,diet,count,str_mean,str_sd,con_mean,con_sd,dex_mean,dex_sd,int_mean,int_sd,"
            "spd_mean,spd_sd,vis_mean,vis_sd,male_share,speed_mean,vision_range_mean,"
            "max_energy_mean,maturation_mean,age_mean,births,deaths\n");
}

}  // namespace
