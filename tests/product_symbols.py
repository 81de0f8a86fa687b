"""Checks that the product binary holds nothing that only tests use.

Two kinds of breach are printed:
- a symbol that test code defines (the test host, the tests' helpers) is
  defined in the product;
- a symbol that test code uses and no code of the product ever refers to is
  defined in the product: it is there for tests alone. The platform's public
  calls (declared in the headers at the top of src/platform) are exempt: they
  are the platform's contract with any program, used by this one or not.

What code refers to is read from the relocations of its object files, so a
call inside one object counts as much as one between objects. Exits 1 on
any breach, and when there is nothing to look at."""
import argparse
import os
import re
import subprocess
import sys

CALLED = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
# The variants of one constructor or destructor (complete, base, deleting)
# share their code: a use of one is a use of them all.
VARIANT = re.compile(r"(?<![0-9])(C[123]|D[012])(?=[EI])")
RELOCATION = re.compile(r"^[0-9a-f]+\s+[0-9a-f]+\s+R_\S+\s+[0-9a-f]+\s+(\S+)")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def one(symbol):
    if not symbol.startswith("_Z"):
        return symbol
    return VARIANT.sub(lambda m: m.group(1)[0] + "_", symbol)


def defined(path):
    """Symbols an object or binary defines, weak ones (inline functions,
    vtables) included."""
    found = set()
    for line in run("nm", "--defined-only", path).splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TtDdBbRrVvWwu":
            found.add(one(fields[2]))
    return found


def referred(path):
    found = set()
    for line in run("readelf", "-rW", path).splitlines():
        m = RELOCATION.match(line.strip())
        if m and not m.group(1).startswith("."):
            found.add(one(m.group(1).split("@")[0]))
    return found


def public_calls(headers):
    names = set()
    for name in os.listdir(headers):
        if name.endswith(".h"):
            with open(os.path.join(headers, name), encoding="utf-8") as f:
                names.update(CALLED.findall(f.read()))
    return names


def demangled(symbols):
    """Each symbol's name, a constructor or destructor as its complete one."""
    named = [re.sub(r"(?<![0-9])([CD])_(?=[EI])", r"\g<1>1", s) for s in symbols]
    out = run("c++filt", *named) if named else ""
    return dict(zip(symbols, out.splitlines()))


def breaches(product, headers, product_objects, test_objects):
    in_product = defined(product)
    ours = set()  # what the product's own objects define, not the libraries'
    product_refers = set()
    for path in product_objects:
        ours |= defined(path)
        product_refers |= referred(path)
    test_defines = set()
    test_refers = set()
    for path in test_objects:
        test_defines |= defined(path)
        test_refers |= referred(path)
    if "main" not in in_product or not product_refers or not test_refers:
        return ["nothing to look at: no product, or no objects of the product or the tests"]
    public = public_calls(headers)
    found = []
    names = demangled(sorted(in_product & (test_defines - ours)))
    found += [f"test code in the product: {name}" for name in names.values()]
    only_tests = (test_refers - product_refers) & ours & in_product
    for symbol, name in demangled(sorted(only_tests)).items():
        call = name.split("(", 1)[0]
        if "::" not in call and call in public:
            continue
        if name.startswith(("std::", "__gnu_cxx::")):
            continue  # the standard library's, made for whoever asked
        found.append(f"used by tests alone: {name}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("product")
    parser.add_argument("headers")
    parser.add_argument("--product-objects", nargs="+", default=[])
    parser.add_argument("--test-objects", nargs="+", default=[])
    args = parser.parse_args()
    found = breaches(args.product, args.headers, args.product_objects, args.test_objects)
    for line in found:
        print(line)
    print(f"product symbols: {len(found)} breaches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
