/* Takes the clipboard, lists the picture formats named on its command line when asked what it offers,
 * and then never sends any of them: a program that hangs, or offers more than it can give. Runs until
 * it is ended. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(NULL);
    if (!display || argc < 2) {
        fprintf(stderr, "usage: mute_clipboard_owner FORMAT...  (needs a display)\n");
        return 2;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom targets = XInternAtom(display, "TARGETS", False);
    Atom offered[16];
    int count = 0;
    offered[count++] = targets;
    for (int i = 1; i < argc && count < 16; ++i)
        offered[count++] = XInternAtom(display, argv[i], False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window) {
        fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    printf("owner\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest)
            continue;
        XSelectionRequestEvent *request = &event.xselectionrequest;
        if (request->target != targets)
            continue; /* never answered */
        XChangeProperty(display, request->requestor, request->property, XA_ATOM, 32, PropModeReplace,
            (unsigned char *)offered, count);
        XEvent reply = { 0 };
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request->requestor;
        reply.xselection.selection = request->selection;
        reply.xselection.target = request->target;
        reply.xselection.property = request->property;
        reply.xselection.time = request->time;
        XSendEvent(display, request->requestor, False, 0, &reply);
        XFlush(display);
    }
}
