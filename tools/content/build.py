#!/usr/bin/env python3
"""Builds Vornelle's content from tools/content/sources and records it in content.stamp.json.

    python3 tools/content/build.py                 build every group whose sources changed
    python3 tools/content/build.py audio --force   rebuild one group (tables, audio, pictures, fonts)
    python3 tools/content/build.py sheet [--out F] draw the contact sheet of every picture (not committed)

Needs Debian's python3-cairo, python3-numpy, python3-fonttools, fluidsynth, fluid-soundfont-gm, vorbis-tools
and fonts-noto-cjk / fonts-noto-core (tools/content/install_tools.sh). The check that the committed files are
up to date (tools/content/check.py) needs none of them.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornelle_content import paths, stamp  # noqa: E402

ORDER = ["tables", "audio", "pictures", "fonts"]


def builder(group):
    if group == "tables":
        from vornelle_content import tables
        return tables.build
    if group == "audio":
        from vornelle_content import songs
        return songs.build
    if group == "pictures":
        from vornelle_content.pictures import build
        return build.build
    if group == "fonts":
        from vornelle_content import fonts
        return fonts.build
    raise SystemExit(f"unknown group {group}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("groups", nargs="*", help="tables, audio, pictures, fonts or sheet (default: all)")
    parser.add_argument("--force", action="store_true", help="rebuild even when the sources did not change")
    parser.add_argument("--out", default=os.path.join(paths.ROOT, "build", "content", "contact_sheet.png"))
    args = parser.parse_args()

    if args.groups == ["sheet"]:
        from vornelle_content.pictures import sheet
        sheet.build(args.out)
        print(f"contact sheet: {args.out}")
        return 0

    groups = args.groups or ORDER
    st = stamp.load()
    st.setdefault("groups", {})
    for group in groups:
        digest = stamp.inputs_digest(group)
        old = st["groups"].get(group, {})
        if not args.force and old.get("inputs") == digest and not any(
                p.startswith(group + ":") for p in stamp.check(st)):
            print(f"{group}: up to date")
            continue
        print(f"{group}: building")
        started = time.time()
        for path in old.get("outputs", {}):
            full = os.path.join(paths.ROOT, path)
            if os.path.exists(full):
                os.remove(full)
        written = builder(group)()
        outputs = {paths.rel(p): stamp.sha256_file(p) for p in sorted(set(written))}
        st["groups"][group] = {"inputs": digest, "outputs": outputs}
        if group == "audio":
            from vornelle_content import render
            st["tools"] = render.tool_versions()
        stamp.save(st)
        size = sum(os.path.getsize(os.path.join(paths.ROOT, p)) for p in outputs)
        print(f"{group}: {len(outputs)} files, {size / 1024:.0f} KiB, {time.time() - started:.0f} s")
    problems = stamp.check(st)
    for p in problems:
        print("  " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
