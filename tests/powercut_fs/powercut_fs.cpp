// A file system in memory that remembers which of its data has reached the "disk", so that a test
// can cut the power at any step of a write and see what a real machine would find after it.
// See README.md beside this file.

#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One file or folder. Directory entries and open handles share it through shared_ptr, so a file
// stays readable through a handle after its last name has gone. Writes change data alone, and only
// onFsync and seed copy it into durable. Entries have no second copy, because changes to names
// count as being on the disk at once.
struct Node {
  bool folder = false;
  nlink_t links = 1;
  std::string data;     // what programs read
  std::string durable;  // what the disk holds: data as of the last fsync
  std::map<std::string, std::shared_ptr<Node>> entries;
};

// The callbacks share this one object without a lock, which relies on fuse_main running them on a
// single thread.
struct State {
  std::shared_ptr<Node> root = std::make_shared<Node>();
  std::vector<std::shared_ptr<Node>> handles;  // open files by fuse handle
  long cutAfter = 0;                           // 0: never
  long steps = 0;
  bool cut = false;
  std::string failing;       // "write", "fsync" or "fsyncdir": that call fails with EIO
  bool plainRename = false;  // renames take no flags, as on file systems that know only link
  std::FILE* log = nullptr;
};

State state;

// Empty parts are dropped, so "/texte//tag5.txt" gives {"texte", "tag5.txt"} and "/" gives an
// empty list. The closing zero counts as a separator, which is how the last part gets stored
// before the return.
std::vector<std::string> partsOf(const char* path) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = path;; ++c) {
    if (*c == '/' || *c == '\0') {
      if (!part.empty()) {
        parts.push_back(part);
      }
      part.clear();
      if (*c == '\0') {
        return parts;
      }
    } else {
      part += *c;
    }
  }
}

// "/" has no parts and yields the root itself. A missing name and a path that leads through a file
// both give null.
std::shared_ptr<Node> find(const char* path) {
  std::shared_ptr<Node> node = state.root;
  for (const std::string& part : partsOf(path)) {
    if (!node->folder) {
      return nullptr;
    }
    const auto entry = node->entries.find(part);
    if (entry == node->entries.end()) {
      return nullptr;
    }
    node = entry->second;
  }
  return node;
}

// The folder that holds `path` and the last name of it; a null folder when there is none.
std::pair<std::shared_ptr<Node>, std::string> parentOf(const char* path) {
  std::vector<std::string> parts = partsOf(path);
  if (parts.empty()) {
    return {nullptr, {}};
  }
  std::string name = parts.back();
  std::shared_ptr<Node> folder = state.root;
  // Stops before the last part, whose existence is left to the caller to check. For "/a" the loop
  // does not run and the folder is the root.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const auto entry = folder->entries.find(parts[i]);
    if (entry == folder->entries.end() || !entry->second->folder) {
      return {nullptr, name};
    }
    folder = entry->second;
  }
  return {folder, name};
}

// Brings a whole subtree back to its flushed state. A file with two names may be visited twice,
// which changes nothing the second time.
void discardUnflushed(Node& node) {
  node.data = node.durable;
  for (auto& entry : node.entries) {
    discardUnflushed(*entry.second);
  }
}

// Every call that changes something is a step. After the step the test asked for, the power goes:
// unflushed data is lost and nothing reaches the disk any more.
int stepDone(const std::string& what) {
  ++state.steps;
  std::fprintf(state.log, "%ld %s\n", state.steps, what.c_str());
  // The count is at least 1 here, so a cutAfter of 0 cannot match.
  if (state.steps == state.cutAfter) {
    discardUnflushed(*state.root);
    state.cut = true;
    std::fprintf(state.log, "cut\n");
  }
  // The log is read while the file system is still mounted, so each step has to leave the buffer
  // at once.
  std::fflush(state.log);
  return 0;
}

// Once the power is gone, nothing changes any more: every change fails with this.
int powerGone() {
  return state.cut ? -EIO : 0;
}

void seed(Node& folder, const std::filesystem::path& from) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    auto node = std::make_shared<Node>();
    if (entry.is_directory()) {
      node->folder = true;
      seed(*node, entry.path());
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      node->data.assign(std::istreambuf_iterator<char>(in), {});
      // Seeded content counts as flushed from the start, so a cut does not empty it, and seeding
      // adds no steps.
      node->durable = node->data;
    }
    folder.entries[entry.path().filename().string()] = node;
  }
}

void* onInit(fuse_conn_info*, fuse_config* config) {
  // Every read and every stat must see the state here, not a copy the kernel kept.
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  // Reads and writes bypass the kernel's page cache; otherwise a read after the cut could still
  // return data that was lost.
  config->direct_io = 1;
  // Without this, libfuse turns the removal of an open file into a rename to a hidden name, and
  // the log would show a different step.
  config->hard_remove = 1;
  return nullptr;
}

int onGetattr(const char* path, struct stat* info, fuse_file_info* file) {
  // With a handle the node comes from the table, which also works when the path no longer leads to
  // it.
  const std::shared_ptr<Node> node = file ? state.handles.at(file->fh) : find(path);
  if (!node) {
    return -ENOENT;
  }
  *info = {};
  info->st_mode = node->folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
  info->st_nlink = node->folder ? 2 : node->links;
  info->st_size = static_cast<off_t>(node->data.size());
  info->st_uid = ::getuid();
  info->st_gid = ::getgid();
  return 0;
}

int onReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
              fuse_readdir_flags) {
  const std::shared_ptr<Node> node = find(path);
  if (!node || !node->folder) {
    return -ENOTDIR;
  }
  // Offset 0 tells libfuse that the whole listing is delivered in one call, so the offset
  // parameter can be ignored.
  fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
  fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
  for (const auto& entry : node->entries) {
    fill(buffer, entry.first.c_str(), nullptr, 0, fuse_fill_dir_flags{});
  }
  return 0;
}

// New names, removals, renames and links reach the disk at once, as a journal would write them.
int addEntry(const char* path, const std::shared_ptr<Node>& node) {
  const auto [folder, name] = parentOf(path);
  if (!folder) {
    return -ENOENT;
  }
  // An existing name is refused, not replaced, and the tree stays as it was. Callers check
  // powerGone before they get here.
  if (folder->entries.count(name)) {
    return -EEXIST;
  }
  folder->entries[name] = node;
  return 0;
}

int onMkdir(const char* path, mode_t) {
  if (const int error = powerGone()) {
    return error;
  }
  auto node = std::make_shared<Node>();
  node->folder = true;
  if (const int error = addEntry(path, node)) {
    return error;
  }
  return stepDone(std::string("mkdir ") + path);
}

// The handle number is an index into state.handles. The list only grows and slots are not reused,
// so a number keeps its meaning for the whole run.
int openHandle(const std::shared_ptr<Node>& node, fuse_file_info* file) {
  state.handles.push_back(node);
  file->fh = state.handles.size() - 1;
  file->direct_io = 1;
  return 0;
}

int onCreate(const char* path, mode_t, fuse_file_info* file) {
  if (const int error = powerGone()) {
    return error;
  }
  // The new name is on the disk at once but durable is still empty, so a cut before the first
  // fsync leaves a file of 0 bytes.
  auto node = std::make_shared<Node>();
  if (const int error = addEntry(path, node)) {
    return error;
  }
  openHandle(node, file);
  return stepDone(std::string("create ") + path);
}

int onOpen(const char* path, fuse_file_info* file) {
  const std::shared_ptr<Node> node = find(path);
  if (!node) {
    return -ENOENT;
  }
  if (node->folder) {
    return -EISDIR;
  }
  // Only this kind of open is a change. A plain open is no step and still works after the cut,
  // which lets a test read what was left.
  if (file->flags & O_TRUNC) {
    if (const int error = powerGone()) {
      return error;
    }
    // durable keeps the old content, so a cut before the next fsync brings it back.
    node->data.clear();
    openHandle(node, file);
    return stepDone(std::string("truncate ") + path);
  }
  return openHandle(node, file);
}

int onRelease(const char*, fuse_file_info* file) {
  // The slot is emptied instead of erased, since erasing would shift the numbers of later handles.
  // The node itself goes once no name or other handle holds it.
  state.handles.at(file->fh) = nullptr;
  return 0;
}

int onRead(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info* file) {
  const std::string& data = state.handles.at(file->fh)->data;
  // Returning 0 at or past the end means end of file, and it keeps the subtraction below from
  // wrapping around. Reading 4096 bytes at offset 100 of a 150-byte file gives 50.
  if (static_cast<std::size_t>(offset) >= data.size()) {
    return 0;
  }
  const std::size_t count = std::min(size, data.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, data.data() + offset, count);
  return static_cast<int>(count);
}

int onWrite(const char* path, const char* bytes, std::size_t size, off_t offset,
            fuse_file_info* file) {
  if (const int error = powerGone()) {
    return error;
  }
  // Fails before data is touched, so no part of the write is stored and no step is counted.
  if (state.failing == "write") {
    return -EIO;
  }
  std::string& data = state.handles.at(file->fh)->data;
  // A write past the end fills the gap with zero bytes: 5 bytes at offset 10 of an 8-byte file
  // make it 15 long, with bytes 8 and 9 zero.
  if (data.size() < offset + size) {
    data.resize(offset + size);
  }
  data.replace(static_cast<std::size_t>(offset), size, bytes, size);
  // The result is ignored because a write must return its byte count. Even the write that triggers
  // the cut reports full success, although its data has just been discarded.
  stepDone("write " + std::string(path) + " " + std::to_string(size) + " bytes");
  return static_cast<int>(size);
}

int onTruncate(const char* path, off_t size, fuse_file_info* file) {
  if (const int error = powerGone()) {
    return error;
  }
  const std::shared_ptr<Node> node = file ? state.handles.at(file->fh) : find(path);
  if (!node) {
    return -ENOENT;
  }
  // Shortens the file or extends it with zero bytes. As with a write, durable is unchanged until
  // the next fsync.
  node->data.resize(static_cast<std::size_t>(size));
  return stepDone(std::string("truncate ") + path);
}

int onFsync(const char* path, int, fuse_file_info* file) {
  if (const int error = powerGone()) {
    return error;
  }
  if (state.failing == "fsync") {
    return -EIO;
  }
  Node& node = *state.handles.at(file->fh);
  // Has to come before stepDone: a cut on this very step then restores the data just flushed.
  node.durable = node.data;
  return stepDone(std::string("fsync ") + path);
}

// Names are already durable, so there is nothing to copy. The call still counts as a step and can
// be made to fail.
int onFsyncdir(const char* path, int, fuse_file_info*) {
  if (const int error = powerGone()) {
    return error;
  }
  if (state.failing == "fsyncdir") {
    return -EIO;
  }
  return stepDone(std::string("fsyncdir ") + path);
}

int onUnlink(const char* path) {
  if (const int error = powerGone()) {
    return error;
  }
  const auto [folder, name] = parentOf(path);
  if (!folder || !folder->entries.count(name)) {
    return -ENOENT;
  }
  const auto entry = folder->entries.find(name);
  if (entry->second->folder) {
    return -EISDIR;
  }
  // Must precede the erase, which invalidates the iterator. The count matters to onGetattr for
  // files that still have another name or an open handle.
  --entry->second->links;
  folder->entries.erase(entry);
  return stepDone(std::string("unlink ") + path);
}

int onRename(const char* from, const char* to, unsigned int flags) {
  if (const int error = powerGone()) {
    return error;
  }
  // RENAME_NOREPLACE is the only flag known. With plainRename even that one is refused, while a
  // rename without flags still works and replaces an existing target.
  if ((flags & ~RENAME_NOREPLACE) || (flags && state.plainRename)) {
    return -EINVAL;
  }
  const auto [fromFolder, fromName] = parentOf(from);
  const auto [toFolder, toName] = parentOf(to);
  if (!fromFolder || !fromFolder->entries.count(fromName) || !toFolder) {
    return -ENOENT;
  }
  if ((flags & RENAME_NOREPLACE) && toFolder->entries.count(toName)) {
    return -EEXIST;
  }
  // Holds the node while it has no name. It moves with its durable content unchanged, so a file
  // renamed before its fsync is empty under the new name after a cut.
  const std::shared_ptr<Node> node = fromFolder->entries[fromName];
  // Erasing first also keeps a rename onto the same name from removing the file.
  fromFolder->entries.erase(fromName);
  toFolder->entries[toName] = node;
  return stepDone(std::string("rename ") + from + " " + to);
}

int onLink(const char* from, const char* to) {
  if (const int error = powerGone()) {
    return error;
  }
  // Both names share one node, so an fsync made through either covers both.
  const std::shared_ptr<Node> node = find(from);
  if (!node) {
    return -ENOENT;
  }
  if (const int error = addEntry(to, node)) {
    return error;
  }
  ++node->links;
  return stepDone(std::string("link ") + from + " " + to);
}

// Times are accepted but not stored. The call is no step and succeeds even after the cut.
int onUtimens(const char* path, const timespec*, fuse_file_info*) {
  return find(path) ? 0 : -ENOENT;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--seed DIR] [--log FILE] [--cut-after STEP] "
               "[--fail write|fsync|fsyncdir] [--plain-rename] MOUNTPOINT\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mountPoint;
  // The default gives stepDone a valid stream when no log is asked for.
  std::string logPath = "/dev/null";
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--seed" && hasValue) {
      seed(*state.root, argv[++i]);
    } else if (option == "--log" && hasValue) {
      logPath = argv[++i];
    } else if (option == "--cut-after" && hasValue) {
      state.cutAfter = std::strtol(argv[++i], nullptr, 10);
    } else if (option == "--fail" && hasValue) {
      state.failing = argv[++i];
    } else if (option == "--plain-rename") {
      state.plainRename = true;
    } else if (mountPoint.empty() && option.rfind("--", 0) != 0) {
      mountPoint = option;
    } else {
      return usage(argv[0]);
    }
  }
  if (mountPoint.empty()) {
    return usage(argv[0]);
  }
  // Needed before the first callback: find refuses to look inside a node that is not a folder.
  state.root->folder = true;
  state.log = std::fopen(logPath.c_str(), "w");
  if (!state.log) {
    std::perror(logPath.c_str());
    return 1;
  }

  // Operations left unset stay null, and libfuse answers for them itself.
  fuse_operations operations{};
  operations.init = onInit;
  operations.getattr = onGetattr;
  operations.readdir = onReaddir;
  operations.mkdir = onMkdir;
  operations.create = onCreate;
  operations.open = onOpen;
  operations.release = onRelease;
  operations.read = onRead;
  operations.write = onWrite;
  operations.truncate = onTruncate;
  operations.fsync = onFsync;
  operations.fsyncdir = onFsyncdir;
  operations.unlink = onUnlink;
  operations.rename = onRename;
  operations.link = onLink;
  operations.utimens = onUtimens;

  // In the foreground and on one thread, so that the steps come in the order the program made them.
  std::vector<char*> fuseArguments = {argv[0],
                                      mountPoint.data(),
                                      const_cast<char*>("-f"),
                                      const_cast<char*>("-s"),
                                      const_cast<char*>("-o"),
                                      const_cast<char*>("fsname=powercut,subtype=powercut")};
  // Returns once the file system is unmounted, so the log stays open for as long as callbacks can
  // write to it.
  const int result =
      fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations, nullptr);
  std::fclose(state.log);
  return result;
}
