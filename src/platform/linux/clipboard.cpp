/*
 * Exchanges UTF-8 text with other programs through the X11 CLIPBOARD selection. X11 stores no text
 * itself: the owner of the selection hands it out on request, so Selection keeps the last text
 * offered and answers from the UI loop through Serve(). ReadClipboard() sends a request and runs
 * that loop until Serve() has stored the reply or the time is up. The connection opens on first
 * use, and ReleaseClipboard() ends it together with the offer.
 */
#include "platform/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <optional>
#include <utility>

#include "platform/clock.h"
#include "platform/linux/ui_thread.h"

namespace qvl::platform {
namespace {

// An unseen window on a connection of its own, so that a text outlives the editor that copied it.
class Selection {
 public:
  explicit Selection(Display* display)
      : display_(display), window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
    WatchFile(ConnectionNumber(display_), [this] { Serve(); });
  }
  ~Selection() {
    // The loop must forget the descriptor before it is closed, and the callback before its object
    // is gone.
    UnwatchFile(ConnectionNumber(display_));
    XCloseDisplay(display_);
  }

  bool Offer(const std::string& text) {
    offered_ = text;
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    // The question makes a round trip, which also sends the claim out and shows whether it
    // succeeded.
    return XGetSelectionOwner(display_, clipboard_) == window_;
  }

  void Request() {
    received.reset();
    XConvertSelection(display_, clipboard_, utf8_, clipboard_, window_, CurrentTime);
    // Nothing else here sends the request, which would otherwise wait in Xlib's buffer.
    XFlush(display_);
  }

  // None while a reply is awaited. A refusal becomes an empty text, so that the wait ends.
  std::optional<std::string> received;

 private:
  void Serve() {
    // Empties the whole queue, because events that Xlib has already read no longer wake the
    // descriptor. XPending() also flushes the replies that Answer() has written.
    for (XEvent event; XPending(display_) > 0;) {
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) Answer(event.xselectionrequest);
      if (event.type == SelectionNotify) received = TakeText();
    }
  }

  void Answer(const XSelectionRequestEvent& request) {
    // Old clients may name no property; by convention the target's name then serves.
    Atom property = request.property == None ? request.target : request.property;
    const auto put = [&](Atom type, int bits, const void* items, size_t count) {
      XChangeProperty(display_, request.requestor, property, type, bits, PropModeReplace,
                      static_cast<const unsigned char*>(items), static_cast<int>(count));
    };
    if (request.target == targets_) {
      // For 32-bit items Xlib expects an array of longs, which is what an Atom is.
      put(XA_ATOM, 32, &utf8_, 1);
    } else if (request.target == utf8_) {
      put(utf8_, 8, offered_.data(), offered_.size());
    } else {
      // No property in the reply tells the other program that this kind is refused.
      property = None;
    }
    XEvent reply{.xselection = {SelectionNotify, 0, True, display_, request.requestor, request.selection,
                                request.target, property, request.time}};
    XSendEvent(display_, request.requestor, False, 0, &reply);
  }

  std::string TakeText() {
    Atom type = None;
    int bits = 0;
    unsigned long count = 0, left = 0;
    unsigned char* bytes = nullptr;
    // The length counts units of four bytes. Reading deletes the property, and one of another type
    // yields no bytes.
    XGetWindowProperty(display_, window_, clipboard_, 0, INT_MAX / 4, True, utf8_, &type, &bits, &count, &left, &bytes);
    std::string text(bytes, bytes + count);
    XFree(bytes);
    return text;
  }

  // Declared first, because the window and the atoms are made from it.
  Display* const display_;
  const ::Window window_;
  const Atom clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
  const Atom targets_ = XInternAtom(display_, "TARGETS", False);
  const Atom utf8_ = XInternAtom(display_, "UTF8_STRING", False);
  std::string offered_;
};

// No static destructor may touch the UI loop, so only ReleaseClipboard() deletes this.
Selection* selection = nullptr;

bool Connect() {
  if (Display* display = selection ? nullptr : XOpenDisplay(nullptr)) selection = new Selection(display);
  return selection != nullptr;
}

}  // namespace

bool WriteClipboard(const std::string& text, WindowHandle) { return Connect() && selection->Offer(text); }

std::string ReadClipboard(WindowHandle) {
  constexpr uint32_t kPatienceMilliseconds = 2000;
  if (!Connect()) return {};
  selection->Request();
  const uint32_t start = TickCount();
  // ReleaseClipboard() may run inside this loop, hence the test for null. The unsigned difference
  // holds across a wrap: from 0xFFFFFF00 to 0x100 is 512.
  WaitOnUiLoop([=] { return !selection || selection->received || TickCount() - start > kPatienceMilliseconds; });
  return selection ? selection->received.value_or("") : "";
}

void ReleaseClipboard() { delete std::exchange(selection, nullptr); }

}  // namespace qvl::platform
