#!/usr/bin/python3
"""Small media files for trying the programs against the simulated player, and a play list
for it that names them by their Windows paths (Wine's drive Z: is the Linux root), so that the
remote, the overlay and the tray show real albums and covers.

    scripts/make-demo-media.py OUT_DIR    # prints the play list's path

Into OUT_DIR: one folder per album, its files tagged (title, artist, album, year, track),
the first album's with an embedded front cover, the second's with a folder.jpg beside them,
a FLAC with its own picture; and OUT_DIR/playlist.txt for `quavera-sim.exe --playlist`. Made
again from nothing on each run, in about a second; needs ImageMagick and python3-mutagen.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests", "web"))
from media_files import PictureType, flac, mp3  # noqa: E402

# (artist, album, year, where its cover goes, cover's two colours, tracks of (title, seconds))
ALBUMS = [
    ("Mira Okafor", "Harbour Lights", 2024, "embedded", ("#0f2027", "#2c5364"), [
        ("Paper Kites", 214),
        ("Low Tide Letters", 187),
        ("Harbour Lights", 243),
    ]),
    ("The Newcomers", "First Night Out", 2019, "folder.jpg", ("#42275a", "#d4145a"), [
        ("Doors at Eight", 176),
        ("A Song Whose Title Goes On Well Past the Edge of Any Overlay, to Show How a Long "
         "Line Scrolls", 301),
    ]),
    ("Lena Sato", "Quiet Rooms", 2021, "flac", ("#134e5e", "#71b280"), [
        ("Morning Room", 158),
    ]),
]
COVER_PIXELS = 300


def cover_picture(colours):
    """A JPEG cover: a diagonal gradient with a pale disc, drawn by ImageMagick."""
    top, bottom = colours
    middle, side = COVER_PIXELS // 2, f"{COVER_PIXELS}x{COVER_PIXELS}"
    turned = COVER_PIXELS * 3 // 2  # large enough that the turned square covers the picture
    return subprocess.run(
        ["convert", "-size", f"{turned}x{turned}", f"gradient:{top}-{bottom}",
         "-rotate", "45", "+repage", "-gravity", "center", "-crop", f"{side}+0+0", "+repage",
         "-fill", "#f6e7c1", "-draw", f"circle {middle},{middle} {middle},{middle - 60}",
         "-strip", "-quality", "85", "jpeg:-"], check=True, capture_output=True).stdout


def file_name(number, title, extension):
    kept = "".join(c for c in title if c.isalnum() or c == " ")
    return f"{number:02d} {kept[:40].strip()}.{extension}"


def make_album(root, artist, album, year, cover_place, colours, tracks):
    """The album's files; returns their play-list rows."""
    folder = os.path.join(root, f"{artist} - {album}")
    os.makedirs(folder)
    cover = cover_picture(colours)
    if cover_place == "folder.jpg":
        with open(os.path.join(folder, "folder.jpg"), "wb") as picture:
            picture.write(cover)
    embedded = [(PictureType.COVER_FRONT, cover)] if cover_place != "folder.jpg" else []
    rows = []
    for number, (title, seconds) in enumerate(tracks, 1):
        tags = dict(album=album, album_artist=artist, year=year, track=number)
        if cover_place == "flac":
            path = os.path.join(folder, file_name(number, title, "flac"))
            flac(path, embedded, title=title, artist=artist, **tags)
        else:
            path = os.path.join(folder, file_name(number, title, "mp3"))
            mp3(path, embedded, title=title, artist=artist, **tags)
        rows.append(("Z:" + os.path.abspath(path).replace("/", "\\"), title, artist, seconds))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    rows = [row for album in ALBUMS for row in make_album(root, *album)]
    playlist = os.path.join(root, "playlist.txt")
    # The simulator reads its play list in the system's ANSI code page: the texts stay ASCII.
    with open(playlist, "w", encoding="ascii", newline="\r\n") as out:
        out.write("# Made by scripts/make-demo-media.py: file|title|artist|seconds\n")
        for row in rows:
            out.write("|".join(str(field) for field in row) + "\n")
    print(playlist)


if __name__ == "__main__":
    main()
