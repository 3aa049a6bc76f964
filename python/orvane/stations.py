"""The stations (running programs with remote control on) of this user."""

from __future__ import annotations

import os
from dataclasses import dataclass

from . import errors
from .client import Client
from .places import socket_folder, socket_port

__all__ = ["StationInfo", "stations"]


@dataclass(frozen=True)
class StationInfo:
    """A running station."""

    path: str
    """Its socket: pass it to `orvane.connect`."""
    port: int | None
    """The serial port it drives, when the program says so or the socket is named after it."""
    program: str
    """The program's name and version, from its greeting."""


def stations(folder: str | None = None, timeout: float = 2.0) -> list[StationInfo]:
    """The stations whose sockets in `folder` (default: this user's socket
    folder) accept a connection and greet back, control.sock first, then by
    port. Sockets that nobody listens to any more are skipped."""
    folder = folder or socket_folder()
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return []
    sockets = []
    for name in names:
        try:
            sockets.append((socket_port(name), name))
        except ValueError:
            continue
    sockets.sort(key=lambda s: -1 if s[0] is None else s[0])
    found = []
    for named_port, name in sockets:
        path = os.path.join(folder, name)
        try:
            with Client(path, timeout) as client:
                info = client.info
        except (OSError, errors.RemoteError):
            continue  # left behind by a program that ended, or not answering
        port = info.get("port", named_port)
        found.append(StationInfo(path, port, info.get("program", "")))
    return found
