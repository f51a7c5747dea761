// The save form of a box-plot record. Nothing in the program saves one yet; the form is kept so
// that a record can be stored and read back whole.
#include <memory>

#include "gui/plotview/box_plot_data.h"
#include "gui/shared/binary_store.h"
#include "gui/shared/text_item_io.h"

namespace korva::gui {

namespace {

using korva::ui::LogFont;

// Writes five 32-bit ints, eight single bytes and then the whole face-name array, its unused tail
// included, so that each font takes the same number of bytes. ReadLogFont takes the fields in this
// order, and a change to one must be made in the other.
void WriteLogFont(const LogFont& f, BinaryWriter& out) {
    for (std::int32_t v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) out.Int(v);
    for (std::uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                           f.lfQuality, f.lfPitchAndFamily})
        out.Byte(b);
    out.Bytes(f.lfFaceName, sizeof f.lfFaceName);
}

// Reads into a local copy and assigns f only at the end, so a failed read leaves the caller's font
// as it was.
bool ReadLogFont(LogFont& f, BinaryReader& in) {
    LogFont r;
    std::string face;
    bool ok = in.Int(r.lfHeight) && in.Int(r.lfWidth) && in.Int(r.lfEscapement) && in.Int(r.lfOrientation) &&
              in.Int(r.lfWeight);
    // ok is tested before each read, so after the first failure no further byte is taken.
    for (std::uint8_t* b : {&r.lfItalic, &r.lfUnderline, &r.lfStrikeOut, &r.lfCharSet, &r.lfOutPrecision,
                            &r.lfClipPrecision, &r.lfQuality, &r.lfPitchAndFamily})
        ok = ok && in.Byte(*b);
    ok = ok && in.Bytes(face, sizeof r.lfFaceName);
    if (!ok) return false;
    // The copy stops one short of the array and the last element is set to 0, so the name is
    // terminated even when the stored bytes hold no zero.
    face.copy(r.lfFaceName, sizeof r.lfFaceName - 1);
    r.lfFaceName[sizeof r.lfFaceName - 1] = 0;
    f = r;
    return true;
}

// Follows the member order of BoxStats: 24 floats and two ints, 96 + 8 = 104 bytes. Read
// multiplies its box count by sizeof(BoxStats) when it checks the length, so the written size and
// the struct size must stay equal.
void WriteBox(const BoxStats& b, BinaryWriter& out) {
    for (float v : {b.mean, b.median, b.lowerQuartile, b.upperQuartile}) out.Float(v);
    for (float v : b.lowerValues) out.Float(v);
    for (float v : b.upperValues) out.Float(v);
    for (float v : {b.minimum, b.maximum, b.percentile95, b.percentile5}) out.Float(v);
    out.Int(b.reserved);
    out.Int(b.count);
}

// Takes the fields in the order WriteBox puts them. On failure b may be partly filled; Read then
// drops the whole record it was building.
bool ReadBox(BoxStats& b, BinaryReader& in) {
    bool ok = in.Float(b.mean) && in.Float(b.median) && in.Float(b.lowerQuartile) && in.Float(b.upperQuartile);
    for (float& v : b.lowerValues) ok = ok && in.Float(v);
    for (float& v : b.upperValues) ok = ok && in.Float(v);
    return ok && in.Float(b.minimum) && in.Float(b.maximum) && in.Float(b.percentile95) && in.Float(b.percentile5) &&
           in.Int(b.reserved) && in.Int(b.count);
}

// The scalar fields of the record at their offsets; pointer fields are 0.
struct RecordFields {
    // The reference is not const because the same Each serves both directions: Reading assigns
    // through it, Writing only looks. One list of fields keeps the offsets of the two alike, and
    // each Pad(2) brings a lone short up to four bytes.
    CBoxPlotData& d;
    template <class Visit>
    void Each(Visit&& v) {
        v.Int(d.m_nBoxes);                      // 0
        v.Pointer();                            // 4 boxes
        v.Pointer();                            // 8 colour elements
        v.Short(d.m_nColorElems), v.Pad(2);     // 12
        v.Int(d.m_bReflect);                    // 16
        v.Pointer(), v.Pointer(), v.Pointer();  // 20 24 28 fonts
        v.Short(d.m_nMode), v.Pad(2);           // 32
        v.Pointer();                            // 36 colours
        v.Color(d.m_outline), v.Color(d.m_color44), v.Color(d.m_color48);  // 40 44 48
        v.Float(d.m_f52);                                                  // 52
        for (std::int16_t& s : d.m_shorts56) v.Short(s);                   // 56
        v.Int(d.m_nVars);                                                  // 64
        v.Pointer(), v.Pointer(), v.Pointer();                             // 68 72 76
        for (int* f : {&d.m_nRows, &d.m_nCols, &d.m_nVisCols, &d.m_nVisRows, &d.m_nTicks, &d.m_nGroups, &d.m_n104,
                       &d.m_nPairs, &d.m_n112, &d.m_bValid})
            v.Int(*f);                                                     // 80 .. 116
        for (std::int32_t& a : d.m_attrs) v.Int(a);                        // 120 .. 144
    }
};

// Takes every field by value, so a visit with it cannot alter the record. Pointers go out as 0
// because an address would mean nothing when read back.
struct Writing {
    BinaryWriter& out;
    void Int(int v) { out.Int(v); }
    void Short(std::int16_t v) { out.Short(v); }
    void Float(float v) { out.Float(v); }
    void Color(korva::ui::ColorRef c) { out.Int(static_cast<std::int32_t>(c)); }
    void Pointer() { out.Int(0); }
    void Pad(int n) { for (int i = 0; i < n; ++i) out.Byte(0); }
};

// The visitor has no early exit, so ok remembers the first failure and the later calls read
// nothing; Int and Color then store 0. The caller must test ok after the visit.
struct Reading {
    BinaryReader& in;
    bool ok = true;
    void Int(int& v) { std::int32_t x = 0; ok = ok && in.Int(x); v = x; }
    void Short(std::int16_t& v) { ok = ok && in.Short(v); }
    void Float(float& v) { ok = ok && in.Float(v); }
    void Color(korva::ui::ColorRef& c) { std::int32_t x = 0; ok = ok && in.Int(x); c = static_cast<korva::ui::ColorRef>(x); }
    // The stored four bytes are consumed and dropped; the record's own containers are filled from
    // the parts that follow it.
    void Pointer() { std::int32_t x = 0; ok = ok && in.Int(x); }
    void Pad(int n) { std::uint8_t b = 0; for (int i = 0; i < n; ++i) ok = ok && in.Byte(b); }
};

}  // namespace

std::string CBoxPlotData::RecordBytes() const {
    BinaryWriter out;
    Writing w{out};
    // The cast is needed only for the shared Each; Writing changes nothing.
    RecordFields{const_cast<CBoxPlotData&>(*this)}.Each(w);
    return out.bytes();
}

std::string CBoxPlotData::Write() const {
    BinaryWriter out;
    out.Bytes(RecordBytes().data(), kBoxRecordBytes);
    // No count precedes the boxes: Read sizes them from m_nBoxes in the fixed part, which must
    // therefore equal the length of m_pBoxes.
    for (const BoxStats& b : m_pBoxes) WriteBox(b, out);
    WriteStringArray(&m_names, out);
    WriteStringArray(m_groupNames ? &*m_groupNames : nullptr, out);
    // A count of -1 stands for no list, also when numbers are held but m_nGroups is 0. Read takes
    // any count of 0 or less as no list.
    if (m_groupNumbers.empty() || m_nGroups == 0) {
        out.Int(-1);
    } else {
        out.Int(static_cast<int>(m_groupNumbers.size()));
        for (int g : m_groupNumbers) out.Int(g);
    }
    WriteLogFont(m_lfScale, out);
    WriteLogFont(m_lfLabels, out);
    WriteLogFont(m_lfVarNames, out);
    // This one count serves the elements and the colours, so m_pColors must be as long as
    // m_colorElems or the form cannot be read back in step.
    out.Short(static_cast<std::int16_t>(m_colorElems.size()));
    for (const CTextItem& item : m_colorElems) WriteTextItem(item, out);
    for (korva::ui::ColorRef c : m_pColors) out.Int(static_cast<std::int32_t>(c));
    return out.bytes();
}

// Builds the new record in r and moves it into this one only after the last field, so each return
// of 0 leaves this record unchanged. The mode given to r is a starting value that the stored one
// replaces.
int CBoxPlotData::Read(const std::string& bytes) {
    CBoxPlotData r(m_nMode);
    BinaryReader in(bytes);
    Reading reading{in};
    RecordFields{r}.Each(reading);
    // The count is checked against the input before the resize, so a damaged one does not lead to
    // a huge allocation.
    if (!reading.ok || !in.Fits(r.m_nBoxes, sizeof(BoxStats))) return 0;
    r.m_pBoxes.resize(static_cast<size_t>(r.m_nBoxes));
    for (BoxStats& b : r.m_pBoxes)
        if (!ReadBox(b, in)) return 0;
    std::unique_ptr<std::vector<std::string>> names, groups;
    if (!ReadStringArray(names, in) || !ReadStringArray(groups, in)) return 0;
    r.m_names = names ? *names : std::vector<std::string>();
    if (groups) r.m_groupNames = *groups;
    std::int32_t count = 0;
    if (!in.Int(count)) return 0;
    if (count > 0) {
        if (!in.Fits(count, 4)) return 0;
        r.m_groupNumbers.resize(static_cast<size_t>(count));
        // Fits has already accepted count values of 4 bytes, so the single reads are not tested.
        for (int& g : r.m_groupNumbers) {
            std::int32_t v = 0;
            in.Int(v);
            g = v;
        }
    }
    if (!ReadLogFont(r.m_lfScale, in) || !ReadLogFont(r.m_lfLabels, in) || !ReadLogFont(r.m_lfVarNames, in)) return 0;
    std::int16_t elems = 0;
    // A negative count would become an enormous size_t in the resize below.
    if (!in.Short(elems) || elems < 0) return 0;
    r.m_colorElems.resize(static_cast<size_t>(elems));
    for (CTextItem& item : r.m_colorElems)
        if (!ReadTextItem(item, in)) return 0;
    // Checked only now, because the elements before the colours have to be consumed first. With
    // six colours 24 bytes are needed; a form cut by three bytes has 21 left and fails here.
    if (!in.Fits(elems, 4)) return 0;
    r.m_pColors.resize(static_cast<size_t>(elems));
    for (korva::ui::ColorRef& c : r.m_pColors) {
        std::int32_t v = 0;
        in.Int(v);
        c = static_cast<korva::ui::ColorRef>(v);
    }
    *this = std::move(r);
    return 1;
}

}  // namespace korva::gui
