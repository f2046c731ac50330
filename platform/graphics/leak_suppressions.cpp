// Compiled into every program that can load the display. Only allocations made by the font and
// X libraries' own start-up code are excused: a leaked widget or image is still reported.

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options() {
    return "print_suppressions=0";
}
