"""Auto-run project files (".arp"), written and read as the program does (see
docs/project-file.md): a script can generate a project, open it on the station
(`station.project.open`), check it there and run it."""

from __future__ import annotations

import math
import os
import re
import tempfile
from dataclasses import dataclass, field

__all__ = ["AXES", "UNITS", "ProjectAxis", "ProjectFile", "ProjectFileError", "ProjectStep"]

AXES = ("X", "Y", "Z", "R", "T1", "T2")
"""The axes' letters, index 0 to 5."""
UNITS = ("mm", "deg", "step")
"""The running units by their code in the file (0, 1, 2)."""

# A number as the program reads one: white space (a line feed begins every line
# after the first) before it, blanks and tabs after it, nothing inside.
_NUMBER = re.compile(r"[ \t\n]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)[ \t]*")
_BOM = b"\xef\xbb\xbf"


class ProjectFileError(ValueError):
    """A file the program would not open, or a project it could not hold.
    `line` is the line of the file (from 1), when the fault is in one."""

    def __init__(self, message: str, line: int | None = None):
        super().__init__(f"line {line}: {message}" if line else message)
        self.line = line


def _letter(axis: str | int) -> str:
    if isinstance(axis, int) and not isinstance(axis, bool) and 0 <= axis < len(AXES):
        return AXES[axis]
    if isinstance(axis, str) and axis.upper() in AXES:
        return axis.upper()
    raise ProjectFileError(f"{axis!r} is no axis (one of {', '.join(AXES)} or 0 to 5)")


@dataclass
class ProjectAxis:
    """An axis that takes part: its running unit and initial position."""

    unit: str = "step"
    """"mm", "deg" or "step"."""
    start: float = 0
    """The initial position, in the unit."""


@dataclass
class ProjectStep:
    """One step: move `axis` by `displacement` (in the axis's unit, negative
    for reverse) at speed code `speed` (0 to 255), wait `delay` seconds, and
    do it `repeat` times."""

    axis: str
    displacement: float
    speed: int
    delay: float = 0
    repeat: int = 1

    def __post_init__(self) -> None:
        self.axis = _letter(self.axis)


@dataclass
class ProjectFile:
    """A project: the axes that take part (by letter), the steps in order and
    the number of cycles the whole sequence runs."""

    axes: dict[str, ProjectAxis] = field(default_factory=dict)
    steps: list[ProjectStep] = field(default_factory=list)
    cycles: int = 1

    def __post_init__(self) -> None:
        self.axes = {_letter(axis): setup for axis, setup in self.axes.items()}

    # -- writing --------------------------------------------------------------

    def to_bytes(self) -> bytes:
        """The file's bytes, as the program writes them: TAB-separated fields,
        CR LF line ends. ProjectFileError for what no file can hold: an
        unknown unit, a value that is no finite number, a step of an axis that
        takes no part (the program would drop it on opening)."""
        axes = {_letter(axis): setup for axis, setup in self.axes.items()}
        for letter, setup in axes.items():
            if setup.unit not in UNITS:
                raise ProjectFileError(f"axis {letter}: the unit {setup.unit!r} is none of {', '.join(UNITS)}")
        for number, step in enumerate(self.steps, 1):
            if _letter(step.axis) not in axes:
                raise ProjectFileError(f"step {number} moves {step.axis}, which takes no part in the project")
        taking = [axes.get(letter) for letter in AXES]
        lines = [
            ["".join("0" if a is None else "1" for a in taking), _text(self.cycles)],
            ["0" if a is None else _text(a.start) for a in taking],
            ["0" if a is None else str(UNITS.index(a.unit)) for a in taking],
            [str(len(self.steps))],
        ]
        for step in self.steps:
            lines.append([str(AXES.index(_letter(step.axis))), _text(step.displacement), _text(step.speed),
                          _text(step.delay), _text(step.repeat)])
        return "".join("\t".join(fields) + "\r\n" for fields in lines).encode("ascii")

    def save(self, path: str | os.PathLike) -> None:
        """Writes the file, replacing an old one at once (a reader never sees half a file)."""
        data = self.to_bytes()
        folder, name = os.path.split(os.path.abspath(path))
        with tempfile.NamedTemporaryFile("wb", dir=folder, prefix=f"{name}.tmp-", delete=False) as temporary:
            try:
                temporary.write(data)
                temporary.flush()
                os.fsync(temporary.fileno())
            except BaseException:
                os.unlink(temporary.name)
                raise
        os.replace(temporary.name, path)

    # -- reading --------------------------------------------------------------

    @classmethod
    def from_bytes(cls, data: bytes) -> "ProjectFile":
        """Reads a file's bytes by the program's rules (a leading UTF-8 mark,
        extra fields and lines after the last step are ignored);
        ProjectFileError, naming the line, for what the program would refuse
        to open and for a step value that is no number."""
        text = (data[len(_BOM):] if data.startswith(_BOM) else data).decode("latin-1")
        lines = text.split("\r")

        def fields(index: int, count: int, what: str) -> list[str]:
            if index >= len(lines):
                raise ProjectFileError(f"the file ends before {what}", index + 1)
            parts = lines[index].split("\t")
            if len(parts) < count:
                raise ProjectFileError(f"{what}: {count} fields expected, {len(parts)} found", index + 1)
            return parts

        flags, cycles = fields(0, 2, "the participation flags and cycles")[:2]
        starts = fields(1, 6, "the initial positions")
        units = fields(2, 6, "the unit codes")
        count = _whole(fields(3, 1, "the number of steps")[0], 4, "the number of steps")
        if count < 0:
            raise ProjectFileError(f"the number of steps {count} is negative", 4)
        axes = {}
        for index, letter in enumerate(AXES):
            if flags[index:index + 1] != "1":
                continue
            code = _whole(units[index], 3, f"the unit code of {letter}")
            if not 0 <= code < len(UNITS):
                raise ProjectFileError(f"the unit code {code} of {letter} is none of 0, 1, 2", 3)
            axes[letter] = ProjectAxis(UNITS[code], _number(starts[index], 2, f"the initial position of {letter}"))
        steps = []
        for s in range(count):
            line = 5 + s
            axis, displacement, speed, delay, repeat = fields(4 + s, 5, f"step {s + 1}")[:5]
            steps.append(ProjectStep(_axis(axis, line), _number(displacement, line, "the displacement"),
                                     _whole(speed, line, "the speed"), _number(delay, line, "the delay"),
                                     _whole(repeat, line, "the running time")))
        return cls(axes, steps, _whole(cycles, 1, "the total cycles"))

    @classmethod
    def load(cls, path: str | os.PathLike) -> "ProjectFile":
        """Reads a project file (see `from_bytes`)."""
        with open(path, "rb") as file:
            return cls.from_bytes(file.read())


def _text(value: float) -> str:
    """The shortest text the program reads back as the same number: 2, -1.5, 0.1, 1e-05."""
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise ProjectFileError(f"{value!r} is no finite number")
    if isinstance(value, int):
        return str(value)
    if value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return repr(value)


def _number(text: str, line: int, what: str) -> float:
    match = _NUMBER.fullmatch(text)
    if match is None:
        raise ProjectFileError(f"{what} {text.strip()!r} is no number", line)
    value = float(match.group(1))
    if not math.isfinite(value):
        raise ProjectFileError(f"{what} {text.strip()!r} is too large", line)
    return int(value) if value.is_integer() and "." not in match.group(1) and "e" not in match.group(1).lower() \
        else value


def _whole(text: str, line: int, what: str) -> int:
    # Rounded, halves to the even neighbour, as the program does.
    return round(_number(text, line, what))


def _axis(text: str, line: int) -> str:
    index = _whole(text, line, "the step's axis")
    if not 0 <= index < len(AXES):
        raise ProjectFileError(f"the axis index {index} is none of 0 to 5", line)
    return AXES[index]
