// Loading the platform's modules (see Modules.h).
#include "platform/Modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/SysUtils.h"

void* ModuleSymbol(const char* file, const char* symbol, bool shareSymbols) {
  // Loaded once, never unloaded (the modules' objects live to the end).
  static std::mutex lock;
  static std::map<std::string, void*> modules;
  std::lock_guard<std::mutex> hold(lock);
  auto it = modules.find(file);
  if (it == modules.end()) {
    // Only from the executable's folder (not the program folder a test may
    // have set: modules are build products beside the binary). A bare name
    // would be looked for along LD_LIBRARY_PATH and the system's folders.
    const std::string exe = ExecutableFile();
    const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
    void* module = nullptr;
    // The part of the program stays without it; the reason goes to the
    // error stream, as Qt's own reports do.
    if (folder.empty())
      std::fprintf(stderr, "module %s not loaded: the program's folder is unknown\n", file);
    else if (!(module = dlopen((folder + file).c_str(), RTLD_NOW | (shareSymbols ? RTLD_GLOBAL : RTLD_LOCAL))))
      std::fprintf(stderr, "module %s not loaded: %s\n", file, dlerror());
    it = modules.emplace(file, module).first;
  }
  return it->second ? dlsym(it->second, symbol) : nullptr;
}
