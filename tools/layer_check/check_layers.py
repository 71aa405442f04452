#!/usr/bin/env python3
"""Holds the link graph that CMake builds against the one docs/architecture.md
draws, and every project include of the libraries against that graph.

Usage: check_layers.py SOURCE_ROOT BUILD_DIR [--layer-rows]

With --layer-rows it prints the page's layer table as the build has it.

The build writes BUILD_DIR/link_graph.txt, a line per library:
name|folder|links;...|sources;...  and gives each library an include root
BUILD_DIR/include_roots/NAME/FOLDER/ holding links to the headers it lists.
Exits 1, with a line per difference, when the page and the build disagree, a
library links upward (a cycle), or a source includes a project header by a
form the include roots cannot guard ("../x.h", "x.h") or one of a library it
does not link.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r'^\|\s*`([a-z_]+)/`\s*\|\s*`([a-z0-9_]+)`\s*\|[^|]*\|([^|]*)\|\s*$')


def read_graph(build):
    graph = {}
    with open(os.path.join(build, "link_graph.txt")) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, links, sources = line.split("|")
            graph[name] = {
                "folder": folder,
                "links": [l for l in links.split(";") if l],
                "sources": [s for s in sources.split(";") if s],
            }
    for lib in graph.values():
        lib["links"] = [l for l in lib["links"] if l in graph]
    return graph


def read_page(root):
    page = {}
    with open(os.path.join(root, "docs", "architecture.md")) as f:
        for line in f:
            m = ROW.match(line)
            if m:
                links = re.findall(r"`([a-z0-9_]+)`", m.group(3))
                page[m.group(2)] = {"folder": m.group(1), "links": links}
    return page


def read_arrows(root):
    arrows, inside = set(), False
    with open(os.path.join(root, "docs", "architecture.md")) as f:
        for line in f:
            if line.startswith("```mermaid"):
                inside = True
            elif line.startswith("```"):
                inside = False
            elif inside:
                m = re.match(r"^\s*([a-z_]+)\s*-->\s*([a-z_]+)\s*$", line)
                if m:
                    arrows.add((m.group(1), m.group(2)))
    return arrows


def read_layers(root):
    """The layer table: {library or folder/: layer}; a folder named without
    libraries stands for all of its libraries."""
    layers = {}
    with open(os.path.join(root, "docs", "architecture.md")) as f:
        for line in f:
            m = re.match(r"^\|\s*(\d+)\s*\|(.*)\|\s*$", line)
            if not m:
                continue
            for folder, libs in re.findall(r"`([a-z_]+)/`(?:\s*\(([^)]*)\))?", m.group(2)):
                names = re.findall(r"`([a-z0-9_]+)`", libs)
                for name in names or [folder + "/"]:
                    layers[name] = int(m.group(1))
    return layers


def layer_of(graph, name, memo):
    if name not in memo:
        links = graph[name]["links"]
        memo[name] = 0 if not links else 1 + max(layer_of(graph, l, memo) for l in links)
    return memo[name]


def closure(graph, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(graph[n]["links"])
    return seen


def headers_of(build, name, folder):
    d = os.path.join(build, "include_roots", name, folder)
    return {folder + "/" + h for h in os.listdir(d)} if os.path.isdir(d) else set()


def layer_rows(graph):
    """The layer table as the build has it, top first, for the page."""
    memo = {}
    for name in graph:
        layer_of(graph, name, memo)
    folders = {}
    for name, lib in graph.items():
        folders.setdefault(lib["folder"], []).append(name)
    rows = []
    for layer in range(max(memo.values()), -1, -1):
        cells = []
        for folder in dict.fromkeys(graph[n]["folder"] for n in graph if memo[n] == layer):
            here = [n for n in folders[folder] if memo[n] == layer]
            cell = f"`{folder}/`"
            if len(here) < len(folders[folder]):
                cell += " (" + ", ".join(f"`{n}`" for n in here) + ")"
            cells.append(cell)
        rows.append(f"| {layer} | " + ", ".join(cells) + " |")
    return rows


def main():
    root, build = sys.argv[1], sys.argv[2]
    graph, page = read_graph(build), read_page(root)
    if len(sys.argv) > 3 and sys.argv[3] == "--layer-rows":
        print("\n".join(layer_rows(graph)))
        return 0
    problems = []

    for name in sorted(set(graph) | set(page)):
        if name not in page:
            problems.append(f"{name} is built but docs/architecture.md does not list it")
            continue
        if name not in graph:
            problems.append(f"docs/architecture.md lists {name}, which is not built")
            continue
        if page[name]["folder"] != graph[name]["folder"]:
            problems.append(f"{name} is in {graph[name]['folder']}/, the page says {page[name]['folder']}/")
        built, drawn = set(graph[name]["links"]), set(page[name]["links"])
        for extra in sorted(built - drawn):
            problems.append(f"{name} links {extra}, which the page does not draw")
        for missing in sorted(drawn - built):
            problems.append(f"the page draws {name} -> {missing}, which the build does not link")

    built_arrows = {(lib["folder"], graph[l]["folder"]) for lib in graph.values() for l in lib["links"]}
    built_arrows = {(a, b) for a, b in built_arrows if a != b}
    drawn_arrows = read_arrows(root)
    for a, b in sorted(built_arrows - drawn_arrows):
        problems.append(f"{a}/ links {b}/, which the picture does not draw")
    for a, b in sorted(drawn_arrows - built_arrows):
        problems.append(f"the picture draws {a} --> {b}, which the build does not link")

    drawn_layers, memo = read_layers(root), {}
    for name in sorted(graph):
        drawn = drawn_layers.get(name, drawn_layers.get(graph[name]["folder"] + "/"))
        if name in closure(graph, name) - {name} or any(name in closure(graph, l) for l in graph[name]["links"]):
            continue
        built = layer_of(graph, name, memo)
        if drawn != built:
            problems.append(f"{name} is on layer {built} (one above the highest it links), the layer table says {drawn}")

    for name in graph:
        for link in graph[name]["links"]:
            if name in closure(graph, link):
                problems.append(f"{name} and {link} link each other")

    owner = {}
    for name, lib in graph.items():
        for h in headers_of(build, name, lib["folder"]):
            owner[h] = name
    for name, lib in sorted(graph.items()):
        allowed = closure(graph, name)
        folder = lib["folder"]
        files = [os.path.join(folder, s) for s in lib["sources"]]
        files += sorted(h for h in owner if owner[h] == name)
        for rel in files:
            path = os.path.join(root, rel)
            if not os.path.isfile(path):
                continue
            with open(path, errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    where = f"{rel}:{number}"
                    if "/" not in target or ".." in target.split("/"):
                        problems.append(f'{where}: "{target}": name project headers from the source root')
                    elif target in owner and owner[target] not in allowed:
                        problems.append(f"{where}: {name} includes {target} of {owner[target]}, which it does not link")
                    elif target not in owner and os.path.exists(os.path.join(root, target)):
                        problems.append(f"{where}: {target} belongs to no library's headers")

    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(graph)} libraries: the build and docs/architecture.md agree, and every include follows the links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
