#!/usr/bin/env python3
"""Fails when the committed content is not what tools/content/build.py makes of the current sources, or
when it breaks a rule a player would notice.

First it hashes the sources and builder code of each group and compares them with content.stamp.json, then
checks every built file against its recorded SHA-256 and that the content folders hold nothing the builders
did not make (standard library only). Then it measures the built pictures, skins and beat templates against
the rules of vornelle_content/pictures/rules.py (numpy and PIL: Debian's python3-numpy and python3-pil; run
it with /usr/bin/python3 when another Python comes first on the PATH). It renders nothing.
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

from vornelle_content.pictures import rules  # noqa: E402

broken = rules.check()
for p in broken:
    print("content rule: " + p, file=sys.stderr)
if broken:
    print(f"content: {len(broken)} problems a player would see in the pictures and skins", file=sys.stderr)
    sys.exit(1)
print(f"content: pictures and skins keep their {len(rules.RULES)} rules")
