"""Where the builders read their sources and write the game's files."""
import os

TOOL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tools/content
ROOT = os.path.dirname(os.path.dirname(TOOL))                       # the repository
SOURCES = os.path.join(TOOL, "sources")
DATA = os.path.join(ROOT, "data")
RESOURCES = os.path.join(DATA, "Resources")
DATAS = os.path.join(RESOURCES, "Datas")
TEXTURES = os.path.join(RESOURCES, "Textures")
SOUNDS = os.path.join(RESOURCES, "Sounds")
MATERIALS = os.path.join(RESOURCES, "Materials")
FONTS = os.path.join(RESOURCES, "Fonts")
# LINK_ASSET_BUNDLE ("file://${DATA}/AssetBundles/") + "0.1.3/" + "AssetBundles/"
PACKS = os.path.join(DATA, "AssetBundles", "0.1.3", "AssetBundles")
STAMP = os.path.join(TOOL, "content.stamp.json")

# The six data files these builders own; music_levels_config and hint_skill come from the level tools.
TABLE_FILES = ["items_shop.txt", "achivement_config.txt", "list_music.txt", "list_sfx.txt", "user_info.txt",
               "localization.txt"]
# Folders whose every file is a built artefact.
OUTPUT_FOLDERS = [TEXTURES, SOUNDS, MATERIALS, FONTS, os.path.join(DATA, "AssetBundles")]


def rel(path):
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def source(*parts):
    return os.path.join(SOURCES, *parts)
