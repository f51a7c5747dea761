// Which of the two windowed programs is running: the shared code differs between them only in
// resource numbers, texts and the name of the settings file.
#pragma once

namespace korva::gui {

enum class Program { Ksv, Plotview };

}  // namespace korva::gui
