#!/usr/bin/env python3
"""Checks of what users install: the plug-in's dynamic symbols, the installed
tree (cmake --install), the Debian package (cpack -G DEB), and a minimal host
built against them that loads the plug-in without any LD_LIBRARY_PATH.

    check_package.py exports LIB [--header SettingCtrlPlugin.h]
    check_package.py install --build DIR --source DIR --work DIR [options]
    check_package.py deb --build DIR --source DIR --work DIR [options]
    check_package.py docs --source DIR --build DIR --ctest CTEST
"""
import argparse
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

# The plug-in's C interface (SettingCtrlPlugin.h); nothing else may be
# exported.
PLUGIN_EXPORTS = {
    "CreateAppControl",
    "DestroyAppControl",
    "m_messageTransfer",
    "settingCtrl_host_setBTSwitchStatus",
    "settingCtrl_host_setBTAutoSwitchState",
    "settingCtrl_host_ign_pSleepOut",
    "settingCtrl_host_setLineDiagIphoneActive",
    "settingCtrl_host_setLineDiagAndroidAutoActive",
}

# Our versioned libraries: link name -> (SONAME, real file).
VERSIONED_LIBRARIES = {
    "libhmihost.so": ("libhmihost.so.1", "libhmihost.so.1.0.0"),
    "libsimservices.so": ("libsimservices.so.1", "libsimservices.so.1.0.0"),
    "libapp-common.so": ("libapp-common.so.0", "libapp-common.so.0.1"),
    "libapp-sound.so": ("libapp-sound.so.0", "libapp-sound.so.0.1"),
    "libapp-net.so": ("libapp-net.so.0", "libapp-net.so.0.1"),
    "libzel-net.so": ("libzel-net.so.0", "libzel-net.so.0.1"),
    "libzel-cas.so": ("libzel-cas.so.0", "libzel-cas.so.0.1"),
}

HEADERS = [
    "SettingCtrlPlugin.h",
    "hmi/AppControl.h",
    "hmi/HmiBackUp.h",
    "hmi/HmiLog.h",
    "hmi/HostLog.h",
    "hmi/ListModel.h",
    "hmi/MessageTransfer.h",
    "hmi/Utf8Check.h",
    "services/app_common.h",
    "services/app_net.h",
    "services/app_sound.h",
    "services/zel_cas.h",
    "services/zel_net.h",
    "simsvc/Protocol.h",
    "simsvc/SimControl.h",
    "simsvc/SimCore.h",
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(cmd, **kwargs):
    """Runs a command; its output is returned, a failure ends the check."""
    env = kwargs.pop("env", None)
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env, **kwargs)
    if proc.returncode != 0:
        print("$ " + " ".join(shlex.quote(c) for c in cmd))
        print(proc.stdout[-4000:])
        print(proc.stderr[-4000:])
        sys.exit("command failed with %d" % proc.returncode)
    return proc


def clean_env():
    """The environment of the runs: no library path of any kind."""
    env = dict(os.environ)
    for name in ("LD_LIBRARY_PATH", "LD_PRELOAD", "LD_RUN_PATH"):
        env.pop(name, None)
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def dynamic_section(path):
    """SONAME and RUNPATH/RPATH entries of an ELF file."""
    out = run(["readelf", "-d", path]).stdout
    soname = re.findall(r"\(SONAME\)\s+Library soname: \[(.*)\]", out)
    paths = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", out)
    return (soname[0] if soname else None), [p for entry in paths for p in entry.split(":")]


def defined_dynamic_symbols(path):
    out = run(["nm", "-D", "--defined-only", "--format=posix", path]).stdout
    return {line.split()[0] for line in out.splitlines() if line.strip()}


def check_exports(lib):
    symbols = defined_dynamic_symbols(lib)
    extra = sorted(symbols - PLUGIN_EXPORTS)
    missing = sorted(PLUGIN_EXPORTS - symbols)
    if extra:
        fail("%s exports %d symbol(s) outside its C interface: %s%s"
             % (lib, len(extra), ", ".join(extra[:20]), " ..." if len(extra) > 20 else ""))
    if missing:
        fail("%s does not export %s" % (lib, ", ".join(missing)))


def check_header(header):
    """The public header declares exactly the exported interface."""
    text = "\n".join(line for line in open(header).read().splitlines() if not line.lstrip().startswith("#"))
    declared = set(re.findall(r"SETTINGCTRL_EXPORT\s+(?:extern\s+)?[\w\s\*]*?\b(\w+)\s*[(;]", text))
    if declared != PLUGIN_EXPORTS:
        fail("%s declares %s; the exported interface is %s"
             % (header, sorted(declared), sorted(PLUGIN_EXPORTS)))


def check_runpath(path, expected, build_dir):
    soname, paths = dynamic_section(path)
    if paths != [expected]:
        fail("%s: RUNPATH %s, expected [%s]" % (path, paths, expected))
    for p in paths:
        if build_dir and os.path.realpath(build_dir) in p:
            fail("%s: RUNPATH points into the build directory: %s" % (path, p))
    return soname


def check_tree(prefix, libdir, bindir, build_dir):
    """The installed files under `prefix`."""
    lib = os.path.join(prefix, libdir)
    plugin = os.path.join(lib, "libsettingCtrl.so")
    if not os.path.isfile(plugin) or os.path.islink(plugin):
        fail("%s is missing or not a plain file" % plugin)
    else:
        check_runpath(plugin, "$ORIGIN", build_dir)
        check_exports(plugin)

    for link, (soname, real) in VERSIONED_LIBRARIES.items():
        link_path = os.path.join(lib, link)
        soname_path = os.path.join(lib, soname)
        real_path = os.path.join(lib, real)
        if not os.path.isfile(real_path) or os.path.islink(real_path):
            fail("%s is missing or not a plain file" % real_path)
            continue
        if os.path.islink(soname_path) and os.readlink(soname_path) == real:
            pass
        else:
            fail("%s should be a symlink to %s" % (soname_path, real))
        if not (os.path.islink(link_path) and os.readlink(link_path) == soname):
            fail("%s should be a symlink to %s" % (link_path, soname))
        got = check_runpath(real_path, "$ORIGIN", build_dir)
        if got != soname:
            fail("%s: SONAME %s, expected %s" % (real_path, got, soname))

    for program in ("settings-sim", "settings-host"):
        path = os.path.join(prefix, bindir, program)
        if not os.access(path, os.X_OK):
            fail("%s is missing or not executable" % path)
        else:
            check_runpath(path, "$ORIGIN/" + os.path.relpath(lib, os.path.join(prefix, bindir)), build_dir)

    include = os.path.join(prefix, "include", "settingCtrl")
    for h in HEADERS:
        if not os.path.isfile(os.path.join(include, h)):
            fail("header %s is not installed" % h)
    others = sorted(set(os.path.relpath(p, include) for p in glob.glob(os.path.join(include, "**", "*.h"),
                                                                        recursive=True)) - set(HEADERS))
    if others:
        fail("headers installed but not checked here (HEADERS): %s" % ", ".join(others))

    wanted = [
        os.path.join(lib, "cmake", "SettingCtrl", name)
        for name in ("SettingCtrlConfig.cmake", "SettingCtrlConfigVersion.cmake", "SettingCtrlTargets.cmake")
    ]
    wanted += [os.path.join(lib, "pkgconfig", pc + ".pc") for pc in ("hmihost", "settingctrl", "settingctrl-services")]
    doc = os.path.join(prefix, "share", "doc", "settingctrl")
    wanted += [os.path.join(doc, name) for name in ("README.md", "docs/console.md", "docs/services.md",
                                                     "examples/host/CMakeLists.txt", "examples/host/host.cpp")]
    for path in wanted:
        if not os.path.isfile(path):
            fail("%s is not installed" % path)
    # What the installed documents link to is installed beside them.
    for md in [os.path.join(doc, "README.md")] + sorted(glob.glob(os.path.join(doc, "docs", "*.md"))):
        for link in re.findall(r"\]\(([^)\s]+)\)", open(md, encoding="utf-8").read()):
            target = link.partition("#")[0]
            if target and not re.match(r"[a-z]+:", link) and \
                    not os.path.exists(os.path.normpath(os.path.join(os.path.dirname(md), target))):
                fail("the installed %s links to %s, which is not installed" % (os.path.relpath(md, doc), link))


def check_installed_files(prefix, build_dir, source_dir):
    """The CMake package and the pkg-config files name no path of the build
    or the source tree."""
    lib_files = glob.glob(os.path.join(prefix, "lib*", "cmake", "SettingCtrl", "*.cmake"))
    lib_files += glob.glob(os.path.join(prefix, "lib*", "pkgconfig", "*.pc"))
    trees = {os.path.realpath(d) for d in (build_dir, source_dir) if d}
    for path in lib_files:
        text = open(path, encoding="utf-8").read()
        for tree in trees:
            if tree in text:
                fail("%s names %s" % (path, tree))


def check_headers(prefix, libdir, cxx, work):
    """Each installed header compiles on its own in a C++17 translation unit
    with the flags of the installed pkg-config files (Qt Core and Qml); a
    header written for C as well (extern "C" under __cplusplus) also compiles
    as C."""
    env = dict(os.environ)
    env["PKG_CONFIG_PATH"] = os.path.join(prefix, libdir, "pkgconfig")
    env.pop("PKG_CONFIG_LIBDIR", None)
    cflags = run(["pkg-config", "--cflags", "settingctrl", "hmihost", "settingctrl-services"], env=env).stdout.split()
    include = os.path.join(prefix, "include", "settingCtrl")
    cc = shutil.which("cc")
    for h in HEADERS:
        for lang, compiler, std, extra in (("c++", cxx or "c++", "-std=c++17", ["-fPIC"]), ("c", cc, "-std=c99", [])):
            if lang == "c" and (not compiler or "__cplusplus" not in open(os.path.join(include, h)).read()):
                continue
            unit = os.path.join(work, "header." + ("cpp" if lang == "c++" else "c"))
            with open(unit, "w") as f:
                f.write('#include "%s"\n' % h)
            proc = subprocess.run([compiler, std, "-Wall", "-Wextra", "-Werror", "-fsyntax-only"] + extra + cflags
                                  + [unit], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if proc.returncode != 0:
                fail("%s does not compile on its own as %s:\n%s" % (h, lang, proc.stderr[-2000:]))


def check_host(host, conf, expected_plugin, extra_args=()):
    """Runs the minimal host: the installed plug-in starts and answers."""
    proc = subprocess.run([host, conf] + list(extra_args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, env=clean_env(), timeout=120)
    if proc.returncode != 0 or "CSettingCtrl published as settingCtrl from " + expected_plugin not in proc.stdout \
            or "iBalance = 3" not in proc.stdout:
        fail("the host %s did not run the plug-in %s (exit %d):\n%s\n%s"
             % (host, expected_plugin, proc.returncode, proc.stdout, proc.stderr[-3000:]))


def check_sim(sim, conf):
    """settings-sim finds the installed plug-in beside it."""
    script = '{"op":"mode","service":"all","auto":true}\n{"op":"start"}\n' \
             '{"op":"set","name":"iBalance","value":4}\n{"op":"settle","ms":50}\n{"op":"get","name":"iBalance"}\n'
    proc = subprocess.run([sim, "--headless", "--conf-dir", conf], input=script, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, env=clean_env(), timeout=120)
    answers = proc.stdout.splitlines()
    if proc.returncode != 0 or len(answers) != 5 or '"published":true' not in answers[1] \
            or answers[4] != '{"ok":true,"value":4}':
        fail("%s --headless did not run the installed plug-in (exit %d):\n%s\n%s"
             % (sim, proc.returncode, proc.stdout, proc.stderr[-3000:]))


def configure_example(args, prefix, work):
    build = os.path.join(work, "example")
    shutil.rmtree(build, ignore_errors=True)
    cmd = ["cmake", "-S", os.path.join(args.source, "examples", "host"), "-B", build,
           "-DCMAKE_PREFIX_PATH=" + prefix, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
    if args.generator:
        cmd += ["-G", args.generator]
    if args.make_program:
        cmd += ["-DCMAKE_MAKE_PROGRAM=" + args.make_program]
    if args.cxx:
        cmd += ["-DCMAKE_CXX_COMPILER=" + args.cxx]
    if args.cxx_flags:
        cmd += ["-DCMAKE_CXX_FLAGS=" + args.cxx_flags]
    run(cmd)
    run(["cmake", "--build", build])
    return os.path.join(build, "example-host")


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def cmd_install(args):
    work = fresh(args.work)
    prefix = os.path.join(work, "prefix")
    run(["cmake", "--install", args.build, "--prefix", prefix])
    check_tree(prefix, args.libdir, args.bindir, args.build)
    check_installed_files(prefix, args.build, args.source)
    check_headers(prefix, args.libdir, args.cxx, work)
    if failures:
        return
    # find_package(SettingCtrl) from the example project.
    host = configure_example(args, prefix, work)
    check_host(host, fresh(os.path.join(work, "conf")), os.path.join(prefix, args.libdir, "libsettingCtrl.so"))
    check_sim(os.path.join(prefix, args.bindir, "settings-sim"), fresh(os.path.join(work, "sim-conf")))


def cmd_deb(args):
    work = fresh(args.work)
    out = os.path.join(work, "out")
    run(["cpack", "-G", "DEB", "--config", os.path.join(args.build, "CPackConfig.cmake"), "-B", out])
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit("expected one .deb in %s, found %s" % (out, debs))
    deb = os.path.join(out, debs[0])

    fields = {}
    for line in run(["dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Depends"]).stdout.splitlines():
        key, _, value = line.partition(": ")
        fields[key] = value
    if fields.get("Package") != "settingctrl":
        fail("package name %r" % fields.get("Package"))
    if fields.get("Version") != args.version:
        fail("package version %r, expected %s" % (fields.get("Version"), args.version))
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    if fields.get("Architecture") != arch:
        fail("package architecture %r, expected %s" % (fields.get("Architecture"), arch))
    for dep in ("libqt5core5a", "libqt5qml5", "qml-module-qtquick-controls2"):
        if dep not in fields.get("Depends", ""):
            fail("the package does not depend on %s: %s" % (dep, fields.get("Depends")))

    root = fresh(os.path.join(work, "root"))
    run(["dpkg-deb", "-x", deb, root])
    prefix = os.path.join(root, "usr")
    check_tree(prefix, args.libdir, args.bindir, args.build)
    listing = run(["dpkg-deb", "-c", deb]).stdout
    if "/usr/local/" in listing:
        fail("the package installs under /usr/local")
    if failures:
        return

    # The same host built with pkg-config; the unpacked tree is not on the
    # loader's path, so the host carries it as its RUNPATH, as any program
    # built against a private prefix does.
    env = clean_env()
    env["PKG_CONFIG_PATH"] = os.path.join(prefix, args.libdir, "pkgconfig")
    env.pop("PKG_CONFIG_LIBDIR", None)
    pkgs = ["settingctrl", "hmihost", "settingctrl-services"]
    flags = run(["pkg-config", "--cflags", "--libs"] + pkgs, env=env).stdout.split()
    plugin = run(["pkg-config", "--variable=plugin", "settingctrl"], env=env).stdout.strip()
    libdir = run(["pkg-config", "--variable=libdir", "hmihost"], env=env).stdout.strip()
    if os.path.realpath(plugin) != os.path.realpath(os.path.join(prefix, args.libdir, "libsettingCtrl.so")):
        fail("pkg-config names the plug-in %s" % plugin)
    host = os.path.join(work, "pkgconfig-host")
    cxx = args.cxx or "c++"
    run([cxx, "-std=c++17", "-fPIC"] + shlex.split(args.cxx_flags or "")
        + ['-DSETTINGCTRL_PLUGIN_PATH="%s"' % plugin, os.path.join(args.source, "examples", "host", "host.cpp"),
           "-o", host] + flags + ["-Wl,-rpath," + libdir], env=env)
    check_host(host, fresh(os.path.join(work, "conf")), plugin)
    check_sim(os.path.join(prefix, args.bindir, "settings-sim"), fresh(os.path.join(work, "sim-conf")))


# Top-level directories of the source tree: a `path` in the documents that
# starts with one of them names a file or directory of the tree.
SOURCE_DIRS = ("settingCtrl/", "platform/", "sim/", "tests/", "bench/", "fuzz/", "scripts/", "docs/",
               "examples/", "cmake/", "packaging/", ".ci/")
# First names of CTest entries.
TEST_GROUPS = ("plugin", "console", "host", "reliability", "stress", "services", "window", "package")


def heading_anchors(path):
    """The anchors a Markdown renderer gives the headings of `path`."""
    anchors = set()
    fenced = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fenced = not fenced
        m = None if fenced else re.match(r"#+\s+(.*)", line)
        if m:
            anchors.add(re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-"))
    return anchors


def check_docs(source, test_names, perf_rows):
    """README.md and docs/: links, anchors, paths of the tree and the tests
    they name exist."""
    documents = [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    suites = {".".join(n.split(".")[:2]) for n in test_names}
    for doc in documents:
        text = open(doc, encoding="utf-8").read()
        name = os.path.relpath(doc, source)
        for link in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"[a-z]+:", link):
                continue
            target, _, anchor = link.partition("#")
            target = os.path.normpath(os.path.join(os.path.dirname(doc), target)) if target else doc
            if not os.path.exists(target):
                fail("%s links to %s, which does not exist" % (name, link))
            elif anchor and target.endswith(".md") and anchor not in heading_anchors(target):
                fail("%s links to %s: no such heading" % (name, link))
        for quoted in re.findall(r"`([^`\s]+)`", text):
            if quoted.startswith(SOURCE_DIRS) and not re.search(r"[<>*\[\]$]|\.\.\.", quoted):
                if not os.path.exists(os.path.join(source, quoted.split(":")[0])):
                    fail("%s names %s, which is not in the tree" % (name, quoted))
            m = re.fullmatch(r"((?:%s)\.[\w.:-]*[\w*])" % "|".join(TEST_GROUPS + ("perf",)), quoted)
            if not m or "<" in quoted:
                continue
            test = m.group(1)
            if test.startswith("perf."):
                if test[5:] not in perf_rows + ["guard_reports_growth"]:
                    fail("%s names the test %s; the guard's tests are perf.%s"
                         % (name, test, ", perf.".join(perf_rows + ["guard_reports_growth"])))
                continue
            prefix = test[:-1] if test.endswith("*") else test
            if any(n == prefix or n.startswith(prefix.rstrip(".") + ".") or n.startswith(prefix + ":")
                   for n in test_names):
                continue
            # A name of a suite that exists, but no entry of it: renamed or gone.
            if ".".join(prefix.split(".")[:2]) in suites:
                fail("%s names the test %s, which ctest -N does not list" % (name, test))


def cmd_docs(args):
    listing = run([args.ctest, "--test-dir", args.build, "-N"]).stdout
    names = re.findall(r"^\s*Test\s+#\d+: (\S+)", listing, re.M)
    if len(names) < 100:
        sys.exit("ctest -N lists %d tests in %s" % (len(names), args.build))
    rows = run([sys.executable, os.path.join(args.source, "bench", "perf_guard.py"), "list"]).stdout.split()
    check_docs(args.source, names, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="cmd", required=True)
    exports = sub.add_parser("exports", help="the plug-in exports its C interface and nothing else")
    exports.add_argument("lib")
    exports.add_argument("--header")
    for name in ("install", "deb"):
        p = sub.add_parser(name)
        p.add_argument("--build", required=True)
        p.add_argument("--source", required=True)
        p.add_argument("--work", required=True)
        p.add_argument("--libdir", default="lib")
        p.add_argument("--bindir", default="bin")
        p.add_argument("--version", default="")
        p.add_argument("--generator", default="")
        p.add_argument("--make-program", default="")
        p.add_argument("--cxx", default="")
        p.add_argument("--cxx-flags", default="")
    docs = sub.add_parser("docs", help="links, paths and test names of README.md and docs/")
    docs.add_argument("--source", required=True)
    docs.add_argument("--build", required=True)
    docs.add_argument("--ctest", required=True)
    args = parser.parse_args()
    if args.cmd == "exports":
        check_exports(args.lib)
        if args.header:
            check_header(args.header)
    elif args.cmd == "docs":
        cmd_docs(args)
    elif args.cmd == "install":
        cmd_install(args)
    else:
        cmd_deb(args)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("ok")


if __name__ == "__main__":
    main()
