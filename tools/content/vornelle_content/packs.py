"""Music packs: one uncompressed tar per song with manifest.json first, plus an index of all packs.

The game reads them with src/platform/resources/music_pack.*; the manifest lists each audio file's clip name,
file name, size and SHA-256 in track order. Archives are written byte-for-byte reproducibly (fixed times,
owners and modes), so an unchanged song gives an unchanged pack.
"""
import hashlib
import io
import json
import os
import tarfile

FORMAT = 1


def _add(tar, name, data):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mtime = 0
    info.mode = 0o644
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    tar.addfile(info, io.BytesIO(data))


def write_pack(path, pack_name, tracks):
    """tracks: [(clip name, file name, bytes)] in track order. Returns the pack's index entry."""
    files = [{"name": n, "file": f, "size": len(b), "sha256": hashlib.sha256(b).hexdigest()} for n, f, b in tracks]
    manifest = json.dumps({"format": FORMAT, "name": pack_name, "files": files}, indent=1).encode() + b"\n"
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        _add(tar, "manifest.json", manifest)
        for _, f, b in tracks:
            _add(tar, f, b)
    data = buffer.getvalue()
    tmp = path + ".tmp"
    with open(tmp, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)
    return {"name": pack_name, "size": len(data), "sha256": hashlib.sha256(data).hexdigest(),
            "tracks": len(tracks)}


def write_index(folder, entries):
    """index.json beside the packs: what a downloader can check a cached pack against."""
    path = os.path.join(folder, "index.json")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as fh:
        json.dump({"format": FORMAT, "packs": sorted(entries, key=lambda e: e["name"])}, fh, indent=1)
        fh.write("\n")
    os.replace(tmp, path)
    return path
