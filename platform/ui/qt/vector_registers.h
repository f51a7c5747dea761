// The processor's wide vector registers between pieces of code. Where a processor has 256-bit
// registers, code that leaves their upper halves in use makes every later 128-bit instruction
// of the program wait on them, until something clears them: the program's own arithmetic then
// runs at a third of its speed. Libraries the windows call may leave them so; the window layer
// clears them where it takes control back.
#pragma once

namespace korva::ui {

// Clears the upper halves of the wide vector registers where the processor has them; nothing
// elsewhere. Cheap: a few cycles.
void clear_upper_vector_halves();

}  // namespace korva::ui
