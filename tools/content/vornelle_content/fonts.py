"""Font subsets for the game (see sources/fonts/README.md)."""
import os
import shutil

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

from . import paths, tables

NOTO = "/usr/share/fonts/truetype/noto/NotoSans-{}.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-{}.ttc"
CJK_SC_INDEX = 2  # the faces of the collection: JP, KR, SC, TC, HK, then the Mono ones
LICENSES = {"LICENSE-NotoSans.txt": "/usr/share/doc/fonts-noto-core/copyright",
            "LICENSE-NotoSansCJK.txt": "/usr/share/doc/fonts-noto-cjk/copyright"}
LATIN = list(range(0x20, 0x7F)) + list(range(0xA0, 0x250)) + list(range(0x1EA0, 0x1F00)) + \
    list(range(0x2010, 0x2070)) + [0x20AB, 0x20AC, 0x2122, 0x2190, 0x2192, 0x2605, 0x2606, 0x266A]


def _subset(font, unicodes, path):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False  # the game scales text freely; hints only add bytes
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    font["head"].modified = font["head"].created  # keep the output the same on every build
    tmp = path + ".tmp"
    font.save(tmp, reorderTables=True)
    os.replace(tmp, path)
    return path


def build(log=print):
    shutil.rmtree(paths.FONTS, ignore_errors=True)
    os.makedirs(paths.FONTS)
    written = []
    for weight in ("Regular", "Bold"):
        written.append(_subset(TTFont(NOTO.format(weight), recalcTimestamp=False), LATIN, os.path.join(paths.FONTS, f"NotoSans-{weight}.ttf")))
    texts = tables.read_tsv(paths.source("tables", "texts.tsv"))
    chars = set()
    for t in texts:
        for lang in ("VN", "US", "JAPAN", "CHINESE"):
            chars |= {ord(c) for c in t[lang]}
    unicodes = sorted(chars | set(range(0x20, 0x7F)) | set(range(0x3000, 0x3020)) | set(range(0xFF01, 0xFF5F)))
    for weight in ("Regular", "Bold"):
        font = TTCollection(NOTO_CJK.format(weight), recalcTimestamp=False).fonts[CJK_SC_INDEX]
        written.append(_subset(font, unicodes, os.path.join(paths.FONTS, f"NotoSansCJKsc-Texts-{weight}.otf")))
    for name, src in LICENSES.items():
        shutil.copyfile(src, os.path.join(paths.FONTS, name))
        written.append(os.path.join(paths.FONTS, name))
    log(f"  fonts: {len(unicodes)} characters in the text subsets")
    return written
