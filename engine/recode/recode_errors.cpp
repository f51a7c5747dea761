// RCERR and RCOVFL: compile errors in error blocks of the listing, from the table of error
// codes and their catalogue messages, with the statement marked at the error's column.
#include "engine/recode/recode_errors.h"

#include <cstdlib>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/statement_reader.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_state.h"
#include "engine/recode/recode_statements.h"

namespace korva {

namespace {

constexpr int32_t kMsgErrorPage = 357;
constexpr int32_t kMsgUnknownCode = 458;
constexpr int32_t kMsgScratchCells = 469;
constexpr int32_t kMsgCombineInexact = 475;
constexpr int32_t kMsgTooManyVariables = 468;
constexpr int32_t kMsgUnknownFunction = 467;
constexpr int32_t kErrNotAllowed = 3002;
constexpr int32_t kErrorLines = 3;
constexpr int32_t kMarkerLines = 2;  // the statement and the marker under its column
constexpr int32_t kLevelWarning = 1;
constexpr int32_t kLevelError = 2;

struct CodeMessage {
    int32_t code, message;
};

constexpr CodeMessage kCodes[] = {
    {13, 358},
    {14, 359},
    {15, 360},
    {17, 361},
    {kCombineInexactCode, kMsgCombineInexact},
    {19, 362},
    {50, 363},
    {51, 364},
    {52, 365},
    {53, 366},
    {54, 367},
    {55, 368},
    {60, 369},
    {61, 370},
    {65, 371},
    {66, 372},
    {67, 373},
    {68, 374},
    {69, 375},
    {70, 376},
    {71, 377},
    {72, 378},
    {80, 379},
    {166, 380},
    {167, 381},
    {168, 382},
    {169, 383},
    {170, 384},
    {171, 385},
    {172, 386},
    {201, 387},
    {202, 388},
    {203, 389},
    {204, 390},
    {205, 391},
    {206, 392},
    {207, 393},
    {208, 394},
    {209, 395},
    {210, 396},
    {211, 397},
    {850, 398},
    {851, 399},
    {950, 400},
    {967, 401},
    {968, 402},
    {1000, 403},
    {1001, 404},
    {1002, 405},
    {1003, 406},
    {1225, 407},
    {1363, 408},
    {1364, 409},
    {1365, 410},
    {1366, 411},
    {1367, 412},
    {2000, 413},
    {2345, 414},
    {2346, 415},
    {2500, 416},
    {2553, 417},
    {2555, 418},
    {2556, 419},
    {2557, 420},
    {3000, 421},
    {3001, 422},
    {3002, 423},
    {3003, 424},
    {3300, 425},
    {3301, 426},
    {3302, 427},
    {3303, 428},
    {3500, 429},
    {4000, 430},
    {4001, 431},
    {4002, 432},
    {5300, 433},
    {5301, 434},
    {5302, 435},
    {5500, 436},
    {5501, 437},
    {5600, 438},
    {5700, 439},
    {6000, 440},
    {6001, 441},
    {6013, 442},
    {6014, 443},
    {6015, 444},
    {6016, 445},
    {7500, 446},
    {8000, 447},
    {9000, 448},
    {9001, 449},
    {9002, 450},
    {9003, 451},
    {9004, 452},
    {9005, 453},
    {9006, 454},
    {9007, 455},
    {9009, 456},
    {9010, 457},
    {kScratchOverflowCode, kMsgScratchCells},
};

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The word at the error's position when a parenthesis follows it: a call of a function the
// language does not have (the known ones were compiled before the scan met this one).
std::string unknown_function() {
    if (RCCOM.error != kErrNotAllowed || !is_letter(rc_char(RCCOM.error_position))) return {};
    std::string word;
    int32_t p = RCCOM.error_position;
    while (is_letter(rc_char(p)) || is_digit(rc_char(p))) word.push_back(rc_char(p++));
    return rc_char(p) == '(' ? word : std::string();
}

// The statement as read with "^" under the column the error is about, as a parameter error
// shows it. Text placed past the statement (statements the compiler generates) has no column.
void mark_error_column() {
    const int32_t p = RCCOM.error_position;
    if (p < 1 || p > RCCOM.length) return;
    STMCOM.column = RCCOM.columns[static_cast<size_t>(p)] + 1;
    PARERR();
    RCCOM.line_count += kMarkerLines;
}

}  // namespace

int32_t recode_error_message(int32_t code) {
    for (const CodeMessage& c : kCodes)
        if (c.code == code) return c.message;
    return 0;
}

void RCERR(int32_t) {
    if (RCCOM.line_count >= RCCOM.page_length) {
        write_message(RCCOM.listing_unit, kMsgErrorPage);
        RCCOM.line_count = 1;
    }
    RCCOM.line_count += kErrorLines;
    EBEGIN(RCCOM.error == kRecodeWarningCode ? kLevelWarning : kLevelError);
    const int32_t message = recode_error_message(RCCOM.error);
    if (message != 0)
        write_message(RCCOM.listing_unit, message);
    else
        write_message(RCCOM.listing_unit, kMsgUnknownCode, {RCCOM.error});
    const std::string function = unknown_function();
    if (!function.empty())
        write_message(RCCOM.listing_unit, kMsgUnknownFunction, {std::string_view(function)});
    mark_error_column();
    EEND();
}

void RCOVFL(int32_t code, int32_t number) {
    if (code != 1) return;
    EBEGIN(kLevelWarning);
    write_message(RCCOM.listing_unit, kMsgTooManyVariables,
                  {number >= 0 ? "(V" : "(R", static_cast<int32_t>(std::abs(number))});
    EEND();
}

}  // namespace korva
