// What the editor needs of the plug-in around it. Call with the UI lock held.
#pragma once

#include <map>

#include "uiframework/module_instance.h"

namespace qvl {

// Which MIDI controller moves which parameter. Parameters go by their record index.
class IControllerMap {
 public:
  static constexpr int kNone = -1;

  // kNone for a value that is no parameter.
  virtual int indexOfBuffer(const CZelValue* value) const = 0;
  virtual bool isAutomatable(int record) const = 0;
  // kNone for every record while a learn is pending.
  virtual int controllerOf(int record) const = 0;
  // The next controller that arrives is assigned to the record; kNone cancels.
  virtual void setPendingLearn(int record) = 0;
  virtual void forgetController(int record) = 0;
  // By default no controller is assigned.
  virtual void resetControllers() = 0;
  virtual bool isDefaultControllerMap() const = 0;

 protected:
  ~IControllerMap() = default;
};

// The one conductor of an instance: where the editor's edits go, and whence the output levels come.
class IConductor {
 public:
  // Passes an edit on to the engine and the host.
  virtual void onBufferChanged(CZelValue& value, bool endOfGesture) = 0;
  // True while a whole patch or project is being written.
  virtual bool isAutomationBypassed() const = 0;
  virtual IControllerMap& controllerMap() = 0;
  // The highest sample of channel 0 or 1 since the last call.
  virtual float readPeak(int channel) = 0;

 protected:
  ~IConductor() = default;
};

// The conductors of all open instances of the process.
struct ConductorRegistry {
  // Null for an instance that has none.
  IConductor* Find(const CZelModuleInstance* instance) const {
    const auto found = conductors.find(instance);
    return found == conductors.end() ? nullptr : found->second;
  }

  std::map<CZelModuleInstance*, IConductor*, std::less<>> conductors;
};

inline ConductorRegistry& GetConductorRegistry() {
  static ConductorRegistry registry;
  return registry;
}

}  // namespace qvl
