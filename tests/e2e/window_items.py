"""Prints what the running Dayloom's windows hold, as a screen reader reads
them through the accessibility bus: one line per element, its window's
title, its role, its name and its description, joined by " | ". Waits
until a line holds the wanted text (or prints what it saw and fails)."""
import sys

from accessible import MAX_DEPTH, print_lines_until, windows

MAX_LINES = 2000


def describe(node, title, depth, lines):
    if node is None or depth > MAX_DEPTH or len(lines) >= MAX_LINES:
        return
    lines.append(" | ".join([title, node.getRoleName(), node.name or "", node.description or ""]))
    for child in node:
        describe(child, title, depth + 1, lines)


def window_lines():
    lines = []
    for window in windows():
        describe(window, window.name or "", 0, lines)
    return lines


def main():
    return print_lines_until(window_lines, sys.argv[1], "(no windows)")


if __name__ == "__main__":
    sys.exit(main())
