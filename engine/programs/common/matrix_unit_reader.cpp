// MXREAD over a numbered unit of the platform's record facility.
#include "engine/programs/common/matrix_unit_reader.h"

#include <algorithm>
#include <string>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

// Reads one matrix by handing matrix::read_matrix two callbacks: one supplies the next card from
// the unit, the other is shown each card with its role and prints it if the listing flags ask for
// it. The resulting status is then turned into message text, where a status without a case of its
// own gets the general read message.
int32_t status_message(int32_t status) {
    switch (status) {
        case matrix::kEndOfFile:
            return msg::kImpMatrixEnd;
        case matrix::kBadKind:
            return msg::kImpMatrixKind;
        case matrix::kNoFormatCard:
            return msg::kImpMatrixFormatCard;
        case matrix::kBadSize:
            return msg::kImpMatrixSize;
        case matrix::kTooManyValues:
            return msg::kImpMatrixValues;
        case matrix::kBadLabel:
            return msg::kImpMatrixLabel;
        default:
            return msg::kImpMatrixRead;
    }
}

// The blank in front serves as carriage control, so the card's own first character is printed and
// not obeyed.
void echo(const std::string& card) { PRTLIN(TextView(" " + card)); }

}  // namespace

void MXREAD(int32_t unit, const matrix::MatrixLimits& limits, matrix::Matrix& out,
            int32_t datalist, int32_t diclist, int32_t& status,
            FixedText<kMatrixMessageWidth>& message) {
    matrix::CardSource next = [unit](std::string& record) {
        // Any result but Ok ends the supply of cards; an error is passed to io_failure first, so
        // it is not taken for a plain end of file.
        const IoResult got = PLATFORM.units.read_record(unit, record);
        if (got == IoResult::Error) io_failure(IoOperation::Read, unit, PLATFORM.last_error);
        return got == IoResult::Ok;
    };
    matrix::CardSeen seen = [datalist, diclist](matrix::CardRole role, const std::string& card) {
        switch (role) {
            case matrix::CardRole::Descriptor:
                if (datalist + diclist > 0) {
                    print_message_line(msg::kImpMatrixEcho);
                    SPACE(1);
                }
                // Its column 1 serves as carriage control.
                if (diclist > 0) PRTLIN(TextView(card));
                break;
            case matrix::CardRole::Label:
                if (diclist > 0) echo(card);
                break;
            default:
                if (datalist > 0) echo(card);
                break;
        }
    };
    // This reader's square matrices have order 2 or more: order 1 is refused as an order
    // outside the limits.
    matrix::MatrixLimits square_limits = limits;
    // Works on a copy, so the caller's limits stay as they were. A minimum of 1 becomes 2, while a
    // minimum of 3 stays 3.
    square_limits.min_order = std::max(limits.min_order, 2);
    status = matrix::read_matrix(next, square_limits, out, seen);
    // Blanked before the status is looked at, so a successful read leaves no text from an earlier
    // call.
    message.ref().fill(' ');
    if (status != matrix::kRead) message.ref().assign(TextView(message_text(status_message(status))));
}

}  // namespace korva
