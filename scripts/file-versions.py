#!/usr/bin/python3
"""Prints "NAME<TAB>VERSION" for each given file that carries a version resource (the four
numbers of its fixed file information, as Windows Installer's File table wants them); files
without one are left out:

    file-versions.py FILE..."""
import sys
from pathlib import Path

import pefile


def file_version(path: Path) -> str | None:
    try:
        image = pefile.PE(str(path), fast_load=True)
    except pefile.PEFormatError:
        return None
    image.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    fixed = getattr(image, "VS_FIXEDFILEINFO", None)
    if not fixed:
        return None
    info = fixed[0]
    return ".".join(str(part) for part in (info.FileVersionMS >> 16, info.FileVersionMS & 0xFFFF,
                                           info.FileVersionLS >> 16, info.FileVersionLS & 0xFFFF))


def main() -> None:
    for name in sys.argv[1:]:
        version = file_version(Path(name))
        if version:
            print(f"{Path(name).name}\t{version}")


if __name__ == "__main__":
    main()
