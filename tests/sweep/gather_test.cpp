/*
 * Checks what is gathered from a finished sweep: the CSV of finished runs, the CSV of the
 * unfinished ones, and the PNG sheet of population curves. The outcomes run parallel to plan.runs,
 * so outcomes[i] belongs to plan.runs[i], and ExpandRuns has to fill the runs first. The tables
 * take their figures from each outcome's JSON summary, while the curves come from the stats.csv in
 * a run's folder. The sheet is written to disk and read back with cairo to check its size.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "experiment/settings.h"
#include "gather_chart.h"
#include "gather_tables.h"
#include "sweep_fixture.h"

namespace {

using Json = nlohmann::json;

// One value for each setting makes a single combination, so the two seeds give the runs c1-s1 and
// c1-s2.
SweepPlan TwoRunPlan() {
  SweepPlan plan;
  plan.out = "/x";
  plan.ticks = 100;
  plan.seeds = {1, 2};
  plan.settings = {{"min-carnivores", {"3"}}, {"abno-incubation", {"150"}}};
  std::string error;
  ExpandRuns(plan, &error);
  return plan;
}

TEST(GatherTables, OneLinePerFinishedRunAndTheOthersWithWhy) {
  SweepPlan plan = TwoRunPlan();
  Json group = {{"final", 12},
                {"least", 0},
                {"greatest", 500},
                {"mean", 250.25},
                {"first_extinct_tick", 77},
                {"extinctions", 1},
                {"recoveries", 2}};
  Json never = group;
  // A null tick means the group never died out, and it becomes an empty field in the CSV, the
  // \",,\" looked for below.
  never["first_extinct_tick"] = nullptr;
  never["extinctions"] = 0;
  std::vector<RunOutcome> outcomes(2);
  outcomes[0].status = RunStatus::kFinished;
  // The summary's settings as a run gives them: every one, a herbivore
  // minimum of 10 having moved its maximum to 47.
  Json settings = Json::object();
  for (const SettingInfo& info : AllSettings())
    settings[info.name] = SettingShown(DefaultSimConfig(), info);
  settings["min-carnivores"] = 3;
  settings["abno-incubation"] = 150;
  // The plan doesn't set the herbivore lifespan, so finding 10 and 47 in the row shows that its
  // settings come from the summary and not from the plan.
  settings["herb-lifespan-min"] = 10;
  settings["herb-lifespan-max"] = 47;
  outcomes[0].summary = {{"settings", settings},
                         {"ticks_requested", 100},
                         {"ticks_run", 100},
                         {"final_tick", 100},
                         {"ended", "ticks"},
                         {"wall_seconds", 1.5},
                         {"ticks_per_second", 66.5},
                         {"populations",
                          {{"total", never},
                           {"herbivore", never},
                           {"carnivore", group},
                           {"omnivore", never},
                           {"abnormal", never}}}};
  outcomes[1] = {RunStatus::kFailed, 2, "exit code 2, see larvium.log", {}};

  std::string csv = SummaryCsv(plan, outcomes);
  std::string header = csv.substr(0, csv.find('\n'));
  // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
  EXPECT_EQ(header.rfind("id,seed,min-herbivores,min-carnivores,herb-lifespan-min,herb-lifespan-"
                         "max,herb-incubation,carn-lifespan-min,carn-lifespan-max,carn-incubation,"
                         "omni-lifespan-min,omni-lifespan-max,omni-incubation,abno-lifespan-min,"
                         "abno-lifespan-max,abno-incubation,ticks_requested,ticks_run,final_tick,"
                         "ended,total_final,total_least,total_greatest,total_mean,total_first_"
                         "extinct_tick,",
                         0),
            0u)
      << header;
  EXPECT_NE(header.find(",carnivore_first_extinct_tick,carnivore_extinctions,"), std::string::npos);
  EXPECT_EQ(header.substr(header.size() - 30), ",wall_seconds,ticks_per_second");
  // Skips the header and its line break. With one finished run the rest is a single row, still
  // ending in its own line break.
  std::string line = csv.substr(header.size() + 1);
  EXPECT_EQ(line.rfind("c1-s1,1,5,3,10,47,100,3,23,150,3,20,100,3,15,150,100,100,100,ticks,12,0,"
                       "500,250.25,,0,2,",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find(",12,0,500,250.25,77,1,2,"), std::string::npos) << "the carnivores";
  EXPECT_EQ(line.substr(line.size() - 10), ",1.5,66.5\n");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << "the failed run has no line";
  // Counting commas compares the number of columns, which holds here because no field of this row
  // contains a comma itself.
  EXPECT_EQ(std::count(header.begin(), header.end(), ','),
            std::count(line.begin(), line.end(), ','));

  EXPECT_EQ(UnfinishedCsv(plan, outcomes),
            "id,seed,status,exit_code,reason\nc1-s2,2,failed,2,\"exit code 2, see larvium.log\"\n");
  // A missing run has no exit code to show, so its column stays empty and doesn't read as a
  // successful 0.
  outcomes[1] = {RunStatus::kMissing, 0, "not run", {}};
  EXPECT_EQ(UnfinishedCsv(plan, outcomes),
            "id,seed,status,exit_code,reason\nc1-s2,2,missing,,\"not run\"\n");
}

TEST(GatherChart, SampleTicksSpanTheRunWithAtMostSixHundredPoints) {
  EXPECT_EQ(SampleTicks(0), std::vector<double>{0});
  EXPECT_EQ(SampleTicks(4), (std::vector<double>{0, 1, 2, 3, 4}));
  // A long run is thinned to 600 points, but the first and last tick must both survive, or the
  // curve would stop short of the run's end.
  std::vector<double> many = SampleTicks(200000);
  EXPECT_EQ(many.size(), 600u);
  EXPECT_EQ(many.front(), 0);
  EXPECT_EQ(many.back(), 200000);
}

TEST(GatherChart, CurvesTakeTheMeanAndSpreadOfSeedsAndARunThatDiedKeepsItsLastCounts) {
  const std::string header = "tick,population,herbivores,carnivores,omnivores,abnormal\n";
  std::string longer = header, died = header;
  for (int t = 1; t <= 10; ++t) {
    // The population column is 0 here, so a curve that picked it up by mistake would not match the
    // expected sums.
    longer += std::to_string(t) + ",0," + std::to_string(t * 10) + ",1,2,3\n";
  }
  died += "1,0,30,5,5,5\n2,0,20,5,5,5\n3,0,0,0,0,0\n";  // every bug dead at tick 3
  std::vector<double> ticks = {0, 2, 10};
  // One curve for each kind, in column order: herbivores, carnivores, omnivores, abnormal. Each
  // call adds one run to the same curves, so sum, least, greatest and count build up over the
  // seeds.
  SpreadCurve curves[4];
  ASSERT_TRUE(AddRunStatistics(longer, ticks, curves));
  ASSERT_TRUE(AddRunStatistics(died, ticks, curves));
  const SpreadCurve& herb = curves[0];
  // Tick 0 is before either file's first line: their first counts stand for it.
  EXPECT_EQ(herb.sum, (std::vector<double>{10 + 30, 20 + 20, 100 + 0}));
  EXPECT_EQ(herb.least, (std::vector<double>{10, 20, 0}));
  EXPECT_EQ(herb.greatest, (std::vector<double>{30, 20, 100}));
  EXPECT_EQ(herb.count, (std::vector<int>{2, 2, 2}));
  // At tick 10 the dead run counts as 0, so the 3 of the longer run is the greatest; before that
  // the 5 of the other run wins.
  EXPECT_EQ(curves[3].greatest, (std::vector<double>{5, 5, 3})) << "abnormal column";

  SpreadCurve untouched[4];
  EXPECT_FALSE(AddRunStatistics("tick,population\n1,2\n", ticks, untouched)) << "other file";
  EXPECT_FALSE(AddRunStatistics(header, ticks, untouched)) << "no lines";
  EXPECT_FALSE(AddRunStatistics(header + "5,0,1,1,1,1\n3,0,1,1,1,1\n", ticks, untouched))
      << "ticks going back";
}

TEST(GatherChart, SheetHasOneChartPerCombinationAndSkipsRunsWithoutStatistics) {
  TempFolder temp;
  SweepPlan plan;
  plan.out = temp.path();
  plan.ticks = 20;
  plan.seeds = {1, 2};
  plan.settings = {{"herb-incubation", {"50", "100", "150", "200", "250"}}};
  std::string error;
  ASSERT_TRUE(ExpandRuns(plan, &error));
  std::vector<RunOutcome> outcomes(plan.runs.size());
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    // Two seeds to a combination put run 3 at c2-s2 and run 5 at c3-s2. One is missing and the
    // other finished without a stats.csv, yet both combinations keep their first seed, so five
    // charts remain.
    outcomes[i].status = i == 3 ? RunStatus::kMissing : RunStatus::kFinished;
    std::string stats = "tick,population,herbivores,carnivores,omnivores,abnormal\n";
    for (int t = 1; t <= 20; ++t) stats += std::to_string(t) + ",9,5,2,1,1\n";
    if (i != 5) WriteText(RunFolder(plan, plan.runs[i]) + "/stats.csv", stats);
  }
  std::string path = temp.path() + "/populations.png";
  ASSERT_TRUE(WritePopulationSheet(plan, outcomes, path, &error)) << error;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // Five charts of 520 x 580 (a linear and a logarithmic panel) with
  // 12-pixel gaps: three columns, two rows.
  EXPECT_EQ(cairo_image_surface_get_width(png), 12 + 3 * (520 + 12));
  EXPECT_EQ(cairo_image_surface_get_height(png), 12 + 2 * (580 + 12));
  cairo_surface_destroy(png);
  // The parent folder doesn't exist, so the write must fail and leave a message.
  EXPECT_FALSE(WritePopulationSheet(plan, outcomes, temp.path() + "/no/such/folder.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
