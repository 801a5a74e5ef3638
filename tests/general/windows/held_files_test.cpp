// A rename on Windows fails while another program holds its file, or the file that it would replace, without letting
// it be deleted. The writes wait such a hold out, and give up on one that does not end.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "general/files.h"
#include "general/path.h"
#include "platform/file_system.h"
#include "support/paths.h"
#include "support/windows/file_holder.h"

namespace qvl::GT {
namespace {

using Texts = std::vector<std::string>;
using test::FileHolder;
using Milliseconds = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::string NewFolder(const std::string& name) {
  const std::string folder = test::ScratchFolder() + "/held/" + name;
  std::filesystem::remove_all(platform::ToPath(folder));
  EXPECT_TRUE(CreateFolder(folder));
  return folder;
}

Texts TemporariesIn(const std::string& folder) {
  Texts subFolders, files, temporaries;
  ListFolder(folder, subFolders, files);
  for (const std::string& file : files) {
    const std::string name = CFilePath(file).GetFileName();
    if (name.starts_with("tmp") && name.ends_with(".tmp")) temporaries.push_back(file);
  }
  return temporaries;
}

enum class Part { kTemporary, kTarget };

// While a write waits to take its file's name, another program opens the temporary or the file that the write
// replaces, and lets go after the time, or at Release where none is given.
class HoldsAtRename {
 public:
  HoldsAtRename(Part part, std::optional<Milliseconds> time) {
    SetBeforeFileTakesName([this, part, time](const std::string& path) {
      const Texts temporaries = TemporariesIn(CFilePath(path).folder);
      const std::string held = part == Part::kTarget ? path : temporaries.empty() ? "" : temporaries.back();
      holders_.push_back(std::make_unique<FileHolder>(held, time));
      opened_ += holders_.back()->Opened();
    });
  }
  ~HoldsAtRename() { SetBeforeFileTakesName(nullptr); }
  void Release() { holders_.clear(); }
  int opened() const { return opened_; }

 private:
  std::vector<std::unique_ptr<FileHolder>> holders_;
  int opened_ = 0;
};

constexpr Milliseconds kShortHolds[] = {Milliseconds(5), Milliseconds(50), Milliseconds(200), Milliseconds(500)};

TEST(HeldFiles, ShortHoldsAreWaitedOut) {
  for (const Milliseconds time : kShortHolds) {
    SCOPED_TRACE(std::to_string(time.count()) + " ms");
    const std::string folder = NewFolder(std::to_string(time.count())), file = folder + "/bank.bin";
    for (const Part part : {Part::kTemporary, Part::kTarget}) {
      ASSERT_TRUE(ReplaceWholeFile(file, "old"));
      HoldsAtRename holds(part, time);
      EXPECT_TRUE(ReplaceWholeFile(file, "new")) << "replacing, the temporary held: " << (part == Part::kTemporary);
      EXPECT_EQ(holds.opened(), 1);
      EXPECT_EQ(ReadWholeFile(file), "new");
    }
    {
      HoldsAtRename holds(Part::kTemporary, time);
      platform::HoldWait wait;
      EXPECT_EQ(WriteNewFile(folder + "/new.bin", "new", wait), NewFile::kMade);
      EXPECT_EQ(holds.opened(), 1);
    }
    const FileHolder held(file, time);
    EXPECT_TRUE(held.Opened());
    EXPECT_EQ(RenameFile(file, folder + "/bank.bak"), NewFile::kMade) << "moving a held file aside";
    EXPECT_EQ(ReadWholeFile(folder + "/bank.bak"), "new");
    EXPECT_EQ(TemporariesIn(folder), Texts{});
  }
}

// The file keeps its old content, and the temporary that could not be removed while it was held goes once it is not.
TEST(HeldFiles, AHoldThatDoesNotEndFailsTheFileWithinTwoSeconds) {
  const std::string folder = NewFolder("for good"), file = folder + "/bank.bin";
  for (const Part part : {Part::kTemporary, Part::kTarget}) {
    SCOPED_TRACE(part == Part::kTemporary ? "the temporary held" : "the file replaced held");
    ASSERT_TRUE(ReplaceWholeFile(file, "old"));
    HoldsAtRename holds(part, std::nullopt);
    platform::HoldWait wait(platform::HoldWait::kPerSave);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(ReplaceWholeFile(file, "new", wait), NewFile::kHeld);
    const auto waited = std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
    EXPECT_GE(waited, Milliseconds(1900));
    EXPECT_LE(waited, Milliseconds(2600));
    EXPECT_NEAR(wait.Left().count(), (platform::HoldWait::kPerSave - waited).count(), 100);
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(TemporariesIn(folder).size(), part == Part::kTemporary ? 1u : 0u);
    holds.Release();
    RemoveTemporariesLeftBehind();
    EXPECT_EQ(TemporariesIn(folder), Texts{});
  }
}

// What another program's hold answers is tried again until the wait is spent, and any other answer once. Access is
// denied for good where a read-only file is in the way.
TEST(HeldFiles, OnlyTheAnswersOfAHoldAreTriedAgain) {
  struct Row {
    DWORD answer;
    bool readOnlyInTheWay;
    NewFile result;
  };
  constexpr Row kRows[] = {
      {ERROR_SHARING_VIOLATION, false, NewFile::kHeld}, {ERROR_LOCK_VIOLATION, false, NewFile::kHeld},
      {ERROR_ACCESS_DENIED, false, NewFile::kHeld},     {ERROR_ACCESS_DENIED, true, NewFile::kFailed},
      {ERROR_WRITE_PROTECT, false, NewFile::kFailed},   {ERROR_NOT_SAME_DEVICE, false, NewFile::kFailed}};
  const std::string folder = NewFolder("answers"), from = folder + "/from", to = folder + "/to";
  ASSERT_TRUE(ReplaceWholeFile(from, "bytes"));
  for (const auto& [answer, readOnlyInTheWay, result] : kRows) {
    SCOPED_TRACE(std::to_string(answer) + (readOnlyInTheWay ? " read-only" : ""));
    RemoveFile(to);
    if (readOnlyInTheWay) {
      ASSERT_TRUE(ReplaceWholeFile(to, "") &&
                  SetFileAttributesW(platform::ToPath(to).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    constexpr Milliseconds kAllowed(60);
    platform::HoldWait wait(kAllowed);
    platform::RefuseRenamesWith(static_cast<int>(answer));
    EXPECT_EQ(RenameFile(from, to, wait), result);
    platform::RefuseRenamesWith(0);
    EXPECT_EQ(wait.Left(), result == NewFile::kHeld ? Milliseconds(0) : kAllowed);
    SetFileAttributesW(platform::ToPath(to).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

}  // namespace
}  // namespace qvl::GT
