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


def _made(create, end):
    """A maker of things the test asks for (`create(count, ...)`), and their
    end once the test is over."""
    made = []

    def make(*args, **options):
        made.append(create(len(made), *args, **options))
        return made[-1]

    yield make
    for thing in made:
        end(thing)


@pytest.fixture
def make_station(tmp_path):
    """Stations of other languages or on a display; all stopped afterwards."""
    def create(count, **options):
        folder = tmp_path / f"station{count}"
        folder.mkdir()
        return Station(folder, **options)

    yield from _made(create, Station.stop)


@pytest.fixture
def fake(tmp_path):
    """A stand-in for the program (see fakestation.py); `fake(answers)` starts one."""
    from fakestation import FakeStation

    def create(count, answers=None, name="control.sock", **options):
        return FakeStation(str(tmp_path / name), answers, **options)

    yield from _made(create, FakeStation.close)


@pytest.fixture
def ctrl_c():
    """`ctrl_c()` presses Ctrl-C (SIGINT) as soon as the main thread waits in
    one of the client's wait()s."""
    import os
    import signal
    import threading

    def blocked_in_a_wait() -> bool:
        frame = sys._current_frames().get(threading.main_thread().ident)
        names = set()
        while frame is not None:
            code = frame.f_code
            folder = os.path.basename(os.path.dirname(code.co_filename))
            names.add(("orvane" if folder == "orvane" else os.path.basename(code.co_filename), code.co_name))
            frame = frame.f_back
        return {("threading.py", "wait"), ("orvane", "wait")} <= names

    over = threading.Event()  # a press still waiting when its test ends never reaches another test

    def press():
        def watch():
            while not blocked_in_a_wait():
                if over.wait(0.005):
                    return
            os.kill(os.getpid(), signal.SIGINT)

        threading.Thread(target=watch, daemon=True).start()

    yield press
    over.set()
