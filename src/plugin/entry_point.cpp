/*
 * Exports, under an unmangled C name, the function through which a host creates an instance.
 */
#include "plugin/processor.h"

#ifdef _WIN32
#define QVL_EXPORT __declspec(dllexport)
#else
#define QVL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" QVL_EXPORT qvl::vst::Effect* VSTPluginMain(qvl::vst::Dispatcher host) {
  return qvl::CVst2Processor::createEffectInstance(host);
}
