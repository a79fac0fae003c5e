// The lineage outputs' own logic: the genealogy keeps only the ancestry of
// the living and writes it as Newick, and a resumed file is cut back to what
// belongs before the save.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "experiment/genealogy.h"
#include "experiment/output_resume.h"

namespace {

TEST(Genealogy, KeepsTheLivingsMaternalLinesAndWritesThemWithTicks) {
  // A and B are roots at 0; A's daughters C (10) and D (20), C's daughter E
  // (30).  B and D die without daughters, then A dies: A stays, since her
  // daughter C lives.
  enum : uint32_t { A, B, C, D, E };
  Genealogy tree;
  tree.Hatched(A, 0, false, 0);
  tree.Hatched(B, 0, false, 0);
  tree.Died(B);
  tree.Hatched(C, 10, true, A);
  tree.Hatched(D, 20, true, A);
  tree.Hatched(E, 30, true, C);
  tree.Died(D);
  tree.Died(A);
  EXPECT_EQ(tree.NodeCount(), 3u);  // A, C, E
  const std::unordered_map<uint32_t, std::string> names = {{C, "c"}, {E, "e"}};
  // A's line leads only to C, so it is no node of its own: the tree starts
  // at C's split at E's hatching, 30 ticks after A.
  EXPECT_EQ(tree.Newick(100, names), "(e:70,c:70):30;\n");

  // When C dies too, E alone is left, its whole line back to A's hatching.
  tree.Died(C);
  EXPECT_EQ(tree.NodeCount(), 3u);
  EXPECT_EQ(tree.Newick(100, names), "e:100;\n");
  tree.Died(E);
  EXPECT_EQ(tree.NodeCount(), 0u);
  EXPECT_EQ(tree.Newick(100, names), ";\n");
}

TEST(Genealogy, RootsMeetAtTheEarliestAndAMotherUnknownStartsALine) {
  Genealogy tree;
  tree.Hatched(1, 0, false, 0);
  tree.Hatched(2, 40, true, 77);  // her mother died before the tree began
  tree.Hatched(3, 50, true, 1);
  EXPECT_EQ(tree.Newick(90, {}), "((3:40,1:40):50,2:90);\n");
}

TEST(ResumedFile, KeepsTheWholeLinesThatBelongBeforeTheSave) {
  const std::string stats = "tick,population\n0,500\n50,490\n100,480\n120,470\n";
  const std::string lineage =
      "id,ancestor_list,origin_time,destruction_time,mother\n"
      "4,[NONE],0,30,\n"
      "9,\"[4,2]\",12,100,4\n"
      "11,\"[4,2]\",20,,4\n";
  const struct {
    const char* name;
    std::string text;
    ResumedCsv kind;
    uint32_t tick;
    uint64_t every;
    std::string kept;
  } cases[] = {
      {"the rhythm's lines to the tick", stats, ResumedCsv::kByTick, 100, 50,
       "tick,population\n0,500\n50,490\n100,480\n"},
      // 120 is off the rhythm: the last line of a run that ended there.
      {"a run's own last line", stats, ResumedCsv::kByTick, 120, 50,
       "tick,population\n0,500\n50,490\n100,480\n"},
      {"every line on a rhythm of one", stats, ResumedCsv::kByTick, 120, 1, stats},
      {"a line cut off", "tick,population\n0,500\n50,4", ResumedCsv::kByTick, 100, 50,
       "tick,population\n0,500\n"},
      {"a header cut off", "tick,popu", ResumedCsv::kByTick, 100, 50, ""},
      {"deaths by the tick, a quoted list", lineage, ResumedCsv::kLineage, 100, 50,
       lineage.substr(0, lineage.find("11,"))},
      {"deaths after the tick", lineage, ResumedCsv::kLineage, 99, 50,
       lineage.substr(0, lineage.find("9,"))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.substr(0, ResumedLength(c.text, c.kind, c.tick, c.every)), c.kept) << c.name;
  }
}

}  // namespace
