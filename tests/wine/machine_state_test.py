#!/usr/bin/env python3
"""machine_state.py without Wine: reading an export, listing a drive, and
what a comparison lets through."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import machine_state  # noqa: E402

EXPORT = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00]
"userdata"=hex:01,02,03,\\
  04,05
@="default"
"say \\"hi\\""=dword:00000001

[HKEY_CURRENT_USER\\Software\\Empty]
"""


class RegistryLines(unittest.TestCase):
    def test_keys_values_and_continued_data(self):
        self.assertEqual(machine_state.registry_lines(EXPORT), [
            "HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00",
            "HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00 | userdata = hex:01,02,03,04,05",
            "HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00 | @ = \"default\"",
            "HKEY_CURRENT_USER\\Software\\Tallowind\\Orvela\\Version1.00 | say \\\"hi\\\" = dword:00000001",
            "HKEY_CURRENT_USER\\Software\\Empty",
        ])


class Compare(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write_state(self, name, lines):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as state:
            state.write("".join(line + "\n" for line in lines))
        return path

    def compare(self, before, after, added=()):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = machine_state.compare(self.write_state("before", before), self.write_state("after", after),
                                           list(added))
        return status, output.getvalue().splitlines()

    def test_what_differs_and_what_is_let_through(self):
        base = ["HKEY_CURRENT_USER\\Software", "dir C:/Program Files", "file C:/a.txt 3 " + "0" * 40]
        user_file = "file C:/Program Files/Orvela/mine.ovc 5 " + "1" * 40
        cases = [
            ("the same", base, [], 0, []),
            ("a file left behind", base + [user_file], [], 1, ["+ " + user_file]),
            ("a key taken away", base[1:], [], 1, ["- HKEY_CURRENT_USER\\Software"]),
            ("a file changed", base[:2] + ["file C:/a.txt 3 " + "2" * 40], [], 1,
             ["- file C:/a.txt 3 " + "0" * 40, "+ file C:/a.txt 3 " + "2" * 40]),
            ("what the user made", base + ["dir C:/Program Files/Orvela", user_file],
             ["C:\\Program Files\\Orvela", "C:\\Program Files\\Orvela\\mine.ovc"], 0, []),
            ("what the user made is missing", base, ["C:\\Program Files\\Orvela\\mine.ovc"], 1,
             ["expected to be new, but is not: C:/Program Files/Orvela/mine.ovc"]),
            ("Wine's own changes", base + [
                "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class\\"
                "{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000 | DriverDateData = hex:00",
                "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\DeviceClasses\\{378DE44C}\\"
                "##?#hid#vid_845e&pid_0001\\#\\Control | Linked = dword:00000001"], [], 0, []),
            ("a key beside the device's volatile one", base + [
                "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\DeviceClasses\\{378DE44C}\\Orvela"],
             [], 1, ["+ HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\DeviceClasses\\{378DE44C}\\Orvela"]),
        ]
        for name, after, added, status, output in cases:
            with self.subTest(name):
                self.assertEqual(self.compare(base, after, added), (status, output))


class FileLines(unittest.TestCase):
    def test_folders_files_with_contents_and_links(self):
        with tempfile.TemporaryDirectory() as prefix:
            drive = os.path.join(prefix, "drive_c")
            os.makedirs(os.path.join(drive, "Program Files", "Orvela"))
            with open(os.path.join(drive, "Program Files", "Orvela", "setup.log"), "wb") as log:
                log.write(b"abc")
            os.symlink("/tmp", os.path.join(drive, "link"))
            self.assertEqual(sorted(machine_state.file_lines(prefix)), [
                "dir C:/Program Files",
                "dir C:/Program Files/Orvela",
                "file C:/Program Files/Orvela/setup.log 3 a9993e364706816aba3e25717850c26c9cd0d89d",
                "link C:/link -> /tmp",
            ])


if __name__ == "__main__":
    unittest.main()
