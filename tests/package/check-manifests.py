#!/usr/bin/python3
"""Reads the release's manifests back, as winget and Scoop would take them, and checks them
against the built files and the version resource:

    check-manifests.py RELEASE_BUILD_DIR SOURCE_DIR

They must parse; every hash must be the file's; every version must be the resource's; the
installer's product code, the zip's folder, the program on the path and the shortcuts' programs
must be what the files hold. SHA256SUMS beside them must cover both files."""
import hashlib
import json
import re
import subprocess
import sys
import zipfile
from pathlib import Path

import yaml

failures = []


def check(condition: bool, what: str) -> None:
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)


def sha256(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def resource_version(source: Path) -> str:
    text = (source / "res" / "QuaveraControl.rc").read_text()
    return ".".join(re.findall(r"\d+", re.search(r"^FILEVERSION (.*)$", text, re.M).group(1)))


def msi_property(msi: Path, name: str) -> str:
    text = subprocess.run(["msiinfo", "export", str(msi), "Property"], check=True,
                          capture_output=True, text=True).stdout
    return dict(line.split("\t", 1) for line in text.splitlines()[3:] if "\t" in line)[name]


def check_winget(folder: Path, version: str, msi: Path) -> None:
    manifests = {}
    for path in sorted(folder.glob("*.yaml")):
        manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
        manifests[manifest["ManifestType"]] = manifest
    check(sorted(manifests) == ["defaultLocale", "installer", "version"],
          f"winget: the three parts of the multi-file form ({sorted(manifests)})")
    check(len({m["PackageIdentifier"] for m in manifests.values()}) == 1,
          "winget: one package identifier in every part")
    check(all(m["PackageVersion"] == version for m in manifests.values()),
          f"winget: every part says version {version}")
    check(manifests["version"]["DefaultLocale"] == manifests["defaultLocale"]["PackageLocale"],
          "winget: the default locale has its part")
    installer = manifests["installer"]
    check((installer["InstallerType"], installer["Scope"]) == ("wix", "user"),
          "winget: a per-user wix installer")
    check(installer["ProductCode"] == msi_property(msi, "ProductCode"),
          f"winget: the installer's product code {installer['ProductCode']}")
    entry, = installer["Installers"]
    check(entry["InstallerSha256"].lower() == sha256(msi),
          f"winget: InstallerSha256 is {msi.name}'s")
    check(entry["InstallerUrl"].endswith("/" + msi.name), f"winget: the address names {msi.name}")


def check_scoop(path: Path, version: str, zip_path: Path, msi: Path) -> None:
    manifest = json.loads(path.read_text(encoding="utf-8"))
    download = manifest["architecture"]["64bit"]
    check(manifest["version"] == version, f"scoop: version {version}")
    check(download["hash"] == sha256(zip_path), f"scoop: the hash is {zip_path.name}'s")
    check(download["url"].endswith("/" + zip_path.name), f"scoop: the address names {zip_path.name}")
    entries = set(zipfile.ZipFile(zip_path).namelist())
    folder = manifest["extract_dir"]
    check(f"{folder}/{manifest['bin']}" in entries and manifest["bin"] == "quavera-ctl.exe",
          f"scoop: {manifest['bin']} on the path, in the zip's {folder}")
    shortcuts = {name: program for program, name in manifest["shortcuts"]}
    check(shortcuts == {"Quavera Control": "QuaveraControl.exe",
                        "Quavera Control Tray": "quavera-tray.exe"},
          f"scoop: shortcuts for the panel and the tray ({shortcuts})")
    check(all(f"{folder}/{program}" in entries for program in shortcuts.values()),
          "scoop: every shortcut's program is in the zip")
    # The update rules give back this release's own address, folder and sums for its version;
    # an address without the version has none.
    if version not in download["url"].rsplit("/", 1)[0]:
        check("autoupdate" not in manifest, "scoop: no autoupdate for an address without the version")
        return
    update = manifest["autoupdate"]
    next_download = update["architecture"]["64bit"]
    check(next_download["url"].replace("$version", version) == download["url"],
          f"scoop: autoupdate's address is this release's for {version}")
    check(next_download["hash"]["url"].replace("$version", version) ==
          download["url"].rsplit("/", 1)[0] + "/SHA256SUMS",
          "scoop: autoupdate's hash from the SHA256SUMS beside the zip")
    check(update["extract_dir"].replace("$version", version) == folder,
          "scoop: autoupdate's folder is the zip's")
    checkver = manifest["checkver"]
    found = re.findall(checkver["regex"], checkver["url"] + version + "/")
    check(download["url"].startswith(checkver["url"]) and found and found[-1] == version,
          f"scoop: checkver reads {version} from {checkver['url']}")


def main() -> None:
    release, source = Path(sys.argv[1]), Path(sys.argv[2])
    zip_path = Path((release / "package-path.txt").read_text().strip())
    msi = Path((release / "installer-path.txt").read_text().strip())
    dist = zip_path.parent
    version = resource_version(source)
    check(msi_property(msi, "ProductVersion") == version, f"the installer is version {version}")
    sums = dict(reversed(line.split()) for line in (dist / "SHA256SUMS").read_text().splitlines())
    check(sums == {zip_path.name: sha256(zip_path), msi.name: sha256(msi)},
          "SHA256SUMS covers the zip and the installer")
    check_winget(dist / "manifests" / "winget" / version, version, msi)
    check_scoop(dist / "manifests" / "scoop" / "quaveracontrol.json", version, zip_path, msi)
    if failures:
        sys.exit(f"check-manifests: {len(failures)} failed")


if __name__ == "__main__":
    main()
