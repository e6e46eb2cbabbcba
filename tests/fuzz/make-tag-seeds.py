"""Writes the tag fuzzer's seeds: one small file of each kind the reader knows, made with the
web suites' media file maker (python3-mutagen), so that no binary seed is kept.
    make-tag-seeds.py <folder>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from media_files import PictureType, flac, m4a, mp3, ogg_vorbis, solid_jpeg, solid_png  # noqa: E402

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
jpeg = solid_jpeg((200, 30, 40), size=8)
png = solid_png((10, 200, 30), size=4)
tags = dict(album="Album", album_artist="Artist", year=1999, track=3)
mp3(os.path.join(folder, "seed.mp3"),
    [(PictureType.COVER_BACK, png), (PictureType.COVER_FRONT, jpeg)], frames=2, **tags)
flac(os.path.join(folder, "seed.flac"), [(PictureType.COVER_FRONT, png)], **tags)
ogg_vorbis(os.path.join(folder, "seed.ogg"), [(PictureType.COVER_FRONT, jpeg)], **tags)
m4a(os.path.join(folder, "seed.m4a"), [(PictureType.COVER_FRONT, png)], **tags)
