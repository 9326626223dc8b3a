/* Where the reader runtime's code lies. The kernel maps a program's file
   64 KB around each page it touches, so code that is never run costs
   resident memory when it shares a 64 KB block with code that is. What a
   reader never runs in a session that reads and leaves is gathered here,
   in blocks of its own before the rest of the code: the unwinder, the
   demangler and what throws (exceptions, and an uncaught one's message),
   every function's cold part, the parts of terminfo's library that load
   no entry and read no capability (the list of the members that do run is
   the one to keep up to date), our own code that runs only on a key
   that asks for it (the whole programs and output layers, so that a file
   added to them or renamed lies apart too; the help window, the editor,
   the info box, and the platform's files that only they call; their inline
   functions stay where they are shared), and the constants of all these.
   The section menu and the pop-ups it is drawn with come first, in a block
   that only a manual which opens on its menu touches. A file named here that is not in src/
   stops the configuration (TomeOptions.cmake). Misplaced code costs
   memory, never correctness. */
SECTIONS
{
  .text.unused ALIGN(0x10000) :
  {
    *libtome_menus.a:menu_layout.cpp.o(.text .rodata .rodata.str* .rodata.cst*)
    *libtome_menus.a:section_menu.cpp.o(.text .rodata .rodata.str* .rodata.cst*)
    *libtome_console.a:popup.cpp.o(.text .rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:cp-demangle.o(.text .text.*)
    *libstdc++.a:eh_personality.o(.text .text.*)
    *libstdc++.a:*_type_info.o(.text)
    *libstdc++.a:*stdexcept.o(.text)
    *libstdc++.a:eh_call.o(.text)
    *libstdc++.a:eh_catch.o(.text)
    *libstdc++.a:eh_throw.o(.text)
    *libstdc++.a:functexcept.o(.text)
    *libstdc++.a:snprintf_lite.o(.text)
    *libstdc++.a:vterminate.o(.text)
    *libgcc_eh.a:*(.text .text.*)
    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
    *libtinfo.a:(EXCLUDE_FILE(*access.o *alloc_ttype.o *comp_captab.o *comp_hash.o
                              *comp_userdefs.o *db_iterator.o *doalloc.o *entries.o
                              *free_ttype.o *getenv_num.o *home_terminfo.o *lib_acs.o
                              *lib_baudrate.o *lib_cur_term.o *lib_data.o *lib_options.o
                              *lib_raw.o *lib_setup.o *lib_ti.o *lib_tparm.o *lib_tputs.o
                              *lib_ttyflags.o *read_entry.o) .text)
    *libtome_programs.a:*(.text)
    *libtome_output.a:*(.text)
    *libtome_menus.a:help.cpp.o(.text)
    *libtome_menus.a:help_text.cpp.o(.text)
    *libtome_console.a:editor.cpp.o(.text)
    *libtome_viewer.a:info.cpp.o(.text)
    *libtome_platform.a:ems.cpp.o(.text)
    *libtome_platform.a:executable.cpp.o(.text)
    *libtome_platform.a:pages.cpp.o(.text)
    *libtome_platform.a:printer_cups.cpp.o(.text)
    *libtome_platform.a:process.cpp.o(.text)
    *libtome_platform.a:swap_files.cpp.o(.text)
    *libstdc++.a:cp-demangle.o(.rodata .rodata.*)
    *libgcc_eh.a:*(.rodata .rodata.str* .rodata.cst*)
    *libtinfo.a:init_keytry.o(.rodata .rodata.str* .rodata.cst*)
    *libtinfo.a:unctrl.o(.rodata .rodata.str* .rodata.cst*)
    *libtome_programs.a:*(.rodata .rodata.str* .rodata.cst*)
    *libtome_output.a:*(.rodata .rodata.str* .rodata.cst*)
    *libtome_menus.a:help.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libtome_console.a:editor.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libtome_platform.a:printer_cups.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *built_in_help.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:*_type_info.o(.rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:*stdexcept.o(.rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:eh_exception.o(.rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:snprintf_lite.o(.rodata .rodata.str* .rodata.cst*)
    *libstdc++.a:vterminate.o(.rodata .rodata.str* .rodata.cst*)
    . = ALIGN(0x10000);
  }
}
INSERT BEFORE .text;
