// The control-byte scan and copy against the plain loop it stands for: every run length, room
// and stop position, with guard bytes round the output.
#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace korva {
namespace {

// What the plain loop returns for the run [p, end) with room bytes of output.
std::ptrdiff_t plain_stop(const std::string& in, std::ptrdiff_t room, unsigned char last) {
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(std::ptrdiff_t(in.size()), room);
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(in[std::size_t(i)]) <= last) return i;
    return n;
}

TEST(ByteScan, StopsAtTheFirstControlByteOrTheRoomAndStoresNothingPastTheRoom) {
    constexpr unsigned char kLast = 31;
    for (int length = 0; length <= 80; ++length) {
        for (int room = 0; room <= 80; room += (room < 40 ? 1 : 7)) {
            for (int at = -1; at < length; at += (at < 20 ? 1 : 5)) {
                std::string in(std::size_t(length), 'x');
                for (int i = 0; i < length; ++i) in[std::size_t(i)] = char('a' + i % 26);
                if (at >= 0) in[std::size_t(at)] = '\r';
                if (at >= 0 && at + 3 < length) in[std::size_t(at + 3)] = char(200);  // text
                std::string out(std::size_t(room) + 32, '#');
                char* const first = out.data() + 16;
                const char* stop = copy_until_code_at_most(in.data(), in.data() + in.size(),
                                                           first, first + room, kLast);
                const std::ptrdiff_t want = plain_stop(in, room, kLast);
                ASSERT_EQ(stop - in.data(), want)
                    << "length " << length << " room " << room << " control at " << at;
                EXPECT_EQ(out.substr(16, std::size_t(want)), in.substr(0, std::size_t(want)));
                EXPECT_EQ(out.substr(0, 16), std::string(16, '#'));
                EXPECT_EQ(out.substr(16 + std::size_t(room)), std::string(16, '#'))
                    << "length " << length << " room " << room << " control at " << at;
                // Bytes copied after the stop are the run's own.
                for (int i = int(want); i < room && i < length; ++i) {
                    if (first[i] != '#') {
                        EXPECT_EQ(first[i], in[std::size_t(i)]) << i;
                    }
                }
            }
        }
    }
}

TEST(ByteScan, FindsTheFirstControlByteAsThePlainLoop) {
    constexpr unsigned char kLast = 26;
    for (int length = 0; length <= 80; ++length) {
        for (int at = -1; at < length; ++at) {
            // The run lies inside a wider text whose bytes around it are control bytes, which
            // the scan must not read as the run's.
            std::string text(std::size_t(length) + 32, '\r');
            std::string in(std::size_t(length), 'x');
            for (int i = 0; i < length; ++i) in[std::size_t(i)] = char('a' + i % 26);
            if (at >= 0) in[std::size_t(at)] = char(at % 2 == 0 ? 26 : 0);
            if (at >= 0 && at + 3 < length) in[std::size_t(at + 3)] = char(200);  // text
            text.replace(16, std::size_t(length), in);
            const char* first = text.data() + 16;
            const char* stop = find_code_at_most(first, first + length, kLast);
            ASSERT_EQ(stop - first, plain_stop(in, length, kLast))
                << "length " << length << " control at " << at;
        }
    }
}

}  // namespace
}  // namespace korva
