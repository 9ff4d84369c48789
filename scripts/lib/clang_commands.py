#!/usr/bin/env python3
# GCC's compile commands of build/ as clang's tools take them: GCC-only flags
# dropped, the shared precompiled headers named by their headers.
#   clang_commands.py BUILD_DB OUT_DB             one command per source (a unity
#                                                 batch gives one per source it holds)
#   clang_commands.py BUILD_DB OUT_DB --batches   the batches kept as they build
import json
import re
import sys

GCC_ONLY = r" -fcoroutines| -Wno-subobject-linkage| -Winvalid-pch| -fpch-preprocess| -fsanitize\S*| -Werror"


def batch_sources(path):
    return re.findall(r'#include "([^"]+)"', open(path).read())


def clang_command(command):
    command = re.sub(r"^\S+", "clang++", command)
    command = re.sub(GCC_ONLY, "", command)
    return re.sub(r" -include (\S+cmake_pch\.hxx)",
                  lambda m: "".join(" -include " + h for h in batch_sources(m.group(1))), command)


def main():
    build_db, out_db = sys.argv[1], sys.argv[2]
    batches = "--batches" in sys.argv[3:]
    entries, seen = [], set()
    for entry in json.load(open(build_db)):
        command = entry["command"]
        if "-x c++-header" in command:
            continue
        sources = [entry["file"]]
        if "/Unity/unity_" in entry["file"] and not batches:
            sources = batch_sources(entry["file"])
        command = clang_command(command)
        # The output and source swapped by position, so a -D naming a path stays as it is.
        head, _, _ = command.rpartition(" -o ")
        for source in sources:
            if source not in seen:
                seen.add(source)
                entries.append({"directory": entry["directory"], "file": source, "command": f"{head} -c {source}"})
    json.dump(entries, open(out_db, "w"))


if __name__ == "__main__":
    main()
