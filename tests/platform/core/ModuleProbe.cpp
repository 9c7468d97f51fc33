// A program for ModulesTest: says where it thinks it runs from and whether
// the module it asks for (never placed beside it) was loaded.
#include <cstdio>

#include "platform/Modules.h"
#include "platform/SysUtils.h"

int main() {
  std::printf("exe=%s\n", ExecutableFile().c_str());
  std::printf("module=%s\n", ModuleSymbol("libbqs-planted.so", "cos") ? "loaded" : "refused");
  return 0;
}
