"""The processes and the trees of scripts/mutate: commands in their own process groups (so a
stop reaches their children), backups of a mutated file, the workers' copies of the tree and
their builds."""
import json
import os
import signal
import subprocess
import sys
import threading

from mutate_sites import git

BACKUP = '.pz-mutate-backup.json'
# Suites a mutation run never waits on: a browser, a real X server, the long fuzz run.
NEVER_LABELS = ('web', 'e2e', 'fuzz', 'install')

stop = threading.Event()
procs_lock = threading.Lock()
procs = set()


# ---------------------------------------------------------------- processes

def run(cmd, cwd=None, env=None, timeout=None, log=None):
    """Runs cmd in its own process group (so a stop reaches its children); returns (rc, out)."""
    if stop.is_set():
        return -1, 'stopped'
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         start_new_session=True, text=True, errors='replace')
    with procs_lock:
        procs.add(p)
    try:
        out, _ = p.communicate(timeout=timeout)
        rc = p.returncode
    except subprocess.TimeoutExpired:
        kill_group(p)
        out, _ = p.communicate()
        rc = 'timeout'
    finally:
        with procs_lock:
            procs.discard(p)
    if log:
        with open(log, 'a') as f:
            f.write('$ ' + ' '.join(cmd) + '\n' + (out or '') + '\n')
    return rc, out or ''


def kill_group(p):
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def kill_all():
    with procs_lock:
        for p in list(procs):
            kill_group(p)


# ---------------------------------------------------------------- backups

def write_atomic(path, text):
    tmp = path + '.pz-mutate-tmp'
    with open(tmp, 'w', newline='') as f:
        f.write(text)
    os.replace(tmp, path)


def restore_backup(root):
    """Puts back a file a mutation left behind (a run that was killed hard)."""
    bpath = os.path.join(root, BACKUP)
    try:
        with open(bpath) as f:
            saved = json.load(f)
    except FileNotFoundError:
        return
    for rel, text in saved.items():
        path = os.path.join(root, rel)
        with open(path, newline='') as f:
            now = f.read()
        if now != text:
            write_atomic(path, text)
            print(f'mutate: restored {rel} in {root} from a run that did not finish',
                  file=sys.stderr)
    try:
        os.remove(bpath)
    except FileNotFoundError:
        pass

# ---------------------------------------------------------------- trees

def sync_copy(tree, copy):
    """Makes copy hold the tree's files (tracked and new, uncommitted edits included). Files
    that are the same are left alone so the copy's build stays incremental."""
    os.makedirs(copy, exist_ok=True)
    restore_backup(copy)
    names = [n for n in git(tree, 'ls-files', '-co', '--exclude-standard', '-z').split('\0') if n]
    manifest = os.path.join(copy, '.pz-mutate-files')
    old = set()
    if os.path.exists(manifest):
        with open(manifest) as f:
            old = set(f.read().split('\0')) - {''}
    present = []
    for rel in names:
        src, dst = os.path.join(tree, rel), os.path.join(copy, rel)
        if os.path.islink(src):
            target = os.readlink(src)
            if not (os.path.islink(dst) and os.readlink(dst) == target):
                if os.path.lexists(dst):
                    os.remove(dst)
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                os.symlink(target, dst)
            present.append(rel)
            continue
        if not os.path.isfile(src):
            continue
        present.append(rel)
        with open(src, 'rb') as f:
            data = f.read()
        same = False
        if os.path.isfile(dst) and not os.path.islink(dst):
            with open(dst, 'rb') as f:
                same = f.read() == data
        if not same:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if os.path.lexists(dst):
                os.remove(dst)
            with open(dst, 'wb') as f:
                f.write(data)
        mode = os.stat(src).st_mode & 0o777
        if os.stat(dst).st_mode & 0o777 != mode:
            os.chmod(dst, mode)
    for rel in old - set(present):
        p = os.path.join(copy, rel)
        if os.path.lexists(p):
            os.remove(p)
    with open(manifest, 'w') as f:
        f.write('\0'.join(present))


class Worker:
    def __init__(self, n, root, build, env, jobs, logdir):
        self.n, self.root, self.build, self.env, self.jobs = n, root, build, env, jobs
        self.log = os.path.join(logdir, f'worker-{n}.log')
        self.targets = {}  # label -> ninja targets
        self.numbers = {}  # label -> ctest's numbers of its tests

    def setup(self):
        if not os.path.exists(os.path.join(self.build, 'build.ninja')):
            rc, out = run(['cmake', '-S', self.root, '-B', self.build, '-G', 'Ninja',
                           '-DCMAKE_BUILD_TYPE=RelWithDebInfo', '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON',
                           '-DPZ_BENCHES=OFF', '-DPZ_OUTSIDE_TESTS=OFF',
                           # No debug info: a copy's build is a fifth of the size and links faster.
                           '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG',
                           '-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG'],
                          env=self.env, log=self.log)
            if rc != 0:
                raise RuntimeError(f'worker {self.n}: cmake failed (see {self.log})')
        rc, out = run(['ninja', '-C', self.build, '-j', str(self.jobs)], env=self.env, log=self.log)
        if rc != 0:
            raise RuntimeError(f'worker {self.n}: the unmutated tree does not build (see {self.log})')
        rc, out = run(['ctest', '--show-only=json-v1'], cwd=self.build, env=self.env)
        tests = json.loads(out[out.index('{'):])['tests']
        rc, tout = run(['ninja', '-C', self.build, '-t', 'targets', 'all'], env=self.env)
        known = {l.split(':')[0] for l in tout.split('\n') if ':' in l}
        tests_dir = os.path.join(self.root, 'tests') + os.sep
        build_tests = os.path.join(self.build, 'tests') + os.sep
        for number, t in enumerate(tests, 1):
            labels = []
            for prop in t.get('properties', []):
                if prop['name'] == 'LABELS':
                    labels = prop['value']
            if any(l in NEVER_LABELS for l in labels):
                continue
            cmd = t.get('command') or []
            # The folder's label, or (a tree without them) the folder its executable or script is in.
            folder = [l for l in labels if l != 'no-sanitize']
            if not folder:
                for arg in cmd:
                    for base in (build_tests, tests_dir):
                        if arg.startswith(base):
                            folder = [os.path.dirname(arg[len(base):])]
                            break
                    if folder:
                        break
            exe = os.path.basename(cmd[0]) if cmd else ''
            for label in folder:
                self.numbers.setdefault(label, []).append(number)
                s = self.targets.setdefault(label, set())
                if exe in known and cmd[0].startswith(self.build):
                    s.add(exe)

    def built_sources(self):
        """Every source and header that some object of this build reads, relative to the tree."""
        rc, out = run(['ninja', '-C', self.build, '-t', 'deps'], env=self.env)
        seen = set()
        for line in out.split('\n'):
            s = line.strip()
            if line.startswith('    ') and s:
                # The layered build reaches a folder's own headers through links under the build.
                seen.add(os.path.relpath(os.path.realpath(os.path.join(self.build, s)), os.path.realpath(self.root)))
        return seen

    def build_and_test(self, labels, timeout):
        targets = sorted(set().union(*(self.targets.get(l, set()) for l in labels)))
        if targets:
            rc, out = run(['ninja', '-C', self.build, '-j', str(self.jobs)] + targets,
                          env=self.env, log=self.log)
            if rc != 0:
                return 'build-failed', out
        numbers = sorted(set().union(*(self.numbers.get(l, []) for l in labels)))
        rc, out = run(['ctest', '-I', '0,0,0,' + ','.join(map(str, numbers)), '-j', str(self.jobs),
                       '--stop-on-failure', '--timeout', str(int(timeout))],
                      cwd=self.build, env=self.env, timeout=timeout * 2 + 60, log=self.log)
        if rc == 'timeout':
            return 'killed', 'timed out'
        return ('killed' if rc != 0 else 'survived'), out


