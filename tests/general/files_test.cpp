#include "general/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "general/path.h"
#include "general/text_codes.h"
#include "general/text_out_file.h"
#include "platform/file_system.h"
#include "platform/system.h"
#include "support/paths.h"

namespace qvl::GT {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

std::string NewFolder(const std::string& name) {
  std::string folder = test::ScratchFolder() + "/files/" + name;
  EXPECT_TRUE(CreateFolder(folder));
  return folder;
}

TEST(Path, ChecksTheSyntaxOfPathsAndNames) {
  for (const char* path : {"\\\\server\\share", "a:b", "/a/b:c", ""}) EXPECT_TRUE(IsPathSyntaxValid(path)) << path;
  for (const char* path : {"ab:c", "C:\\a\\\\b"}) EXPECT_FALSE(IsPathSyntaxValid(path)) << path;
  // Windows could store none of these, or would store another name, or open a device.
  for (const char* name : {"",     "..",   "a/b",         "a\\b",   "a:b",         "a|b",        "a.",
                           "a ",   "a\tb", "\x1F",        "CON",    "con.bin",     "Nul.tar.gz", "aux .x",
                           "COM1", "lpt9", "COM\xC2\xB9", "CONIN$", "conout$.bin", "Conin$ .x"}) {
    EXPECT_FALSE(IsValidFileName(name)) << name;
  }
  for (const char* name : {"a", " a", "a.b", "COM", "COM10", "LPT0", "CONSOLE", "x.con", "CONIN", "CONOUT$1", "été"})
    EXPECT_TRUE(IsValidFileName(name)) << name;
}

// Checked against the file system itself as well.
TEST(Files, CompareNamesAndLengthsAsTheFileSystemDoes) {
#ifdef _WIN32
  constexpr bool kCaseIgnored = true;
  constexpr size_t kLongestPath = 259;
#else
  constexpr bool kCaseIgnored = false;
  constexpr size_t kLongestPath = 4095;
#endif
  const std::string folder = NewFolder("names");
  for (const auto& [name, other] : {std::pair{"été", "ÉTÉ"}, {"Sisyphus", "SISYPHUS"}, {"музыка", "МУЗЫКА"}}) {
    EXPECT_EQ(IsSameFileName(name, other), kCaseIgnored) << name;
    ASSERT_TRUE(ReplaceWholeFile(folder + '/' + name, name));
    EXPECT_EQ(IsExistingFile(folder + '/' + other), kCaseIgnored) << name;
  }
  for (const auto& [name, other] : {std::pair{"e", "é"}, {"ss", "ß"}, {"a", "b"}})
    EXPECT_FALSE(IsSameFileName(name, other));
  EXPECT_TRUE(IsSameFileName("été", "été"));

  const std::string longestName(255, 'x');
  EXPECT_TRUE(IsPathLengthAllowed('/' + longestName));
  EXPECT_FALSE(IsPathLengthAllowed('/' + longestName + 'x'));
  std::string deep;  // Of names of 100 letters at most, and as long as a path may be.
  for (size_t left = kLongestPath - 1 - longestName.size(); left > 0;) {
    const size_t length = left > 102 ? 100 : left - 1;
    deep += '/' + std::string(length, 'y');
    left -= length + 1;
  }
  deep += '/' + longestName;
  ASSERT_EQ(deep.size(), kLongestPath);
  EXPECT_TRUE(IsPathLengthAllowed(deep));
  EXPECT_FALSE(IsPathLengthAllowed(deep + "/z"));
}

TEST(Files, KeepNamesOfAnyScriptAndNeverRenameOverAFile) {
  const std::string folder = NewFolder("音色 é"), first = folder + "/ベース.txt", second = folder + "/b.txt";
  ASSERT_TRUE(CreateFolder(folder + "/sub"));
  ASSERT_TRUE(WriteTextLines(first, Texts{"old"}));
  ASSERT_TRUE(WriteTextLines(first, Texts{"a", "ü"}));
  EXPECT_EQ(ReadWholeFile(first), "a\r\nü\r\n");
  CTextOutFStream stream;
  ASSERT_TRUE(stream.Open(second));
  stream.Write("x\n");
  EXPECT_TRUE(stream.Close());

  EXPECT_EQ(RenameFile(first, second), NewFile::kNameTaken);
  EXPECT_FALSE(ReplaceWholeFile(folder + "/sub", "a folder is in the way"));
  EXPECT_EQ(ReadWholeFile(second), "x\r\n");
  EXPECT_FALSE(IsSameFile(first, second));
  EXPECT_TRUE(IsSameFile(second, folder + "/sub/../b.txt"));

  Texts folders, files, lines;
#ifndef _WIN32
  // What cannot be looked into is no file to be read.
  fs::create_symlink(folder + "/gone", folder + "/gone.bin");
#endif
  ASSERT_TRUE(ListFolder(folder, folders, files));
  std::ranges::sort(files);
  std::ranges::sort(folders);
  EXPECT_EQ(files, (Texts{second, first}));
#ifndef _WIN32
  EXPECT_EQ(folders, (Texts{folder + "/gone.bin", folder + "/sub"}));
#else
  EXPECT_EQ(folders, Texts{folder + "/sub"});
#endif
  EXPECT_TRUE(ReadTextLines(first, lines));
  EXPECT_EQ(lines, (Texts{"a", "ü"}));
  EXPECT_FALSE(ListFolder(folder + "/missing", folders, files));

  int64_t required = 0;
  EXPECT_TRUE(GetSpaceRequired(first, 1, required));
  EXPECT_GE(required, 512);
}

TEST(Files, ThreadsReplaceFilesOfOneFolderWithoutMixingThem) {
  constexpr int kRounds = 300;
  const std::string folder = NewFolder("threads");
  const auto replace = [&](const std::string& name, bool& intact) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string content = name + std::to_string(round);
      intact &= ReplaceWholeFile(folder + '/' + name, content) && ReadWholeFile(folder + '/' + name) == content;
    }
  };
  bool firstIntact = true, secondIntact = true;
  std::jthread first(replace, "a", std::ref(firstIntact)), second(replace, "b", std::ref(secondIntact));
  first.join();
  second.join();
  EXPECT_TRUE(firstIntact && secondIntact);
  Texts folders, files;
  ASSERT_TRUE(ListFolder(folder, folders, files));
  EXPECT_EQ(files.size(), 2u);
}

Texts FileNamesIn(const std::string& folder) {
  Texts folders, files;
  EXPECT_TRUE(ListFolder(folder, folders, files));
  for (std::string& file : files) file = CFilePath(file).GetFileName();
  std::ranges::sort(files);
  return files;
}

// A replacement that died half way leaves its temporary for good, but a running process may still be writing one. Since
// an id passes on to later processes, a writer is told by its id and the moment that it started; the names of earlier
// versions carry the id alone.
TEST(Files, TemporariesAreRemovedOnceTheirWriterHasEnded) {
  const std::string folder = NewFolder("temporaries");
  const uint32_t id = platform::ProcessId();
  const uint64_t start = platform::ProcessStart(id).value();
  ASSERT_NE(start, 0u);
  const std::string ended = std::to_string(0x7FFFFFF0);  // Beyond the ids that either system gives.
  const std::string running = std::to_string(id), itself = running + '-' + std::to_string(start);
  const std::string earlier = running + '-' + std::to_string(start - 1);
  struct Row {
    std::string name;
    bool kept;
  };
  const Row rows[] = {
      {"a.tmp", true},
      {"tmp" + ended + ".bin", true},
      {"tmp" + ended + "-x.tmp", true},
      {"tmp" + running + "-0.tmp", true},
      {"tmp-1.tmp", true},
      {"tmp.tmp", true},
      {"tmp1-2-3-4.tmp", true},
      {"tmp" + ended + "-3.tmp", false},
      {"tmp" + ended + ".tmp", false},
      {"tmp" + ended + "-5-1.tmp", false},
      {"tmp" + earlier + "-3.tmp", false},          // Of an earlier process that had this one's id.
      {"tmp" + itself + "-4000000000.tmp", false},  // This process's, and no write is busy with it.
  };
  const auto check = [&](const auto& rowsNow) {
    for (const Row& row : rowsNow) ASSERT_TRUE(ReplaceWholeFile(folder + '/' + row.name, row.name));
    RemoveAbandonedTemporaries(folder);
    Texts kept;
    for (const Row& row : rowsNow) {
      if (row.kept) kept.push_back(row.name);
    }
    std::ranges::sort(kept);
    EXPECT_EQ(FileNamesIn(folder), kept);
    for (const std::string& name : kept) RemoveFile(folder + '/' + name);
  };
  check(rows);

  // Where this process plays another, it is that one's to sweep: it runs, and wrote the first, but not the second.
  PretendToBeProcess(id + 1, start);
  check(std::vector<Row>{{"tmp" + itself + "-3.tmp", true}, {"tmp" + earlier + "-3.tmp", false}});
  PretendToBeProcess(id, start);

  // A sweep while a write waits to take its name leaves its temporary.
  SetBeforeFileTakesName([&](const std::string&) { RemoveAbandonedTemporaries(folder); });
  EXPECT_TRUE(ReplaceWholeFile(folder + "/written", "content"));
  SetBeforeFileTakesName(nullptr);
  EXPECT_EQ(FileNamesIn(folder), Texts{"written"});
}

TEST(Files, ReadOnlyMarksAreClearedButNoLinkIsFollowed) {
  const std::string inside = NewFolder("tree/sub") + "/file", outside = NewFolder("outside") + "/file";
  for (const std::string& file : {inside, outside}) {
    ASSERT_TRUE(ReplaceWholeFile(file, ""));
    fs::permissions(file, fs::perms::owner_read);
  }
#ifndef _WIN32
  fs::create_directory_symlink(NewFolder("outside"), NewFolder("tree") + "/link");
#endif
  const auto isWritable = [](const std::string& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  EXPECT_TRUE(MakeFolderAccessible(NewFolder("tree")));
  EXPECT_TRUE(isWritable(inside));
  EXPECT_FALSE(isWritable(outside));
  ClearReadOnlyTree(outside);
}

TEST(TextCodes, EveryMessageIsInstalledInBothLanguages) {
  ASSERT_TRUE(LoadTextCodes(test::GeneratedFolder() + "/install/Script", false));
  for (const auto& [name, code] : TextCodeNames()) {
    for (const int language : {0, 1}) {
      const std::string& text = GetTextCodeTable().GetText(language, code);
      EXPECT_FALSE(text.empty() || text.starts_with("Code")) << name;
    }
  }
}

}  // namespace
}  // namespace qvl::GT
