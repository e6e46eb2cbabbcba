"""Writes the tag reading test's files: the album track count in each place a tag keeps it,
and files that give none, made with the web suites' media file maker (python3-mutagen).
    make-tag-media.py <folder>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from media_files import flac, m4a, mp3, ogg_vorbis  # noqa: E402

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def named(name):
    return os.path.join(folder, name)


mp3(named("id3-total.mp3"), track=3, track_total=12, frames=2)
mp3(named("id3-alone.mp3"), track=3, track_total=None, frames=2)
flac(named("xiph-tracktotal.flac"), track=3, comments={"TRACKTOTAL": "12"})
flac(named("xiph-slash.flac"), comments={"TRACKNUMBER": "3/12"})
flac(named("xiph-alone.flac"), track=3)
flac(named("xiph-not-a-number.flac"), track=3, comments={"TRACKTOTAL": "twelve"})
ogg_vorbis(named("xiph-totaltracks.ogg"), track=3, comments={"TOTALTRACKS": "12"})
m4a(named("mp4-total.m4a"), track=3, track_total=12)
m4a(named("mp4-alone.m4a"), track=3, track_total=None)
