#!/usr/bin/python3
"""Gives each program the file version VERSION (four numbers) in its version resource's fixed
part, as a later release's build would, so that an upgrade's files can be told from the old by
Windows Installer's own rules:

    set-file-version.py VERSION PROGRAM..."""
import os
import sys

import pefile


def main() -> None:
    if len(sys.argv) < 3:
        sys.exit("usage: set-file-version.py VERSION PROGRAM...")
    parts = [int(part) for part in sys.argv[1].split(".")]
    if len(parts) != 4:
        sys.exit("set-file-version.py: VERSION needs four numbers")
    most, least = parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]
    for program in sys.argv[2:]:
        image = pefile.PE(program)
        fixed = image.VS_FIXEDFILEINFO[0]
        fixed.FileVersionMS = fixed.ProductVersionMS = most
        fixed.FileVersionLS = fixed.ProductVersionLS = least
        image.write(program + ".new")
        image.close()
        os.replace(program + ".new", program)


if __name__ == "__main__":
    main()
