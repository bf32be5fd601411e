// Saves what an X window shows, its child windows included, as a PNG: the host test's record of
// the plug-in's editor inside the host's window.
//   velunor_host_window_shot WINDOW-ID OUT.png

#include <X11/Xlib.h>
#include <cairo-xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: velunor_host_window_shot WINDOW-ID OUT.png\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display || !end || *end || !window) {
        std::fprintf(stderr, "velunor_host_window_shot: no display, or '%s' is no window id\n", argv[1]);
        return 1;
    }
    XWindowAttributes attributes{};
    int status = 1;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        cairo_surface_t* surface =
            cairo_xlib_surface_create(display, window, attributes.visual, attributes.width, attributes.height);
        if (cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS) status = 0;
        cairo_surface_destroy(surface);
    }
    if (status) std::fprintf(stderr, "velunor_host_window_shot: cannot save window %s as '%s'\n", argv[1], argv[2]);
    XCloseDisplay(display);
    return status;
}
