// The --tree file: the maternal-line genealogy of the bugs alive at the end,
// pruned to their ancestors, as Newick with branch lengths in ticks.
//
// Only what can still reach the end is kept: a bug's node lives while the bug
// does or while one of its daughters' nodes does, so the memory follows the
// living bugs' ancestry, not the run's births.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Genealogy {
 public:
  // A bug hatched at `origin`; its mother's id, or none for a root (the
  // mother is then unknown to the tree, which happens also when she died
  // before the tree began).
  void Hatched(uint32_t id, uint32_t origin, bool hasMother, uint32_t mother);
  void Died(uint32_t id);
  // The bug's leaf name, set when it is known (its diet may be read at the
  // end, from the table).
  std::string Newick(uint32_t endTick,
                     const std::unordered_map<uint32_t, std::string>& leafNames) const;

  size_t NodeCount() const { return index_.size(); }
  void Clear();

 private:
  struct Node {
    uint32_t id = 0;
    uint32_t origin = 0;
    int32_t mother = -1;   // node index, -1 for a root of the tree
    uint32_t holders = 0;  // daughters whose nodes are kept
    bool alive = true;
  };
  int32_t NewNode();
  void Release(int32_t node);

  std::vector<Node> nodes_;
  std::vector<int32_t> free_;
  std::unordered_map<uint32_t, int32_t> index_;  // bug id -> node
};
