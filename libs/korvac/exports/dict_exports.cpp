// Dict exports: a dictionary file to read, edit and write.
#include "korvac.h"
#include "libs/korvac/dictionary.h"
#include "libs/korvac/exports/export_support.h"

using korvac::CCRecord;
using korvac::CDictionary;
using korvac::CTRecord;
using korvac::In;
using korvac::Obj;

namespace {
// A dictionary handle is the address of a CDictionary, and the calls here reach its records, its
// labels and the value columns of the current record. with_dict carries the calls that return a
// number or a handle, and its fallback follows the return type: 0 for numbers, nullptr for
// handles. Record and label handles are cast back to pointers on the way in and made from pointers
// on the way out, with no copying in this layer.
template <class R, class Get>
R with_dict(KvDict dict, R fallback, Get get) {
    return korvac::ValueOf<CDictionary, R>(dict, fallback, get);
}
}  // namespace

extern "C" {

KvDict KORVAC_CALL DictConstruct(void) { return korvac::Construct<KvDict, CDictionary>(); }
void KORVAC_CALL DictDelete(KvDict dict) { delete Obj<CDictionary>(dict); }

// Any nonzero read_only counts as true, so 1 and -1 both ask for read-only and 0 does not.
int32_t KORVAC_CALL DictOpen(KvDict dict, const char* path, int32_t read_only) {
    return with_dict<int32_t>(
        dict, 0, [&](CDictionary& d) { return d.Open(std::string(In(path)), read_only != 0); });
}

int32_t KORVAC_CALL DictStore(KvDict dict, const char* path) {
    return with_dict<int32_t>(dict, 0,
                              [&](CDictionary& d) { return d.Store(std::string(In(path))); });
}

int32_t KORVAC_CALL DictSeek(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.Seek(i); });
}

KvText KORVAC_CALL DictGetValue(KvDict dict, int32_t value_index) {
    // With no record current there is no value to place in its columns: "", not blanks.
    const CDictionary* held = Obj<CDictionary>(dict);
    // The null test comes first so that Current() is not called through a null pointer. Position 0
    // is a current record; with Current() at -1, field is null and the answer is "".
    const korvac::CardField* field =
        held != nullptr && held->Current() >= 0 ? CDictionary::ValueField(value_index) : nullptr;
    // A null field skips GetValue altogether. Otherwise the text is padded to the field's width,
    // so "AGE" in a field 8 wide comes back as 8 characters, while the stored value stays
    // unpadded.
    return korvac::FieldTextOf<CDictionary>(
        dict, field, [=](CDictionary& d) { return d.GetValue(value_index); });
}

int32_t KORVAC_CALL DictSetValue(KvDict dict, int32_t value_index, const char* text) {
    return with_dict<int32_t>(dict, 0,
                              [&](CDictionary& d) { return d.SetValue(value_index, In(text)); });
}

int32_t KORVAC_CALL DictGetNvar(KvDict dict) {
    return with_dict<int32_t>(dict, 0, [](CDictionary& d) { return d.Count(); });
}

// Forwards to DictGetNvar, so the two counts cannot differ.
int32_t KORVAC_CALL DictGetTRecordCount(KvDict dict) { return DictGetNvar(dict); }

// A null from GetAt stays null through the cast, so a null result can come from GetAt itself, from
// a null dict or from an exception.
KvTRec KORVAC_CALL DictGetAt(KvDict dict, int32_t i) {
    return with_dict<KvTRec>(dict, nullptr,
                             [=](CDictionary& d) { return korvac::Handle<KvTRec>(d.GetAt(i)); });
}

void KORVAC_CALL DictSetAt(KvDict dict, int32_t i, KvTRec rec) {
    korvac::Update<CDictionary>(dict, [=](CDictionary& d) { d.SetAt(i, Obj<CTRecord>(rec)); });
}

// Only dict is tested here; a null rec is handed to InsertBefore as a null pointer.
int32_t KORVAC_CALL DictInsertBefore(KvDict dict, int32_t i, KvTRec rec) {
    return with_dict<int32_t>(
        dict, 0, [=](CDictionary& d) { return d.InsertBefore(i, Obj<CTRecord>(rec)); });
}

int32_t KORVAC_CALL DictInsertAfter(KvDict dict, int32_t i, KvTRec rec) {
    return with_dict<int32_t>(dict, 0,
                              [=](CDictionary& d) { return d.InsertAfter(i, Obj<CTRecord>(rec)); });
}

// Needs no record from the caller and returns a number, not a handle; DictGetAt is the call that
// gives a record's handle by position.
int32_t KORVAC_CALL DictInsertNewBefore(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.InsertNewBefore(i); });
}

int32_t KORVAC_CALL DictInsertNewAfter(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.InsertNewAfter(i); });
}

int32_t KORVAC_CALL DictRemoveAt(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.RemoveAt(i); });
}

int32_t KORVAC_CALL DictAppend(KvDict dict, KvTRec rec) {
    return with_dict<int32_t>(dict, 0,
                              [=](CDictionary& d) { return d.Append(Obj<CTRecord>(rec)); });
}

// GetDRecord gives a reference, which always names an object, so nullptr here means a null dict or
// an exception.
KvDRec KORVAC_CALL DictGetDRecord(KvDict dict) {
    return with_dict<KvDRec>(
        dict, nullptr, [](CDictionary& d) { return korvac::Handle<KvDRec>(&d.GetDRecord()); });
}

int32_t KORVAC_CALL DictGetLabelCount(KvDict dict) {
    return with_dict<int32_t>(dict, 0, [](CDictionary& d) { return d.GetLabelCount(); });
}

KvCRec KORVAC_CALL DictGetLabelAt(KvDict dict, int32_t i) {
    return with_dict<KvCRec>(
        dict, nullptr, [=](CDictionary& d) { return korvac::Handle<KvCRec>(d.GetLabelAt(i)); });
}

// The result is whatever AppendLabel reports, cast to int32_t, or 0 when dict is null or the call
// throws.
int32_t KORVAC_CALL DictAppendLabel(KvDict dict, KvCRec label) {
    return with_dict<int32_t>(dict, 0,
                              [=](CDictionary& d) { return d.AppendLabel(Obj<CCRecord>(label)); });
}

int32_t KORVAC_CALL DictInsertNewLabelBefore(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.InsertNewLabelBefore(i); });
}

int32_t KORVAC_CALL DictInsertNewLabelAfter(KvDict dict, int32_t i) {
    return with_dict<int32_t>(dict, 0, [=](CDictionary& d) { return d.InsertNewLabelAfter(i); });
}

int32_t KORVAC_CALL DictInsertLabelBefore(KvDict dict, int32_t i, KvCRec label) {
    return with_dict<int32_t>(
        dict, 0, [=](CDictionary& d) { return d.InsertLabelBefore(i, Obj<CCRecord>(label)); });
}

int32_t KORVAC_CALL DictInsertLabelAfter(KvDict dict, int32_t i, KvCRec label) {
    return with_dict<int32_t>(
        dict, 0, [=](CDictionary& d) { return d.InsertLabelAfter(i, Obj<CCRecord>(label)); });
}

void KORVAC_CALL DictSetLabelAt(KvDict dict, int32_t i, KvCRec label) {
    korvac::Update<CDictionary>(dict,
                                [=](CDictionary& d) { d.SetLabelAt(i, Obj<CCRecord>(label)); });
}

// Unlike DictRemoveAt, this returns nothing, so a null dict or an exception passes without a sign
// to the caller.
void KORVAC_CALL DictRemoveLabelAt(KvDict dict, int32_t i) {
    korvac::Update<CDictionary>(dict, [=](CDictionary& d) { d.RemoveLabelAt(i); });
}
}
