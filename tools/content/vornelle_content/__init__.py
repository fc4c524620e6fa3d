"""Builders of Vornelle's content: tables, songs, sound effects, music packs, pictures and fonts."""
