"""Where tarvo-run is and how a submission is built: the build tree's settings when
tarvo-grade runs from the build, else the installed library's pkg-config flags."""

import json
import os
import shlex
import subprocess

BUILD_SETTINGS = "tarvo-grade-build.json"
BUILD_OUTPUT_KEPT = 1 << 20


class Toolchain:
    def __init__(self, program_dir, libdir):
        settings_path = os.path.join(program_dir, BUILD_SETTINGS)
        self.error = ""
        if os.path.isfile(settings_path):
            with open(settings_path, encoding="utf-8") as file:
                settings = json.load(file)
            self.tarvo_run = settings["tarvo_run"]
            self.compiler = [settings["compiler"]]
            self.flags = settings["cflags"] + settings["libs"]
            return
        self.tarvo_run = os.path.join(program_dir, "tarvo-run")
        self.compiler = shlex.split(os.environ.get("CXX", "c++"))
        environment = dict(os.environ)
        own = os.path.normpath(os.path.join(program_dir, "..", libdir, "pkgconfig"))
        environment["PKG_CONFIG_PATH"] = os.pathsep.join(p for p in (own, os.environ.get("PKG_CONFIG_PATH")) if p)
        try:
            found = subprocess.run(["pkg-config", "--cflags", "--libs", "tarvo"], env=environment,
                                   capture_output=True, text=True, check=False)
        except OSError as problem:
            self.flags, self.error = [], f"cannot run pkg-config: {problem.strerror}"
            return
        self.flags = shlex.split(found.stdout)
        if found.returncode != 0:
            self.error = "pkg-config finds no tarvo library: " + found.stderr.strip()

    def limits_supported(self):
        """The limit options this tarvo-run takes, read from its usage."""
        try:
            usage = subprocess.run([self.tarvo_run, "--help"], capture_output=True, text=True, timeout=30).stdout
        except (OSError, subprocess.TimeoutExpired):
            return set()
        return {name for name in ("memory", "cpu", "output", "processes") if f"--{name}" in usage}

    def build(self, source_folder, sources, program, log_path):
        """Compiles the sources into program; the compiler's output goes to log_path. Answers success."""
        # From the submission's folder, so that messages name its files as the student knows them.
        command = self.compiler + ["-std=c++17", "-O1", "-o", program] + sources + self.flags
        with open(log_path, "wb") as log:
            if self.error:
                log.write((self.error + "\n").encode())
                return False
            try:
                done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, cwd=source_folder, timeout=600, check=False)
            except subprocess.TimeoutExpired:
                log.write(b"the compiler took more than 10 minutes\n")
                return False
            except OSError as problem:
                log.write(f"cannot run the compiler: {problem.strerror}\n".encode())
                return False
            log.write(done.stdout[:BUILD_OUTPUT_KEPT])
            return done.returncode == 0
