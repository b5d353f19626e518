#!/usr/bin/env python3
"""Reads every #include under src/ and tools/ and fails on one that runs up a
layer or across a back end.

Layers, lowest first: core (standard C++ only), platform, app. Platform code in
a back-end folder (any folder named pulse, x11, posix, portal or windows) belongs to
that back end; everything else in platform is generic. The rules:

- core includes only core, and no Qt, sound-server, X11 or POSIX header;
- generic platform code includes core and generic platform, no back end;
- a back end includes core, generic platform and itself, never another back
  end; only the PulseAudio back end includes <pulse/...>, only X11 <X11/...>,
  only the Windows back end the Windows API's headers;
- app includes core, generic platform and app; only the files that choose the
  back ends of one system, app/main/<system>/Backends.cpp, include back-end headers;
- inside app, the shared pieces (common, controls, dialogs, graphs, recording,
  texts) include none of the main window's slices (main, menus, tray,
  shortcuts), and no dialog includes another piece's menus;
- tools include core and their own folder.

Prints every include it refuses and the include graph between the parts, and
exits 1 when anything was refused.
"""

import re
import sys
from collections import Counter
from pathlib import Path

BACKENDS = ("pulse", "x11", "posix", "portal", "windows")
WINDOW_SLICES = {"main", "menus", "tray", "shortcuts"}
BACKEND_CHOOSERS = {"app/main/posix/Backends.cpp", "app/main/windows/Backends.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
POSIX_HEADER = re.compile(
    r"^(unistd|fcntl|dirent|poll|signal|pthread|pwd|dlfcn|syslog|termios|spawn|semaphore)\.h$"
    r"|^(sys|netinet|arpa)/")
WINDOWS_HEADER = re.compile(
    r"^(windows|mmsystem|mmdeviceapi|audioclient|endpointvolume|dwmapi|unknwn|objbase)\.h$")
QT_HEADER = re.compile(r"^Q[A-Za-z]*$|^Qt[A-Za-z]*/")


def part_of(relative):
    """The layer and back end (None when generic) of a path below src/."""
    parts = relative.split("/")
    backend = next((p for p in parts[1:-1] if p in BACKENDS), None)
    return parts[0], backend


def app_area(relative):
    parts = relative.split("/")
    return parts[1] if len(parts) > 2 else ""


def system_refusal(layer, backend, header):
    if header.startswith("pulse/") and backend != "pulse":
        return "PulseAudio header outside the PulseAudio back end"
    if header.startswith("X11/") and backend != "x11":
        return "X11 header outside the X11 back end"
    if WINDOWS_HEADER.search(header) and backend != "windows":
        return "Windows header outside the Windows back end"
    if POSIX_HEADER.search(header) and backend is None:
        return "POSIX header outside a back end"
    if QT_HEADER.search(header) and layer in ("core", "tools"):
        return "Qt header in code that is standard C++ only"
    return None


def quoted_refusal(relative, layer, backend, target):
    target_layer, target_backend = part_of(target)
    if target_layer not in ("core", "platform", "app"):
        return None if layer == "tools" else "include without its layer"
    if layer == "tools":
        return None if target_layer == "core" else "tools use only the core"
    order = {"core": 0, "platform": 1, "app": 2}
    if order[target_layer] > order[layer]:
        return f"{layer} includes the {target_layer} above it"
    if target_backend is not None and target_backend != backend and relative not in BACKEND_CHOOSERS:
        where = f"the {backend} back end" if backend else f"generic {layer} code"
        return f"{where} includes the {target_backend} back end"
    if layer == "app" and target_layer == "app":
        source, included = app_area(relative), app_area(target)
        if source not in WINDOW_SLICES and included in WINDOW_SLICES:
            return f"app/{source} includes the main window's app/{included}"
        if source == "dialogs" and included == "menus":
            return "app/dialogs includes app/menus"
    return None


def node(relative):
    layer, backend = part_of(relative)
    if relative in BACKEND_CHOOSERS:
        return relative
    if layer == "app":
        return "app/" + app_area(relative)
    if layer == "platform":
        return "platform/" + (backend or "generic")
    return layer


def check(root):
    refused = []
    graph = Counter()
    sources = sorted(p for folder in ("src", "tools") for p in (root / folder).rglob("*")
                     if p.suffix in (".h", ".cpp"))
    for path in sources:
        if path.is_relative_to(root / "src"):
            relative = path.relative_to(root / "src").as_posix()
            layer, backend = part_of(relative)
        else:
            relative = path.relative_to(root).as_posix()
            layer, backend = "tools", None
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            if kind == "<":
                reason = system_refusal(layer, backend, header)
            else:
                reason = quoted_refusal(relative, layer, backend, header)
                if layer != "tools" and part_of(header)[0] in ("core", "platform", "app"):
                    graph[(node(relative), node(header))] += 1
            if reason:
                refused.append(f"{path.relative_to(root)}:{number}: {line.strip()}: {reason}")
    return refused, graph


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    refused, graph = check(root)
    print("Includes between the parts (from -> to: count):")
    for (source, target), count in sorted(graph.items()):
        if source != target:
            print(f"  {source} -> {target}: {count}")
    if refused:
        print(f"\n{len(refused)} include(s) run up a layer or across a back end:")
        print("\n".join("  " + r for r in refused))
        return 1
    print("\nNo include runs up a layer or across a back end.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
