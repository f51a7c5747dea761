// Appl exports: the client's application settings.
#include "korvac.h"
#include "libs/korvac/application.h"
#include "libs/korvac/exports/export_support.h"

using korvac::CAppl;
using korvac::In;

extern "C" {

// Application settings are plain text members of a CAppl, and a handle is simply that object's
// address. Getters go through TextOf and setters through Update, so a null handle reads as "" and
// ignores writes.
KvAppl KORVAC_CALL ApplConstruct(void) { return korvac::Construct<KvAppl, CAppl>(); }
void KORVAC_CALL ApplDelete(KvAppl appl) { delete korvac::Obj<CAppl>(appl); }

// Each use expands to a pair, so AppName gives ApplGetAppName and ApplSetAppName over appName. A
// null text is stored as "".
#define KORVAC_APPL_TEXT(Name, member)                                       \
    KvText KORVAC_CALL ApplGet##Name(KvAppl appl) {                          \
        return korvac::TextOf<CAppl>(                                        \
            appl, [](CAppl & a) -> auto& { return a.member; });              \
    }                                                                        \
    void KORVAC_CALL ApplSet##Name(KvAppl appl, const char* text) {          \
        korvac::Update<CAppl>(appl, [&](CAppl& a) { a.member = In(text); }); \
    }

KORVAC_APPL_TEXT(AppName, appName)
KORVAC_APPL_TEXT(SysDirectory, sysDirectory)
KORVAC_APPL_TEXT(TempDirectory, tempDirectory)
KORVAC_APPL_TEXT(WorkDirectory, workDirectory)
KORVAC_APPL_TEXT(DataDirectory, dataDirectory)

#undef KORVAC_APPL_TEXT
}
