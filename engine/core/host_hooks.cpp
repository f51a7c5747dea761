// Host hooks with no host behind them: the engine calls them at the points a host could follow
// the run; only the two display routines do what their contract says.
#include "engine/core/host_hooks.h"

namespace korva {

namespace {
constexpr int kScreenColumns = 80;
}  // namespace

void HSTBEG() {}
int32_t HSTGMD() { return 0; }
void HSTSMD(int32_t) {}
void HSTCLR() {}
void HSTTXT(int32_t, int32_t, int32_t&, TextView, int32_t) {}
void HSTRUN() {}
void HSTNOP(int32_t, int32_t) {}
void HSTMSG() {}

void HSTCPY(TextView src, TextRef dst) { dst.set(1, src(1)); }

void HSTSCR(std::span<unsigned char> screen, int16_t row, int16_t column, int16_t attribute,
            TextView text) {
    const int64_t first = (int64_t(row) - 1) * kScreenColumns + (int64_t(column) - 1);
    for (int i = 0; i < text.size(); ++i) {
        const int64_t cell = first + i;
        if (cell < 0 || 2 * cell + 1 >= int64_t(screen.size())) continue;
        screen[size_t(2 * cell)] = static_cast<unsigned char>(text(i + 1));
        screen[size_t(2 * cell + 1)] = static_cast<unsigned char>(attribute & 0xff);
    }
}

}  // namespace korva
