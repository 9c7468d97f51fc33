// A save's journal: any bytes at a journal's name are read as one; what is
// taken for a record is exactly the record the save writes for it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SaveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TSaveJournal j;
  if (!ParseJournal(text, j)) return 0;
  Require(j.Target[0] == '/' && j.Backup[0] == '/');
  Require(JournalRecord(j) + (j.Done ? JournalDoneMark() : std::string()) == text);
  return 0;
}
