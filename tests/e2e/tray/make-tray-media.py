"""Writes the media controls suite's files: a tagged track with a cover and one without, each
in a folder of its own (no picture beside either), and the simulator's play list of the two,
made with the web suites' media file maker (python3-mutagen).
    make-tray-media.py <folder>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from media_files import PictureType, mp3, solid_jpeg  # noqa: E402

folder = os.path.abspath(sys.argv[1])
for name in ("covered", "bare"):
    os.makedirs(os.path.join(folder, name), exist_ok=True)
covered = os.path.join(folder, "covered", "track.mp3")
bare = os.path.join(folder, "bare", "track.mp3")
mp3(covered, [(PictureType.COVER_FRONT, solid_jpeg((20, 90, 160)))], album="Tide Tables",
    album_artist="Harbour Band", track=4, track_total=9)
mp3(bare, album="Quiet Water", album_artist="Lake Band", track=2, track_total=5)


def windows_name(path):
    return "Z:" + path.replace("/", "\\")


with open(os.path.join(folder, "play-list.txt"), "w", encoding="ascii", newline="\r\n") as out:
    out.write(f"{windows_name(covered)}|Covered Song|Cover Artist|200\n")
    out.write(f"{windows_name(bare)}|Bare Song|Bare Artist|200\n")
