#pragma once

#include <memory>
#include <optional>

#include "general/app_info.h"
#include "general/progress.h"
#include "winui/modal_scope.h"

namespace qvl::UL {

// The progress dialog. It runs no loop of its own: it serves the waiting messages whenever what it shows changes and
// whenever it is asked whether the user cancelled. Call with the UI lock held.
class CProgressBar : public GT::IProgress {
 public:
  ~CProgressBar() override { End(); }

  void Begin() override;
  void End() override;
  void SetMaximum(int maximum) override;
  int GetMaximum() const override { return maximum_; }
  // This and SetMessage() also open the dialog.
  void SetPosition(int position) override;
  int GetPosition() const override { return position_; }
  void SetTitle(const std::string& title) override;
  std::string GetTitle() const override { return state_.title; }
  void SetMessage(const std::string& message) override;
  std::string GetMessage() const override { return state_.message; }
  void SetCancelEnabled(bool enabled) override;
  bool IsCancelEnabled() const override { return state_.cancelShown; }
  bool IsCancelled() override;

 private:
  void Open();
  // Whether the dialog now shows something else.
  bool Update();
  void PumpMessages();

  int maximum_ = 100;
  int position_ = 0;
  bool cancelled_ = false;
  platform::ProgressWindow::State state_{.title = GT::GetAppInfo().GetTitle()};
  std::optional<platform::ProgressWindow::State> shownState_;
  std::optional<CModalScope> scope_;
  std::unique_ptr<platform::ProgressWindow> window_;
};

}  // namespace qvl::UL

namespace qvl {

UL::CProgressBar& GetProgressBar();

}  // namespace qvl
