"""Checks the shape of src/ against the notes' own tables.

The program's folders stack as the top README's line says
(`platform < resources < ...`): each includes only its own headers and those
of the folders below it, and only the platform includes anything beyond the
C++ standard library (Qt, POSIX); nothing above the platform reaches into
the platform's own folders. Inside the platform, each folder includes its
own headers, the headers at the platform's top and what its row of the
include table in src/platform/README.md names: a folder (any of its headers)
or one header of it. Given the platform's object files as well, it checks
the same table where the linker sees it: a folder calls into no folder it
may not use, however the call was declared. Prints every breach; exits 1 if
any."""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
STACK = re.compile(r"^\s+(\w+(?:\s*<\s*\w+)+)\s*$", re.M)


def program_order(readme):
    """The program's folders, lowest first, from the README's line
    `platform < resources < ...`."""
    with open(readme, encoding="utf-8") as f:
        found = STACK.search(f.read())
    if not found:
        raise SystemExit(f"{readme}: no line `platform < ...` giving the folders' order")
    return [name.strip() for name in found.group(1).split("<")]


def platform_table(readme):
    """The platform's include table: folder -> (folders, headers) it may use.
    It is the indented block after the paragraph that starts `**Includes.**`;
    each line is a folder, then what it uses, comma separated, or
    `nothing of ours`."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next((i for i, line in enumerate(lines) if line.startswith("**Includes.**")), None)
    if start is None:
        raise SystemExit(f"{readme}: no **Includes.** paragraph")
    i = start
    while i < len(lines) and not lines[i].startswith("    "):
        i += 1
    table = {}
    while i < len(lines) and lines[i].startswith("    "):
        folder, _, uses = lines[i].strip().partition(" ")
        uses = uses.strip()
        folders, headers = set(), set()
        if uses != "nothing of ours":
            for use in (u.strip() for u in uses.split(",")):
                (headers if "/" in use else folders).add(use)
        table[folder] = (folders, headers)
        i += 1
    if not table:
        raise SystemExit(f"{readme}: the **Includes.** paragraph has no table")
    return table


def sources(root):
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    yield path, INCLUDE.findall(f.read())


def subfolders(path):
    return sorted(d for d in os.listdir(path) if os.path.isdir(os.path.join(path, d)))


def program_breaches(src, order):
    found = []
    for folder in subfolders(src):
        if folder not in order:
            found.append(f"{folder}: a folder outside the known layers {order}")
            continue
        rank = order.index(folder)
        for path, includes in sources(os.path.join(src, folder)):
            rel = os.path.relpath(path, src)
            for kind, header in includes:
                if kind == "<":
                    standard = "/" not in header and "." not in header and not header.startswith("Q")
                    if folder != "platform" and not standard:
                        found.append(f"{rel}: <{header}> outside the platform")
                    continue
                top = header.split("/", 1)[0]
                if top not in order:
                    found.append(f'{rel}: "{header}" is no layer\'s header')
                elif order.index(top) > rank:
                    found.append(f'{rel}: "{header}" lies above {folder}')
                elif top == "platform" and folder != "platform" and header.count("/") > 1:
                    found.append(f'{rel}: "{header}" is the platform\'s own')
    return found


def platform_breaches(platform, table):
    found = []
    folders = subfolders(platform)
    for folder in folders:
        if folder not in table:
            found.append(f"platform/{folder}: a folder the include table has no row for")
    for folder in table:
        if folder not in folders:
            found.append(f"platform/{folder}: a row of the include table for no folder")
    for path, includes in sources(platform):
        rel = os.path.relpath(path, os.path.dirname(platform))
        parts = os.path.relpath(path, platform).split(os.sep)
        own = parts[0] if len(parts) > 1 else None
        folders, headers = table.get(own, (set(), set()))
        for kind, header in includes:
            if kind != '"' or not header.startswith("platform/"):
                continue
            inside = header[len("platform/"):]
            if "/" not in inside:
                continue  # the headers at the platform's top serve every folder
            used = inside.split("/", 1)[0]
            if used == own or used in folders or inside in headers:
                continue
            where = f"platform/{own}" if own else "the platform's top"
            found.append(f'{rel}: "{header}" is not among what {where} may use')
    return found


def folder_of_object(path, folders):
    """The platform folder an object file was compiled from
    (.../src/platform/<folder>/<file>.cpp.o), or None."""
    parts = os.path.normpath(path).split(os.sep)
    for i in range(len(parts) - 2):
        if parts[i] == "src" and parts[i + 1] == "platform" and parts[i + 2] in folders:
            return parts[i + 2]
    return None


def symbols(path, *options):
    out = subprocess.run(["nm", *options, path], capture_output=True, text=True, check=True).stdout
    return [line.split() for line in out.splitlines() if line.strip()]


def link_breaches(objects, table):
    """Each object's undefined symbols that another folder's object defines
    (strongly: inline functions and templates are everyone's) must lie in a
    folder the table lets it use."""
    defined_in = {}
    uses = []
    for path in objects:
        folder = folder_of_object(path, table)
        if folder is None:
            continue
        for fields in symbols(path, "--defined-only", "-g"):
            if len(fields) == 3 and fields[1] in "TDBR":
                defined_in[fields[2]] = folder
        uses.append((path, folder, [f[-1] for f in symbols(path, "-u")]))
    found = []
    for path, folder, undefined in uses:
        folders, headers = table[folder]
        reachable = folders | {h.split("/", 1)[0] for h in headers} | {folder}
        for symbol in undefined:
            owner = defined_in.get(symbol)
            if owner is not None and owner not in reachable:
                name = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout
                found.append(f"{os.path.basename(path)} ({folder}) calls {name.strip()} of {owner}")
    return found


def main():
    src = sys.argv[1]
    order = program_order(os.path.join(src, os.pardir, "README.md"))
    table = platform_table(os.path.join(src, "platform", "README.md"))
    found = program_breaches(src, order) + platform_breaches(os.path.join(src, "platform"), table)
    found += link_breaches(sys.argv[2:], table)
    for line in found:
        print(line)
    print(f"layering: {len(found)} breaches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
