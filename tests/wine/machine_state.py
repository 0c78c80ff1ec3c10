#!/usr/bin/env python3
"""The state of the machine inside a Wine prefix, for tests that must leave
it as they found it: the registry (HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER
as `wine reg export` writes them) and the file tree of drive C: with sizes
and contents, as sorted text lines; compared less the values that Wine
itself changes from one run to the next (VOLATILE below).

usage: machine_state.py snapshot PREFIX OUTPUT
           Needs the Wine environment of the prefix (WINEPREFIX, ...); the
           prefix's programs should have ended (wineserver -w).
       machine_state.py compare BEFORE AFTER [--added WINDOWS_PATH ...]
           Exit status 0 when the two states are the same, apart from the
           files and folders given with --added, which must be new.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

# What Wine changes by itself, as (pattern, reason). A pattern matches a
# registry line "KEY", "KEY | NAME = DATA" or a file line "file PATH ...".
VOLATILE = [
    (r"^HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class\\"
     r"\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}( \| @ = |\\\d{4} \| DriverDateData = )",
     "Wine registers the display adapters and monitors anew whenever its desktop starts on a display: "
     "with the date of that start, and without the class names that wineboot wrote"),
    (r"^HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\DeviceClasses\\.*\\#\\Control( \| Linked = .*)?$",
     "the volatile keys that say which device interfaces are present now: Wine's plug-and-play adds and "
     "removes them as its virtual input devices come and go with the Wine server"),
    (r"^HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced$",
     "an empty key that Wine's shell makes the first time it opens a folder window "
     "(the setup opens the program group); Windows has it from the start"),
    (r"^(HKEY_CURRENT_USER\\Software\\Wine\\Drivers|"
     r"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices)(\\.*)?( \| .*)?$",
     "Wine's sound system records the driver and the audio devices it found the first time a program "
     "plays a sound (the viewer's about box clicks); on Windows they exist from the start"),
]

ROOTS = ["HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"]


def export_registry(root, folder):
    path = os.path.join(folder, root + ".reg")
    subprocess.run(["wine", "reg", "export", root, path, "/y"], check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(path, "rb") as exported:
        return exported.read().decode("utf-16")


def registry_lines(text):
    """One line per key and per value; a value's continuation lines (ending
    in a backslash) are joined."""
    lines = []
    key = None
    pending = ""
    for raw in text.splitlines():
        raw = pending + raw.strip() if pending else raw.rstrip()
        pending = ""
        if raw.endswith("\\") and not raw.startswith("["):
            pending = raw[:-1]
            continue
        if raw.startswith("[") and raw.endswith("]"):
            key = raw[1:-1]
            lines.append(key)
        elif key and raw and not raw.startswith(";"):
            name, separator, data = split_value(raw)
            if separator:
                lines.append("%s | %s = %s" % (key, name, data))
    return lines


def split_value(line):
    """'"name"=data' or '@=data' into the name and the data."""
    if line.startswith("@="):
        return "@", "=", line[2:]
    match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
    if not match:
        return line, "", ""
    return match.group(1), "=", match.group(2)


def file_lines(prefix):
    drive = os.path.join(prefix, "drive_c")
    lines = []
    for folder, folders, files in os.walk(drive):
        relative = os.path.relpath(folder, drive)
        for name in sorted(folders + files):
            path = os.path.join(folder, name)
            shown = "C:/" + os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")
            if os.path.islink(path):
                lines.append("link %s -> %s" % (shown, os.readlink(path)))
            elif os.path.isdir(path):
                lines.append("dir %s" % shown)
            else:
                digest = hashlib.sha1()
                with open(path, "rb") as contents:
                    for chunk in iter(lambda: contents.read(1 << 20), b""):
                        digest.update(chunk)
                lines.append("file %s %d %s" % (shown, os.path.getsize(path), digest.hexdigest()))
        folders[:] = [f for f in folders if not os.path.islink(os.path.join(folder, f))]
    return lines


def is_volatile(line):
    return any(re.search(pattern, line) for pattern, _ in VOLATILE)


def snapshot(prefix, output):
    lines = []
    with tempfile.TemporaryDirectory() as folder:
        for root in ROOTS:
            lines += registry_lines(export_registry(root, folder))
    lines += file_lines(prefix)
    with open(output, "w", encoding="utf-8") as state:
        for line in sorted(set(lines)):
            state.write(line + "\n")


def entry_path(line):
    """The C: path of a file line, else None."""
    match = re.match(r"(?:dir|file|link) (C:/\S(?:.*?))(?: \d+ [0-9a-f]{40}| -> .*)?$", line)
    return match.group(1) if match else None


def load(state_file):
    with open(state_file, encoding="utf-8") as state:
        return set(line for line in state.read().splitlines() if not is_volatile(line))


def compare(before_file, after_file, added):
    before = load(before_file)
    after = load(after_file)
    expected = {"C:/" + path[3:].replace("\\", "/") for path in added}
    found = set()
    differences = []
    for line in sorted(before - after):
        differences.append("- " + line)
    for line in sorted(after - before):
        path = entry_path(line)
        if path in expected:
            found.add(path)
        else:
            differences.append("+ " + line)
    for path in sorted(expected - found):
        differences.append("expected to be new, but is not: " + path)
    for line in differences:
        print(line)
    return 1 if differences else 0


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "snapshot":
        snapshot(arguments[1], arguments[2])
        return 0
    if len(arguments) >= 3 and arguments[0] == "compare" and len(arguments) % 2 == 1:
        pairs = arguments[3:]
        if all(pairs[i] == "--added" for i in range(0, len(pairs), 2)):
            return compare(arguments[1], arguments[2], pairs[1::2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
