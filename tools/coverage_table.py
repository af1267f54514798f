"""The coverage table of tools/coverage.sh, read from gcovr's JSON report.

Prints one row per source file, a row per folder and one for all of them,
each with its lines and branches covered, then every line that has a branch
never taken.

    python3 tools/coverage_table.py REPORT.json
"""
import json
import sys


def percent(covered, total):
    return f"{100.0 * covered / total:5.1f} %" if total else "    - "


def row(name, lines, branches):
    return (f"{name:<40} {lines[0]:>5} / {lines[1]:<5} {percent(*lines)}"
            f"   {branches[0]:>4} / {branches[1]:<4} {percent(*branches)}")


def counts(source):
    """Lines and branches of one file, each as (covered, total)."""
    lines = [line for line in source["lines"] if not line["gcovr/noncode"] and not line["gcovr/excluded"]]
    branches = [branch for line in lines for branch in line["branches"]]
    return ((sum(line["count"] > 0 for line in lines), len(lines)),
            (sum(branch["count"] > 0 for branch in branches), len(branches)))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def main(report_path):
    with open(report_path, encoding="utf-8") as report:
        sources = sorted(json.load(report)["files"], key=lambda source: source["file"])
    print(f"{'file':<40} {'lines':^21}   {'branches':^19}")
    folders = {}
    for source in sources:
        lines, branches = counts(source)
        print(row(source["file"], lines, branches))
        folder = "/".join(source["file"].split("/")[:2]) + "/"  # the wing and its folder
        folders[folder] = tuple(map(add, folders.get(folder, ((0, 0), (0, 0))), (lines, branches)))
    print()
    everything = ((0, 0), (0, 0))
    for folder, (lines, branches) in folders.items():
        print(row(folder, lines, branches))
        everything = tuple(map(add, everything, (lines, branches)))
    print(row("all", *everything))

    untaken = [(source["file"], line) for source in sources for line in source["lines"]
               if any(branch["count"] == 0 for branch in line["branches"])]
    print()
    print(f"lines with a branch never taken: {len(untaken)}")
    for name, line in untaken:
        taken = sum(branch["count"] > 0 for branch in line["branches"])
        print(f"  {name}:{line['line_number']}  {taken} of {len(line['branches'])} taken")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 tools/coverage_table.py REPORT.json")
    main(sys.argv[1])
