#!/usr/bin/env python3
"""Fails when the committed content is not what tools/content/build.py makes of the current sources.

Cheap and dependency-free: it hashes the sources and builder code of each group and compares them with
content.stamp.json, then checks every built file against its recorded SHA-256 and that the content folders
hold nothing the builders did not make. It renders nothing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornelle_content import stamp  # noqa: E402

problems = stamp.check()
for p in problems:
    print("content: " + p, file=sys.stderr)
if problems:
    print("content: the committed artefacts are out of date; rebuild them with python3 tools/content/build.py "
          "(after tools/content/install_tools.sh) and commit the result", file=sys.stderr)
    sys.exit(1)
print(f"content: up to date ({len(stamp.owned_files())} built files match their sources)")
