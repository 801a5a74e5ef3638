/*
 * Checks that a coroutine can be suspended on one thread and resumed on another while the body and
 * its caller keep separate values of the floating-point control register. The body logs what it
 * observes, and the test compares the log once the body has ended. `self` must be set before the
 * first Resume, because the body suspends through it.
 */
#include "engine/kernel/coroutine.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qvl {
namespace {

constexpr uint32_t kFlushToZero = 0x8000, kRoundDown = 0x2000;

struct Turns {
  Coroutine* self = nullptr;
  uint32_t creatorControl = 0;
  std::vector<std::string> log;

  static void Body(void* context) noexcept {
    auto& turns = *static_cast<Turns*>(context);
    turns.log.push_back(_mm_getcsr() == turns.creatorControl ? "own control" : "caller's control");
    _mm_setcsr(_mm_getcsr() | kRoundDown);
    turns.self->Suspend();
    turns.log.push_back(_mm_getcsr() & kRoundDown ? "kept its rounding" : "lost its rounding");
    try {
      throw std::runtime_error("caught on its own stack");
    } catch (const std::exception& error) {
      turns.log.push_back(error.what());
    }
  }
};

TEST(Coroutine, TakesTurnsOnAnyThreadAndEachSideKeepsItsFloatingPointControl) {
  const uint32_t initial = _mm_getcsr();
  Turns turns{.creatorControl = initial};
  Coroutine coroutine(&Turns::Body, &turns, 64 * 1024);
  turns.self = &coroutine;

  // Changed after the coroutine is built, so that the body can tell the control it was created
  // with from its caller's.
  _mm_setcsr(initial | kFlushToZero);
  coroutine.Resume();
  EXPECT_EQ(_mm_getcsr(), initial | kFlushToZero);
  _mm_setcsr(initial);
  EXPECT_FALSE(coroutine.finished());

  std::thread([&] { coroutine.Resume(); }).join();
  EXPECT_TRUE(coroutine.finished());
  // Resuming a finished coroutine leaves the log as it was.
  coroutine.Resume();
  EXPECT_EQ(turns.log, (std::vector<std::string>{"own control", "kept its rounding", "caught on its own stack"}));
}

}  // namespace
}  // namespace qvl
