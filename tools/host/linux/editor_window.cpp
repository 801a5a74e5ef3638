#include "host/editor_window.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace qvl::host {
namespace {

// An X server whose last client has gone starts over, and turns new connections away until it is ready again, which
// takes longer the busier the machine is. A display that is named is given this long to answer.
constexpr std::chrono::seconds kConnectTime{5};
constexpr std::chrono::milliseconds kConnectPause{10};

Display* Connect() {
  const auto end = std::chrono::steady_clock::now() + kConnectTime;
  Display* display = XOpenDisplay(nullptr);
  while (!display && std::getenv("DISPLAY") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kConnectPause);
    display = XOpenDisplay(nullptr);
  }
  return display;
}

}  // namespace

struct EditorWindow::Native {
  // Closing the connection destroys the window.
  ~Native() {
    if (display) XCloseDisplay(display);
  }

  Display* display = Connect();
};

// Asked once, so that a display that is named but never answers costs its wait only once.
bool EditorWindow::HasDisplay() {
  static const bool answers = Native().display != nullptr;
  return answers;
}

EditorWindow::EditorWindow(const PluginInstance& instance) : instance_(instance), native_(std::make_unique<Native>()) {
  Display* display = native_->display;
  if (!display) throw std::runtime_error("There is no display");
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XStoreName(display, window, instance.Text(vst::kGetProductName).c_str());
  Atom closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &closeRequest, 1);
  XSync(display, False);

  const vst::EditorRect rect = OpenEditor(reinterpret_cast<void*>(window));
  XResizeWindow(display, window, rect.right - rect.left, rect.bottom - rect.top);
  XMapWindow(display, window);
  XSync(display, False);
}

EditorWindow::~EditorWindow() { instance_.Dispatch(vst::kCloseEditor); }

// The plug-in serves its own window; all that can come here is the request to close.
bool EditorWindow::Run(int milliseconds) {
  using namespace std::chrono;
  const auto end = steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    for (XEvent event; XPending(native_->display);) {
      XNextEvent(native_->display, &event);
      if (event.type == ClientMessage) return false;
    }
    pollfd connection{ConnectionNumber(native_->display), POLLIN, 0};
    poll(&connection, 1, std::min(milliseconds, 20));
  } while (steady_clock::now() < end);
  return true;
}

}  // namespace qvl::host
