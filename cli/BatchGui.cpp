#include "BatchGui.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace orvel::batch {

namespace {
// The folder of the running executable, with its final slash; empty if unknown.
std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}
}  // namespace

void* findGuiPluginSymbol(const char* name, std::string& error) {
  static std::once_flag once;
  static void* handle = nullptr;
  static std::string loadError;
  std::call_once(once, [] {
    // beside the executable only: never a library found on a search path
    const std::string folder = ExecutableFolder();
    const std::string file = folder + kGuiPluginFile;
    if (folder.empty()) {
      loadError = "cannot tell where orvel-batch is, so " + std::string(kGuiPluginFile) +
                  " was not loaded";
      return;
    }
    handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      loadError = "cannot load " + file + " (" + (why != nullptr ? why : "unknown error") +
                  "); it is built with orvel-batch and must stay in the same folder";
    }
  });
  if (handle == nullptr) {
    error = loadError;
    return nullptr;
  }
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(kGuiPluginFile) + " has no " + name + "; rebuild it with orvel-batch";
  }
  return symbol;
}

}  // namespace orvel::batch
