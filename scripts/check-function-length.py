#!/usr/bin/env python3
"""Fails when a function of the product code (every tracked .cpp/.h outside tests/ and bench/) is longer than
150 lines, counted from its opening to its closing brace. A brace scan over the source with comments, strings and
character literals removed: a block at namespace or class level whose head holds a parameter list is a function."""
import re
import subprocess
import sys

LIMIT = 150
root = subprocess.check_output(['git', 'rev-parse', '--show-toplevel'], text=True).strip()
files = subprocess.check_output(['git', 'ls-files', '*.cpp', '*.h'], text=True, cwd=root).split()


def stripped(source):
    keep_lines = lambda m: '\n' * m.group(0).count('\n')
    source = re.sub(r'R"([^(\s]*)\(.*?\)\1"', keep_lines, source, flags=re.S)
    source = re.sub(r'/\*.*?\*/', keep_lines, source, flags=re.S)
    source = re.sub(r'//[^\n]*', '', source)
    source = re.sub(r'"(\\.|[^"\\\n])*"', '""', source)
    return re.sub(r"'(\\.|[^'\\\n])*'", "''", source)


found = []
for name in files:
    if name.startswith(('tests/', 'bench/')):
        continue
    text = stripped(open(f'{root}/{name}', encoding='utf-8', errors='replace').read())
    stack = []  # (kind, line of the opening brace)
    head, line = '', 1
    for ch in text:
        if ch == '\n':
            line += 1
        if ch == '{':
            parent = stack[-1][0] if stack else 'scope'
            h = ' '.join(head.split())
            if parent != 'scope':
                kind = 'block'
            elif re.search(r'\b(namespace|extern)\b', h) and '(' not in h:
                kind = 'scope'
            elif re.search(r'\b(class|struct|union|enum)\b', h) and '(' not in h:
                kind = 'scope'
            elif ')' in h and not h.endswith('='):
                kind = 'function'
            else:
                kind = 'block'
            stack.append((kind, line))
            head = ''
        elif ch == '}':
            if stack:
                kind, start = stack.pop()
                if kind == 'function' and line - start + 1 > LIMIT:
                    found.append(f'{name}:{start}: function of {line - start + 1} lines')
            head = ''
        elif ch == ';':
            head = ''
        else:
            head += ch

for entry in found:
    print(entry)
if found:
    print(f'{len(found)} function(s) over {LIMIT} lines', file=sys.stderr)
    sys.exit(1)
