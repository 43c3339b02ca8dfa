#!/usr/bin/env python3
"""Lists every source file under src/ longer than 1,200 lines and every
function longer than 150 lines, and fails when it finds one.

A class that grows past these sizes does more than one thing; split it by
what it does before it grows further. The schema's table lists
(src/core/Schema<Group>.cpp) and the kept tables' statements
(`Schema::kept`) are text, not logic, and only the file rule applies to them.

Files still waiting for their split stand in UNSPLIT with the reason; take a
file out once it is split.

    python3 scripts/check-sizes.py [repository folder]
"""

import fnmatch
import re
import sys
from pathlib import Path

MAX_FILE_LINES = 1200
MAX_FUNCTION_LINES = 150

# Files let over the limits while they are being split: none now.
UNSPLIT = ()

# The schema's text: the tables of each group and the kept tables' statements.
SCHEMA_TEXT = re.compile(r"^src/core/Schema[A-Z]\w*\.cpp$")
SCHEMA_TEXT_FUNCTIONS = {("src/core/Schema.cpp", "kept")}


def code_only(text):
    """The text with comments, string and character literals blanked out,
    newlines kept, so braces and line numbers can be read from it."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('"', i + 1) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('R""' + re.sub(r"[^\n]", " ", text[i + 3:end - 1]) + "")
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


FUNCTION_END = re.compile(
    r"\)\s*(const|override|final|noexcept(\s*\([^)]*\))?|mutable|&|&&|->\s*[\w:<>,\s*&]+|\s)*$")
CONSTRUCTOR_END = re.compile(r"\)\s*:[\s\S]*[)}]\s*$")
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b")


def functions(code):
    """(name, first line, last line) of each function body found at namespace
    or class level. Braces within brackets (a lambda handed to a call or a
    member's initialiser) and blocks within a function count as the
    function's own."""
    stack = []          # kinds of the open blocks: "scope", "function", "other"
    starts = []
    found = []
    segment_start = 0
    brackets = 0
    line = 1
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c == "(":
            brackets += 1
        elif c == ")":
            brackets = max(0, brackets - 1)
        elif brackets:
            continue
        elif c == ";":
            if "function" not in stack:
                segment_start = i + 1
        elif c == "{":
            segment = code[segment_start:i]
            kind = "other"
            if "function" not in stack:
                if SCOPE.search(segment) and "(" not in segment.split("=")[0]:
                    kind = "scope"
                elif re.search(r"\bextern\s*\"", segment):
                    kind = "scope"
                elif FUNCTION_END.search(segment) or CONSTRUCTOR_END.search(segment):
                    kind = "function"
                segment_start = i + 1
            stack.append(kind)
            starts.append((line, segment))
        elif c == "}":
            if stack:
                kind = stack.pop()
                first, segment = starts.pop()
                if kind == "function":
                    head = segment.split("(")[0].split()
                    found.append((head[-1].lstrip("*&") if head else "?", first, line))
            if "function" not in stack:
                segment_start = i + 1
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        name = path.relative_to(root).as_posix()
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in UNSPLIT):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        lines = text.count("\n")
        if lines > MAX_FILE_LINES:
            faults.append(f"{name}: {lines} lines (at most {MAX_FILE_LINES})")
        if SCHEMA_TEXT.match(name):
            continue
        for function, first, last in functions(code_only(text)):
            length = last - first + 1
            if length > MAX_FUNCTION_LINES and (name, function) not in SCHEMA_TEXT_FUNCTIONS:
                faults.append(f"{name}:{first}: {function} is {length} lines (at most {MAX_FUNCTION_LINES})")
    for fault in faults:
        print(fault)
    if faults:
        print("Split these by what they do.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
