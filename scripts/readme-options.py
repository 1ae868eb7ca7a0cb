#!/usr/bin/env python3
"""Keeps the README's command-line reference equal to what `vorcasta-cli -help` prints.

Usage: readme-options.py check|write README.md path/to/vorcasta-cli
check: exit 1 (and say how to mend it) when the reference differs; write: put the help text in.
"""
import subprocess
import sys

BEGIN = "<!-- vorcasta-cli -help: begin -->"
END = "<!-- vorcasta-cli -help: end -->"


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("check", "write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    mode, readme, cli = sys.argv[1:]
    help_text = subprocess.run([cli, "-help"], capture_output=True, text=True, check=True,
                               env={"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin"}).stdout
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        print(f"{readme}: the markers {BEGIN} and {END} are missing", file=sys.stderr)
        return 1
    block = BEGIN + "\n\n```text\n" + help_text.rstrip("\n") + "\n```\n\n"
    wanted = text[:start] + block + text[end:]
    if mode == "write":
        if wanted != text:
            with open(readme, "w", encoding="utf-8") as f:
                f.write(wanted)
        return 0
    if wanted != text:
        print(f"{readme}: the command-line reference differs from `{cli} -help`; "
              "run scripts/readme-options.py write README.md build/bin/vorcasta-cli", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
