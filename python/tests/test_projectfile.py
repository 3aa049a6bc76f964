"""Project files written and read by the client: the program's layout, its
reading rules, a file the program wrote, and a generated project opened,
checked and run on the station."""

from pathlib import Path

import pytest

import orvane
from orvane import ProjectAxis, ProjectFile, ProjectFileError, ProjectStep

WRITTEN_BY_ORVANE = Path(__file__).resolve().parent / "data" / "written-by-orvane.arp"

# The project the program wrote into WRITTEN_BY_ORVANE (its writer's own test
# checks that it writes exactly these bytes).
THREE_STEPS = ProjectFile(
    axes={"X": ProjectAxis("mm", -1.5), "R": ProjectAxis("step", 2)},
    steps=[ProjectStep("X", 10, 100, 0.5, 3), ProjectStep("R", -200, 50, 0, 1), ProjectStep("X", -10, 100, 0, 3)],
    cycles=5)


def test_the_client_reads_what_the_program_wrote_and_writes_the_same_bytes():
    assert ProjectFile.load(WRITTEN_BY_ORVANE) == THREE_STEPS
    assert THREE_STEPS.to_bytes() == WRITTEN_BY_ORVANE.read_bytes()


def test_numbers_are_written_in_their_shortest_form():
    project = ProjectFile({0: ProjectAxis("deg", 0.1), "t2": ProjectAxis("mm", 2.0)},
                          [ProjectStep(0, 1e-05, 255, 2.25, 2), ProjectStep("T2", -0.0, 0, 1e20, 1)])
    assert project.to_bytes() == (b"100001\t1\r\n0.1\t0\t0\t0\t0\t2\r\n1\t0\t0\t0\t0\t0\r\n2\r\n"
                                  b"0\t1e-05\t255\t2.25\t2\r\n5\t0\t0\t1e+20\t1\r\n")
    assert ProjectFile.from_bytes(project.to_bytes()) == project


@pytest.mark.parametrize("project, says", [
    (ProjectFile({"X": ProjectAxis("inch")}), "the unit 'inch'"),
    (ProjectFile({"X": ProjectAxis()}, [ProjectStep("X", float("nan"), 1)]), "nan is no finite number"),
    (ProjectFile({"X": ProjectAxis()}, [ProjectStep("Y", 1, 1)]), "step 1 moves Y, which takes no part"),
])
def test_what_no_file_can_hold_is_refused_on_writing(project, says):
    with pytest.raises(ProjectFileError, match=says):
        project.to_bytes()
    with pytest.raises(ProjectFileError, match="'W' is no axis"):
        ProjectStep("W", 1, 1)


def test_reading_follows_the_programs_rules():
    # A UTF-8 mark in front, extra fields, blank space around numbers, lines after the last step.
    data = (b"\xef\xbb\xbf110000\t2.5\textra\r\n 1\t0.5 \t0\t0\t0\t0\t9\r\n2\t1\t0\t0\t0\t0\r\n1\r\n"
            b"1\t-0.25\t10\t0\t2.5\tmore\r\n\r\nleftover\r\n")
    project = ProjectFile.from_bytes(data)
    assert project == ProjectFile({"X": ProjectAxis("step", 1), "Y": ProjectAxis("deg", 0.5)},
                                  [ProjectStep("Y", -0.25, 10, 0, 2)], cycles=2)  # 2.5 rounds to the even 2


@pytest.mark.parametrize("data, line, says", [
    (b"100000\t1", 2, "the file ends before the initial positions"),
    (b"100000\r\n", 1, "2 fields expected, 1 found"),
    (b"100000\t1\r\n0\t0\r\n0\t0\t0\t0\t0\t0\r\n0\r\n", 2, "6 fields expected"),
    (b"100000\t1\r\n0\t0\t0\t0\t0\t0\r\n3\t0\t0\t0\t0\t0\r\n0\r\n", 3, "unit code 3 of X"),
    (b"100000\t1\r\nabc\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n0\r\n", 2, "initial position of X 'abc' is no number"),
    (b"100000\tmany\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n0\r\n", 1, "total cycles 'many'"),
    (b"100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n2\r\n0\t1\t1\t0\t1\r\n", 6,
     "step 2: 5 fields expected, 1 found"),
    (b"100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n0\t1.2.3\t1\t0\t1\r\n", 5, "displacement"),
    (b"100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n6\t1\t1\t0\t1\r\n", 5, "axis index 6"),
    (b"100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n-1\r\n", 4, "is negative"),
])
def test_a_file_the_program_would_not_open_is_refused_with_its_line(data, line, says):
    with pytest.raises(ProjectFileError, match=says) as refused:
        ProjectFile.from_bytes(data)
    assert refused.value.line == line


def test_saving_replaces_the_file_whole(tmp_path):
    path = tmp_path / "scan.arp"
    path.write_bytes(b"old")
    THREE_STEPS.save(path)
    assert ProjectFile.load(path) == THREE_STEPS
    assert [p.name for p in tmp_path.iterdir()] == ["scan.arp"]


def test_a_generated_project_is_opened_checked_and_run_by_the_station(station, tmp_path):
    path = tmp_path / "raster.arp"
    ProjectFile(axes={"X": ProjectAxis("mm", 0), "Y": ProjectAxis("mm", 1), "Z": ProjectAxis("deg", 0)},
                steps=[ProjectStep("X", 2.5, 100, 0, 2), ProjectStep("Y", 1.25, 100), ProjectStep("Z", 0.5, 100)],
                cycles=2).save(path)
    with station.connect() as client, client.control("generated"):
        assert client.project.open(str(path))["name"].endswith("raster.arp")
        client.project.validate()
        end = client.project.run().wait(60)
        assert end["outcome"] == "completed"
        positions = [client.axis(a).read().position for a in "XYZ"]
    assert positions == [10, 3.5, 1]  # initial positions once, then two cycles

    ProjectFile({"X": ProjectAxis("mm", 0)}, [ProjectStep("X", 150, 100)]).save(path)
    with station.connect() as client, client.control("beyond"):
        client.project.open(str(path))
        with pytest.raises(orvane.ProjectRefused) as refused:
            client.project.run()
        assert refused.value.reason == "project-range"
