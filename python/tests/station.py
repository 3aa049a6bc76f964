"""The real program for the tests: Orvane and the controller simulator started
from a folder of their own (copies of the program and of the component
library, Info.ini, a parameter file), Orvane with --remote on its own socket."""

from __future__ import annotations

import glob
import os
import re
import shutil
import socket
import subprocess
import time
from pathlib import Path

import orvane

BUILD_BIN = Path(__file__).resolve().parents[2] / "build" / "bin"
PORT = 1

# X and Y: translation stages of 100 mm in millimetres (0.0025 mm per step);
# Z: a goniometer stage of 25 degrees in degrees.
PARAMETERS = {
    "Dimension1": {"Type": 1, "RunUnit": 0, "MotorAngle": 0, "Pitch": 4, "ChuanDongVal": 0, "XiFen": 0,
                   "Travel": 100},
    "Dimension2": {"Type": 1, "RunUnit": 0, "MotorAngle": 0, "Pitch": 4, "ChuanDongVal": 0, "XiFen": 0,
                   "Travel": 100},
    "Dimension3": {"Type": 3, "RunUnit": 1, "MotorAngle": 0, "Pitch": 0, "ChuanDongVal": 180, "XiFen": 0,
                   "Travel": 25},
}


def program(name: str) -> str:
    return os.environ.get(f"ORVANE_TEST_{name.upper()}") or str(BUILD_BIN / name)


def _ini(sections: dict) -> str:
    lines = []
    for section, keys in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in keys.items()]
    return "\r\n".join(lines) + "\r\n"


class Station:
    """One Orvane against one simulator. `language` 1 English, 0 Chinese.
    With `port`, Orvane is started with --port on that port (Info.ini keeps
    port 1) and listens on the socket named after it; `runtime` is the
    runtime folder, shared by stations of one machine."""

    def __init__(self, folder: Path, language: int = 1, time_scale: float = 20, display: str | None = None,
                 port: int | None = None, runtime: Path | None = None):
        self.folder = folder
        self.port = port or PORT
        self.runtime = runtime or folder / "run"
        self.runtime.mkdir(mode=0o700, exist_ok=True)
        orvane_path = program("Orvane")
        shutil.copy2(orvane_path, folder / "Orvane")
        library = [p for p in glob.glob(os.path.join(os.path.dirname(orvane_path), "libTarnix.so.*"))
                   if re.search(r"libTarnix\.so\.\d+$", p)]
        shutil.copy2(library[0], folder / os.path.basename(library[0]))
        (folder / "Orvane.portable").touch()  # the copy keeps its files beside it
        (folder / "Info.ini").write_text(_ini({"Set Language": {"Language": language}, "Port": {"Com": PORT}}))
        (folder / f"BrellParameter{self.port}.ini").write_text(_ini(PARAMETERS))

        self.simulator = subprocess.Popen(
            [program("brellsim"), "--port", str(self.port), "--folder", str(folder), "--time-scale", str(time_scale)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.simulator.stdout.readline()
        if not line.startswith("DEVICE"):
            self.stop()
            raise RuntimeError(f"the simulator did not start: {line!r}")

        environment = dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime))
        if display:
            environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        else:
            environment["QT_QPA_PLATFORM"] = "offscreen"
        this_run = ["--port", str(port)] if port else []
        self.process = subprocess.Popen([str(folder / "Orvane"), "--remote", *this_run], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.socket_path = str(self.runtime / "orvane" / (f"control-port{port}.sock" if port else "control.sock"))
        self._wait_until_ready()

    def _wait_until_ready(self, seconds: float = 30) -> None:
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Orvane ended: {self.process.stderr.read()}")
            if os.path.exists(self.socket_path):
                try:
                    with self.connect() as client:
                        if client.axes[0]["configured"]:
                            return
                except (OSError, orvane.RemoteError):
                    pass
            time.sleep(0.05)
        raise RuntimeError("Orvane did not become ready")

    def connect(self) -> orvane.Client:
        return orvane.connect(self.socket_path)

    def raw(self) -> socket.socket:
        """A plain connection, for sending what a client library never would."""
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(self.socket_path)
        return s

    def resident_kib(self) -> int:
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return -1

    def stop(self) -> None:
        for process in (getattr(self, "process", None), self.simulator):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def under_way(move):
    """The move, once the controller runs it (its first op.progress has come)."""
    deadline = time.monotonic() + 30
    while move.progress is None:
        assert time.monotonic() < deadline, "the move did not get under way"
        time.sleep(0.01)
    return move
