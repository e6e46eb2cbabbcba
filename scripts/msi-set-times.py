#!/usr/bin/python3
"""Sets the installer's two summary times (created, last saved) to SOURCE_DATE_EPOCH.

    msi-set-times.py MSI EPOCH

wixl writes the time it ran; this rewrites both values in place in the summary stream, whose
size stays the same, so that two builds of one commit give the same bytes."""
import struct
import sys

import olefile

STREAM = "\x05SummaryInformation"
CREATED, LAST_SAVED = 12, 13
VT_FILETIME = 64
EPOCH_AS_FILETIME = 116444736000000000  # 1970-01-01 in 100 ns steps since 1601


def with_times(stream: bytearray, filetime: int) -> bytearray:
    # Property set stream: 28-byte header, then (format id, offset) of the first section.
    (section,) = struct.unpack_from("<I", stream, 44)
    _, count = struct.unpack_from("<II", stream, section)
    changed = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        kind = struct.unpack_from("<I", stream, section + offset)[0]
        if pid in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
            struct.pack_into("<Q", stream, section + offset + 4, filetime)
            changed.add(pid)
    if changed != {CREATED, LAST_SAVED}:
        sys.exit("msi-set-times: the summary holds no created and last-saved times")
    return stream


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit("usage: msi-set-times.py MSI EPOCH")
    path, epoch = sys.argv[1], int(sys.argv[2])
    with olefile.OleFileIO(path, write_mode=True) as msi:
        stream = bytearray(msi.openstream(STREAM).read())
        msi.write_stream(STREAM, bytes(with_times(stream, EPOCH_AS_FILETIME + epoch * 10**7)))


if __name__ == "__main__":
    main()
