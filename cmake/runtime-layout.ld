/* Where the reader runtime's code lies. The kernel maps a program's file
   64 KB around each page it touches, so code that is never run costs
   resident memory when it shares a 64 KB block with code that is. What a
   reader never runs in a normal session is gathered here, in blocks of
   its own before the rest of the code: the unwinder and the demangler
   (exceptions, and an uncaught one's message), and the parts of ncurses
   that draw (only terminfo and the terminal modes are used; the list of
   ncursesw's members that do run is the one to keep up to date), and our
   own code that runs only for a program line: the whole programs layer,
   so that a file added to it or renamed lies apart too, and the platform's
   files that only it calls (their inline functions stay where they are
   shared). A file named here that is not in src/ stops the configuration
   (TomeOptions.cmake). Misplaced code costs memory, never correctness. */
SECTIONS
{
  .text.unused ALIGN(0x10000) :
  {
    *libstdc++.a:cp-demangle.o(.text .text.*)
    *libstdc++.a:eh_personality.o(.text .text.*)
    *libgcc_eh.a:*(.text .text.*)
    *libncursesw.a:(EXCLUDE_FILE(*lib_color.o *lib_echo.o *lib_getch.o
                                 *lib_leaveok.o *lib_mvcur.o *lib_newterm.o *lib_newwin.o
                                 *lib_nl.o *lib_set_term.o *lib_touch.o *lib_tstp.o
                                 *lib_vidattr.o *lib_wacs.o *new_pair.o *tty_update.o) .text)
    *libtome_programs.a:*(.text)
    *libtome_platform.a:ems.cpp.o(.text)
    *libtome_platform.a:executable.cpp.o(.text)
    *libtome_platform.a:pages.cpp.o(.text)
    *libtome_platform.a:process.cpp.o(.text)
    *libtome_platform.a:swap_files.cpp.o(.text)
    . = ALIGN(0x10000);
  }
}
INSERT BEFORE .text;
