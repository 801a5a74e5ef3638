/*
 * A borrowed pointer, null at first, decides on each call which desktop answers.
 */
#include "platform/desktop.h"

namespace qvl::platform {
namespace {

Desktop* replacement = nullptr;

}  // namespace

Desktop& GetDesktop() { return replacement ? *replacement : SystemDesktop(); }

void SetDesktop(Desktop* desktop) { replacement = desktop; }

}  // namespace qvl::platform
