"""Checks the shape of src/: each folder includes only its own headers and
those of the folders below it; only the platform includes anything beyond
the C++ standard library (Qt, POSIX); nothing above the platform reaches
into the platform's own folders. Prints every breach; exits 1 if any."""
import os
import re
import sys

ORDER = ["platform", "resources", "state", "config", "datestamp", "calendar", "shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def breaches(src):
    found = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if folder not in ORDER:
            found.append(f"{folder}: a folder outside the known layers {ORDER}")
            continue
        rank = ORDER.index(folder)
        for dirpath, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, src)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for kind, header in INCLUDE.findall(text):
                    if kind == "<":
                        standard = "/" not in header and "." not in header and not header.startswith("Q")
                        if folder != "platform" and not standard:
                            found.append(f"{rel}: <{header}> outside the platform")
                        continue
                    top = header.split("/", 1)[0]
                    if top not in ORDER:
                        found.append(f'{rel}: "{header}" is no layer\'s header')
                    elif ORDER.index(top) > rank:
                        found.append(f'{rel}: "{header}" lies above {folder}')
                    elif top == "platform" and folder != "platform" and header.count("/") > 1:
                        found.append(f'{rel}: "{header}" is the platform\'s own')
    return found


def main():
    found = breaches(sys.argv[1])
    for line in found:
        print(line)
    print(f"layering: {len(found)} breaches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
