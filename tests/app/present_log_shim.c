// Preloaded into the game (LD_PRELOAD): writes the steady clock's time of every
// SDL_RenderPresent call, one a line in nanoseconds, to the file PZ_PRESENT_LOG names, so a
// test or a benchmark can count the presents from outside the game.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*present_fn)(void*);

void SDL_RenderPresent(void* renderer) {
    static present_fn real;
    static FILE* log;
    static int opened;
    if (!real) real = (present_fn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!opened) {
        opened = 1;
        const char* path = getenv("PZ_PRESENT_LOG");
        if (path && *path) log = fopen(path, "w");
    }
    if (real) real(renderer);
    if (log) {
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        fprintf(log, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fflush(log);
    }
}
