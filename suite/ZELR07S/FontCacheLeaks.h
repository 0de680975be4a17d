#pragma once
// Fontconfig and Cairo keep their font caches for the life of the process and never free them;
// LeakSanitizer would report them as leaks at the end of every program that draws a report.
// Include this in exactly one source file of such a program (it defines the sanitizer's hook;
// builds without the sanitizer never call it).

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libcairo.so\n";
}
