#!/usr/bin/env python3
"""Checks the source tree's include rules; prints each broken one and exits 1.

- Every server file sits in a folder of src/backend, and a folder includes only the folders
  below it (ALLOWED), so the layers stay visible in the tree.
- No two server units include each other's headers (a unit is a .h/.cpp pair).
- The desktop takes from the server only the records and errors, the value texts, the
  machine's configuration and the server's start-up.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
SRC = os.path.join(ROOT, 'src')

# What each backend folder may include, itself included.
BELOW = {
    'wire': set(),
    'db': {'wire'},
    'config': {'wire', 'db'},
    'money': {'wire', 'db'},
    'catalog': {'wire', 'db', 'money'},
    'sales': {'wire', 'db', 'money', 'catalog'},
    'orders': {'wire', 'db', 'money', 'catalog', 'sales'},
    'reports': {'wire', 'db'},
    'data': {'wire', 'db', 'config'},
    'service': {'wire', 'db', 'config', 'money', 'catalog', 'sales', 'orders', 'reports', 'data'},
    'http': {'wire', 'db', 'config', 'money', 'catalog', 'sales', 'orders', 'reports', 'data',
             'service'},
    'process': set(),
}
ALLOWED = {folder: below | {folder} for folder, below in BELOW.items()}

# What the desktop may include from the server.
APP_ALLOWED = [
    re.compile(r'backend/wire/[a-z_]+\.h$'),
    re.compile(r'backend/config/(network_config|storage)\.h$'),
    re.compile(r'backend/http/api_server\.h$'),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(top):
    for dirpath, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                yield os.path.join(dirpath, name)


def includes(path):
    with open(path, encoding='utf-8') as f:
        return INCLUDE.findall(f.read())


def main():
    problems = []
    units = {}  # unit (path without extension, relative to src) -> set of units it includes
    for path in sources(SRC):
        rel = os.path.relpath(path, SRC)
        unit = os.path.splitext(rel)[0]
        parts = rel.split(os.sep)
        if parts[0] == 'backend' and len(parts) < 3:
            problems.append(f'{rel}: a server file outside the folders of src/backend')
            continue
        for inc in includes(path):
            target = os.path.splitext(inc)[0]
            if parts[0] == 'backend' and target != unit and os.path.exists(os.path.join(SRC, inc)):
                units.setdefault(unit, set()).add(target)
            if parts[0] == 'backend':
                folder = parts[1]
                if folder not in ALLOWED:
                    problems.append(f'{rel}: folder "{folder}" has no place in the layers')
                    continue
                inc_parts = inc.split('/')
                if inc_parts[0] == 'backend':
                    if len(inc_parts) < 3 or inc_parts[1] not in ALLOWED[folder]:
                        problems.append(f'{rel}: includes "{inc}" from above its layer')
                elif inc_parts[0] == 'app':
                    problems.append(f'{rel}: the server includes the desktop ("{inc}")')
            elif parts[0] == 'app' and inc.startswith('backend/'):
                if not any(p.match(inc) for p in APP_ALLOWED):
                    problems.append(f'{rel}: the desktop includes "{inc}"')
    for unit, targets in units.items():
        for target in targets:
            if unit < target and unit in units.get(target, set()):
                problems.append(f'{unit} and {target} include each other')
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
