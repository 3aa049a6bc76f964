"""Builds the client's wheel and source archive with Python's standard library
alone (a PEP 517 backend that needs nothing installed), so that
`pip install ./python` works on a machine that cannot reach a package index."""

from __future__ import annotations

import base64
import hashlib
import io
import os
import re
import tarfile
import tomllib
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = "orvane"

with open(os.path.join(HERE, "pyproject.toml"), "rb") as _file:
    _PROJECT = tomllib.load(_file)["project"]
NAME = _PROJECT["name"].replace("-", "_")
with open(os.path.join(HERE, PACKAGE, "__init__.py"), encoding="utf-8") as _file:
    VERSION = re.search(r'^__version__ = "([^"]+)"', _file.read(), re.M).group(1)  # the one place it is written
DIST_INFO = f"{NAME}-{VERSION}.dist-info"
_WHEN = (2020, 1, 1, 0, 0, 0)  # the same archive from the same files


def _read(path: str) -> bytes:
    with open(os.path.join(HERE, path), "rb") as file:
        return file.read()


def _metadata() -> bytes:
    head = [
        "Metadata-Version: 2.1",
        f"Name: {_PROJECT['name']}",
        f"Version: {VERSION}",
        f"Summary: {_PROJECT['description']}",
        f"Requires-Python: {_PROJECT['requires-python']}",
        f"License: {_PROJECT['license']['text']}",
        "Description-Content-Type: text/markdown",
    ]
    return ("\n".join(head) + "\n\n").encode() + _read(_PROJECT["readme"])


_WHEEL = b"Wheel-Version: 1.0\nGenerator: orvane build_backend\nRoot-Is-Purelib: true\nTag: py3-none-any\n"


def _package_files() -> dict[str, bytes]:
    folder = os.path.join(HERE, PACKAGE)
    return {f"{PACKAGE}/{name}": _read(os.path.join(PACKAGE, name)) for name in sorted(os.listdir(folder))
            if name.endswith(".py") or name == "py.typed"}


def _wheel(directory: str, files: dict[str, bytes]) -> str:
    name = f"{NAME}-{VERSION}-py3-none-any.whl"
    files = dict(files, **{f"{DIST_INFO}/METADATA": _metadata(), f"{DIST_INFO}/WHEEL": _WHEEL})
    record = []
    with zipfile.ZipFile(os.path.join(directory, name), "w", zipfile.ZIP_DEFLATED) as wheel:
        for path, data in files.items():
            wheel.writestr(zipfile.ZipInfo(path, _WHEN), data, zipfile.ZIP_DEFLATED)
            digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
            record.append(f"{path},sha256={digest},{len(data)}")
        record.append(f"{DIST_INFO}/RECORD,,")
        wheel.writestr(zipfile.ZipInfo(f"{DIST_INFO}/RECORD", _WHEN), "\n".join(record) + "\n")
    return name


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    folder = os.path.join(metadata_directory, DIST_INFO)
    os.makedirs(folder, exist_ok=True)
    for name, data in (("METADATA", _metadata()), ("WHEEL", _WHEEL)):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
    return DIST_INFO


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    return _wheel(wheel_directory, _package_files())


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    # The source folder on the path: edits take effect without reinstalling.
    return _wheel(wheel_directory, {f"{NAME}.pth": (HERE + "\n").encode()})


def build_sdist(sdist_directory, config_settings=None):
    root = f"{NAME}-{VERSION}"
    files = {name: _read(name) for name in ("pyproject.toml", "README.md", "build_backend.py")}
    files.update(_package_files())
    files["PKG-INFO"] = _metadata()
    name = f"{root}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz") as archive:
        for path, data in files.items():
            entry = tarfile.TarInfo(f"{root}/{path}")
            entry.size = len(data)
            entry.mode = 0o644
            archive.addfile(entry, io.BytesIO(data))
    return name
