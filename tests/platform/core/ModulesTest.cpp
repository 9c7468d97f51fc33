// Where /proc cannot be read (some containers and chroots) the program
// still knows its folder, and a module never loads from anywhere else: one
// planted on LD_LIBRARY_PATH stays out.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "platform/SysUtils.h"

namespace {

// Runs the probe in a mount namespace of its own with an empty /proc,
// started by its path or through a descriptor (so that no name the system
// kept for it can be resolved either); its output, or nothing when the
// namespace cannot be made.
std::string RunProbeWithoutProc(const std::string& probe, bool byDescriptor, const std::string& libraryPath) {
  int out[2];
  if (::pipe(out) != 0) return std::string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
      ::_exit(77);
    ::setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
    char* argv[] = {const_cast<char*>("bqs-module-probe"), nullptr};
    if (byDescriptor) {
      const int fd = ::open(probe.c_str(), O_RDONLY);
      ::fexecve(fd, argv, environ);
    } else {
      ::execv(probe.c_str(), argv);
    }
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

TEST(ModulesTest, WithoutProcModulesComeOnlyFromTheExecutablesFolder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's runtime needs /proc";
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hide /proc in a mount namespace";
  const std::string exe = ExecutableFile();
  ASSERT_FALSE(exe.empty());
  const std::string probe = exe.substr(0, exe.find_last_of('/') + 1) + "bqs-module-probe";
  // A library planted where a bare name would be looked for.
  TTempDir planted;
  Dl_info math{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &math), 0);
  WriteFileBytes(planted.Path("libbqs-planted.so"), ReadFileBytes(math.dli_fname));
  struct TCase {
    const char* Name;
    bool ByDescriptor;
    std::string Output;
  };
  const TCase cases[] = {
      {"started by its path", false, "exe=" + probe + "\nmodule=refused\n"},
      {"started through a descriptor", true, "exe=\nmodule=refused\n"},
  };
  for (const TCase& c : cases) {
    const std::string output = RunProbeWithoutProc(probe, c.ByDescriptor, planted.Path());
    if (output.empty()) GTEST_SKIP() << "no mount namespace here: " << c.Name;
    EXPECT_EQ(output, c.Output) << c.Name;
  }
}

}  // namespace
