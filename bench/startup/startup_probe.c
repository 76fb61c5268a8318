// Preloaded into a program whose start is timed: at the first sizeable picture the program sends to its
// X server (the painted window, whatever toolkit painted it) it notes the time and the shared libraries
// mapped, and ends the program. Any xcb program can be timed this way, so peers are timed alike.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <stdint.h>

// xcb's own types, as its headers declare them, so that building the probe needs no xcb headers.
typedef struct xcb_connection_t xcb_connection_t;
typedef struct
{
    unsigned int sequence;
} xcb_void_cookie_t;
typedef uint32_t xcb_drawable_t;
typedef uint32_t xcb_gcontext_t;
typedef uint32_t xcb_shm_seg_t;

// The real functions: the toolkit's plugin loads xcb privately, where RTLD_NEXT does not look.
static void *real_function(const char *library, const char *name)
{
    void *lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib)
        lib = dlopen(library, RTLD_LAZY);
    return lib ? dlsym(lib, name) : NULL;
}

static int count_libraries(void)
{
    FILE *maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return -1;
    char line[4096];
    char seen[1024][256];
    int n = 0;
    while (fgets(line, sizeof line, maps)) {
        const char *path = strchr(line, '/');
        if (!path || !strstr(path, ".so"))
            continue;
        char name[256];
        snprintf(name, sizeof name, "%s", path);
        name[strcspn(name, "\n")] = 0;
        int known = 0;
        for (int i = 0; i < n && !known; ++i)
            known = strcmp(seen[i], name) == 0;
        if (!known && n < 1024)
            snprintf(seen[n++], sizeof seen[0], "%s", name);
    }
    fclose(maps);
    return n;
}

static void painted(xcb_connection_t *c, unsigned w, unsigned h)
{
    // Pointer shapes and icons are small; the first window-sized picture is the painted window.
    if (w * h < 200 * 150)
        return;
    int (*flush)(xcb_connection_t *) = (int (*)(xcb_connection_t *))real_function("libxcb.so.1", "xcb_flush");
    if (flush)
        flush(c);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The processor time of every thread so far, user and system: what the start itself cost, which the
    // wait for a busy machine's processors does not swell as it swells the wall time.
    struct timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char *out = getenv("QLN_STARTUP_PROBE_OUT");
    FILE *f = out ? fopen(out, "w") : NULL;
    if (f) {
        fprintf(f, "%lld.%09ld %d %lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec, count_libraries(),
            (long long)cpu.tv_sec, cpu.tv_nsec);
        fclose(f);
    }
    _exit(0);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc,
    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
    uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event,
    xcb_shm_seg_t shmseg, uint32_t offset)
{
    typedef xcb_void_cookie_t (*real_t)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
        uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, xcb_shm_seg_t, uint32_t);
    static real_t real;
    if (!real)
        real = (real_t)real_function("libxcb-shm.so.0", "xcb_shm_put_image");
    xcb_void_cookie_t r = real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
        dst_y, depth, format, send_event, shmseg, offset);
    painted(c, src_width, src_height);
    return r;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
    uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
    const uint8_t *data)
{
    typedef xcb_void_cookie_t (*real_t)(xcb_connection_t *, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
        int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t *);
    static real_t real;
    if (!real)
        real = (real_t)real_function("libxcb.so.1", "xcb_put_image");
    xcb_void_cookie_t r = real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    painted(c, width, height);
    return r;
}

// Qt 6 puts the picture into a server-side pixmap and copies that onto the window.
xcb_void_cookie_t xcb_copy_area(xcb_connection_t *c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
    int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width, uint16_t height)
{
    typedef xcb_void_cookie_t (*real_t)(xcb_connection_t *, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t, int16_t,
        int16_t, int16_t, int16_t, uint16_t, uint16_t);
    static real_t real;
    if (!real)
        real = (real_t)real_function("libxcb.so.1", "xcb_copy_area");
    xcb_void_cookie_t r = real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    painted(c, width, height);
    return r;
}
