"""Media files for the cover and tag tests, made at test time: a bare container of each kind
(enough audio framing for a tag reader to accept it) tagged with Debian's python3-mutagen, and
small single-colour pictures. Nothing binary is kept in the repository.

    jpeg = solid_jpeg((200, 30, 40))
    mp3(path, pictures=[(PictureType.COVER_BACK, back), (PictureType.COVER_FRONT, front)],
        album="A", album_artist="B", year=1999, track=3)

scripts/make-demo-media.py makes the demo's files with these helpers too.
"""

import base64
import struct
import subprocess
import zlib

from mutagen.flac import FLAC, Picture
from mutagen.id3 import APIC, ID3, TALB, TDRC, TIT2, TPE1, TPE2, TRCK, PictureType
from mutagen.mp4 import MP4, MP4Cover
from mutagen.oggvorbis import OggVorbis

__all__ = ["PictureType", "solid_jpeg", "solid_png", "mp3", "flac", "m4a", "ogg_vorbis"]


def solid_jpeg(colour, size=64):
    """A JPEG of one colour (ImageMagick, which the suites already use)."""
    return subprocess.run(
        ["convert", "-size", f"{size}x{size}", "xc:#%02x%02x%02x" % colour, "-quality", "95",
         "jpeg:-"], check=True, capture_output=True).stdout


def solid_png(colour, size=64):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))
    row = b"\0" + bytes(colour) * size
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * size)) + chunk(b"IEND", b""))


def _mime(picture):
    return "image/png" if picture.startswith(b"\x89PNG") else "image/jpeg"


def _mpeg_frames(count):
    # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417-byte frames of silence.
    return (b"\xff\xfb\x90\x00" + b"\0" * 413) * count


def mp3(path, pictures=(), album=None, album_artist=None, year=None, track=None, frames=40,
        title=None, artist=None, track_total=12):
    """pictures: (PictureType, bytes) in the order they go into the tag; track_total None: the
    track number alone."""
    with open(path, "wb") as out:
        out.write(_mpeg_frames(frames))
    tag = ID3()
    if title:
        tag.add(TIT2(encoding=3, text=title))
    if artist:
        tag.add(TPE1(encoding=3, text=artist))
    if album:
        tag.add(TALB(encoding=3, text=album))
    if album_artist:
        tag.add(TPE2(encoding=3, text=album_artist))
    if year:
        tag.add(TDRC(encoding=3, text=str(year)))
    if track:
        tag.add(TRCK(encoding=3, text=f"{track}/{track_total}" if track_total else str(track)))
    for index, (kind, data) in enumerate(pictures):
        tag.add(APIC(encoding=3, mime=_mime(data), type=kind, desc=f"picture {index}", data=data))
    tag.save(path, v2_version=3)


def _texts(target, album, album_artist, year, track, title=None, artist=None, comments=None):
    if title:
        target["TITLE"] = title
    if artist:
        target["ARTIST"] = artist
    if album:
        target["ALBUM"] = album
    if album_artist:
        target["ALBUMARTIST"] = album_artist
    if year:
        target["DATE"] = str(year)
    if track:
        target["TRACKNUMBER"] = str(track)
    for name, value in (comments or {}).items():
        target[name] = value


def _block_picture(kind, data):
    picture = Picture()
    picture.type = kind
    picture.mime = _mime(data)
    picture.data = data
    return picture


def flac(path, pictures=(), album=None, album_artist=None, year=None, track=None, title=None,
         artist=None, comments=None):
    """comments: more Vorbis comments by name, such as TRACKTOTAL."""
    streaminfo = struct.pack(">HH", 4096, 4096) + b"\0" * 6 + bytes.fromhex("0ac442f000000000") \
        + b"\0" * 16
    with open(path, "wb") as out:
        out.write(b"fLaC" + bytes([0x80]) + struct.pack(">I", len(streaminfo))[1:] + streaminfo)
    audio = FLAC(path)
    _texts(audio, album, album_artist, year, track, title, artist, comments)
    for kind, data in pictures:
        audio.add_picture(_block_picture(kind, data))
    audio.save()


def _ogg_page(serial, sequence, packet, flags):
    segments = [255] * (len(packet) // 255) + [len(packet) % 255]
    head = struct.pack("<4sBBqIIIB", b"OggS", 0, flags, 0, serial, sequence, 0, len(segments))
    page = bytearray(head + bytes(segments) + packet)
    page[22:26] = struct.pack("<I", _ogg_crc(bytes(page)))
    return bytes(page)


def _ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def ogg_vorbis(path, pictures=(), album=None, album_artist=None, year=None, track=None,
               comments=None):
    ident = b"\x01vorbis" + struct.pack("<IBIiiiBB", 0, 2, 44100, 0, 128000, 0, 0xB8, 1)
    comment = b"\x03vorbis" + struct.pack("<I", 4) + b"test" + struct.pack("<I", 0) + b"\x01"
    setup = b"\x05vorbis" + b"\0" * 32
    with open(path, "wb") as out:
        out.write(_ogg_page(7, 0, ident, 2) + _ogg_page(7, 1, comment + setup, 0)
                  + _ogg_page(7, 2, b"\0" * 64, 4))
    audio = OggVorbis(path)
    _texts(audio, album, album_artist, year, track, comments=comments)
    audio["METADATA_BLOCK_PICTURE"] = [
        base64.b64encode(_block_picture(kind, data).write()).decode("ascii")
        for kind, data in pictures]
    audio.save()


def _atom(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


def m4a(path, pictures=(), album=None, album_artist=None, year=None, track=None, track_total=12):
    mvhd = _atom(b"mvhd", b"\0" * 4 + b"\0" * 8 + struct.pack(">II", 1000, 0) + b"\0" * 80)
    with open(path, "wb") as out:
        out.write(_atom(b"ftyp", b"M4A \0\0\0\0M4A mp42isom") + _atom(b"moov", mvhd)
                  + _atom(b"mdat", b"\0" * 64))
    audio = MP4(path)
    if album:
        audio["\xa9alb"] = album
    if album_artist:
        audio["aART"] = album_artist
    if year:
        audio["\xa9day"] = str(year)
    if track:
        audio["trkn"] = [(track, track_total or 0)]
    audio["covr"] = [MP4Cover(data, MP4Cover.FORMAT_PNG if data.startswith(b"\x89PNG")
                              else MP4Cover.FORMAT_JPEG) for _, data in pictures]
    audio.save()
