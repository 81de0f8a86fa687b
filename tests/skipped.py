"""One line of what a test run skipped and why, from the JUnit reports ctest
wrote (ctest --output-junit), and the checks outside ctest that were skipped:
  skipped.py [--also "CHECK, because REASON"]... REPORT...
A test's reason is what it printed: a GoogleTest skip's message, or a
script's line "skipped: REASON" (else its last line) before it ended with
status 77."""
import argparse
import collections
import re
import xml.etree.ElementTree as ET

GTEST_SKIP = re.compile(r"^\S+:\d+: Skipped$")


def reason(output):
    lines = [line.strip() for line in (output or "").splitlines()] + [""]
    for i, line in enumerate(lines):
        if GTEST_SKIP.match(line):
            return lines[i + 1] or "it gave no reason"
        if line.startswith("skipped:"):
            return line.removeprefix("skipped:").strip()
    said = [line for line in lines if line]
    return said[-1] if said else "it gave no reason"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--also", action="append", default=[],
                        help="a check outside ctest that was skipped, and why")
    parser.add_argument("reports", nargs="+")
    args = parser.parse_args()
    total = 0
    reasons = collections.Counter()
    for report in args.reports:
        for case in ET.parse(report).getroot().iter("testcase"):
            total += 1
            if case.get("status") == "notrun":
                reasons[reason(case.findtext("system-out"))] += 1
    skipped = sum(reasons.values())
    line = f"Skipped: {skipped or 'none'} of {total} tests"
    if skipped:
        line += ", because " + "; ".join(f"{why} ({n})" for why, n in reasons.most_common())
    for check in args.also:
        line += f"; also {check}"
    print(line + ".")


if __name__ == "__main__":
    main()
