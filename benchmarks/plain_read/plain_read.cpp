// The least a program can do that looks at every byte of the data files:
// start, read each file named on the command line once, a block at a time,
// and end. bench_reports times it as a process of its own, linked as the
// programs are, so that a program's start-up is set beside a process that
// pays the same cost of being started. It prints the count of bytes read;
// the status is 1 when a file could not be opened.
#include <cstdio>

int main(int argc, char** argv) {
    static char block[1 << 16];
    unsigned long long seen = 0;
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "rb");
        if (!file) return 1;
        // Buffered by the block itself: one read per block.
        std::setvbuf(file, nullptr, _IONBF, 0);
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) seen += got;
        std::fclose(file);
    }
    std::printf("%llu\n", seen);
    return 0;
}
