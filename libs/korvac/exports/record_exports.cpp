// DRec, CRec and TRec exports: descriptor, code-label and variable records. Records obtained from
// a dictionary are changed in place; labels handed to a record belong to it.
#include "korvac.h"
#include "libs/korvac/exports/export_support.h"
#include "libs/korvac/field_text.h"
#include "libs/korvac/records.h"

using korvac::CCRecord;
using korvac::CDRecord;
using korvac::CTRecord;
using korvac::Cut;
using korvac::In;
using korvac::Obj;

extern "C" {

KvDRec KORVAC_CALL DRecConstruct(void) { return korvac::Construct<KvDRec, CDRecord>(); }
void KORVAC_CALL DRecDelete(KvDRec rec) { delete Obj<CDRecord>(rec); }

// Each use pastes Name into two exports: (Nrec, nrec) gives DRecGetNrec and DRecSetNrec on d.nrec,
// names that must match korvac.h. The getter gives 0 for a null handle; the setter stores value
// with no range check, which is left to DictStore.
#define KORVAC_DREC_FIELD(Name, member)                                                          \
    int32_t KORVAC_CALL DRecGet##Name(KvDRec rec) {                                              \
        return korvac::ValueOf<CDRecord, int32_t>(rec, 0, [](CDRecord& d) { return d.member; }); \
    }                                                                                            \
    void KORVAC_CALL DRecSet##Name(KvDRec rec, int32_t value) {                                  \
        korvac::Update<CDRecord>(rec, [=](CDRecord& d) { d.member = value; });                   \
    }

KORVAC_DREC_FIELD(Type, type)
KORVAC_DREC_FIELD(Nrec, nrec)
KORVAC_DREC_FIELD(Tformat, tformat)
KORVAC_DREC_FIELD(First, first)
KORVAC_DREC_FIELD(Last, last)
#undef KORVAC_DREC_FIELD

KvCRec KORVAC_CALL CRecConstruct(void) { return korvac::Construct<KvCRec, CCRecord>(); }

KvCRec KORVAC_CALL CRecCopyConstruct(KvCRec source) {
    return korvac::CopyConstruct<CCRecord>(source);
}
void KORVAC_CALL CRecAssign(KvCRec rec, KvCRec source) { korvac::Assign<CCRecord>(rec, source); }
void KORVAC_CALL CRecDelete(KvCRec rec) { delete Obj<CCRecord>(rec); }

// The explicit auto& return makes the lambda hand over the member itself; a plain lambda would
// return a copy. FieldTextOf pads by kLabelCode, so a code of "12" comes back with three blanks
// after it.
KvText KORVAC_CALL CRecGetCode(KvCRec rec) {
    return korvac::FieldTextOf<CCRecord>(
        rec, &korvac::kLabelCode, [](CCRecord & c) -> auto& { return c.code; });
}
KvText KORVAC_CALL CRecGetLabel(KvCRec rec) {
    return korvac::FieldTextOf<CCRecord>(
        rec, &korvac::kLabelText, [](CCRecord & c) -> auto& { return c.label; });
}
// In comes before Cut because text may be NULL, which reads as empty. What goes past kCodeLength
// is dropped without a word to the caller.
void KORVAC_CALL CRecSetCode(KvCRec rec, const char* text) {
    korvac::Update<CCRecord>(rec,
                             [&](CCRecord& c) { c.code = Cut(In(text), korvac::kCodeLength); });
}
void KORVAC_CALL CRecSetLabel(KvCRec rec, const char* text) {
    korvac::Update<CCRecord>(rec,
                             [&](CCRecord& c) { c.label = Cut(In(text), korvac::kLabelLength); });
}

KvTRec KORVAC_CALL TRecConstruct(void) { return korvac::Construct<KvTRec, CTRecord>(); }

KvTRec KORVAC_CALL TRecCopyConstruct(KvTRec source) {
    return korvac::CopyConstruct<CTRecord>(source);
}
void KORVAC_CALL TRecAssign(KvTRec rec, KvTRec source) { korvac::Assign<CTRecord>(rec, source); }
void KORVAC_CALL TRecDelete(KvTRec rec) { delete Obj<CTRecord>(rec); }
// Clear deletes the labels too, so handles got earlier from TRecGetLabelAt must not be used
// afterwards.
void KORVAC_CALL TRecClear(KvTRec rec) {
    korvac::Update<CTRecord>(rec, [](CTRecord& t) { t.Clear(); });
}

// expr is written in terms of t, the lambda's parameter. R{} is the result for a null handle: 0,
// 0.0f or '\0' by type.
#define KORVAC_TREC_GET(Name, R, expr)                                                   \
    R KORVAC_CALL TRecGet##Name(KvTRec rec) {                                            \
        return korvac::ValueOf<CTRecord, R>(rec, R{}, [](CTRecord& t) { return expr; }); \
    }
#define KORVAC_TREC_SET(Name, A, stmt)                             \
    void KORVAC_CALL TRecSet##Name(KvTRec rec, A value) {          \
        korvac::Update<CTRecord>(rec, [&](CTRecord& t) { stmt; }); \
    }
// One field description serves both ways: the setter cuts to field.width and the getter pads by
// the same field. The setter is made through KORVAC_TREC_SET, which must still be defined wherever
// this macro is used.
#define KORVAC_TREC_TEXT(Name, member, field)                             \
    KvText KORVAC_CALL TRecGet##Name(KvTRec rec) {                        \
        return korvac::FieldTextOf<CTRecord>(                             \
            rec, &field, [](CTRecord & t) -> auto& { return t.member; }); \
    }                                                                     \
    KORVAC_TREC_SET(Name, const char*, t.member = Cut(In(value), field.width))

// Setters narrow where the member is smaller than the argument. Dec keeps the low 8 bits, so -1 is
// stored as 255; Type masks first, so 321 (0x141) becomes 0x41, 'A'; Md1 and Md2 go through
// ToFloat, which turns a double past the float range into an infinity.
KORVAC_TREC_GET(Num, int32_t, t.number)
KORVAC_TREC_GET(Loc, int32_t, t.loc)
KORVAC_TREC_GET(Width, int32_t, t.width)
KORVAC_TREC_GET(Dec, int32_t, t.dec)
KORVAC_TREC_GET(Md1, float, t.md1)
KORVAC_TREC_GET(Md2, float, t.md2)
KORVAC_TREC_GET(Type, char, t.type)
KORVAC_TREC_SET(Num, int32_t, t.number = value)
KORVAC_TREC_SET(Loc, int32_t, t.loc = value)
KORVAC_TREC_SET(Width, int32_t, t.width = value)
KORVAC_TREC_SET(Dec, int32_t, t.dec = static_cast<uint8_t>(value))
KORVAC_TREC_SET(Md1, double, t.md1 = korvac::ToFloat(value))
KORVAC_TREC_SET(Md2, double, t.md2 = korvac::ToFloat(value))
KORVAC_TREC_SET(Type, int32_t, t.type = static_cast<char>(value & 0xFF))
KORVAC_TREC_TEXT(Name, name, korvac::kVarName)
KORVAC_TREC_TEXT(Refno, refno, korvac::kVarRefno)
KORVAC_TREC_TEXT(Stid, stid, korvac::kVarStid)
#undef KORVAC_TREC_TEXT
#undef KORVAC_TREC_SET
#undef KORVAC_TREC_GET

int32_t KORVAC_CALL TRecGetLabelCount(KvTRec rec) {
    return korvac::ValueOf<CTRecord, int32_t>(rec, 0, [](CTRecord& t) { return t.labels.Count(); });
}

// The handle lasts only while the record holds the label; removing, replacing or clearing it
// deletes the object behind the handle.
KvCRec KORVAC_CALL TRecGetLabelAt(KvTRec rec, int32_t i) {
    return korvac::ValueOf<CTRecord, KvCRec>(
        rec, nullptr, [=](CTRecord& t) { return korvac::Handle<KvCRec>(t.labels.At(i)); });
}

void KORVAC_CALL TRecSetLabelAt(KvTRec rec, int32_t i, KvCRec label) {
    korvac::Update<CTRecord>(rec, [=](CTRecord& t) { t.labels.SetAt(i, Obj<CCRecord>(label)); });
}

// ValueOf is used although the record changes, because the caller needs the result to know who
// owns label. A null rec gives 0 as well, so 0 means that this call took nothing.
int32_t KORVAC_CALL TRecInsertLabelBefore(KvTRec rec, int32_t i, KvCRec label) {
    return korvac::ValueOf<CTRecord, int32_t>(
        rec, 0, [=](CTRecord& t) { return t.labels.InsertBefore(i, Obj<CCRecord>(label)); });
}

int32_t KORVAC_CALL TRecInsertLabelAfter(KvTRec rec, int32_t i, KvCRec label) {
    return korvac::ValueOf<CTRecord, int32_t>(
        rec, 0, [=](CTRecord& t) { return t.labels.InsertAfter(i, Obj<CCRecord>(label)); });
}

void KORVAC_CALL TRecRemoveLabelAt(KvTRec rec, int32_t i) {
    korvac::Update<CTRecord>(rec, [=](CTRecord& t) { t.labels.RemoveAt(i); });
}

int32_t KORVAC_CALL TRecAppendLabel(KvTRec rec, KvCRec label) {
    return korvac::ValueOf<CTRecord, int32_t>(rec, 0, [=](CTRecord& t) {
        // Count is read after Append succeeds, so a taken label gives at least 1: two labels held
        // before give 3. That leaves 0 free to mean not taken.
        return t.labels.Append(Obj<CCRecord>(label)) ? t.labels.Count() : 0;
    });
}

void KORVAC_CALL TRecDeleteLabels(KvTRec rec) {
    korvac::Update<CTRecord>(rec, [](CTRecord& t) { t.labels.Clear(); });
}
}
