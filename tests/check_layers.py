#!/usr/bin/env python3
"""Checks the include graph between the program folders.

Reads every #include "..." line of the sources under common/, viewer/ and
setup/ and fails, naming the files, when

  - a folder includes one of a higher layer (the viewer's layers, bottom
    up: common/ and viewer/resources/, viewer/base/, viewer/tree/,
    viewer/view/, the subsystems viewer/explorer/, viewer/colours/ and
    viewer/about/, and viewer/frame/ on top, which wires them together);
  - the folders include each other in a circle;
  - the setup and the viewer include each other (they share only common/).

usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

# Layer of each viewer folder; a folder may include its own layer's folders
# and lower ones, never a higher one.
VIEWER_LAYERS = {
    'viewer/resources': 0,
    'viewer/base': 1,
    'viewer/tree': 2,
    'viewer/view': 3,
    'viewer/explorer': 4,
    'viewer/colours': 4,
    'viewer/about': 4,
    'viewer/frame': 5,
}
SOURCE_SUFFIXES = ('.h', '.cpp', '.rc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The folder a repository path belongs to: common, setup (with its
    sub-folders), or a viewer folder such as viewer/tree."""
    parts = path.split('/')
    if parts[0] == 'viewer' and len(parts) > 2:
        return 'viewer/' + parts[1]
    if parts[0] in ('common', 'setup') and len(parts) > 1:
        return parts[0]
    return None


def include_edges(root):
    """(from folder, to folder) -> [(file, included path)] for every include
    that crosses folders."""
    edges = {}
    for top in ('common', 'viewer', 'setup'):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, '/')
                source = folder_of(path)
                with open(os.path.join(root, path), encoding='latin-1') as f:
                    for line in f:
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of(match.group(1))
                        if target and target != source:
                            edges.setdefault((source, target), []).append((path, match.group(1)))
    return edges


def rank(folder):
    if folder == 'common':
        return -1
    return VIEWER_LAYERS.get(folder)


def is_viewer(folder):
    return folder.startswith('viewer/')


def layer_faults(edges):
    faults = []
    for (source, target), sites in sorted(edges.items()):
        if (source == 'setup' and is_viewer(target)) or (is_viewer(source) and target == 'setup'):
            why = 'the setup and the viewer share only common/'
        elif source == 'common':
            why = 'common/ is shared by both programs and includes nothing of theirs'
        elif rank(source) is not None and rank(target) is not None and rank(target) > rank(source):
            why = 'a lower layer may not include a higher one'
        elif is_viewer(source) and rank(source) is None:
            why = 'unknown viewer folder: give it a layer'
        else:
            continue
        faults.append((source, target, why, sites))
    return faults


def find_cycle(edges):
    """One cycle of folders as a list [a, b, ..., a], or None."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, []).append(target)
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for following in sorted(graph.get(node, [])):
            if state.get(following) == 'open':
                return stack[stack.index(following):] + [following]
            if following not in state:
                found = visit(following)
                if found:
                    return found
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    edges = include_edges(sys.argv[1])
    failed = False
    for source, target, why, sites in layer_faults(edges):
        failed = True
        print(f'{source} -> {target}: {why}')
        for path, included in sites:
            print(f'    {path} includes "{included}"')
    cycle = find_cycle(edges)
    if cycle:
        failed = True
        print('folders include each other in a circle: ' + ' -> '.join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            for path, included in edges[(source, target)]:
                print(f'    {path} includes "{included}"')
    if failed:
        sys.exit(1)
    print(f'{len(edges)} folder-to-folder edges, no cycle, every edge points down')


if __name__ == '__main__':
    main()
