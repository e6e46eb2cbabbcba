"""The benchmarks' media: a 10 MB MP3 with a 500 KB front cover, and play lists of small
files with and without covers for the refresh benchmark, made with the web suites' media file
maker (python3-mutagen).
    make-bench-media.py FOLDER
Prints nothing; writes FOLDER/large.mp3, FOLDER/covers.txt and FOLDER/plain.txt (play lists
in the simulator's form, Wine's Z: names).
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from media_files import PictureType, mp3, solid_jpeg  # noqa: E402

FRAME_BYTES = 417
TRACKS = 6
TRACK_SECONDS = 4


def noise_jpeg(target_bytes):
    """A JPEG of random pixels of about target_bytes (noise does not compress)."""
    side = 300
    while True:
        data = subprocess.run(["convert", "-size", f"{side}x{side}", "xc:", "+noise", "Random",
                               "-quality", "90", "jpeg:-"], check=True,
                              capture_output=True).stdout
        if len(data) >= target_bytes:
            return data
        side = int(side * (target_bytes / len(data)) ** 0.5) + 8


def windows_name(path):
    return "Z:" + path.replace("/", "\\")


def play_list(folder, name, with_covers):
    lines = []
    for number in range(1, TRACKS + 1):
        path = os.path.join(folder, f"{name}-{number}.mp3")
        pictures = [(PictureType.COVER_FRONT, solid_jpeg((40 * number, 80, 120), size=300))]
        mp3(path, pictures if with_covers else (), album=f"Album {number}",
            album_artist="Bench", year=2000 + number, track=number)
        lines.append(f"{windows_name(path)}|Title {number}|Artist|{TRACK_SECONDS}")
    with open(os.path.join(folder, f"{name}.txt"), "w", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


def main():
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    mp3(os.path.join(folder, "large.mp3"), [(PictureType.COVER_FRONT, noise_jpeg(500 * 1024))],
        album="Large", album_artist="Bench", year=2024, track=1,
        frames=10 * 1000 * 1000 // FRAME_BYTES)
    play_list(folder, "covers", True)
    play_list(folder, "plain", False)


main()
