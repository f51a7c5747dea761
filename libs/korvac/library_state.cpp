// The one instance of the library-wide record.
#include "libs/korvac/library_state.h"

#include "libs/korvac/automation_string.h"

namespace korvac {

KorvacRecord KORVAC;

KorvacRecord::~KorvacRecord() {
    SysFreeString(shared_text);
    shared_text = nullptr;
}

}  // namespace korvac
