// Compiled into every program that can load the display. Only allocations made by the font and
// desktop-bus libraries themselves are excused: a leaked widget or image is still reported.

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// The checker guesses the bounds of a loaded library's thread-local storage from its address, and
// crashes at exit when it has guessed wrong. It finds that storage without guessing, too.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options() {
    return "print_suppressions=0:intercept_tls_get_addr=0";
}
