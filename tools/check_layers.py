#!/usr/bin/env python3
"""Checks that the includes of a source tree follow its layers.

    check_layers.py SRC_DIR [--forbid LAYER:HEADER]... LAYER...

LAYER... is the order of the layers, lowest first (the build passes its own
list).  A folder of SRC_DIR belongs to the layer named by its first
component; files directly in SRC_DIR (the entry point) stand above every
layer.  --forbid keeps a header out of a layer altogether: no file of LAYER
may include HEADER (a path under SRC_DIR), directly or through other headers,
whatever the layers allow.  The check fails, with one line per fault, when

  - a file includes a header of a higher layer;
  - a file of a layer includes, directly or not, a header forbidden to it;
  - a file outside the entry point and the backend itself includes a
    platform backend (a sub-folder of the lowest layer's folder);
  - the includes between folders form a cycle;
  - the includes between files form a cycle.

Only quoted includes that name a file of SRC_DIR count; system headers and
headers found elsewhere are not part of the layers.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def source_files(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), src)


def included_files(src, rel):
    with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    here = os.path.dirname(rel)
    for name in INCLUDE.findall(text):
        for candidate in (name, os.path.join(here, name)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(os.path.join(src, candidate)):
                yield candidate
                break


def find_cycle(graph):
    """One cycle of the graph (node -> set of nodes) as a list, or None."""
    state = {}  # 1: on the current path, 2: done
    for start in sorted(graph):
        if state.get(start):
            continue
        path = [start]
        state[start] = 1
        stack = [iter(sorted(graph.get(start, ())))]
        while stack:
            node = next(stack[-1], None)
            if node is None:
                stack.pop()
                state[path.pop()] = 2
            elif state.get(node) == 1:
                return path[path.index(node):] + [node]
            elif not state.get(node):
                state[node] = 1
                path.append(node)
                stack.append(iter(sorted(graph.get(node, ()))))
    return None


def include_chain(file_graph, start, header):
    """The includes from start to header (excluding start), or None."""
    parents = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for target in sorted(file_graph.get(node, ())):
            if target in parents:
                continue
            parents[target] = node
            if target == header:
                chain = [target]
                while parents[chain[-1]] != start:
                    chain.append(parents[chain[-1]])
                return list(reversed(chain))
            queue.append(target)
    return None


def check(src, layers, forbidden=()):
    """Faults of the tree; forbidden is a list of (layer, header) pairs."""
    faults = []
    rank = {layer: i for i, layer in enumerate(layers)}
    top = len(layers)
    lowest = layers[0]

    def folder_of(rel):
        return os.path.dirname(rel)

    def rank_of(folder):
        if not folder:
            return top
        first = folder.split(os.sep)[0]
        if first not in rank:
            faults.append(f"{folder}/: a folder of no layer (add it to the layer order)")
            rank[first] = top
        return rank[first]

    def is_backend(folder):
        parts = folder.split(os.sep)
        return len(parts) > 1 and parts[0] == lowest

    file_graph = {}
    folder_graph = {}
    for rel in source_files(src):
        here = folder_of(rel)
        rank_of(here)
        targets = set(included_files(src, rel))
        file_graph[rel] = targets
        for target in sorted(targets):
            there = folder_of(target)
            if rank_of(there) > rank_of(here):
                faults.append(f"{rel}: upward include of {target} "
                              f"({there or 'the entry point'} is above {here or 'the entry point'})")
            elif is_backend(there) and here and not here.startswith(there):
                faults.append(f"{rel}: includes the backend header {target}; "
                              "only the entry point chooses a backend")
            if there != here:
                folder_graph.setdefault(here, set()).add(there)

    for layer, header in forbidden:
        for rel in sorted(file_graph):
            if folder_of(rel).split(os.sep)[0] != layer or not folder_of(rel):
                continue
            chain = include_chain(file_graph, rel, os.path.normpath(header))
            if chain:
                through = f" (through {' -> '.join(chain[:-1])})" if len(chain) > 1 else ""
                faults.append(f"{rel}: includes {header}{through}, which {layer}/ may not include")

    cycle = find_cycle(folder_graph)
    if cycle:
        faults.append("folders include each other in a cycle: " +
                      " -> ".join(c or "(entry point)" for c in cycle))
    cycle = find_cycle(file_graph)
    if cycle:
        faults.append("files include each other in a cycle: " + " -> ".join(cycle))
    return faults


def main(argv):
    usage = "usage: check_layers.py SRC_DIR [--forbid LAYER:HEADER]... LAYER..."
    args = argv[1:]
    if not args:
        print(usage, file=sys.stderr)
        return 2
    src, rest = args[0], args[1:]
    forbidden = []
    while rest and rest[0] == "--forbid":
        if len(rest) < 2 or ":" not in rest[1]:
            print(usage, file=sys.stderr)
            return 2
        layer, header = rest[1].split(":", 1)
        forbidden.append((layer, header))
        rest = rest[2:]
    layers = rest
    if not layers:
        print(usage, file=sys.stderr)
        return 2
    if not os.path.isdir(src):
        print(f"check_layers: {src}: no such folder", file=sys.stderr)
        return 2
    for layer, header in forbidden:
        if layer not in layers or not os.path.isfile(os.path.join(src, header)):
            print(f"check_layers: --forbid {layer}:{header}: no such layer or header", file=sys.stderr)
            return 2
    faults = check(src, layers, forbidden)
    for fault in faults:
        print(f"check_layers: {fault}")
    if faults:
        print(f"check_layers: {len(faults)} fault(s); the layers, lowest first: {' <- '.join(layers)}")
        return 1
    kept_out = "".join(f"; {header} kept out of {layer}/" for layer, header in forbidden)
    print(f"check_layers: includes follow the layers {' <- '.join(layers)}{kept_out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
