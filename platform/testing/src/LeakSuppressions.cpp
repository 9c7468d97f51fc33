// What the leak checker of the sanitizer builds passes over, in every test
// and fuzz executable (compiled into each: the sanitizer asks the
// executable itself, and an archive member nothing refers to is never
// linked). Fontconfig's configuration and cairo's font caches live to the
// end of the process: the metafile player (platform/metafile, also as the
// module the picture decoder loads) never finalises fontconfig, which the
// toolkit shares.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
