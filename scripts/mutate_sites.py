"""What scripts/mutate mutates: the lines a range touched, the one-line slips each admits
(string literals and comments left alone), a sample spread over the files, and the test folders
that cover a file."""
import os
import random
import re
import subprocess
import sys

SOURCE_EXT = ('.cpp', '.h')
SKIP_TOP = ('tests/', 'bench/', 'cmake/', 'assets/', 'build')
# Sources whose tests live in a folder of another name.
LABEL_MAP = {
    'scripts/check-layering': ['app'],
    'progress': ['progress', 'progress_gate'],
}


def git(tree, *args):
    return subprocess.run(['git', '-C', tree] + list(args), check=True, stdout=subprocess.PIPE,
                          text=True).stdout


# ---------------------------------------------------------------- masking sources

def mask_lines(text, python):
    """Each line with the insides of string literals and comments blanked (same length), and
    whether the line starts inside a block comment or raw string (then it is not mutated)."""
    out, starts_inside = [], []
    state = None  # None, 'block', 'raw'
    for line in text.split('\n'):
        starts_inside.append(state is not None)
        m = []
        i, n = 0, len(line)
        while i < n:
            c = line[i]
            if state == 'block':
                if line.startswith('*/', i):
                    state = None
                    m.append('  ')
                    i += 2
                else:
                    m.append(' ')
                    i += 1
                continue
            if state == 'raw':
                m.append(' ')
                if c == ')' and line.startswith(')"', i):
                    state = None
                i += 1
                continue
            if python and c == '#':
                m.append(' ' * (n - i))
                break
            if not python and line.startswith('//', i):
                m.append(' ' * (n - i))
                break
            if not python and line.startswith('/*', i):
                state = 'block'
                m.append('  ')
                i += 2
                continue
            if not python and line.startswith('R"', i) and (i == 0 or not line[i - 1].isalnum()):
                state = 'raw'
                m.append('R"')
                i += 2
                continue
            if c == '"' or (c == "'" and (python or i == 0 or not line[i - 1].isalnum())):
                q = c
                j = i + 1
                while j < n and line[j] != q:
                    j += 2 if line[j] == '\\' else 1
                j = min(j, n - 1)
                m.append(q + 'S' * (j - i - 1) + q)
                i = j + 1
                continue
            m.append(c)
            i += 1
        out.append(''.join(m)[:len(line)])
    return out, starts_inside


# ---------------------------------------------------------------- finding mutations

COMPARE = re.compile(r'(?<=\s)(<=|>=|==|!=|<|>)(?=\s)')
COMPARE_SWAP = {'<': '<=', '<=': '<', '>': '>=', '>=': '>', '==': '!=', '!=': '=='}
ARITH = re.compile(r'(?<=\s)(\+=|-=|\+|-)(?=\s)')
ARITH_SWAP = {'+': '-', '-': '+', '+=': '-=', '-=': '+='}
NUMBER = re.compile(r'(?<![\w.])(\d+\.\d*(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?|\d+)([fFuUlL]*)(?![\w.\'])')
CALL = re.compile(r'\b([A-Za-z_]\w*)\(([^()]*)\)')
KEYWORDS = {'if', 'while', 'for', 'switch', 'return', 'sizeof', 'alignof', 'decltype', 'catch',
            'static_assert', 'assert', 'elif', 'not', 'and', 'or', 'in', 'print', 'noexcept'}
DECLARATION = re.compile(r'^(?:(?:const|static|constexpr|inline|auto|unsigned|signed|struct|'
                         r'class|enum|typename|mutable|volatile|thread_local)\s+)*'
                         r'[A-Za-z_][\w:]*(?:<[^;]*>)?[\s*&]+[A-Za-z_]\w*\s*(?:=|\{|\(|;|\[)')
CPP_SKIP = re.compile(r'^\s*(#|static_assert\b|assert\s*\(|(pz::)?(log|logSafe|log_|Log::write)\s*\(|'
                      r'namespace\b|using\b|template\b|public:|private:|protected:)')
PY_SKIP = re.compile(r'^\s*(import\b|from\b|assert\b|def\b|class\b|print\s*\(|@)')
PARAM = re.compile(r'^(?:const\s+)?[\w:<>]+[\s*&]+\w+$')


def arg_kind(masked_arg):
    if masked_arg.startswith('"'):
        return 'text'
    if masked_arg.startswith('&'):
        return 'address'
    if re.match(r'^-?[\d.]', masked_arg):
        return 'num'
    return 'expr'


def line_mutations(line, masked, python, prev_masked):
    """(description, mutated line) for every slip this line admits."""
    out = []
    body = masked.strip()
    if not body or body in ('{', '}', '};', '});', ')', ');'):
        return out

    def put(start, end, new, what):
        out.append((what, line[:start] + new + line[end:]))

    for m in COMPARE.finditer(masked):
        op = m.group(1)
        if python and op in ('<', '>') and False:
            continue
        put(m.start(), m.end(), COMPARE_SWAP[op], f"'{op}' -> '{COMPARE_SWAP[op]}'")
    for m in ARITH.finditer(masked):
        op = m.group(1)
        if op in ('+', '+=') and '"' in masked:
            continue  # most likely a string joined: '-' would not build
        put(m.start(), m.end(), ARITH_SWAP[op], f"'{op}' -> '{ARITH_SWAP[op]}'")
    for m in NUMBER.finditer(masked):
        text, suffix = m.group(1), m.group(2)
        if python and suffix:
            continue
        if '.' in text or 'e' in text or 'E' in text:
            value = float(text)
            digits = len(text.split('.')[1]) if '.' in text and 'e' not in text.lower() else 3
            news = [value + 1] + ([value - 1] if value >= 1 else [])
            news = [f'{v:.{max(digits, 1)}f}' for v in news]
        else:
            value = int(text)
            news = [str(value + 1)] + ([str(value - 1)] if value > 0 else [])
        for new in news:
            put(m.start(1), m.end(1), new, f'{text} -> {new}')
    if python:
        for a, b in (('True', 'False'), ('False', 'True')):
            for m in re.finditer(rf'\b{a}\b', masked):
                put(m.start(), m.end(), b, f'{a} -> {b}')
        for a, b in ((' and ', ' or '), (' or ', ' and ')):
            for m in re.finditer(re.escape(a), masked):
                put(m.start(), m.end(), b, f"'{a.strip()}' -> '{b.strip()}'")
        for m in re.finditer(r'\bnot\s+', masked):
            put(m.start(), m.end(), '', "'not' dropped")
    else:
        for a, b in (('true', 'false'), ('false', 'true')):
            for m in re.finditer(rf'\b{a}\b', masked):
                put(m.start(), m.end(), b, f'{a} -> {b}')
        for a, b in ((' && ', ' || '), (' || ', ' && ')):
            for m in re.finditer(re.escape(a), masked):
                put(m.start(), m.end(), b, f"'{a.strip()}' -> '{b.strip()}'")
        for m in re.finditer(r'!(?!=)', masked):
            put(m.start(), m.end(), '', "'!' dropped")
    # Two arguments of a call swapped (simple arguments only: no templates, braces, lambdas).
    for m in CALL.finditer(masked):
        if m.group(1) in KEYWORDS:
            continue
        inner = m.group(2)
        if not inner.strip() or any(c in inner for c in '<>{}[]?') or '=' in inner:
            continue
        parts, pos = [], m.start(2)
        for piece in inner.split(','):
            parts.append((pos, pos + len(piece)))
            pos += len(piece) + 1
        if len(parts) < 2:
            continue
        args = [line[s:e].strip() for s, e in parts]
        if any(PARAM.match(masked[s:e].strip()) for s, e in parts):
            continue  # a declaration's parameters
        kinds = [arg_kind(masked[s:e].strip()) for s, e in parts]
        for k in range(len(args) - 1):
            if args[k] == args[k + 1]:
                continue
            if kinds[k] != kinds[k + 1] and {kinds[k], kinds[k + 1]} != {'num', 'expr'}:
                continue  # a text and a number, say: it would not build
            new_args = args[:]
            new_args[k], new_args[k + 1] = args[k + 1], args[k]
            first = line[parts[0][0]:parts[0][1]]
            lead = first[:len(first) - len(first.lstrip())]
            put(parts[0][0], parts[-1][1], lead + ', '.join(new_args),
                f'arguments {k + 1} and {k + 2} of {m.group(1)}() swapped')
    # A whole simple statement dropped.
    prev = (prev_masked or '').rstrip()
    starts_statement = (prev == '' or prev[-1] in ';{}:' or prev.lstrip().startswith('#')) \
        and not re.match(r'[.:?&|+*/<>=-]', body)
    indent = line[:len(line) - len(line.lstrip())]
    if python:
        simple = (starts_statement or prev.endswith(':')) and not body.endswith((':', ',', '(', '[', '{', '\\')) \
            and body.count('(') == body.count(')') and body.count('[') == body.count(']') \
            and not re.match(r'(return|pass|break|continue|else|elif|try|except|finally|raise)\b', body)
        if simple:
            out.append(('statement dropped', indent + 'pass'))
    else:
        simple = starts_statement and body.endswith(';') and body.count('(') == body.count(')') \
            and not DECLARATION.match(body) \
            and not re.match(r'(return\s|case\b|default\b|else\b|typedef\b|friend\b)', body)
        if simple:
            out.append(('statement dropped', indent + ';'))
    return out


def is_python(path):
    if path.endswith('.py'):
        return True
    try:
        with open(path) as f:
            return 'python' in f.readline()
    except (OSError, UnicodeDecodeError):
        return False


def wanted_file(rel, tree):
    if rel.startswith(SKIP_TOP):
        return False
    if rel.endswith(SOURCE_EXT):
        return True
    return rel in LABEL_MAP and is_python(os.path.join(tree, rel))


def file_mutations(tree, rel, lines_wanted):
    path = os.path.join(tree, rel)
    with open(path, newline='') as f:
        text = f.read()
    python = not rel.endswith(SOURCE_EXT)
    lines = text.split('\n')
    masked, inside = mask_lines(text, python)
    skip = PY_SKIP if python else CPP_SKIP
    found = []
    for i, line in enumerate(lines):
        no = i + 1
        if lines_wanted is not None and no not in lines_wanted:
            continue
        if inside[i] or line.rstrip().endswith('\\') or skip.match(line) or 'R"' in line:
            continue
        prev = masked[i - 1] if i > 0 else ''
        for what, new in line_mutations(line, masked[i], python, prev):
            if new != line:
                found.append({'file': rel, 'line': no, 'what': what, 'before': line, 'after': new})
    return found


def changed_lines(tree, rng):
    """{file: set of line numbers} that the range added or changed (in the tree's copy)."""
    if '..' in rng:
        a, b = rng.split('..', 1)
    else:
        a, b = rng, ''
    # A range that ends at HEAD is read against the working tree, uncommitted edits included.
    head = git(tree, 'rev-parse', 'HEAD').strip()
    if b in ('', 'HEAD') or git(tree, 'rev-parse', b).strip() == head:
        cmd = ['diff', '-U0', '--no-color', '--no-renames', a or 'HEAD']
    else:
        cmd = ['diff', '-U0', '--no-color', '--no-renames', a, b]
    diff = git(tree, *cmd)
    result, current = {}, None
    for line in diff.split('\n'):
        if line.startswith('+++ '):
            current = line[6:] if line.startswith('+++ b/') else None
            if current is not None and not wanted_file(current, tree):
                current = None
        elif line.startswith('@@') and current:
            m = re.match(r'@@ -\S+ \+(\d+)(?:,(\d+))? @@', line)
            start, count = int(m.group(1)), int(m.group(2) or 1)
            result.setdefault(current, set()).update(range(start, start + count))
    return result


def parse_files(tree, wanted):
    result = {}
    for item in wanted:
        m = re.match(r'^(.*?)(?::(\d+)(?:-(\d+))?)?$', item)
        rel = os.path.relpath(os.path.abspath(m.group(1)), tree) if os.path.isabs(m.group(1)) \
            else m.group(1)
        if not os.path.exists(os.path.join(tree, rel)):
            sys.exit(f'mutate: no file {rel} in {tree}')
        if m.group(2):
            a = int(m.group(2))
            b = int(m.group(3) or a)
            result.setdefault(rel, set()).update(range(a, b + 1))
        else:
            result[rel] = None
    return result


def sample(mutations, cap, seed):
    """At most cap mutations, spread over every file: a seeded round-robin of shuffled files."""
    if not cap or len(mutations) <= cap:
        return mutations
    rnd = random.Random(seed)
    by_file = {}
    for mu in mutations:
        by_file.setdefault(mu['file'], []).append(mu)
    for lst in by_file.values():
        rnd.shuffle(lst)
    files = sorted(by_file)
    rnd.shuffle(files)
    chosen = []
    while len(chosen) < cap:
        for f in files:
            if by_file[f] and len(chosen) < cap:
                chosen.append(by_file[f].pop())
    return sorted(chosen, key=lambda mu: (mu['file'], mu['line']))


# ---------------------------------------------------------------- labels

_includers = {}


def test_folders_including(tree, header):
    """The test folders with a test source that includes `header` (a path from the tree's root)."""
    if not _includers:
        pattern = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
        for base, dirs, files in os.walk(os.path.join(tree, 'tests')):
            dirs[:] = [d for d in dirs if d not in ('node_modules', 'data')]
            for f in files:
                if f.endswith(SOURCE_EXT):
                    with open(os.path.join(base, f), errors='replace') as fh:
                        for inc in pattern.findall(fh.read()):
                            folder = os.path.relpath(base, os.path.join(tree, 'tests'))
                            _includers.setdefault(inc, set()).add(folder)
    return _includers.get(header, set())


def labels_for(tree, rel):
    """The mirrored test folder of rel's folder (or the nearest above it), plus every test folder
    whose tests include rel's own header: a unit is often tested where it is used."""
    if rel in LABEL_MAP:
        return LABEL_MAP[rel]
    labels = []
    d = os.path.dirname(rel)
    while d and not labels:
        if d in LABEL_MAP:
            labels = list(LABEL_MAP[d])
            break
        for cand in (d, d.replace('-', '_')):
            if os.path.exists(os.path.join(tree, 'tests', cand, 'CMakeLists.txt')):
                labels = [cand]
                break
        d = os.path.dirname(d)
    header = os.path.splitext(rel)[0] + '.h'
    for folder in sorted(test_folders_including(tree, header)):
        # A helper folder (e.g. tests/support) is not a label; its users include the header anyway.
        if folder not in labels and os.path.exists(os.path.join(tree, 'tests', folder, 'CMakeLists.txt')):
            labels.append(folder)
    return labels


