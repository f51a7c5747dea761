// Data exports: a data file with its dictionary to read, edit and save.
#include "korvac.h"
#include "libs/korvac/application.h"
#include "libs/korvac/data_set.h"
#include "libs/korvac/exports/export_support.h"

using korvac::CAppl;
using korvac::CDataSet;
using korvac::In;
using korvac::Obj;

namespace {
// Calls on a data handle are forwarded here to the CDataSet at that address, which does the real
// work of opening, moving, editing and saving. Calls with a number to return pass through
// with_data, texts go through TextOf, and calls with no result use Update. No exception leaves
// these three paths: a caller sees 0, "" or no change instead, just as for a null handle.
template <class Get>
int32_t with_data(KvData data, Get get) {
    return korvac::ValueOf<CDataSet, int32_t>(data, 0, get);
}
}  // namespace

extern "C" {

KvData KORVAC_CALL DataConstruct(void) { return korvac::Construct<KvData, CDataSet>(); }
void KORVAC_CALL DataDelete(KvData data) { delete Obj<CDataSet>(data); }

// Only data is tested for null. A null appl still reaches SetApplication, as a null pointer.
void KORVAC_CALL DataSetApplication(KvData data, KvAppl appl) {
    korvac::Update<CDataSet>(data, [=](CDataSet& d) { d.SetApplication(Obj<CAppl>(appl)); });
}

// In turns a null path into "" before the std::string is built, because building one from a null
// pointer is undefined. Capturing by reference is sound since the lambda runs before this call
// returns.
int32_t KORVAC_CALL DataOpen(KvData data, const char* path, int32_t) {
    return with_data(data, [&](CDataSet& d) { return d.Open(std::string(In(path))); });
}

int32_t KORVAC_CALL DataCreate(KvData data, const char* dict_path, int32_t) {
    return with_data(data, [&](CDataSet& d) { return d.Create(std::string(In(dict_path))); });
}

int32_t KORVAC_CALL DataSave(KvData data, const char* path) {
    return with_data(data, [&](CDataSet& d) { return d.Save(std::string(In(path))); });
}

int32_t KORVAC_CALL DataSeek(KvData data, int32_t i) {
    return with_data(data, [=](CDataSet& d) { return d.Seek(i); });
}

// The lambda returns its local string by value, and that temporary lives until ReturnText has
// finished with it. GetValue's own result is dropped, so if it leaves text untouched the caller
// gets "".
KvText KORVAC_CALL DataGetValue(KvData data, int32_t field) {
    return korvac::TextOf<CDataSet>(data, [=](CDataSet& d) {
        std::string text;
        d.GetValue(field, text);
        return text;
    });
}

int32_t KORVAC_CALL DataSetValue(KvData data, int32_t field, const char* text) {
    return with_data(data, [&](CDataSet& d) { return d.SetValue(field, In(text)); });
}

KvText KORVAC_CALL DataGetDataFileName(KvData data) {
    return korvac::TextOf<CDataSet>(
        data, [](CDataSet & d) -> auto& { return d.DataFileName(); });
}

KvText KORVAC_CALL DataGetDictFileName(KvData data) {
    return korvac::TextOf<CDataSet>(
        data, [](CDataSet & d) -> auto& { return d.DictFileName(); });
}

// A 0 can mean no records, a null handle or an exception.
int32_t KORVAC_CALL DataGetRecordCount(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.CaseCount(); });
}

int32_t KORVAC_CALL DataGetCurrentRecord(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.Current(); });
}

int32_t KORVAC_CALL DataGetFieldCount(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.FieldCount(); });
}

int32_t KORVAC_CALL DataGetDataRecordSize(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.CaseLength(); });
}

int32_t KORVAC_CALL DataAppend(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.Append(); });
}

int32_t KORVAC_CALL DataInsertAfter(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.InsertAfter(); });
}

int32_t KORVAC_CALL DataInsertBefore(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.InsertBefore(); });
}

int32_t KORVAC_CALL DataDeleteCase(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.DeleteCase(); });
}

int32_t KORVAC_CALL DataClear(KvData data) {
    return with_data(data, [](CDataSet& d) { return d.Clear(); });
}

// In makes a view over the client's own buffer, not a copy.
int32_t KORVAC_CALL DataInsertAt(KvData data, const char* case_text, int32_t i) {
    return with_data(data, [&](CDataSet& d) { return d.InsertAt(In(case_text), i); });
}

// With no return value, a null handle and a throwing SetAt look the same to the caller as success.
void KORVAC_CALL DataSetAt(KvData data, const char* case_text, int32_t i) {
    korvac::Update<CDataSet>(data, [&](CDataSet& d) { d.SetAt(In(case_text), i); });
}
}
