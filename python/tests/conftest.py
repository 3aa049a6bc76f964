import os
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # the package from the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from station import Station  # noqa: E402


@pytest.fixture
def station(tmp_path):
    s = Station(tmp_path)
    yield s
    s.stop()


@pytest.fixture
def make_station(tmp_path):
    """Stations of other languages or on a display; all stopped afterwards."""
    made = []

    def make(**options):
        folder = tmp_path / f"station{len(made)}"
        folder.mkdir()
        s = Station(folder, **options)
        made.append(s)
        return s

    yield make
    for s in made:
        s.stop()
