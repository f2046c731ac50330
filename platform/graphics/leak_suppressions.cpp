// Compiled into every program that can load the display. Only allocations made by the font and
// desktop-bus libraries themselves are excused: a leaked widget or image is still reported.

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options() {
    return "print_suppressions=0";
}
