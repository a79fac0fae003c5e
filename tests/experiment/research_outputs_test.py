"""A run's and a small sweep's outputs read back as a researcher reads them,
with pandas and DendroPy, and checked against each other and against the rules
of the phylogeny format.  Usage: research_outputs_test.py BUILD_DIR"""
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

import dendropy
import pandas as pd

BUILD = os.path.abspath(sys.argv.pop(1))
LARVIUM = os.path.join(BUILD, "larvium")
SWEEP = os.path.join(BUILD, "larvium-sweep")
DIETS = ["herbivore", "carnivore", "omnivore", "abnormal"]
COUNT_COLUMNS = {"herbivore": "herbivores", "carnivore": "carnivores",
                 "omnivore": "omnivores", "abnormal": "abnormal"}
TICKS = 12000


class OneRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix="larvium-research-")
        d = cls.dir.name
        # Carnivores that hatch fast and live long enough to hunt: every cause
        # of death occurs, evictions only at the cap.
        subprocess.run([LARVIUM, "--headless", "--new", "--seed", "21", "--ticks", str(TICKS),
                        "--set", "herb-incubation=20", "--stats", "s.csv", "--stats-every", "100",
                        "--genes", "g.csv", "--gene-counts", "gc.csv", "--lineage", "l.csv",
                        "--tree", "t.nwk", "--summary", "sum.json", "--quiet"],
                       cwd=d, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        cls.lineage = pd.read_csv(os.path.join(d, "l.csv"))
        cls.stats = pd.read_csv(os.path.join(d, "s.csv"))
        cls.genes = pd.read_csv(os.path.join(d, "g.csv"))
        cls.counts = pd.read_csv(os.path.join(d, "gc.csv"))
        with open(os.path.join(d, "sum.json")) as f:
            cls.summary = json.load(f)
        cls.tree_path = os.path.join(d, "t.nwk")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_lineage_follows_the_phylogeny_format(self):
        l = self.lineage
        self.assertEqual(list(l.columns[:4]),
                         ["id", "ancestor_list", "origin_time", "destruction_time"])
        self.assertTrue(l["id"].is_unique)
        origin = dict(zip(l["id"], l["origin_time"]))
        roots = l["ancestor_list"] == "[NONE]"
        # The first generation, and only it, has no parents.
        self.assertEqual(int(roots.sum()), 500)
        self.assertTrue((l.loc[roots, "origin_time"] == 0).all())
        self.assertTrue((l.loc[roots, "generation"] == 0).all())
        for _, row in l[~roots].iterrows():
            ancestors = [int(a) for a in row["ancestor_list"].strip("[]").split(",")]
            self.assertEqual(ancestors, [row["mother"], row["father"]])
            for a in ancestors:
                self.assertIn(a, origin, f"ancestor {a} of {row['id']}")
                self.assertLess(a, row["id"])
                self.assertLessEqual(origin[a], row["origin_time"])
            parents = l.set_index("id").loc[ancestors, "generation"]
            self.assertEqual(row["generation"], parents.max() + 1)
        dead = l["destruction_time"].notna()
        self.assertTrue((l.loc[dead, "origin_time"] <= l.loc[dead, "destruction_time"]).all())
        self.assertTrue((l.loc[~dead, "cause"] == "alive").all())
        self.assertTrue(l.loc[dead, "cause"].isin(
            ["wounds", "starvation", "old-age", "evicted"]).all())

    def test_births_and_deaths_agree_with_the_summary_and_the_statistics(self):
        l = self.lineage
        last = self.stats.iloc[-1]
        self.assertEqual(last["tick"], TICKS)
        for diet in DIETS:
            lives = self.summary["lives"][diet]
            mine = l[l["diet"] == diet]
            self.assertEqual(len(mine), lives["births"], diet)
            for cause, n in lives["deaths"].items():
                if cause != "all":
                    self.assertEqual(int((mine["cause"] == cause).sum()), n, (diet, cause))
            self.assertEqual(int((mine["cause"] == "alive").sum()), last[COUNT_COLUMNS[diet]])
            g = self.genes[self.genes["diet"] == diet]
            self.assertEqual(int(g["births"].sum()), lives["births"], diet)
            self.assertEqual(int(g["deaths"].sum()), lives["deaths"]["all"], diet)
            # Alive at each line = hatched by then less dead by then.
            for tick in (0, 5000, TICKS):
                born = (mine["origin_time"] <= tick).sum()
                died = (mine["destruction_time"] <= tick).sum()
                row = self.stats[self.stats["tick"] == tick].iloc[0]
                self.assertEqual(born - died, row[COUNT_COLUMNS[diet]], (diet, tick))

    def test_the_tree_holds_exactly_the_living(self):
        tree = dendropy.Tree.get(path=self.tree_path, schema="newick")
        leaves = {leaf.taxon.label for leaf in tree.leaf_node_iter()}
        alive = self.lineage[self.lineage["cause"] == "alive"]
        self.assertEqual(leaves, {f"{i}-{d}" for i, d in zip(alive["id"], alive["diet"])})
        # Branch lengths are ticks: every leaf stands at the run's end.
        depths = {round(leaf.distance_from_root() + (tree.seed_node.edge.length or 0))
                  for leaf in tree.leaf_node_iter()}
        self.assertEqual(depths, {TICKS})

    def test_gene_counts_sum_to_the_counts_and_give_the_means(self):
        c = self.counts
        self.assertEqual(list(c.columns), ["tick", "diet", "gene", "value", "count"])
        sums = c.groupby(["tick", "diet", "gene"])["count"].sum().unstack("gene")
        members = self.genes.set_index(["tick", "diet"])["count"]
        for gene in sums.columns:
            self.assertTrue((sums[gene] == members.reindex(sums.index)).all(), gene)
        six = c[c["gene"].isin(["str", "con", "dex", "int", "spd", "vis"])]
        weighted = six.assign(w=six["value"] * six["count"]).groupby(
            ["tick", "diet", "gene"])[["w", "count"]].sum()
        means = (weighted["w"] / weighted["count"]).dropna().unstack("gene")
        g = self.genes.set_index(["tick", "diet"])
        for gene in means.columns:
            diff = (means[gene] - g.loc[means.index, f"{gene}_mean"]).abs().max()
            self.assertLess(diff, 0.00006, gene)
        self.assertEqual(sorted(c[c["gene"] == "hunger"]["value"].unique()), list(range(16)))
        self.assertEqual(sorted(c[c["gene"] == "spd"]["value"].unique()), list(range(1, 9)))


class SmallSweep(unittest.TestCase):
    def test_the_long_tables_agree_with_the_runs_files(self):
        with tempfile.TemporaryDirectory(prefix="larvium-research-sweep-") as d:
            out = os.path.join(d, "sweep")
            subprocess.run([SWEEP, "plan", out, "--seeds", "1-3", "--ticks", "1500",
                            "--set", "herb-incubation=60:160:100", "--stats-every", "100",
                            "--genes"], check=True, stdout=subprocess.DEVNULL)
            subprocess.run([SWEEP, "run", out], check=True, stdout=subprocess.DEVNULL)
            subprocess.run([SWEEP, "gather", out], check=True, stdout=subprocess.DEVNULL)
            ts = pd.read_csv(os.path.join(out, "timeseries.csv"))
            self.assertEqual(sorted(ts["id"].unique()),
                             ["c1-s1", "c1-s2", "c1-s3", "c2-s1", "c2-s2", "c2-s3"])
            for run_id, part in ts.groupby("id"):
                own = pd.read_csv(os.path.join(out, "runs", run_id, "stats.csv"))
                self.assertTrue(part[own.columns].reset_index(drop=True).equals(own), run_id)
                self.assertEqual(part["herb-incubation"].iloc[0], 60 if run_id[1] == "1" else 160)
            genes = pd.read_csv(os.path.join(out, "genes.csv"))
            self.assertEqual(len(genes), 6 * 16 * 4)
            rep = pd.read_csv(os.path.join(out, "replicates.csv"))
            long = ts.melt(id_vars=["id", "herb-incubation", "tick"],
                           value_vars=["population", "herbivores", "carnivores", "omnivores",
                                       "abnormal"], var_name="series", value_name="n")
            want = long.groupby(["herb-incubation", "tick", "series"])["n"].agg(
                ["count", "mean", "std", "min", "max"])
            names = {"total": "population", "herbivore": "herbivores",
                     "carnivore": "carnivores", "omnivore": "omnivores", "abnormal": "abnormal"}
            rep["series"] = rep["diet"].map(names)
            got = rep.set_index(["herb-incubation", "tick", "series"])
            self.assertEqual(len(got), len(want))
            w = want.loc[got.index]
            self.assertTrue((got["runs"] == w["count"]).all())
            self.assertLess((got["mean"] - w["mean"]).abs().max(), 1e-6)
            self.assertLess((got["sd"] - w["std"]).abs().max(), 1e-6)
            self.assertTrue((got["least"] == w["min"]).all())
            self.assertTrue((got["greatest"] == w["max"]).all())


if __name__ == "__main__":
    unittest.main()
