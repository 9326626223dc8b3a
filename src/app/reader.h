// The reader main runs and each test makes: the viewer, and each layer's
// own state beside it. Commands take the parts they work on from it.
#pragma once

#include "menus/menu_state.h"
#include "output/output_state.h"
#include "programs/program_state.h"
#include "viewer/reader.h"

namespace tome {

struct Reader : Viewer {
  OutputState output;     // find and repeat, the output commands' range and answers
  MenuState menu;         // the section menu's selection
  HelpState help;         // the help file
  ProgramState programs;  // program lines and the swap around a child
};

}  // namespace tome
