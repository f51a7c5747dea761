// The yardstick of scripts/read_speed_bench.sh: a plain reader that reads a data file once in
// large blocks by system reads, converts the fields a job reads at their columns and sums them, with none of the
// engine's services. "tables R C" counts two one-column codes 0-9 into a table and prints its
// chi-square; "pearson FIRST WIDTH COUNT" sums COUNT adjacent numbers of WIDTH columns from
// column FIRST, their squares and cross-products, and prints the first correlation. "write"
// writes the benchmark's data file.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Bytes read at a time.
constexpr size_t kBlock = 1 << 20;
// Longest line the reader takes.
constexpr size_t kLongestLine = 1 << 16;
// Numbers the pearson mode sums at most.
constexpr int kMaxNumbers = 64;

// An unsigned integer with leading blanks, as the data file writes it.
long number_at(const char* field, int width) {
    long value = 0;
    for (int k = 0; k < width; ++k)
        if (field[k] != ' ') value = value * 10 + (field[k] - '0');
    return value;
}

struct Tables {
    int row = 0, column = 0;  // 1-based columns
    std::array<std::array<double, 10>, 10> counts{};
    void line(const char* text, size_t length) {
        if (length < size_t(std::max(row, column))) return;
        counts[size_t(text[row - 1] - '0') % 10][size_t(text[column - 1] - '0') % 10] += 1;
    }
    void print() const {
        std::array<double, 10> rows{}, columns{};
        double total = 0;
        for (size_t i = 0; i < 10; ++i)
            for (size_t j = 0; j < 10; ++j) {
                rows[i] += counts[i][j];
                columns[j] += counts[i][j];
                total += counts[i][j];
            }
        double chi = 0;
        for (size_t i = 0; i < 10; ++i)
            for (size_t j = 0; j < 10; ++j) {
                const double expected = rows[i] * columns[j] / total;
                if (expected > 0) chi += (counts[i][j] - expected) * (counts[i][j] - expected) / expected;
            }
        std::printf("cases %.0f chi-square %.4f\n", total, chi);
    }
};

struct Pearson {
    int first = 0, width = 0, count = 0;
    double n = 0;
    std::array<double, kMaxNumbers> sums{};
    std::vector<double> products;  // lower triangle with the diagonal
    void line(const char* text, size_t length) {
        if (length < size_t(first - 1 + width * count)) return;
        std::array<double, kMaxNumbers> x;
        for (int v = 0; v < count; ++v) x[size_t(v)] = double(number_at(text + first - 1 + v * width, width));
        n += 1;
        size_t at = 0;
        for (int i = 0; i < count; ++i) {
            sums[size_t(i)] += x[size_t(i)];
            for (int j = 0; j <= i; ++j) products[at++] += x[size_t(i)] * x[size_t(j)];
        }
    }
    void print() const {
        // r of the first two numbers.
        const double sxx = products[0] - sums[0] * sums[0] / n;
        const double syy = products[2] - sums[1] * sums[1] / n;
        const double sxy = products[1] - sums[0] * sums[1] / n;
        std::printf("cases %.0f r12 %.4f\n", n, sxy / std::sqrt(sxx * syy));
    }
};

// Calls on(text, length) for every line of the file, without its CR LF or LF. One pass of
// system reads into a fixed buffer: a block is read after the part of the last line that the
// block before left over, which alone is moved, never a whole block.
template <class On>
bool each_line(const char* path, On&& on) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return false;
    std::vector<char> buffer(kLongestLine + kBlock);
    char* const block = buffer.data() + kLongestLine;
    size_t kept = 0;
    for (;;) {
        const ssize_t got = ::read(fd, block, kBlock);
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        const char* p = block - kept;
        const char* const end = block + got;
        for (const char* lf; (lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));
             p = lf + 1) {
            const char* stop = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
            on(p, size_t(stop - p));
        }
        kept = size_t(end - p);
        if (kept > kLongestLine) {
            ::close(fd);
            return false;
        }
        // A short read leaves more over than it brought: the two may overlap.
        std::memmove(block - kept, p, kept);
    }
    ::close(fd);
    return true;
}

// The benchmark's file of cases lines, CR LF: the case number (7 columns), ten codes 1-8 (one
// column each), ten numbers 0-99999 (five columns each), from a fixed seed.
bool write_cases(const char* path, long cases) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::mt19937 random(103);
    std::uniform_int_distribution<int> code(1, 8), number(0, 99999);
    for (long c = 1; c <= cases; ++c) {
        std::fprintf(file, "%7ld", c % 10000000);
        for (int v = 0; v < 10; ++v) std::fputc('0' + code(random), file);
        for (int v = 0; v < 10; ++v) std::fprintf(file, "%5d", number(random));
        std::fputs("\r\n", file);
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "tables" && argc == 5) {
        Tables t;
        t.row = std::atoi(argv[3]);
        t.column = std::atoi(argv[4]);
        if (t.row < 1 || t.column < 1 || !each_line(argv[2], [&](const char* s, size_t n) { t.line(s, n); }))
            return 1;
        t.print();
        return 0;
    }
    if (mode == "pearson" && argc == 6) {
        Pearson p;
        p.first = std::atoi(argv[3]);
        p.width = std::atoi(argv[4]);
        p.count = std::atoi(argv[5]);
        if (p.first < 1 || p.width < 1 || p.count < 2 || p.count > kMaxNumbers) return 1;
        p.products.assign(size_t(p.count * (p.count + 1) / 2), 0.0);
        if (!each_line(argv[2], [&](const char* s, size_t n) { p.line(s, n); })) return 1;
        p.print();
        return 0;
    }
    if (mode == "write" && argc == 4) return write_cases(argv[2], std::atol(argv[3])) ? 0 : 1;
    std::fprintf(stderr,
                 "usage: plain_reader_bench write FILE CASES\n"
                 "       plain_reader_bench tables FILE ROW COLUMN\n"
                 "       plain_reader_bench pearson FILE FIRST WIDTH COUNT\n");
    return 2;
}
