// Dictionary records: builders, the T-record parser, the checking decoders of a load and the
// dictionary error reporter. Fields are read either by the field conversion (left- or
// right-justified numbers) or as right-justified integer fields (RDIFLD), as each column asks.

#include "engine/data/dictionary_records.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/print_fields.h"
#include "engine/files/field_conversion.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "platform/console.h"

namespace korva {

DiccomRecord DICCOM;

namespace {

// Error codes whose message carries no record number.
bool error_without_item(int32_t code) {
    switch (code) {
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 33:
        case 34:
        case 41:
        case 42:
        case 43:
            return true;
        default:
            return false;
    }
}

// value right-justified with blanks in record(pos..pos+width-1); asterisks when too wide.
void put_right(TextRef record, int pos, int width, int64_t value) {
    std::string digits = std::to_string(value);
    TextRef field = record.sub(pos, width);
    if (static_cast<int>(digits.size()) > width) {
        field.fill('*');
        return;
    }
    field.fill(kBlank);
    field.sub(width - static_cast<int>(digits.size()) + 1, static_cast<int>(digits.size()))
        .assign(digits);
}

bool all_blank(TextView record, int pos, int width) {
    for (int p = pos; p < pos + width; ++p)
        if (record(p) != kBlank) return false;
    return true;
}

int32_t right_integer(TextView record, int pos, int width, int32_t& status) {
    return RDIFLD(record, pos, width, status);
}

// Integer nearest to x, halves away from zero.
int64_t round_away(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

// Writes a numeric missing-data code into its 7 columns; false (message 204) when too wide.
bool put_md_code(TextRef record, int pos, int32_t number, int which, double value) {
    if (value > 9999999.0 || value < -999999.0) {
        const double shown = std::fmax(std::fmin(value, 9.0e18), -9.0e18);
        EBEGIN(2);
        print_message(msg::kDicMdCodeTooWide, {number, which, static_cast<int64_t>(shown)});
        EEND();
        return false;
    }
    put_right(record, pos, 7, static_cast<int64_t>(value));
    return true;
}

}  // namespace

int32_t dict_integer(TextView record, int pos, int width, int32_t& status) {
    char out[4] = {};
    CNVFLD(record, pos, width, 0, 'C', TextRef(out, 4), 1, 4, 0, 'I', TextView(), status);
    return status == 0 ? load_i32(out) : 0;
}

int32_t DRCSET(TextRef record, int32_t kind, int32_t first, int32_t last, int32_t per_case) {
    record.fill(kBlank);
    if (kind == 1) {
        unsigned char word1[4] = {0, 0, 0, 1};
        std::memcpy(record.data(), word1, 4);
        store_i32(record.data() + 4, first);
        store_i32(record.data() + 8, last);
        return 0;
    }
    record.sub(1, 4).assign(std::string_view("   3"));
    put_right(record, 5, 4, first);
    put_right(record, 9, 4, last);
    put_right(record, 13, 4, per_case);
    record.sub(17, 4).assign(std::string_view("   1"));
    return 0;
}

void DRCBLD(TextView binary, TextRef record) {
    const int32_t first = load_i32(binary.data() + 4);
    const int32_t last = load_i32(binary.data() + 8);
    record.fill(kBlank);
    record.set(4, '3');
    record.set(16, '1');
    record.set(20, '1');
    const struct {
        int32_t value;
        int pos;
        int32_t message;
    } numbers[] = {{first, 5, msg::kDicFirstTooWide}, {last, 9, msg::kDicLastTooWide}};
    for (const auto& n : numbers) {
        int32_t status = 0;
        I2FLD(n.value, record, n.pos, 4, status);
        if (status != 0) console_line(format_message(n.message));
    }
}

int32_t TRCBLD(TextRef record, int16_t number, TextView name, int32_t type_code, int32_t& location,
               int32_t width, int32_t decimals, int32_t md1, int32_t md2, int32_t md_real,
               TextView reference, TextView study) {
    record.fill(kBlank);
    record.set(1, number >= 0 ? 'T' : 'R');
    put_right(record, 2, 4, std::abs(static_cast<int32_t>(number)));
    record.sub(7, kNameWidth).assign(name.sub(1, kNameWidth));
    put_right(record, 32, 4, location);
    put_right(record, 36, 4, width);
    location += width;
    put_right(record, 40, 1, decimals);
    if (type_code != 0) put_right(record, 41, 1, type_code);

    const struct {
        int32_t word;
        int32_t absent;
        float absent_real;
        int numeric_pos;
        int alpha_pos;
    } codes[] = {{md1, kMd1Absent, kMd1AbsentReal, 45, 48},
                 {md2, kMd2Absent, kMd2AbsentReal, 52, 55}};
    for (int which = 0; which < 2; ++which) {
        const auto& c = codes[which];
        const float real = std::bit_cast<float>(c.word);
        if (type_code == 1) {
            const bool absent = md_real != 0 ? real == c.absent_real : c.word == c.absent;
            if (absent) continue;
            char chars[4];
            store_i32(chars, c.word);
            const int n = width < 4 ? std::max(width, 0) : 4;
            record.sub(c.alpha_pos + 4 - n, n).assign(TextView(chars, n));
            continue;
        }
        double value = 0;
        if (md_real != 0) {
            if (real >= c.absent_real) continue;
            value = static_cast<double>(
                round_away(static_cast<double>(real) * std::pow(10.0, decimals)));
        } else {
            if (c.word >= c.absent) continue;
            value = c.word;
        }
        if (!put_md_code(record, c.numeric_pos, number, which + 1, value)) return 1;
    }
    record.sub(59, 4).assign(reference.sub(1, 4));
    record.sub(73, 3).assign(study.sub(1, 3));
    return 0;
}

void TRCTXT(TextView image, TextRef record) {
    record.fill(kBlank);
    record.set(1, 'T');
    int32_t status = 0;
    I2FLD(load_i16(image.data() + 2), record, 2, 4, status);
    record.sub(7, kNameWidth).assign(image.sub(7, kNameWidth));
    I2FLD(load_i16(image.data() + 30), record, 32, 4, status);
    I2FLD(load_i16(image.data() + 32), record, 36, 4, status);
    put_right(record, 40, 1, image.code(35));
    if (image.code(5) != 0) put_right(record, 41, 1, image.code(5));
    record.sub(45, 7).assign(image.sub(41, 7));
    record.sub(52, 7).assign(image.sub(48, 7));
    record.sub(59, 22).assign(image.sub(59, 22));
}

void TRCPRS(TextRef record, char format, char dict_type, int32_t& status) {
    status = 0;
    if (dict_type == '1') return;
    if ((format != '0' && format != '1') || dict_type != '3') {
        status = 99;
        return;
    }
    DictRecord image(record.view());
    image.set(1, 'T');
    image.set(2, kBlank);
    // Reads one right-justified field; false (status := its first column) when unreadable.
    auto field = [&](int pos, int width, int32_t& value) {
        int32_t s = 0;
        value = right_integer(record, pos, width, s);
        if (s != 0) status = pos;
        return s == 0;
    };
    int32_t number = 0, type = 0, location = 0, width = 0, decimals = 0;
    if (!field(2, 4, number)) return;
    if (record(1) == 'R') number = -number;
    store_i16(image.data() + 2, static_cast<int16_t>(number));
    if (!field(41, 1, type)) return;
    image.set(5, static_cast<char>(type));
    image.set(6, '\0');
    image.ref().sub(41, 14).assign(record.view().sub(45, 14));
    image.ref().sub(55, 4).fill(kBlank);
    if (format == '1' || number < 1) {
        if (!field(32, 4, location) || !field(36, 4, width)) return;
    } else {
        int32_t start = 0, column = 0, end_record = 0, end_column = 0, s = 0;
        if (!field(32, 2, start)) return;
        if (start == 0) start = DICCOM.parse_start_record;
        DICCOM.parse_start_record = start;
        column = dict_integer(record, 34, 2, s);
        location = (start - 1) * kDictRecordWidth + column;
        if (s != 0 || location <= 0) {
            status = 34;
            return;
        }
        if (!field(36, 2, end_record)) return;
        if (end_record == 0) end_record = start;
        if (!field(38, 2, end_column)) return;
        if (end_column == 0) end_column = column;
        const int32_t end = (end_record - 1) * kDictRecordWidth + end_column;
        width = end - location + 1;
        if (end < location || width > 9) {
            status = 38;
            return;
        }
    }
    store_i16(image.data() + 30, static_cast<int16_t>(location));
    store_i16(image.data() + 32, static_cast<int16_t>(width));
    if (!field(40, 1, decimals)) return;
    image.set(35, static_cast<char>(decimals));
    image.set(36, '\1');
    image.set(37, '\0');
    image.ref().sub(38, 3).fill(kBlank);
    record.assign(image.view());
}

void VARCHK(TextRef record, DictVariable& out, const VariableOverrides& overrides) {
    const int32_t recno = DICCOM.record_number;
    const int32_t per_case = DICCOM.records_per_case;
    int32_t s = 0;
    out = DictVariable{};
    out.number = dict_integer(record, 2, 4, s);
    if (s != 0) DICERR(1, recno);
    if (record(1) == 'R') out.number = -out.number;
    for (const NameOverride& o : overrides.names) {
        if (o.number == out.number) record.sub(7, kNameWidth).assign(o.name.view());
    }
    out.name = FixedText<kNameWidth>(record.view().sub(7, kNameWidth));

    if (out.number > 0 && DICCOM.format == '0') {
        const int32_t previous = DICCOM.start_record;
        int32_t start = right_integer(record, 32, 2, s);
        if (s != 0) {
            DICERR(5, recno);
            start = previous;
        } else if (start < 1 && !all_blank(record, 32, 2)) {
            DICERR(37, recno);
            start = previous;
        } else if (start > per_case) {
            DICERR(22, recno);
            start = previous;
        } else if (start == 0) {
            start = previous;
        }
        DICCOM.start_record = start;
        int32_t column = dict_integer(record, 34, 2, s);
        if (s != 0) {
            DICERR(6, recno);
            column = 1;
        }
        int32_t end_record = right_integer(record, 36, 2, s);
        if (s != 0) {
            DICERR(7, recno);
            end_record = start;
        } else if (end_record > per_case) {
            DICERR(24, recno);
            end_record = start;
        } else if (end_record < 1 && !all_blank(record, 36, 2)) {
            DICERR(37, recno);
            end_record = start;
        } else if (end_record == 0) {
            end_record = start;
        }
        int32_t end_column = right_integer(record, 38, 2, s);
        if (s != 0) {
            DICERR(8, recno);
            end_column = column;
        } else if (end_column == 0) {
            end_column = column;
        }
        if (column < 1 || column > 99) DICERR(23, recno);
        if (end_column < 1 || end_column > 99) DICERR(25, recno);
        out.location = (start - 1) * kDictRecordWidth + column;
        out.width = (end_record - 1) * kDictRecordWidth + end_column - out.location + 1;
    } else {
        out.width = right_integer(record, 36, 4, s);
        if (s != 0) DICERR(3, recno);
        if (out.width == 0 && DICCOM.format != '0') out.width = 1;
        out.location = dict_integer(record, 32, 4, s);
        if (s != 0) DICERR(4, recno);
    }

    out.decimals = right_integer(record, 40, 1, s);
    if (s != 0) DICERR(11, recno);
    const int32_t type_digit = right_integer(record, 41, 1, s);
    if (s != 0) {
        DICERR(31, recno);
    } else if (type_digit < 0 || type_digit > 3) {
        DICERR(32, recno);
    }
    const char type_column = record(41);

    if (type_column != '1') {
        const struct {
            int pos;
            int32_t absent;
            int error;
            int32_t& code;
        } codes[] = {{45, kMd1Absent, 12, out.md1}, {52, kMd2Absent, 13, out.md2}};
        for (const auto& c : codes) {
            c.code = c.absent;
            if (all_blank(record, c.pos, 7)) continue;
            const int32_t v = dict_integer(record, c.pos, 7, s);
            if (s != 0) {
                DICERR(c.error, recno);
            } else {
                c.code = v;
            }
        }
    } else {
        for (int which = 0; which < 2; ++which) {
            const int pos = which == 0 ? 45 : 52;
            FixedText<4> chars;
            if (out.width < 4 && out.width > 0) {
                chars.ref()
                    .sub(1, out.width)
                    .assign(record.view().sub(pos + 7 - out.width, out.width));
            } else {
                chars.ref().assign(record.view().sub(pos + 3, 4));
            }
            (which == 0 ? out.md1 : out.md2) = load_i32(chars.data());
        }
    }

    for (size_t i = 0; i < overrides.md.size(); ++i) {
        const MdOverride& o = overrides.md[i];
        if (o.number != out.number) continue;
        const bool first = static_cast<int32_t>(i) < overrides.md1_count;
        char real[4], integer[4];
        store_i32(real, std::bit_cast<int32_t>(o.code));
        CNVFLD(TextView(real, 4), 1, 4, 0, 'F', TextRef(integer, 4), 1, 4, out.decimals, 'I',
               TextView(), s);
        if (s != 0) {
            DICERR(13, recno);
            continue;
        }
        (first ? out.md1 : out.md2) = load_i32(integer);
        put_right(record, first ? 45 : 52, 7, load_i32(integer));
        // The statement gives a value, the dictionary's columns a code in units of the last
        // decimal: the listing shows both, so that 210 meant as the code of 21.0 is seen.
        print_message(msg::kMdcodesApplied,
                      {out.number, first ? 1 : 2, load_i32(integer), out.decimals, o.code});
    }

    out.reference = FixedText<4>(record.view().sub(59, 4));
    out.study = FixedText<4>(record.view().sub(73, 3));
    if (out.width < 1) DICERR(10, recno);
    if (out.location < 1 && out.number > 0) DICERR(9, recno);
    if (out.width < out.decimals) DICERR(26, recno);
    switch (type_column) {
        case ' ':
            out.type = 'C';
            break;
        case '1':
            out.type = 'A';
            break;
        case '2':
            out.type = 'I';
            break;
        case '3':
            out.type = 'F';
            break;
        default:
            out.type = type_column;
            break;
    }
}

void DESCHK(TextView record) {
    int32_t s = 0;
    DICCOM.dict_type = '3';
    if (record(4) != '3') DICERR(16, 1);
    DICCOM.first = dict_integer(record, 5, 4, s);
    if (s != 0) DICERR(15, 1);
    DICCOM.last = dict_integer(record, 9, 4, s);
    if (s != 0) DICERR(15, 1);
    if (DICCOM.last < DICCOM.first) DICERR(18, 1);
    int32_t per_case = right_integer(record, 13, 4, s);
    if (s != 0) {
        DICERR(15, 1);
        per_case = 1;
    } else if (per_case == 0) {
        DICERR(19, 1);
        per_case = 1;
    } else if (per_case < 0) {
        DICERR(34, 1);
        per_case = 1;
    } else if (per_case > kMaxRecordsPerCase) {
        DICERR(27, 1);
    }
    DICCOM.records_per_case = per_case;
    if (record(20) == '1') {
        DICCOM.format = '1';
    } else if (record(20) == kBlank) {
        DICCOM.format = '0';
    } else {
        DICERR(17, 1);
        DICCOM.format = '1';
    }
}

void CCHK(TextView record, int32_t& number, int32_t& code) {
    const int32_t recno = DICCOM.record_number;
    int32_t s = 0;
    const int32_t read = dict_integer(record, 2, 4, s);
    if (s != 0) {
        DICERR(28, recno);
    } else if (read != number) {
        DICERR(29, recno);
    }
    number = read;
    int last = 19;
    while (last > 15 && record(last) == kBlank) --last;
    code = dict_integer(record, 15, last - 14, s);
    if (s != 0) DICERR(30, recno);
    if (recno <= 2) DICERR(33, recno);
}

void DICERR(int32_t code, int32_t record_number) {
    const bool known = code >= 2 && code <= 43;
    const int32_t shown = known ? code : 1;
    EBEGIN(shown == 19 ? 1 : 2);
    if (error_without_item(shown)) {
        print_message(87 + shown);
    } else {
        print_message(87 + shown, {record_number});
    }
    // A tab moves the columns after it: the likely cause of an error in the record just read,
    // said after its first error.
    if (DICCOM.record_tab && record_number == DICCOM.record_number) {
        print_message(msg::kLineHeldTab);
        DICCOM.record_tab = false;
    }
    EEND();
    if (shown != 19) {
        DICCOM.failed = true;
        DICCOM.failed2 = true;
    }
}

}  // namespace korva
