// Writing the editor's other files (see FileWrites.h).
#include "FileWrites.h"

#include <errno.h>

#include "platform/Classes.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

[[noreturn]] void Refuse(const std::string& path, const EStreamError& e, const std::string& reason) {
  throw EFCreateError(FileErrorText(Ansi("Не удаётся создать файл"), path, reason), e.ErrorCode);
}

std::string Reason(const EStreamError& e) { return e.ErrorCode ? SysErrorReason(e.ErrorCode, true) : e.Message(); }

}  // namespace

void WriteLinesFile(TStrings* lines, const std::string& path) {
  try {
    lines->SaveToFile(path);
  } catch (const EStreamError& e) {
    Refuse(path, e, Reason(e));
  }
}

void WriteOwnCopy(TStrings* lines, const std::string& path) {
  try {
    CheckOwnFile(path);
  } catch (const EStreamError& e) {
    // The link is refused on purpose: no loop of links is to blame.
    Refuse(path, e, e.ErrorCode == ELOOP ? Ansi("На месте файла находится символическая ссылка.") : Reason(e));
  }
  WriteLinesFile(lines, path);
}
