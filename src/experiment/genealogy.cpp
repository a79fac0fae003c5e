#include "experiment/genealogy.h"

#include <algorithm>

int32_t Genealogy::NewNode() {
  if (!free_.empty()) {
    const int32_t k = free_.back();
    free_.pop_back();
    return k;
  }
  nodes_.emplace_back();
  return static_cast<int32_t>(nodes_.size() - 1);
}

void Genealogy::Hatched(uint32_t id, uint32_t origin, bool hasMother, uint32_t mother) {
  int32_t motherNode = -1;
  if (hasMother) {
    const auto it = index_.find(mother);
    if (it != index_.end()) motherNode = it->second;
  }
  const int32_t k = NewNode();
  nodes_[k] = Node{id, origin, motherNode, 0, true};
  index_[id] = k;
  if (motherNode >= 0) ++nodes_[motherNode].holders;
}

void Genealogy::Died(uint32_t id) {
  const auto it = index_.find(id);
  if (it == index_.end()) return;
  nodes_[it->second].alive = false;
  Release(it->second);
}

// A node that no longer leads to a living bug goes, and its mother loses one
// holder (iterative: a long maternal line may end at once).
void Genealogy::Release(int32_t node) {
  while (node >= 0) {
    Node& n = nodes_[node];
    if (n.alive || n.holders > 0) return;
    const int32_t mother = n.mother;
    index_.erase(n.id);
    free_.push_back(node);
    if (mother < 0) return;
    --nodes_[mother].holders;
    node = mother;
  }
}

void Genealogy::Clear() {
  nodes_.clear();
  free_.clear();
  index_.clear();
}

namespace {

struct TreeNode {
  uint32_t id, origin;
  bool alive;
  std::vector<int32_t> daughters;  // by hatching time
};

// A subtree and the time of its top node.
struct Subtree {
  std::string text;
  uint32_t time;
};

std::string Length(uint32_t from, uint32_t to) {
  return ":" + std::to_string(to >= from ? to - from : 0);
}

class Writer {
 public:
  Writer(const std::vector<TreeNode>& nodes, uint32_t end,
         const std::unordered_map<uint32_t, std::string>& names)
      : nodes_(nodes), end_(end), names_(names) {}

  // The line of bug k from its i-th daughter's hatching on: a split at each
  // later daughter's hatching, ending in the bug's own leaf if it is alive.
  // A split with one branch left is no node of its own.
  Subtree Line(int32_t k, size_t i) const {
    const TreeNode& n = nodes_[k];
    if (i == n.daughters.size()) return {LeafName(n), end_};
    const int32_t d = n.daughters[i];
    const uint32_t at = nodes_[d].origin;
    const Subtree daughter = Line(d, 0);
    if (i + 1 == n.daughters.size() && !n.alive) {
      return {daughter.text, daughter.time};
    }
    const Subtree rest = Line(k, i + 1);
    return {"(" + daughter.text + Length(at, daughter.time) + "," + rest.text +
                Length(at, rest.time) + ")",
            at};
  }

 private:
  std::string LeafName(const TreeNode& n) const {
    const auto it = names_.find(n.id);
    return it != names_.end() ? it->second : std::to_string(n.id);
  }

  const std::vector<TreeNode>& nodes_;
  uint32_t end_;
  const std::unordered_map<uint32_t, std::string>& names_;
};

}  // namespace

std::string Genealogy::Newick(uint32_t endTick,
                              const std::unordered_map<uint32_t, std::string>& leafNames) const {
  // Kept nodes, compacted, with their daughters.
  std::vector<TreeNode> tree;
  std::unordered_map<int32_t, int32_t> compact;
  std::vector<std::pair<uint32_t, int32_t>> order;  // (origin, id order) for roots and daughters
  for (const auto& [id, k] : index_) {
    compact[k] = static_cast<int32_t>(tree.size());
    tree.push_back({nodes_[k].id, nodes_[k].origin, nodes_[k].alive, {}});
  }
  std::vector<int32_t> roots;
  for (const auto& [id, k] : index_) {
    const int32_t c = compact[k];
    const int32_t mother = nodes_[k].mother;
    if (mother < 0) {
      roots.push_back(c);
    } else {
      tree[compact[mother]].daughters.push_back(c);
    }
  }
  const auto earlier = [&tree](int32_t a, int32_t b) {
    return tree[a].origin != tree[b].origin ? tree[a].origin < tree[b].origin
                                            : tree[a].id < tree[b].id;
  };
  for (TreeNode& n : tree) std::sort(n.daughters.begin(), n.daughters.end(), earlier);
  std::sort(roots.begin(), roots.end(), earlier);
  if (roots.empty()) return ";\n";

  const Writer writer(tree, endTick, leafNames);
  if (roots.size() == 1) {
    const Subtree only = writer.Line(roots[0], 0);
    return only.text + Length(tree[roots[0]].origin, only.time) + ";\n";
  }
  // The roots' lines meet at the earliest root's hatching.
  const uint32_t start = tree[roots[0]].origin;
  std::string text = "(";
  for (size_t i = 0; i < roots.size(); ++i) {
    const Subtree line = writer.Line(roots[i], 0);
    if (i) text += ",";
    text += line.text + Length(start, line.time);
  }
  return text + ");\n";
}
