// EMF+ records on any bytes: the input is the data of one EMF comment
// after its "EMF+" signature, inside a small EMF of its own (so the
// fuzzer's time goes to the EMF+ reader, not to finding an EMF header),
// played at two sizes. Nothing may crash, hang or grow past the budget.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MetafileWriter.h"
#include "metafile/MetafilePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string records(reinterpret_cast<const char*>(data), size);
  records.resize((records.size() + 3) / 4 * 4, '\0');
  TEmfWriter e;
  e.Plus(records);
  const std::string emf = e.Build(120, 90);
  for (int scale : {1, 3}) {
    std::vector<std::uint32_t> pixels(size_t(40 * scale) * size_t(30 * scale));
    PlayMetafile(emf, 40 * scale, 30 * scale, pixels.data());
  }
  return 0;
}
