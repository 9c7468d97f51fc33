// The files the editor's windows write besides the document (the preview
// copies, the script library's files): written carefully, and a refusal
// told in the user's words, as the document's own save tells it.
#pragma once

#include <string>

class TStrings;

// Writes the lines over `path` (a failure leaves the old file whole).
// Raises EFCreateError with ErrorCode: "Не удаётся создать файл", the full
// name, and the reason (SysErrorReason, worded for writing).
void WriteLinesFile(TStrings* lines, const std::string& path);
// The same for a copy the program makes on its own beside the user's files
// (a preview): never through a symbolic link, never over anything but a
// plain file of the user's (CheckOwnFile), refused with the same words.
void WriteOwnCopy(TStrings* lines, const std::string& path);
