// The file manager over the Win32 file calls. The text reader scans each block for
// the control bytes that matter (TAB, CR, character 26; LF and NUL for where the text ends) and
// copies the runs between them, so a line costs one vector scan, one copy and no allocation.
#include "engine/files/file_manager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/fatal_stop.h"
#include "engine/files/format_text.h"
#include "engine/files/formatted_io.h"
#include "engine/files/service_seam.h"
#include "platform/byte_scan.h"
#include "platform/console.h"
#include "platform/fileformat/text_lines.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

FlmtabRecord FLMTAB;

namespace {

// Catalogue messages of the file manager.
constexpr int kMsgOpenFailedFormat = 249;  // an existing file cannot be opened (format text)
constexpr int kMsgOpenFailedName = 250;    // ... followed by the file name
constexpr int kMsgWriteFailed = 251;       // a write did not complete
constexpr int kMsgReadFailed = 254;        // a read error of the text reader
constexpr int kMsgChangedWhileRead = 316;  // ... that is a file changed since its open
constexpr int kMsgLineTooLong = 255;       // items: the column reached, maxlen
constexpr int kMsgPassedOver = 261;        // items: lines after the end-of-file mark
constexpr int kMsgFailedFile = 262;        // the file of a failure, before its name
constexpr int kConsoleUnit = 0;
constexpr int kMsgNoFreeSlot = 263;
constexpr int kMsgCannotCreate = 264;
constexpr int kMsgCannotOpen = 265;
constexpr int kMsgInvalidMode = 266;
constexpr int kMsgBadSlot = 267;
constexpr int kMsgSlotNotInUse = 268;
constexpr int kMsgWrongAccess = 269;

// The listing unit, where a failed open is also reported outside the page accounting.
constexpr int kListingUnit = 6;

// Lines that the file manager prints as they stand.
constexpr std::string_view kNoFreeSlotLine =
    "0***E* FLM105 --- FALLOC: Maximum number of open files exceeded";
constexpr std::string_view kInvalidAttachMode = " Invalid mode in fattach";
constexpr std::string_view kBadSlotPrefix = "0***E* FLM109 --- ";
constexpr std::string_view kSlotNotInUsePrefix = "0***E* FLM110 --- ";
constexpr std::string_view kWrongAccessPrefix = "0***E* FLM111 --- ";
constexpr std::string_view kWriteFailedPrefix = "0***E* FLM112 --- ";

constexpr char kTab = 9;
constexpr char kLineFeed = LineEnds::kLineFeed;
constexpr char kReturn = LineEnds::kCarriageReturn;
// Highest byte code the line reader must look at, as the lines found ahead do.
constexpr unsigned char kLastControl = kLastLineControl;
// Lines the byte rules read after the lines found ahead stop, before they are found ahead
// again: the first stretch, doubled after each stop up to the longest.
constexpr std::int32_t kFirstAheadGap = 64;
constexpr std::int32_t kLongestAheadGap = 1 << 20;

// The table entry of a slot number. The routines that take an open slot do not check it, so a
// number outside the table is sent to the unused entry 0, whose handle 0 makes every call fail
// (and a failed read or write stops the engine) instead of reaching outside the table.
FileSlot& slot_entry(std::int32_t slot) {
    return FLMTAB.slot[slot >= 1 && slot <= kFileSlots ? static_cast<std::size_t>(slot) : 0];
}

std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

void free_slot(FileSlot& s) {
    static_cast<FileSlotState&>(s) = FileSlotState{};
    s.buffer[0] = '\0';
}

void print_message(int n) { SERVICES.print_line(SERVICES.message_text(n)); }

// A misused slot or a failed write: the FLM line in the listing, a console line, the stop.
[[noreturn]] void slot_failure(std::string_view prefix, std::string_view routine, int message,
                               std::string_view slot_text, std::string_view console) {
    std::string line(prefix);
    line += until_nul(routine);
    line += SERVICES.message_text(message);
    line += slot_text;
    SERVICES.print_line(line);
    console_line(console);
    ABEND();
}

// A failed or short write of slot: the FLM112 line, the file and the reason, the stop.
[[noreturn]] void report_write_failure(std::int32_t slot) {
    const int error = static_cast<int>(GetLastError());
    std::string line(kWriteFailedPrefix);
    line += "FWRITE";
    line += SERVICES.message_text(kMsgWriteFailed);
    line += " " + std::to_string(slot);
    print_and_console(line);
    report_file_failure(slot_entry(slot).name, error);
    ABEND();
}

// What FLMCHK requires; the line reader asks it first, since it runs before every line.
bool slot_open_for(std::int32_t slot, std::int32_t access) {
    if (slot < 1 || slot > kFileSlots) return false;
    const FileSlot& s = slot_entry(slot);
    return s.alloc && s.access == access;
}

// The first failed check of FLMCHK: its FLM line, its console line, the stop.
[[noreturn]] [[gnu::cold]] void slot_misuse(std::string_view routine, std::int32_t slot,
                                            std::int32_t access) {
    std::string number = std::to_string(slot);
    if (slot < 1 || slot > kFileSlots)
        slot_failure(kBadSlotPrefix, routine, kMsgBadSlot, number, "u=" + number);
    const FileSlot& s = slot_entry(slot);
    if (!s.alloc)
        slot_failure(kSlotNotInUsePrefix, routine, kMsgSlotNotInUse, number, "alloc(u)=F");
    slot_failure(kWrongAccessPrefix, routine, kMsgWrongAccess, " " + number,
                 "access(u)=" + std::to_string(s.access) + " mode=" + std::to_string(access));
}

// The line just read would need a column beyond maxlen: message 255 with its number and the
// longest line its reader takes, fatal.
[[noreturn]] void line_too_long(const FileSlot& s, const LineTarget& to, std::int32_t maxlen) {
    fatal_report(kMsgLineTooLong, {s.lines_read, to.longest > 0 ? to.longest : maxlen - 2});
}

// The message of a failed read: a file changed under its reader is told from a device's error.
int read_failure_message(int error) {
    return error == kFileChangedError ? kMsgChangedWhileRead : kMsgReadFailed;
}

// A read error of the line reader must not pass for the end of the file: message 254, the file
// and the system's reason, the stop.
[[noreturn]] [[gnu::cold]] void line_read_failed(FileSlot& s) {
    const int error = static_cast<int>(GetLastError());
    s.position = 1;
    s.count = 0;
    print_and_console(SERVICES.message_text(read_failure_message(error)));
    report_file_failure(s.name, error);
    ABEND();
}

// Puts character 26 and NUL into line, as far as it has room: the end-of-file line.
bool end_of_file_line(FileSlot& s, std::span<char> line, std::int32_t maxlen) {
    const char marker[2] = {kEndOfFileChar, '\0'};
    std::copy_n(marker, std::min<std::int32_t>(2, maxlen), line.begin());
    s.position = 1;
    s.count = 0;
    return false;
}

// The lines in bytes [p, end) and in the rest of the file after an end-of-file mark, which the
// reader passes over (the file format's count). When any are found, one warning says how many,
// so that no record goes missing unsaid. The file is left at its end.
void pass_over_rest(FileSlot& s, const char* p, const char* end) {
    fileformat::LinesAfterEndMark lines;
    lines.add(p, end);
    std::array<char, kFileBlock> rest;
    for (std::int32_t got; (got = FSYSRD(s.handle, rest.data(), kFileBlock)) > 0;)
        lines.add(rest.data(), rest.data() + got);
    warn_lines_after_end_mark(lines.total());
}

// Where the first LF of a line stands, while it is sought or once a NUL has come first.
constexpr std::int32_t kLfSought = -1;
constexpr std::int32_t kLfNone = -2;

// The columns of a LineTarget as they are written: 1..keep in its head, the others in its
// tail at their own places. Both bounds are cut to what the tail holds, so no column lies
// beyond the caller's storage; callers check a column against maxlen before storing it.
class LineWriter {
public:
    explicit LineWriter(const LineTarget& to)
        : tail_(to.tail.data()),
          maxlen_(
              std::clamp<std::int32_t>(to.maxlen, 0, static_cast<std::int32_t>(to.tail.size()))) {
        keep_ = std::clamp<std::int32_t>(to.keep, 0, maxlen_);
        base_ = keep_ > 0 ? to.head : tail_;
        next_ = base_;
        part_end_ = keep_ > 0 ? to.head + keep_ : tail_ + maxlen_;
    }

    std::int32_t maxlen() const { return maxlen_; }
    // The columns the head takes.
    std::int32_t keep() const { return keep_; }
    // The column the next character goes to, from 1.
    std::int32_t column() const { return static_cast<std::int32_t>(next_ - base_) + 1; }
    // Where the next character goes, and the end of the part that holds it.
    char* next() const { return next_; }
    char* part_end() const { return part_end_; }
    // n characters have been copied from next() on (at most up to part_end()).
    void advance(std::ptrdiff_t n) { next_ += n; }
    void put(char c) {
        if (next_ == part_end_) to_tail();
        *next_++ = c;
    }
    // Copies n characters that the line has room for (column() + n - 1 <= maxlen).
    void copy(const char* from, std::int32_t n) {
        while (n > 0) {
            if (next_ == part_end_) to_tail();
            const std::int32_t m = std::min(n, static_cast<std::int32_t>(part_end_ - next_));
            std::memcpy(next_, from, static_cast<std::size_t>(m));
            next_ += m;
            from += m;
            n -= m;
        }
    }
    void blank(std::int32_t n) {
        while (n > 0) {
            if (next_ == part_end_) to_tail();
            std::int32_t room = static_cast<std::int32_t>(part_end_ - next_);
            std::int32_t m = std::min(n, room);
            std::memset(next_, ' ', static_cast<std::size_t>(m));
            next_ += m;
            n -= m;
        }
    }

private:
    // The head is full: the line goes on in the tail, at the same column.
    void to_tail() {
        next_ = tail_ + (next_ - base_);
        base_ = tail_;
        part_end_ = tail_ + maxlen_;
    }

    char* tail_;
    std::int32_t maxlen_;
    std::int32_t keep_ = 0;
    char* base_ = nullptr;  // where column 1 would be in the current part
    char* next_ = nullptr;
    char* part_end_ = nullptr;
};

}  // namespace

void FLMINIT() {
    for (int s = 1; s <= kFileSlots; ++s) free_slot(slot_entry(s));
    // A stop closes every handle: the lines found ahead stop reading theirs first.
    PLATFORM.handles.before_close_all = [] {
        for (int s = 1; s <= kFileSlots; ++s) slot_entry(s).ahead.reset();
    };
}

std::int32_t FALLOC(std::int32_t& slot) {
    for (std::int32_t s = 1; s <= kFileSlots; ++s) {
        FileSlot& entry = slot_entry(s);
        if (!entry.alloc) {
            entry.alloc = true;
            return slot = s;
        }
    }
    SERVICES.print_line(kNoFreeSlotLine);
    return slot = -1;
}

std::int32_t fattach(std::int32_t& slot, std::string_view name, std::int32_t mode) {
    DWORD access = 0;
    switch (mode) {
        case kAccessRead:
            access = GENERIC_READ;
            break;
        case kAccessWrite:
        case kAccessAppend:
            access = GENERIC_WRITE;
            break;
        case kAccessUpdate:
            access = GENERIC_READ | GENERIC_WRITE;
            break;
        default:
            console_line(kInvalidAttachMode);
            ABEND();
    }
    FileSlot& s = slot_entry(slot);
    HANDLE handle = CreateFileA(until_nul(name), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = static_cast<int>(GetLastError());
        s.alloc = false;
        slot = -1;
        std::string format = SERVICES.message_format(kMsgOpenFailedFormat);
        write_console(format);
        if (PLATFORM.units.connected(kListingUnit)) write_unit(kListingUnit, format);
        // The system's reason tells a file that does not exist from one that may not be read.
        const std::string text = SERVICES.message_text(kMsgOpenFailedName);
        const std::string named = std::string(until_nul(name)) + " (" +
                                  std::strerror(error) + ")";
        SERVICES.print_long(text, named, 0);
        SERVICES.print_long(text, named, kListingUnit);
        return -1;
    }
    s.handle = handle;
    s.access = mode;
    s.name = until_nul(name);
    return slot;
}

namespace {

std::int32_t create_on_slot(std::int32_t& slot, std::string_view name, DWORD disposition) {
    FileSlot& s = slot_entry(slot);
    HANDLE handle = CreateFileA(until_nul(name), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        s.alloc = false;
        return slot = -1;
    }
    s.handle = handle;
    s.access = kAccessWrite;
    s.name = until_nul(name);
    return slot;
}

}  // namespace

std::int32_t FCREATE(std::int32_t& slot, std::string_view name) {
    return create_on_slot(slot, name, CREATE_ALWAYS);
}

std::int32_t create_new_file(std::int32_t& slot, std::string_view name) {
    return create_on_slot(slot, name, CREATE_NEW);
}

std::int32_t FOPEN(std::int32_t& slot, std::string_view name, std::int32_t mode) {
    if (FALLOC(slot) < 0) {
        print_message(kMsgNoFreeSlot);
        return -1;
    }
    if (mode == kAccessWrite || mode == kAccessCreateNew) {
        const std::int32_t created =
            mode == kAccessWrite ? FCREATE(slot, name) : create_new_file(slot, name);
        if (created < 0) {
            // The system's reason tells a missing folder from one that may not be written in.
            const std::string reason = std::strerror(static_cast<int>(GetLastError()));
            std::vector<std::string> records;
            const FormatValue items[] = {std::string_view(reason)};
            format_write(SERVICES.message_format(kMsgCannotCreate), items, records);
            for (const std::string& r : records) SERVICES.print_line(r);
            return -1;
        }
    } else if (mode == kAccessRead || mode == kAccessAppend) {
        if (fattach(slot, name, mode) < 0) {
            print_message(kMsgCannotOpen);
            return -1;
        }
        if (mode == kAccessAppend) FSEEK0(slot, 2);
    } else {
        free_slot(slot_entry(slot));
        slot = -1;
        print_message(kMsgInvalidMode);
        return -1;
    }
    FileSlot& s = slot_entry(slot);
    s.position = 1;
    s.count = 0;
    return slot;
}

void FDETACH(std::int32_t slot) {
    FileSlot& s = slot_entry(slot);
    if (s.access != kAccessRead) FFLUSH(slot);
    s.ahead.reset();  // its reads end before the handle does
    CloseHandle(s.handle);
    free_slot(s);
}

namespace {

// The bytes FWRITEB gathered go out first: they were written before anything that follows.
// A failed block is dropped by the file, so a failure that stops the engine finds nothing left
// to write again.
void write_pending(std::int32_t slot) {
    FileSlot& s = slot_entry(slot);
    if (s.gathering && !FlushFileBuffers(s.handle)) report_write_failure(slot);
}

}  // namespace

void FFLUSH(std::int32_t slot) {
    write_pending(slot);
    FileSlot& s = slot_entry(slot);
    if (s.position > 1) FWRITE(slot, s.buffer.data(), s.position - 1);
}

void FWRITEB(std::int32_t slot, const void* buffer, std::int32_t n) {
    FileSlot& s = slot_entry(slot);
    if (n <= 0) return;
    if (!s.gathering) s.gathering = PLATFORM.handles.gather(s.handle);
    if (FSYSWR(s.handle, buffer, n) != n) report_write_failure(slot);
}

void FLMFLUSH() {
    for (std::int32_t slot = 1; slot <= kFileSlots; ++slot) {
        if (slot_entry(slot).alloc) write_pending(slot);
    }
}

char FGETC(std::int32_t slot, char& c) {
    FileSlot& s = slot_entry(slot);
    for (;;) {
        if (s.position > s.count) {
            std::int32_t got = FREAD(slot, s.buffer.data(), kFileBlock);
            if (got == 0) {
                // A CR just before the end of the file is dropped.
                s.cr_pending = false;
                s.count = 0;
                s.position = 1;
                return c = kEndOfFileChar;
            }
            if (got < 0) {
                const int error = static_cast<int>(GetLastError());
                std::string text = SERVICES.message_text(read_failure_message(error));
                console_line(text);
                SERVICES.print_line(text);
                // A file changed under its reader is named, as the line reader names it.
                if (error == kFileChangedError) report_file_failure(s.name, error);
                ABEND();
            }
            // The file's first block may open with a byte-order mark, which is no character.
            const char* block = s.buffer.data();
            s.position =
                static_cast<std::int32_t>(s.line_ends.begin(block, block + got) - block) + 1;
            s.count = got;
        }
        c = s.buffer[static_cast<std::size_t>(s.position - 1)];
        if (!s.cr_pending) {
            ++s.position;
            if (c != kReturn) return c;
            s.cr_pending = true;
            continue;
        }
        s.cr_pending = false;
        if (c == kLineFeed) {
            ++s.position;
            return c;
        }
        return c = kReturn;
    }
}

bool fgetl(std::int32_t slot, std::span<char> line, std::int32_t maxlen) {
    return read_line(slot, {line.data(), maxlen, line, maxlen}).read;
}

void warn_lines_after_end_mark(std::int64_t lines) {
    if (lines <= 0) return;
    std::array<char, 135> warning;
    write_text(warning, SERVICES.message_format(kMsgPassedOver), {static_cast<std::int32_t>(
                            std::min<std::int64_t>(lines, INT32_MAX))});
    std::string_view shown(warning.data(), warning.size());
    SERVICES.print_line(shown.substr(0, shown.find_last_not_of(' ') + 1));
}

namespace {

// The line of slot s by the byte rules, one control byte at a time: any line read_line's
// usual road does not take. line is the target as read_line set it up, nothing written yet.
[[gnu::noinline]] LineRead read_line_by_rules(FileSlot& s, const LineTarget& to,
                                              LineWriter& line) {
    const std::int32_t maxlen = line.maxlen();
    const char* const block = s.buffer.data();
    // The slot's position and count are kept as pointers while scanning: stores into the line
    // could otherwise alias them and force a reload after every copy.
    const char* p = block + s.position - 1;
    const char* end = block + s.count;
    std::int32_t lf = kLfSought;
    bool tab = false;
    std::int32_t foreign_column = 0;
    unsigned char foreign_byte = 0;
    for (;;) {
        if (p >= end) [[unlikely]] {
            std::int32_t got = FSYSRD(s.handle, s.buffer.data(), kFileBlock);
            if (got == 0) {
                std::int32_t k = line.column();
                if (k == 1) return {end_of_file_line(s, to.tail, maxlen), -1};
                if (k > maxlen) line_too_long(s, to, maxlen);
                line.put('\0');
                s.position = 1;
                s.count = 0;
                return {true, lf < 0 ? -1 : lf, tab, foreign_column, foreign_byte};
            }
            if (got < 0) {
                if (line.column() <= maxlen) line.put('\0');
                line_read_failed(s);
            }
            end = block + got;
            p = s.line_ends.begin(block, end);
            continue;
        }
        // Character 26 opening a line is the end of the file. It is caught before the copy,
        // which would store bytes into the line's first columns.
        if (line.column() == 1 && *p == kEndOfFileChar) {
            pass_over_rest(s, p + 1, end);
            return {end_of_file_line(s, to.tail, maxlen), -1};
        }
        const char* stop =
            copy_until_code_at_most(p, end, line.next(), line.part_end(), kLastControl);
        line.advance(stop - p);
        p = stop;
        if (p == end) continue;
        const char c = *p++;
        const std::int32_t k = line.column();
        if (c == kTab) [[unlikely]] {
            std::int32_t e = fileformat::tab_end_column(k);
            if (e > maxlen) line_too_long(s, to, maxlen);
            line.blank(e - k + 1);
            tab = true;
            continue;
        }
        if (s.line_ends.ends_line(c) || c == kEndOfFileChar) [[likely]] {
            if (k + 1 > maxlen) line_too_long(s, to, maxlen);
            if (lf == kLfSought) lf = k - 1;
            line.put(kLineFeed);
            line.put('\0');
            if (c == kEndOfFileChar) [[unlikely]] {
                // Character 26 inside a line ends the line and the file.
                pass_over_rest(s, p, end);
                s.position = 1;
                s.count = 0;
            } else {
                p = s.line_ends.past(c, p, end);
                s.position = static_cast<std::int32_t>(p - block) + 1;
                s.count = static_cast<std::int32_t>(end - block);
            }
            return {true, lf < 0 ? -1 : lf, tab, foreign_column, foreign_byte};
        }
        // Any other byte is text: the scan stopped at it because it is a control byte, or
        // because the line's current part is full.
        if (k > maxlen) line_too_long(s, to, maxlen);
        if (lf == kLfSought && (c == kLineFeed || c == '\0')) lf = c == kLineFeed ? k - 1 : kLfNone;
        if (foreign_column == 0 && fileformat::is_foreign_byte(static_cast<unsigned char>(c)) &&
            !s.line_ends.line_feeds_kept()) {
            foreign_column = k;
            foreign_byte = static_cast<unsigned char>(c);
        }
        line.put(c);
    }
}

// A plain line (n bytes at p, no control byte, room for its LF and NUL) into its target.
void give_plain_line(const LineTarget& to, std::int32_t maxlen, const char* p, std::int32_t n) {
    if (to.head_only && to.keep > 0) {
        std::memcpy(to.head, p, static_cast<std::size_t>(std::min({n, to.keep, maxlen})));
        // The columns past the head go to the tail at their places, as the byte rules put them,
        // so that a reader can tell what a cut line loses.
        if (n > to.keep) [[unlikely]]
            std::memcpy(to.tail.data() + to.keep, p + to.keep,
                        static_cast<std::size_t>(std::min(n, maxlen) - to.keep));
    } else if (!to.head_only) {
        LineWriter line(to);
        line.copy(p, n);
        line.put(kLineFeed);
        line.put('\0');
    }
}

// The next line from the lines found ahead, as the reader would read it; none when the
// reader is to read on by the byte rules, from the start of that line, where the slot now
// stands with no block held.
std::optional<LineRead> line_ahead(FileSlot& s, const LineTarget& to, std::int32_t maxlen) {
    AheadLine line;
    const LinesAhead::Next next = s.ahead->next(line);
    const auto n = static_cast<std::int32_t>(line.text.size());
    if (next == LinesAhead::Next::kLine && n + 2 <= maxlen) {
        give_plain_line(to, maxlen, line.text.data(), n);
        s.ahead_result = s.ahead_settings->results_to_pass ? nullptr : line.result;
        return LineRead{true, n, false, 0, 0};
    }
    s.ahead.reset();
    s.position = 1;
    s.count = 0;
    if (next == LinesAhead::Next::kEnd) {
        s.ahead_settings.reset();
        return LineRead{end_of_file_line(s, to.tail, maxlen), -1};
    }
    // This line is the rules' first; they read on for a stretch, longer each time, so that
    // lines the rules read here and there cost few new starts.
    s.ahead_again_at = s.lines_read + s.ahead_gap;
    s.ahead_gap = std::min(2 * s.ahead_gap, kLongestAheadGap);
    LONG high = static_cast<LONG>(line.offset >> 32);
    if (SetFilePointer(s.handle, static_cast<LONG>(line.offset & 0xFFFFFFFF), &high, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != 0)
        line_read_failed(s);
    s.line_ends.resume_inside();
    return std::nullopt;
}

// The lines found ahead again, from the start of the line the slot's block holds next: the
// rest of the block goes back to the file. Not after the end of the file or an end mark (no
// block held), nor after a CR that closed the block (its LF may open the next).
void find_lines_ahead_again(FileSlot& s) {
    if (s.count <= 0 || s.line_ends.cr_pending()) return;
    const std::int64_t back = -static_cast<std::int64_t>(s.count - (s.position - 1));
    LONG high = static_cast<LONG>(back >> 32);
    const DWORD low = SetFilePointer(s.handle, static_cast<LONG>(back & 0xFFFFFFFF), &high,
                                     FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) line_read_failed(s);
    s.position = 1;
    s.count = 0;
    const std::int64_t at = (static_cast<std::int64_t>(high) << 32) | low;
    s.ahead = std::make_unique<LinesAhead>(s.handle, at, false, *s.ahead_settings);
}

}  // namespace

void read_lines_ahead(std::int32_t slot, LinesAheadSettings settings) {
    if (!slot_open_for(slot, kAccessRead) || settings.threads < 1) return;
    FileSlot& s = slot_entry(slot);
    // At the file's start, with nothing read: the handle stands at offset 0.
    if (s.count != 0 || !s.line_ends.at_start() || s.line_ends.line_feeds_kept()) return;
    s.ahead_settings = settings;
    s.ahead_gap = kFirstAheadGap;
    s.ahead = std::make_unique<LinesAhead>(s.handle, 0, true, std::move(settings));
}

MadeLines take_made_lines(std::int32_t slot, std::size_t most) {
    FileSlot& s = slot_entry(slot);
    if (!s.ahead) return {};
    const MadeLines lines = s.ahead->take_made(most);
    if (lines.count == 0) return lines;
    s.lines_read += static_cast<std::int32_t>(lines.count);
    s.ahead_result = s.ahead_settings->results_to_pass
                         ? nullptr
                         : lines.results + (lines.count - 1) * lines.stride;
    return lines;
}

bool ahead_results_to_pass(std::int32_t slot) {
    const FileSlot& s = slot_entry(slot);
    return s.ahead_settings.has_value() && s.ahead_settings->results_to_pass;
}

bool reads_lines_ahead(std::int32_t slot) {
    const FileSlot& s = slot_entry(slot);
    return s.ahead != nullptr || s.ahead_settings.has_value();
}

const char* ahead_result(std::int32_t slot) { return slot_entry(slot).ahead_result; }

LineRead read_line(std::int32_t slot, const LineTarget& to) {
    // FLMCHK's checks, its failure kept out of line: this runs before every line.
    if (!slot_open_for(slot, kAccessRead)) slot_misuse("fgetl", slot, kAccessRead);
    FileSlot& s = slot_entry(slot);
    if (!s.ahead && s.ahead_settings && s.lines_read >= s.ahead_again_at) [[unlikely]]
        find_lines_ahead_again(s);
    ++s.lines_read;  // counted on entry: every line read takes this path
    s.ahead_result = nullptr;
    // The bounds are the writer's (maxlen cut to the tail, keep to maxlen), without setting the
    // writer up for a line that goes to the head alone.
    const std::int32_t maxlen =
        std::clamp<std::int32_t>(to.maxlen, 0, static_cast<std::int32_t>(to.tail.size()));
    if (s.ahead) {
        if (const std::optional<LineRead> got = line_ahead(s, to, maxlen)) return *got;
    }
    const char* const block = s.buffer.data();
    const char* const p = block + s.position - 1;
    const char* const end = block + s.count;
    // The usual line: its text and its line end in the block, without a tab or another
    // control byte, with room for its LF and NUL: one scan for its end and one copy. Any other
    // line, and a character 26 opening one, takes the byte rules, kept apart.
    const char* const e = find_code_at_most(p, end, kLastControl);
    if (e == end || !s.line_ends.ends_line(*e) || e - p + 2 > maxlen) [[unlikely]] {
        LineWriter line(to);
        return read_line_by_rules(s, to, line);
    }
    const auto n = static_cast<std::int32_t>(e - p);
    give_plain_line(to, maxlen, p, n);
    const char* const next = s.line_ends.past(*e, e + 1, end);
    s.position = static_cast<std::int32_t>(next - block) + 1;
    s.count = static_cast<std::int32_t>(end - block);
    return {true, n, false, 0, 0};
}

std::int32_t FREAD(std::int32_t slot, void* buffer, std::int32_t n) {
    return FSYSRD(slot_entry(slot).handle, buffer, n);
}

std::int32_t FWRITE(std::int32_t slot, const void* buffer, std::int32_t n) {
    write_pending(slot);
    std::int32_t written = FSYSWR(slot_entry(slot).handle, buffer, n);
    if (written != n) report_write_failure(slot);
    // Written at once, even on a slot whose other writes are gathered.
    write_pending(slot);
    return written;
}

std::int32_t FSYSRD(HANDLE handle, void* buffer, std::int32_t n) {
    DWORD got = 0;
    if (n < 0 || !ReadFile(handle, buffer, static_cast<DWORD>(n), &got, nullptr)) return -1;
    return static_cast<std::int32_t>(got);
}

std::int32_t FSYSWR(HANDLE handle, const void* buffer, std::int32_t n) {
    DWORD put = 0;
    if (n < 0 || !WriteFile(handle, buffer, static_cast<DWORD>(n), &put, nullptr)) return -1;
    return static_cast<std::int32_t>(put);
}

void FSEEK(std::int32_t slot, std::int32_t offset, std::int32_t origin) {
    if (origin < 0 || origin > 2) return;
    write_pending(slot);
    // The lines found ahead were read past the position a seek counts from.
    slot_entry(slot).ahead.reset();
    slot_entry(slot).ahead_settings.reset();
    constexpr DWORD kMethods[3] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    SetFilePointer(slot_entry(slot).handle, offset, nullptr, kMethods[origin]);
}

void FSEEK0(std::int32_t slot, std::int32_t origin) { FSEEK(slot, 0, origin); }

void FREWIND(std::int32_t slot) {
    FSEEK0(slot, 0);  // drops the lines found ahead too
    FileSlot& s = slot_entry(slot);
    s.position = 1;
    s.count = 0;
    s.cr_pending = false;
    s.line_ends.restart();
    s.lines_read = 0;
}

void keep_line_feeds(std::int32_t slot) { slot_entry(slot).line_ends.keep_line_feeds(); }

std::int32_t lines_read(std::int32_t slot) { return slot_entry(slot).lines_read; }

void FDELETE(std::string_view name) { DeleteFileA(until_nul(name)); }

void FLMCHK(std::string_view routine, std::int32_t slot, std::int32_t access) {
    if (!slot_open_for(slot, access)) slot_misuse(routine, slot, access);
}

namespace {

// The file of a failure with the system's reason, on the console and, unless it is the file
// that failed, in the listing.
void report_failed_file(std::string_view file, int error, bool in_listing) {
    const std::string text = SERVICES.message_text(kMsgFailedFile);
    // A file changed under its reader is said so by the message before this line.
    const std::string reason =
        error == kFileChangedError ? "changed while it was read" : std::strerror(error);
    const std::string rest = host_spelling(file, *PLATFORM.files) + " (" + reason + ")";
    SERVICES.print_long(text, rest, kConsoleUnit);
    if (in_listing) SERVICES.print_long(text, rest, kListingUnit);
}

}  // namespace

void report_file_failure(std::string_view file, int error) { report_failed_file(file, error, true); }

void report_listing_failure(std::string_view file, int error) {
    report_failed_file(file, error, false);
}

void FLMERR(std::string_view text) {
    console_line(std::string(text) + std::to_string(GetLastError()));
}

}  // namespace korva
