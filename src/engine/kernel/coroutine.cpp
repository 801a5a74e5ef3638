#include "engine/kernel/coroutine.h"

#include <xmmintrin.h>

#include <cstddef>
#include <cstring>

#include "engine/kernel/touched_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#if __has_feature(thread_sanitizer) && !defined(__SANITIZE_THREAD__)
#define __SANITIZE_THREAD__ 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// qvl_coroutine_switch(save, to) pushes the registers that a call must preserve and the floating-point control words,
// stores the stack pointer in *save, loads `to` and pops what is saved there. qvl_coroutine_start is where a new stack
// first returns to: it calls the function in r12 with the argument in rbx, and never comes back.
//
// Windows also keeps xmm6 to xmm15 across a call, and the stack's bounds in the thread's information block, which
// the exception dispatcher checks every frame against. So each side carries its own bounds.
extern "C" {
void qvl_coroutine_switch(void** save, void* to);
void qvl_coroutine_start();
}

#if defined(_WIN32)
asm(R"(
  .text
  .p2align 4
qvl_coroutine_switch:
  pushq %rbp
  pushq %rbx
  pushq %rdi
  pushq %rsi
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $200, %rsp
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %gs:0x08, %rax
  movq %rax, 8(%rsp)
  movq %gs:0x10, %rax
  movq %rax, 16(%rsp)
  movq %gs:0x1478, %rax
  movq %rax, 24(%rsp)
  movaps %xmm6, 32(%rsp)
  movaps %xmm7, 48(%rsp)
  movaps %xmm8, 64(%rsp)
  movaps %xmm9, 80(%rsp)
  movaps %xmm10, 96(%rsp)
  movaps %xmm11, 112(%rsp)
  movaps %xmm12, 128(%rsp)
  movaps %xmm13, 144(%rsp)
  movaps %xmm14, 160(%rsp)
  movaps %xmm15, 176(%rsp)
  movq %rsp, (%rcx)
  movq %rdx, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  movq 8(%rsp), %rax
  movq %rax, %gs:0x08
  movq 16(%rsp), %rax
  movq %rax, %gs:0x10
  movq 24(%rsp), %rax
  movq %rax, %gs:0x1478
  movaps 32(%rsp), %xmm6
  movaps 48(%rsp), %xmm7
  movaps 64(%rsp), %xmm8
  movaps 80(%rsp), %xmm9
  movaps 96(%rsp), %xmm10
  movaps 112(%rsp), %xmm11
  movaps 128(%rsp), %xmm12
  movaps 144(%rsp), %xmm13
  movaps 160(%rsp), %xmm14
  movaps 176(%rsp), %xmm15
  addq $200, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rsi
  popq %rdi
  popq %rbx
  popq %rbp
  ret

  .p2align 4
qvl_coroutine_start:
  movq %rbx, %rcx
  subq $32, %rsp
  callq *%r12
  ud2
)");
#else
asm(R"(
  .pushsection .text
  .p2align 4
  .type qvl_coroutine_switch, @function
qvl_coroutine_switch:
  pushq %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $8, %rsp
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  addq $8, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  ret
  .size qvl_coroutine_switch, .-qvl_coroutine_switch

  .p2align 4
  .type qvl_coroutine_start, @function
qvl_coroutine_start:
  movq %rbx, %rdi
  callq *%r12
  ud2
  .size qvl_coroutine_start, .-qvl_coroutine_start
  .popsection
)");
#endif

namespace qvl {
namespace {

// The first frame on a new stack, as qvl_coroutine_switch pops it: control words, then (on Windows) the stack's
// bounds and the ten vector registers, then the general registers and the address to return to.
struct alignas(16) FirstFrame {
  uint32_t mxcsr;
  uint16_t x87Control;
  uint16_t unused;
#if defined(_WIN32)
  void* stackBase;
  void* stackLimit;
  void* deallocationStack;
  uint8_t vectors[160];
  uint64_t padding;
  uint64_t r15, r14, r13, r12, rsi, rdi, rbx, rbp;
#else
  uint64_t r15, r14, r13, r12, rbx, rbp;
#endif
  void (*returnAddress)();
  uint64_t end;  // A null return address for the start, where walks up the stack stop.
};
#if defined(_WIN32)
static_assert(offsetof(FirstFrame, vectors) == 32 && offsetof(FirstFrame, returnAddress) == 264);
#else
static_assert(offsetof(FirstFrame, returnAddress) == 56);
#endif

// A new thread's environment: on Windows the system's defaults, elsewhere its creator's.
void InitialControlWords(FirstFrame& frame) {
#if defined(_WIN32)
  frame.mxcsr = 0x1F80;
  frame.x87Control = 0x027F;
#else
  frame.mxcsr = _mm_getcsr();
  asm volatile("fnstcw %0" : "=m"(frame.x87Control));
#endif
}

}  // namespace

Coroutine::Coroutine(Body body, void* context, size_t stackSize)
    : body_(body),
      context_(context),
      stack_(std::make_unique_for_overwrite<std::byte[]>(stackSize)),
      stackSize_(stackSize) {
  // The body runs on the audio thread, which must not stop to have a page of its stack mapped.
  TouchPages(stack_.get(), stackSize);
  std::byte* const top = stack_.get() + (stackSize & ~size_t{15});
  FirstFrame frame{};
  InitialControlWords(frame);
#if defined(_WIN32)
  frame.stackBase = top;
  frame.stackLimit = stack_.get();
  frame.deallocationStack = stack_.get();
#endif
  frame.r12 = reinterpret_cast<uint64_t>(&Enter);
  frame.rbx = reinterpret_cast<uint64_t>(this);
  frame.returnAddress = &qvl_coroutine_start;
  std::byte* const bottom = top - sizeof(FirstFrame);
  std::memcpy(bottom, &frame, sizeof frame);
  bodyContext_ = bottom;
#if defined(__SANITIZE_THREAD__)
  bodyThreadState_ = __tsan_create_fiber(0);
#endif
}

Coroutine::~Coroutine() {
#if defined(__SANITIZE_THREAD__)
  __tsan_destroy_fiber(bodyThreadState_);
#endif
}

void Coroutine::Resume() {
  if (finished_) return;
#if defined(__SANITIZE_THREAD__)
  callerThreadState_ = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(bodyThreadState_, 0);
#endif
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(&callerFakeStack_, stack_.get(), stackSize_);
#endif
  qvl_coroutine_switch(&callerContext_, bodyContext_);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(callerFakeStack_, nullptr, nullptr);
#endif
}

void Coroutine::Suspend() {
  SwitchToCaller();
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(bodyFakeStack_, &callerStackBottom_, &callerStackSize_);
#endif
}

void Coroutine::SwitchToCaller() {
#if defined(__SANITIZE_THREAD__)
  __tsan_switch_to_fiber(callerThreadState_, 0);
#endif
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(finished_ ? nullptr : &bodyFakeStack_, callerStackBottom_, callerStackSize_);
#endif
  qvl_coroutine_switch(&bodyContext_, callerContext_);
}

void Coroutine::Enter(Coroutine* self) noexcept {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(nullptr, &self->callerStackBottom_, &self->callerStackSize_);
#endif
  self->body_(self->context_);
  self->finished_ = true;
  self->SwitchToCaller();
  __builtin_unreachable();
}

}  // namespace qvl
