#!/usr/bin/python3
"""Writes the package managers' manifests for the release in DIST_DIR, from the built files:

    write-manifests.py DIST_DIR VERSION

winget (multi-file: version, default locale, installer) points at the installer, since a zip
gives no Start-menu entry there; Scoop points at the zip. Names, publisher, product code and
shortcuts are read from the installer's own tables, the hashes from the files. The download
address is QC_RELEASE_URL, the folder the release's files are published in; without it a
placeholder stands there, to be filled in before publishing (README: making a release)."""
import hashlib
import json
import os
import subprocess
import sys
from pathlib import Path

PACKAGE_ID = "QuaveraControl.QuaveraControl"
MANIFEST_VERSION = "1.6.0"
LICENSE = "MIT"
DESCRIPTION = "A remote-control panel for the Quavera media player, with a tray companion, " \
              "a command-line client and a web remote"
PLACEHOLDER_URL = "https://release-host.invalid/QuaveraControl/{version}"


def sha256(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def msi_table(msi: Path, table: str) -> list[dict[str, str]]:
    """The rows of one table, as msiinfo exports it (names, types, key, then rows)."""
    text = subprocess.run(["msiinfo", "export", str(msi), table], check=True,
                          capture_output=True, text=True).stdout
    lines = text.split("\r\n") if "\r\n" in text else text.split("\n")
    names = lines[0].split("\t")
    return [dict(zip(names, line.split("\t"))) for line in lines[3:] if line]


def shortcuts(msi: Path) -> list[tuple[str, str]]:
    """(program file, shortcut name) of each Start-menu entry, in the table's order."""
    return [(row["Target"].removeprefix("[INSTALLDIR]"), row["Name"].split("|")[-1])
            for row in msi_table(msi, "Shortcut")]


def yaml_lines(pairs: list[tuple[str, object]], indent: str = "") -> list[str]:
    """Flat YAML mappings; every text is quoted as JSON, which YAML reads as it is."""
    return [f"{indent}{key}: {json.dumps(value) if isinstance(value, str) else value}"
            for key, value in pairs]


def write_yaml(path: Path, kind: str, lines: list[str]) -> None:
    header = f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json"
    path.write_text("\n".join([header, ""] + lines) + "\n", encoding="utf-8")


def write_winget(folder: Path, version: str, msi: Path, url: str, properties: dict[str, str]) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    common = [("PackageIdentifier", PACKAGE_ID), ("PackageVersion", version)]
    write_yaml(folder / f"{PACKAGE_ID}.yaml", "version", yaml_lines(common + [
        ("DefaultLocale", "en-US"), ("ManifestType", "version"),
        ("ManifestVersion", MANIFEST_VERSION)]))
    write_yaml(folder / f"{PACKAGE_ID}.locale.en-US.yaml", "defaultLocale", yaml_lines(common + [
        ("PackageLocale", "en-US"), ("Publisher", properties["Manufacturer"]),
        ("PackageName", properties["ProductName"]), ("PackageUrl", properties["ARPHELPLINK"]),
        ("License", LICENSE), ("ShortDescription", DESCRIPTION),
        ("ManifestType", "defaultLocale"), ("ManifestVersion", MANIFEST_VERSION)]))
    write_yaml(folder / f"{PACKAGE_ID}.installer.yaml", "installer",
               yaml_lines(common + [("InstallerType", "wix"), ("Scope", "user"),
                                    ("UpgradeBehavior", "install"),
                                    ("ProductCode", properties["ProductCode"])])
               + ["Installers:", "- Architecture: x64"]
               + yaml_lines([("InstallerUrl", f"{url}/{msi.name}"),
                             ("InstallerSha256", sha256(msi).upper())], "  ")
               + yaml_lines([("ManifestType", "installer"), ("ManifestVersion", MANIFEST_VERSION)]))


def scoop_updates(version: str, url: str) -> dict[str, object]:
    """Scoop's checkver and autoupdate, when the release's address names its version: the next
    release is then at the same address with its version, and the folder before the version
    lists the releases, each a link to its folder (the last on that page is taken as the
    newest)."""
    if version not in url:
        print(f"write-manifests: {url} does not name the version {version}: the Scoop manifest "
              "gets no checkver or autoupdate", file=sys.stderr)
        return {}
    pattern = url.replace(version, "$version")
    name = "QuaveraControl-$version-win64"
    return {
        "checkver": {"url": url[:url.index(version)],
                     "regex": r"(\d+\.\d+\.\d+\.\d+)/", "reverse": True},
        "autoupdate": {
            "architecture": {"64bit": {"url": f"{pattern}/{name}.zip",
                                       "hash": {"url": f"{pattern}/SHA256SUMS"}}},
            "extract_dir": name,
        },
    }


def write_scoop(path: Path, version: str, zip_file: Path, url: str, msi: Path,
                properties: dict[str, str]) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    manifest = {
        "version": version,
        "description": DESCRIPTION,
        "homepage": properties["ARPHELPLINK"],
        "license": LICENSE,
        "architecture": {"64bit": {"url": f"{url}/{zip_file.name}", "hash": sha256(zip_file)}},
        # The zip holds one folder named like itself.
        "extract_dir": zip_file.stem,
        "bin": "quavera-ctl.exe",
        "shortcuts": [list(entry) for entry in shortcuts(msi)],
        **scoop_updates(version, url),
    }
    path.write_text(json.dumps(manifest, indent=4) + "\n", encoding="utf-8")


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit("usage: write-manifests.py DIST_DIR VERSION")
    dist, version = Path(sys.argv[1]), sys.argv[2]
    name = f"QuaveraControl-{version}-win64"
    zip_file, msi = dist / f"{name}.zip", dist / f"{name}.msi"
    url = os.environ.get("QC_RELEASE_URL") or PLACEHOLDER_URL.format(version=version)
    properties = {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}
    manifests = dist / "manifests"
    write_winget(manifests / "winget" / version, version, msi, url.rstrip("/"), properties)
    write_scoop(manifests / "scoop" / "quaveracontrol.json", version, zip_file, url.rstrip("/"),
                msi, properties)
    print(f"write-manifests: {manifests}")


if __name__ == "__main__":
    main()
