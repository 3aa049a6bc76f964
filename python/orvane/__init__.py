"""Drive a running Orvane motion-control application (a station) from Python.

    import orvane
    with orvane.connect() as station, station.control("raster scan"):
        x = station.axis("X")
        x.set(12.5).wait(30)
        print(x.read().position)

`orvane.stations()` lists the stations running for this user; a refused
request raises the exception of its error code (all in `orvane.errors`, and
here)."""

from . import errors
from .axis import Axis, Description, Reading
from .client import DEFAULT_TIMEOUT, PROTOCOL, TOPICS, Client, connect
from .errors import *  # noqa: F401,F403  the exception classes
from .events import Event, EventStream
from .places import socket_folder, socket_path
from .project import Project, ProjectRun
from .projectfile import AXES, UNITS, ProjectAxis, ProjectFile, ProjectFileError, ProjectStep
from .stations import StationInfo, stations
from .status import MoveStatus

__version__ = "1.1.0"
"""The version of this client."""

__all__ = [
    "__version__", "PROTOCOL", "DEFAULT_TIMEOUT", "TOPICS", "AXES", "UNITS",
    "connect", "stations", "socket_folder", "socket_path",
    "Client", "Axis", "Reading", "Description", "MoveStatus", "Event", "EventStream", "Project", "ProjectRun",
    "StationInfo", "ProjectFile", "ProjectAxis", "ProjectStep", "ProjectFileError",
] + [name for name in errors.__all__ if name != "error_from"]
