// Read by LeakSanitizer in the sanitizer build (and unused otherwise): fontconfig keeps what it
// parsed from its configuration files for the life of the process, by design, and cairo keeps
// the patterns of its font cache until it is reset. Built into every program that draws with the
// plug-in's GUI code in its own process: the tests that draw, and velunor-host, which hosts the
// plug-in's editor. Visible, so that the runtime finds it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The suppressions are ours to know: the reports stay quiet about them.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
