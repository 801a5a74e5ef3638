// Script functions: what a button of the definitions can call by name. Call with the UI lock held.
#pragma once

#include <list>
#include <map>
#include <string>

#include "uiframework/module_instance.h"

namespace qvl {

// One script function, which a button calls by name with a text of arguments.
class IZelFunctor {
 public:
  virtual ~IZelFunctor() = default;
  virtual std::string Invoke(const std::string& arguments, CZelModuleInstance& instance) = 0;
};

// Its arguments are the paths of structs and values, separated by commas.
class AZelBufferFunctor : public IZelFunctor {
 public:
  std::string Invoke(const std::string& arguments, CZelModuleInstance& instance) final;

 protected:
  virtual bool ProcessStruct(CZelStruct& block, CZelModuleInstance& instance) = 0;
  virtual bool ProcessValue(CZelValue& value, CZelModuleInstance& instance) = 0;
};

// The script functions by name, and the calls that wait for a later tick.
class CZelFunctorRegistry {
 public:
  static constexpr int kAtOnce = -1;

  static CZelFunctorRegistry& Instance();

  // Forgets all names, then registers the framework's own functions.
  void RegisterBuiltins();
  // False when the name is taken. The registry does not own the functor.
  bool Register(const std::string& name, IZelFunctor& functor) { return functors_.try_emplace(name, &functor).second; }

  // A delayed call, and one of an unknown name, gives an empty text.
  std::string Call(const std::string& name, const std::string& arguments, int delayMilliseconds,
                   CZelModuleInstance& instance);
  // The main window's tick calls this. Calls that are queued meanwhile wait for the next one.
  void RunDueCalls();
  void DropCalls(const CZelModuleInstance& instance);

 private:
  struct PendingCall {
    uint32_t due;
    IZelFunctor* functor;
    std::string arguments;
    CZelModuleInstance* instance;
  };

  std::map<std::string, IZelFunctor*> functors_;
  std::list<PendingCall> pending_;
};

}  // namespace qvl
