"""Where the program's sockets are: one folder per user, a socket per instance."""

from __future__ import annotations

import os
import re
import tempfile

__all__ = ["socket_folder", "socket_path", "socket_port"]

_NAMED = re.compile(r"control-port(\d+)\.sock")


def socket_folder() -> str:
    """The folder of this user's sockets: $XDG_RUNTIME_DIR/orvane, or, without
    a runtime folder, <temporary folder>/orvane-<uid>."""
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime:
        return os.path.join(runtime, "orvane")
    return os.path.join(tempfile.gettempdir(), f"orvane-{os.getuid()}")


def socket_path(port: int | None = None) -> str:
    """The socket of the program started without a port (control.sock), or of
    the one started with `--port N` (control-portN.sock)."""
    name = "control.sock" if port is None else f"control-port{int(port)}.sock"
    return os.path.join(socket_folder(), name)


def socket_port(name: str) -> int | None:
    """The port in a socket's file name (control-portN.sock), None for
    control.sock; ValueError for a name that is no program's socket."""
    if name == "control.sock":
        return None
    named = _NAMED.fullmatch(name)
    if named is None:
        raise ValueError(f"{name} is not a socket of the program")
    return int(named.group(1))
