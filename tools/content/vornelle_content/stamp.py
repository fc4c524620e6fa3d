"""The stamp: which sources each group of artefacts was built from, and the checksum of every artefact.

Uses the standard library only, so the up-to-date check runs anywhere without the rendering tools.
"""
import fnmatch
import hashlib
import json
import os

from . import paths

COMMON = ["build.py", "vornelle_content/__init__.py", "vornelle_content/paths.py", "vornelle_content/stamp.py"]

# Inputs of each group, as patterns relative to tools/content. A change to any of them makes the group stale.
GROUPS = {
    "tables": COMMON + ["vornelle_content/tables.py", "vornelle_content/score.py", "sources/tables/*.tsv",
                        "sources/songs/*.score", "sources/sfx/*.score"],
    "audio": COMMON + ["vornelle_content/score.py", "vornelle_content/midi.py", "vornelle_content/render.py",
                       "vornelle_content/songs.py", "vornelle_content/packs.py", "vornelle_content/tables.py",
                       "sources/songs/*.score", "sources/music/*.score", "sources/sfx/*.score",
                       "sources/packs/*.score"],
    "pictures": COMMON + ["vornelle_content/pictures/*.py", "vornelle_content/tables.py", "sources/tables/skins.tsv"],
    "fonts": COMMON + ["vornelle_content/fonts.py", "vornelle_content/tables.py", "sources/tables/texts.tsv"],
}


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as fh:
        for chunk in iter(lambda: fh.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def _tool_files():
    out = []
    for folder, dirs, files in os.walk(paths.TOOL):
        dirs[:] = sorted(d for d in dirs if d not in ("__pycache__", "tests"))
        for f in sorted(files):
            full = os.path.join(folder, f)
            if full != paths.STAMP and not f.endswith(".pyc"):
                out.append(os.path.relpath(full, paths.TOOL).replace(os.sep, "/"))
    return out


def group_inputs(group):
    patterns = GROUPS[group]
    return [f for f in _tool_files() if any(fnmatch.fnmatchcase(f, p) for p in patterns)]


def inputs_digest(group):
    """One hash over the names and contents of the group's inputs (line endings as stored)."""
    h = hashlib.sha256()
    for name in group_inputs(group):
        h.update(name.encode() + b"\0" + sha256_file(os.path.join(paths.TOOL, name)).encode() + b"\n")
    return h.hexdigest()


def load():
    if not os.path.exists(paths.STAMP):
        return {"groups": {}}
    with open(paths.STAMP, encoding="utf-8") as fh:
        return json.load(fh)


def save(stamp):
    tmp = paths.STAMP + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as fh:
        json.dump(stamp, fh, indent=1, sort_keys=True, ensure_ascii=False)
        fh.write("\n")
    os.replace(tmp, paths.STAMP)


def owned_files():
    """Every file in the output folders and the owned tables, as repository paths."""
    out = [paths.rel(os.path.join(paths.DATAS, f)) for f in paths.TABLE_FILES
           if os.path.exists(os.path.join(paths.DATAS, f))]
    for root in paths.OUTPUT_FOLDERS:
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            out += [paths.rel(os.path.join(folder, f)) for f in sorted(files)]
    return sorted(out)


def check(stamp=None):
    """Problems that make the committed artefacts differ from what the sources would build; empty when none."""
    stamp = stamp or load()
    problems = []
    listed = {}
    for group in GROUPS:
        entry = stamp.get("groups", {}).get(group)
        if entry is None:
            problems.append(f"{group}: never built (run tools/content/build.py {group})")
            continue
        if entry.get("inputs") != inputs_digest(group):
            problems.append(f"{group}: sources changed since the last build (run tools/content/build.py {group})")
        for path, digest in entry.get("outputs", {}).items():
            listed[path] = group
            full = os.path.join(paths.ROOT, path)
            if not os.path.exists(full):
                problems.append(f"{group}: {path} is missing")
            elif sha256_file(full) != digest:
                problems.append(f"{group}: {path} was changed by hand (rebuild with tools/content/build.py {group})")
    for path in owned_files():
        if path not in listed:
            problems.append(f"{path} is not built by tools/content (remove it or add its source)")
    return problems
