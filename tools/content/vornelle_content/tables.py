"""The game's data tables, built from the sources under sources/tables and the song scores."""
import glob
import os

from . import paths, score

# The songs packaged with the game, in the order the game loads them; every other song ships as a pack.
LOCAL_SONG_IDS = [8, 25, 9, 10, 11]
# Effect ids and names, in id order.
SFX_NAMES = ["GAME_OVER", "GAME_WIN", "Select_Level", "Click_Button", "Back_Button", "Swipe_Up_Menu",
             "Swipe_Down_Menu", "Active_Hint", "Active_MagicBall", "Active_SkipMove", "Release_Beat", "Win", "Lose",
             "Reward"]
MAX_LEVEL = 200
START_SKILLS = 5


class TableError(ValueError):
    pass


def read_tsv(path):
    """Rows of a tab-separated source as dicts; '#' lines are comments, the first other line is the header.
    Values are kept exactly (trailing blanks matter in texts such as "Get more ")."""
    with open(path, encoding="utf-8") as fh:
        lines = [l.rstrip("\r\n") for l in fh if l.strip() and not l.startswith("#")]
    header = lines[0].split("\t")
    rows = []
    for n, line in enumerate(lines[1:], 2):
        cells = line.split("\t")
        if len(cells) != len(header):
            raise TableError(f"{paths.rel(path)}: row {n} has {len(cells)} cells, not {len(header)}: {line!r}")
        rows.append(dict(zip(header, cells)))
    return rows


def skins():
    rows = read_tsv(paths.source("tables", "skins.tsv"))
    for i, row in enumerate(rows, 1):
        if int(row["ID"]) != i:
            raise TableError(f"skins.tsv: ids must run 1..N without gaps; line {i} has id {row['ID']}")
        row["ID"] = i
        row["NAME"] = f"ball_{i}"
        row["VIEW"] = f"view_{i}"
        kind, _, arg = row["UNLOCK"].partition(" ")
        row["kind"], row["arg"] = kind, arg
    fixed = {1: "start", 10: "auto", 32: "rate"}
    for sid, kind in fixed.items():
        if len(rows) < sid or rows[sid - 1]["kind"] != kind:
            raise TableError(f"skins.tsv: skin {sid} must be '{kind}'")
    for row in rows:
        if row["kind"] in ("start", "auto", "rate") and fixed.get(row["ID"]) != row["kind"]:
            raise TableError(f"skins.tsv: only skin {[k for k, v in fixed.items() if v == row['kind']]} "
                             f"may be '{row['kind']}'")
    return rows


def achievements():
    rows = read_tsv(paths.source("tables", "achievements.tsv"))
    awarded = {int(s["arg"]): s["ID"] for s in skins() if s["kind"] == "achievement"}
    for row in rows:
        aid = int(row["ID"])
        if aid not in awarded:
            raise TableError(f"achievement {aid} awards no skin (no skin says 'achievement {aid}')")
        row["skin"] = awarded.pop(aid)
    if awarded:
        raise TableError(f"skins name achievements that do not exist: {sorted(awarded)}")
    return rows


def songs():
    """(id, title, score file) of every song, in id order."""
    out = []
    for path in sorted(glob.glob(paths.source("songs", "*.score"))):
        with open(path, encoding="utf-8") as fh:
            s = score.parse(fh.read(), paths.rel(path))
        if s.id is None:
            raise TableError(f"{paths.rel(path)}: a song needs an id")
        out.append((s.id, s.title, path))
    ids = [i for i, _, _ in out]
    if len(set(ids)) != len(ids):
        raise TableError(f"two songs share an id: {sorted(ids)}")
    missing = set(LOCAL_SONG_IDS) - set(ids)
    if missing:
        raise TableError(f"the packaged songs {sorted(missing)} have no score")
    return sorted(out)


def _write(name, header, rows):
    path = os.path.join(paths.DATAS, name)
    for r in rows:
        for cell in r:
            if "\t" in str(cell) or "\n" in str(cell):
                raise TableError(f"{name}: a cell holds a tab or a line break: {cell!r}")
    text = "\t".join(header) + "\n" + "".join("\t".join(str(c) for c in r) + "\n" for r in rows)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)
    os.replace(tmp, path)
    return path


def _bool(b):
    return "true" if b else "false"


def build():
    os.makedirs(paths.DATAS, exist_ok=True)
    written = []

    shop = []
    for s in skins():
        kind, arg = s["kind"], s["arg"]
        shop.append([s["ID"], s["NAME"], s["VIEW"], int(arg) if kind == "stars" else 0, _bool(kind == "video"),
                     int(arg) if kind == "achievement" else -1, int(arg) if kind == "daily" else 0,
                     _bool(kind in ("start", "owned"))])
    written.append(_write("items_shop.txt", ["ID", "NAME", "VIEW", "PIRCE", "ADS", "ID_ARCHIEVEMENT",
                                             "INDEX_DAILYREWARD", "OWNED_FROM_START"], shop))

    rows = []
    for a in achievements():
        kind, goal = a["KIND"], a["GOAL"]
        special = goal if kind == "share" else "0"
        stars = goal if kind == "stars" else "0"
        world = goal if kind == "world" else "0"
        row_wins = goal if kind == "row" else "0"
        if kind == "world":
            n, w = (int(x) for x in goal.split(","))
            if not (n > 0 and 1 <= w <= MAX_LEVEL // 10):
                raise TableError(f"achievement {a['ID']}: world goal {goal} is outside 1..20")
        elif kind not in ("share", "stars", "row"):
            raise TableError(f"achievement {a['ID']}: unknown kind '{kind}'")
        rows.append([a["ID"], a["NAME"], kind, a["skin"], special, stars, world, row_wins])
    written.append(_write("achivement_config.txt", ["ID", "NAME", "DESCRIPTION", "SKIN_ID_UNLOCK", "SPECIAL",
                                                    "STAR_REQ", "WIN_WORLD", "WIN_WITHOUT_REVIVE"], rows))

    written.append(_write("list_music.txt", ["ID", "NAME"], [[i, t] for i, t, _ in songs()]))
    written.append(_write("list_sfx.txt", ["ID", "NAME"], [[i, n] for i, n in enumerate(SFX_NAMES)]))

    owned = ",".join(str(s["ID"]) for s in skins() if s["kind"] in ("start", "owned"))
    levels = ",".join(str(n) for n in range(1, MAX_LEVEL + 1))
    written.append(_write("user_info.txt", ["ID", "ID_SKIN_SELECTED", "ID_SKINS", "ID_LEVEL_UNLOCKED",
                                            "ID_LEVEL_COMPLETE", "STAR_NUMBER", "HINT_SKILL_NUMBER",
                                            "SHADOW_BALL_SKILL_NUMBER", "SKIP_SKILL_NUMBER"],
                          [[1, 1, owned, levels, "", 0, START_SKILLS, START_SKILLS, START_SKILLS]]))

    texts = read_tsv(paths.source("tables", "texts.tsv"))
    keys = [t["KEY"] for t in texts]
    if len(set(keys)) != len(keys):
        raise TableError("texts.tsv: a key comes twice")
    for t in texts:
        for lang in ("VN", "US", "JAPAN", "CHINESE"):
            if not t[lang].strip():
                raise TableError(f"texts.tsv: {t['KEY']} has no {lang} text")
    written.append(_write("localization.txt", ["ID", "KEY", "VN", "US", "JAPAN", "CHINESE"],
                          [[i, t["KEY"], t["VN"], t["US"], t["JAPAN"], t["CHINESE"]] for i, t in
                           enumerate(texts, 1)]))
    return written
