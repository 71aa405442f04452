#!/usr/bin/env python3
"""Holds the link graph that CMake builds against the one docs/architecture.md
draws, and every project include of the libraries against that graph.

Usage: check_layers.py SOURCE_ROOT BUILD_DIR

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


def main():
    root, build = sys.argv[1], sys.argv[2]
    graph, page = read_graph(build), read_page(root)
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
