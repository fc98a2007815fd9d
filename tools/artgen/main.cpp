// artgen OUTDIR: (re)draws the placeholder sprites and sprites.json into OUTDIR.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "artgen.h"

int main(int argc, char** argv) {
    CLI::App app{"Draws Pilot Zarvok's placeholder sprites as PNG files plus sprites.json"};
    std::string outDir;
    app.add_option("outdir", outDir, "Folder to write into, e.g. assets/sprites")->required();
    // Fills outDir, so it must come before any use of it. On bad arguments or --help the macro
    // prints its message and returns from main.
    CLI11_PARSE(app, argc, argv);
    // An exception's message goes to stderr and the exit status becomes 1.
    try {
        std::size_t n = pz::artgen::generateAll(outDir);
        std::printf("artgen: wrote %zu sprites and sprites.json to %s\n", n, outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
