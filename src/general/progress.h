#pragma once

#include <string>

namespace qvl::GT {

// How a long operation reports its progress without knowing who shows it. This base shows nothing.
class IProgress {
 public:
  virtual ~IProgress() = default;

  virtual void Begin() {}
  virtual void End() {}
  virtual void SetMaximum(int) {}
  virtual int GetMaximum() const { return 0; }
  virtual void SetPosition(int) {}
  virtual int GetPosition() const { return 0; }
  void Step() { SetPosition(GetPosition() + 1); }
  virtual void SetTitle(const std::string&) {}
  virtual std::string GetTitle() const { return {}; }
  virtual void SetMessage(const std::string&) {}
  virtual std::string GetMessage() const { return {}; }
  virtual void SetCancelEnabled(bool) {}
  virtual bool IsCancelEnabled() const { return false; }
  virtual bool IsCancelled() { return false; }
};

// Brackets one operation.
class CProgressSession {
 public:
  explicit CProgressSession(IProgress& progress) : progress_(progress) { progress_.Begin(); }
  ~CProgressSession() { progress_.End(); }
  CProgressSession(const CProgressSession&) = delete;
  CProgressSession& operator=(const CProgressSession&) = delete;

 private:
  IProgress& progress_;
};

}  // namespace qvl::GT
