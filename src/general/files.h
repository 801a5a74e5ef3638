#pragma once

// Files and folders. Paths are UTF-8 with '/'. Nothing throws; failure shows in the result. Any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace qvl::GT {

// The folder that holds the library, without a slash at the end.
std::string GetOwnModuleFolder();

enum class SpecialFolder { kLocalAppData, kCommonAppData };
// Empty when the system has none.
std::string GetSpecialFolder(SpecialFolder folder);

// Creates the folder and its missing parents. They inherit their rights.
bool CreateFolder(const std::string& path);

// Makes every file below `path` writable for its owner. Links are neither followed nor changed.
bool ClearReadOnlyTree(const std::string& path);

// Lets every user of the machine work in a folder that they share. On Linux, where each user has their own, this only
// clears the read-only marks.
bool MakeFolderAccessible(const std::string& path);

// Appends the full paths of the entries that are not hidden, in no particular order.
bool ListFolder(const std::string& folder, std::vector<std::string>& subFolders, std::vector<std::string>& files);
// Appends the full paths of all entries, hidden ones included, in no particular order: all that takes a name.
bool ListEveryEntry(const std::string& folder, std::vector<std::string>& entries);

// For the drive that holds, or would hold, the file `path`.
bool GetDiskSpace(const std::string& path, uint64_t& totalBytes, uint64_t& freeBytes);
bool GetSpaceRequired(const std::string& path, int64_t size, int64_t& requiredBytes);

// Opens a file or an internet address with the user's application for it. Call with the UI lock held.
bool ShellOpen(const std::string& path);

bool IsExistingFile(const std::string& path);
// A file, a folder or a link, even one that leads nowhere: anything that takes the name.
bool IsExistingEntry(const std::string& path);
// Whether both paths lead to one existing file, as two spellings do where case is ignored.
bool IsSameFile(const std::string& a, const std::string& b);
// Whether two names of entries of one folder are one name to the file system.
bool IsSameFileName(std::string_view a, std::string_view b);
// Whether the system can make a file at the path, as far as the lengths of the path and its names go.
bool IsPathLengthAllowed(const std::string& path);
bool RemoveFile(const std::string& path);

// No more than the first `limit` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit = SIZE_MAX);

// What became of a write or a rename of a whole file. Held: another program held the file, or the one that it was to
// replace, for longer than the write could wait, as a virus scanner or a backup program may on Windows; the same write
// may succeed a moment later.
enum class NewFile { kMade, kNameTaken, kHeld, kFailed };

// Writes through a temporary file of this call's own in the same folder. Whatever goes wrong, and whenever the process
// dies, `path` holds either its old or its new content. A hold is waited out as `wait` allows (see platform::HoldWait),
// and never gives a name taken.
bool ReplaceWholeFile(const std::string& path, std::string_view content);
NewFile ReplaceWholeFile(const std::string& path, std::string_view content, platform::HoldWait& wait);
// The same for a name that was free when looked at. Whatever has taken it by the time the content is on the disk stays
// as it is, and the name is taken: what took it may have gone again. Any other failure leaves no temporary, or one
// that another program holds, which a later sweep removes.
NewFile WriteNewFile(const std::string& path, std::string_view content, platform::HoldWait& wait);
// Gives the file the name `to` where no entry has it, in one step.
NewFile RenameFile(const std::string& from, const std::string& to);
NewFile RenameFile(const std::string& from, const std::string& to, platform::HoldWait& wait);
// Called, where set, by every write of a whole file once its content is on the disk under the temporary's name, and
// before it takes `path`: there a test plays another program that takes the name meanwhile, or a process that is killed
// between two files. Set it while no file is being written.
void SetBeforeFileTakesName(std::function<void(const std::string& path)> call);
// Removes the temporaries that writes left in the folder when their process died before it could remove them, or when
// another program held them while it tried. Their names tell which run of which process wrote them, and those of
// another process that still runs are left alone, since it may still be writing them, as are those of this one that a
// write is busy with.
void RemoveAbandonedTemporaries(const std::string& folder);
// Tries again to remove, wherever they are, the temporaries of this process that a write could not remove.
void RemoveTemporariesLeftBehind();
// For tests: temporaries are written, and told from those of other processes, as if by the process of this id that
// started then. Set it while no file is being written.
void PretendToBeProcess(uint32_t id, uint64_t start);

// Appends the lines, which may end in LF or CR LF. False when the file does not open.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// Replaces the file, ending each line with CR LF.
bool WriteTextLines(const std::string& path, std::span<const std::string> lines);
NewFile WriteTextLines(const std::string& path, std::span<const std::string> lines, platform::HoldWait& wait);

}  // namespace qvl::GT
